// The designer grid as a file the user names, and any table shown in it with
// its fields as columns.
#include "statements/designer_grid_files.h"

#include <gtest/gtest.h>

#include <deque>

#include "platform/forms/dialogs.h"
#include "platform/forms/modal.h"
#include "platform/fs/file_io.h"
#include "platform/grid/grid_operations.h"
#include "platform/table/table.h"
#include "support/test_support.h"

namespace {

using platform::forms::ModalAnswer;
using platform::forms::ModalKind;
using platform::forms::ModalRequest;
using platform::grid::GridControl;
using Texts = std::vector<std::string>;

// The functions under test open their own dialogs, so each test queues the answers first, runs the
// function through Answering and then compares asked with the expected questions. The queue and
// the list live across calls; tests clear asked between steps.
class DesignerFilesTest : public ::testing::Test {
 protected:
  // Runs `work` with the dialogs answered in turn from `answers` (none left: cancelled);
  // what each dialog asked is kept as "kind text".
  void Answering(const std::function<void()>& work) {
    // The question is noted before it is answered, so cancelled dialogs are listed too. The
    // handler is in place only while work runs.
    platform::forms::ScopedModalHandler handler([this](const ModalRequest& r) {
      asked.push_back(Describe(r));
      ModalAnswer answer;
      // Every kind of dialog takes from the same queue here, message boxes included, so a test has
      // to queue a Button answer for each message it wants to answer itself.
      answer.button = platform::forms::kResultCancel;
      if (!answers.empty()) {
        answer = answers.front();
        answers.pop_front();
      }
      return answer;
    });
    work();
  }

  // Keeps only what the tests compare: the style number for a message, the filter for a file
  // dialog, and for an input box whether the typing is hidden. A message reads for example
  // "message 保存成功! 64".
  static std::string Describe(const ModalRequest& r) {
    switch (r.kind) {
      case ModalKind::MessageBox: return "message " + r.text + " " + std::to_string(r.style);
      case ModalKind::InputBox: return std::string("input ") + r.text + (r.password ? " hidden" : "");
      case ModalKind::OpenFile: return "open " + r.filter;
      case ModalKind::SaveFile: return "save " + r.filter;
      default: return "other";
    }
  }

  // An accepted answer carrying a text. It serves file dialogs as the chosen path and input boxes
  // as the typed password.
  static ModalAnswer Path(const std::string& path) {
    ModalAnswer answer;
    answer.accepted = true;
    answer.text = path;
    return answer;
  }
  static ModalAnswer Button(int button) {
    ModalAnswer answer;
    answer.button = button;
    return answer;
  }

  // A designed grid of 3 x 3 with texts in every cell.
  static void Fill(GridControl& grid) {
    // Each cell holds its row and column digits, so (1,1) is "11" and (0,0) is "00"; the tests
    // look for these to tell whether the grid was left alone.
    platform::GridSetRowCount(grid, 3);
    platform::GridSetColumnCount(grid, 3);
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) platform::GridSetCell(grid, r, c, std::to_string(r) + std::to_string(c));
  }

  testsupport::ScopedProgramFolder folder;
  std::deque<ModalAnswer> answers;
  Texts asked;
};

TEST_F(DesignerFilesTest, SaveAndOpenAFileTheUserNames) {
  GridControl grid;
  Fill(grid);
  const std::string path = folder / "自选.egd";
  // Saving asks twice, for the path and then with the success message, while opening below
  // succeeds without any message and needs only the path.
  answers = {Path(path), Button(0)};
  Answering([&] { statements::SaveDesignerGridFile(grid, nullptr); });
  EXPECT_EQ(asked, (Texts{"save 表格文件(*.egd)|*.egd", "message 保存成功! 64"}));

  GridControl other;
  asked.clear();
  answers = {Path(path)};
  Answering([&] { statements::OpenDesignerGridFile(other, nullptr); });
  EXPECT_EQ(asked, (Texts{"open 表格文件(*.egd)|*.egd|所有文件(*.*)|*.*"}));
  // The second grid started empty, so equal content shows that the file carries all that
  // sameContent compares.
  EXPECT_TRUE(other.model().sameContent(grid.model()));

  // A file that is no grid file, and a folder that cannot be written.
  platform::WriteFileBytes(folder / "坏的.egd", "不是表格");
  asked.clear();
  // Two answers for each call: a path, then the button of the error message. The errors are
  // therefore the second and fourth questions, asked[1] and asked[3].
  answers = {Path(folder / "坏的.egd"), Button(0), Path(folder / "没有的文件夹/x.egd"), Button(0)};
  Answering([&] {
    statements::OpenDesignerGridFile(other, nullptr);
    statements::SaveDesignerGridFile(grid, nullptr);
  });
  EXPECT_EQ(asked[1], "message 打开表格文件出错! 16");
  EXPECT_EQ(asked[3], "message 保存失败! 16");
  // The failed opening must leave the grid as the earlier good file filled it, neither emptied nor
  // half loaded.
  EXPECT_TRUE(other.model().sameContent(grid.model()));
}

TEST_F(DesignerFilesTest, NewAsksToSaveFirstThenEmptiesTheCells) {
  // The question has three ways out, and only 取消 stops the command. After 是 the second, default
  // answer cancels the save dialog that follows, and the cells are emptied all the same.
  const struct {
    const char* name;
    std::vector<ModalAnswer> answers;
    bool emptied;
  } cases[] = {
      {"取消 keeps the grid", {Button(platform::forms::kResultCancel)}, false},
      {"否 empties it", {Button(platform::forms::kResultNo)}, true},
      {"是 with the save dialog cancelled still empties it",
       {Button(platform::forms::kResultYes), ModalAnswer{}},
       true},
  };
  for (const auto& c : cases) {
    GridControl grid;
    Fill(grid);
    asked.clear();
    // Replaces whatever the previous case left in the queue, so no answer carries over.
    answers.assign(c.answers.begin(), c.answers.end());
    Answering([&] { statements::NewDesignerGrid(grid, nullptr); });
    EXPECT_EQ(asked.front(), "message 是否保存当前表格? 35") << c.name;
    // Cell (1,1) held "11" from Fill, so it tells an emptied grid from a kept one.
    EXPECT_EQ(platform::GridGetCell(grid, 1, 1), c.emptied ? "" : "11") << c.name;
    EXPECT_EQ(platform::GridRowCount(grid), 3) << c.name;  // rows and columns stay
  }
}

// A table with a field of every kind, two records.
std::string EveryKindOfField(const testsupport::ScopedProgramFolder& folder, const std::string& password) {
  // The caller chooses the password, and an empty one makes a table that opens without asking. The
  // table is closed before the path is returned, so the function under test opens it afresh.
  const std::string path = folder / "各种字段.edb";
  EXPECT_TRUE(platform::TableCreate(path,
                                    {{"编号", platform::FieldType::Integer, 0},
                                     {"金额", platform::FieldType::Double, 0},
                                     {"名称", platform::FieldType::Text, 20},
                                     {"已付", platform::FieldType::Logical, 0},
                                     {"时间", platform::FieldType::DateTime, 0},
                                     {"照片", platform::FieldType::ByteSet, 0},
                                     {"备注", platform::FieldType::Memo, 0}},
                                    password));
  platform::TableHandle h = platform::TableOpen(path, password);
  // The values go in the order of the fields above. The first record fills all seven.
  platform::TableAppendRecord(h, {platform::Value(1), platform::Value(12.5), platform::Value("差旅费"),
                                  platform::Value(true), platform::Value(platform::MakeDateTime(2024, 3, 5, 8, 5, 9)),
                                  platform::Value(std::string("\x89PNG")), platform::Value("长长的备注")});
  // Only four values for seven fields: time, picture and memo stay unset, which is why the second
  // record is expected to show an empty date.
  platform::TableAppendRecord(
      h, {platform::Value(2), platform::Value(-3.0), platform::Value("办公费"), platform::Value(false)});
  platform::TableClose(h);
  return path;
}

TEST_F(DesignerFilesTest, OpenAnyTableShowsItsFieldsAsColumns) {
  const std::string path = EveryKindOfField(folder, "");
  GridControl grid;
  Fill(grid);
  // Leaves a merge in the grid, along with the old texts, to check that showing a table removes
  // it.
  platform::GridMergeRange(grid, 1, 1, 2, 2);
  Answering([&] { statements::OpenAnyTable(grid, path, nullptr); });
  EXPECT_TRUE(asked.empty());  // no password: opened at once
  // Three rows are the titles and two records. Both sizes are asserted because the loop below
  // reads cells by these positions.
  ASSERT_EQ(platform::GridRowCount(grid), 3);
  ASSERT_EQ(platform::GridColumnCount(grid), 7);
  EXPECT_EQ(platform::GridFixedRows(grid), 1);
  EXPECT_EQ(platform::GridFixedColumns(grid), 0);
  EXPECT_TRUE(grid.model().merges().empty());
  // One entry for each field in table order, with the cell texts of both records. Numbers lose
  // needless decimals (-3.0 shows as "-3"), logical values become "1" and "0", and the picture
  // column has no cell text because its bytes are kept apart.
  const struct {
    const char* title;
    int type;
    const char* first;
    const char* second;
  } columns[] = {
      {"编号", platform::grid::kNumber, "1", "2"},
      {"金额", platform::grid::kNumber, "12.5", "-3"},
      {"名称", platform::grid::kText, "差旅费", "办公费"},
      {"已付", platform::grid::kCheck, "1", "0"},
      {"时间", platform::grid::kDate, "2024-03-05 08:05:09", ""},
      {"照片", platform::grid::kPicture, "", ""},
      {"", platform::grid::kText, "", ""},  // the memo: untitled and empty
  };
  for (int c = 0; c < 7; ++c) {
    EXPECT_EQ(platform::GridGetCell(grid, 0, c), columns[c].title) << c;
    EXPECT_EQ(platform::GridGetColumnType(grid, c), columns[c].type) << c;
    EXPECT_EQ(platform::GridGetCell(grid, 1, c), columns[c].first) << c;
    EXPECT_EQ(platform::GridGetCell(grid, 2, c), columns[c].second) << c;
  }
  // Row 1, column 5 is the 照片 field of the first record. The escape \x89 ends before the P, which
  // is no hexadecimal digit, so the string is one byte followed by "PNG".
  EXPECT_EQ(grid.model().picture(1, 5), "\x89PNG");

  // Without records: the title row alone.
  platform::TableHandle h = platform::TableOpen(path);
  // The same grid is used again while it still shows two records, so the row count has to shrink
  // from 3 to 1 with the columns unchanged.
  platform::TableClear(h);
  platform::TableClose(h);
  Answering([&] { statements::OpenAnyTable(grid, path, nullptr); });
  EXPECT_EQ(platform::GridRowCount(grid), 1);
  EXPECT_EQ(platform::GridColumnCount(grid), 7);
}

TEST_F(DesignerFilesTest, ATableWithAPasswordAsksForItHidden) {
  const std::string path = EveryKindOfField(folder, "口令");
  ModalAnswer wrong = Path("不对");
  ModalAnswer right = Path("口令");
  // With no answers the password box is cancelled and nothing more is asked. A wrong password
  // brings one message more, for which only the number of questions and the beginning of the text
  // are checked.
  const struct {
    const char* name;
    std::vector<ModalAnswer> answers;
    bool shown;
    Texts asked;
  } cases[] = {
      {"the right password", {right}, true, {"input 您打开的数据库有密码？ hidden"}},
      {"cancelled", {}, false, {"input 您打开的数据库有密码？ hidden"}},
      {"a wrong password", {wrong, Button(0)}, false, {"input 您打开的数据库有密码？ hidden", "message"}},
  };
  for (const auto& c : cases) {
    GridControl grid;
    Fill(grid);
    asked.clear();
    answers.assign(c.answers.begin(), c.answers.end());
    Answering([&] { statements::OpenAnyTable(grid, path, nullptr); });
    ASSERT_EQ(asked.size(), c.asked.size()) << c.name;
    EXPECT_EQ(asked[0], c.asked[0]) << c.name;
    if (c.asked.size() > 1) {
      // Searching backwards from position 0 can only match at the start, so this tests the
      // beginning of the message and leaves its remainder open.
      EXPECT_EQ(asked[1].rfind("message 打开数据库失败：", 0), 0u) << asked[1];
    }
    // The first cell is the title 编号 when the table is shown and still "00" from Fill when it is
    // not.
    EXPECT_EQ(platform::GridGetCell(grid, 0, 0), c.shown ? "编号" : "00") << c.name;
  }

  // A file that is no table at all.
  platform::WriteFileBytes(folder / "不是表.edb", "abc");
  GridControl grid;
  Fill(grid);
  asked.clear();
  // This file also leads to the password box. It is answered with an accepted empty text, and the
  // second answer closes the error message.
  answers = {Path(""), Button(0)};
  Answering([&] { statements::OpenAnyTable(grid, folder / "不是表.edb", nullptr); });
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1].rfind("message 打开数据库失败", 0), 0u);
  EXPECT_EQ(platform::GridGetCell(grid, 1, 1), "11");
}

}  // namespace
