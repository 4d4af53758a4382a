// The staff record editor used as a person would, following a roster: records
// shown and stepped through, values typed in the pop-up editors chosen by the
// card's markers, the department picked from the tree, the photo dialog
// cancelled, saved, changed and deleted.
#include "personnel/staff_editor_window.h"

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>

#include "core/tree_loading.h"
#include "personnel/card_page.h"
#include "personnel_card_fixture.h"
#include "platform/forms/form.h"
#include "platform/forms/modal.h"
#include "platform/forms/runtime.h"
#include "platform/fs/file_io.h"
#include "platform/ini/ini_file.h"
#include "platform/table/table.h"
#include "support/kit_start.h"
#include "uikit/message_box.h"

using namespace personnel::editing;
using platform::MakeDateTime;
using platform::forms::Form;
using platform::forms::ModalKind;

namespace {

// Runs the real editor window on a temporary staff folder. The test plays the roster through
// `selected` and the user through `confirm` and `photo`; the editor's calls back into the fixture
// leave their traces in `selected`, `refreshes`, `fileDialogs` and `messages`.
class StaffEditorWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::StartKitsOnce();
    folder.CopySkins();
    std::string error;
    ASSERT_TRUE(EnsureCardPages(folder.path(), &error)) << error;
    MakeDepartments();
  }
  // The handler a test installs is local to its body and already gone here, so closing a card with
  // unsaved work needs this one to answer. The form is closed and its events are handled before
  // the tables are closed under it.
  void TearDown() override {
    // A card left holding work asks at its close: 否.
    const platform::forms::ScopedModalHandler leave([](const platform::forms::ModalRequest&) {
      platform::forms::ModalAnswer a;
      a.button = uikit::MbNo;
      return a;
    });
    if (Form* f = platform::forms::FindForm(kStaffEditorName)) platform::forms::CloseForm(f);
    platform::forms::ProcessEvents();
    platform::TableCloseAll();
  }

  void MakeDepartments() {
    using platform::FieldType;
    const std::string path = folder.path() + "/rsk/rsbm.edb";
    ASSERT_TRUE(folder.books().Create(path, {{core::kTreeTitleField, FieldType::Text, 60},
                                             {core::kTreeImageField, FieldType::Integer, 0},
                                             {core::kTreeSelectedImageField, FieldType::Integer, 0},
                                             {core::kTreeValueField, FieldType::Integer, 0},
                                             {"标志", FieldType::Integer, 0},
                                             {core::kTreeLevelField, FieldType::Integer, 0}}));
    core::ScopedTable t = folder.books().Open(path);
    int i = 0;
    // Rows stand in tree order and the level alone gives the parent: 销售一部 at level 3 belongs to
    // the level 2 row before it, 销售部, which makes its path 集团总部\销售部\销售一部. The counter gives the
    // rows the values 1 to 4.
    for (const auto& [title, level] : {std::pair{"集团总部", 1}, {"财务部", 2}, {"销售部", 2}, {"销售一部", 3}})
      platform::TableAppendRecord(*t, {platform::Value(title), platform::Value(0), platform::Value(0),
                                       platform::Value(++i), platform::Value(2), platform::Value(level)});
  }

  // The roster: the staff table itself, its rows in record order.
  RosterLink Roster() {
    // The lambdas hold `this` and read the fixture at each call, so a test moves the roster just
    // by setting `selected`.
    RosterLink link;
    link.sourceTable = [this] { return folder.staffTable(); };
    link.queryMode = [] { return false; };
    // Record numbers start at 1 and rows at 0: row 0 is record 1.
    link.currentRecord = [this] { return static_cast<std::size_t>(selected + 1); };
    link.selectedRow = [this] { return selected; };
    // Counted from the table at every call, so a saved or deleted record changes the number of
    // rows at once.
    link.rowCount = [this] { return static_cast<int>(folder.Numbers(folder.staffTable()).size()); };
    // The editor moves the roster through this call, both when stepping and when it puts the row
    // back after 取消.
    link.selectRow = [this](int row) { selected = row; };
    link.refresh = [this] { ++refreshes; };
    return link;
  }

  // Answers each modal request without showing it. The result must be kept in a local variable for
  // the whole test, because the answering ends with the object.
  platform::forms::ScopedModalHandler Answering() {
    return platform::forms::ScopedModalHandler([this](const platform::forms::ModalRequest& request) {
      platform::forms::ModalAnswer a;
      if (request.kind == ModalKind::OpenFile) {
        ++fileDialogs;
        // An empty `photo` plays a cancelled file dialog.
        a.accepted = !photo.empty();
        a.text = photo;
        return a;
      }
      messages.push_back(request.text);
      // Button 0 agrees and 1 declines. Plain notices pass through here too, so `messages` holds
      // them in the order they came, next to the questions.
      a.button = confirm ? 0 : 1;
      return a;
    });
  }

  // True opens a blank card for a new record, false the record of the roster's selected row.
  Form& Open(bool newRecord) {
    EXPECT_TRUE(OpenStaffEditor(folder.books(), folder.path(), Roster(), newRecord, nullptr));
    Form* form = platform::forms::FindForm(kStaffEditorName);
    EXPECT_NE(form, nullptr);
    platform::forms::ProcessEvents();
    return *form;
  }

  // Empties the list as it returns it, so each check sees only what was said since the last one.
  std::vector<std::string> TakeMessages() { return std::exchange(messages, {}); }

  personnelcard::StaffFolder folder{{
      {"A001", "张三", "本科", MakeDateTime(1980, 5, 6), "集团总部\\销售部\\销售一部"},
      {"A002", "李四", "大专", {}, "集团总部\\财务部"},
  }};
  // Counted from 0.
  int selected = 0;
  int refreshes = 0;
  bool confirm = true;
  std::string photo;  // the file the photo dialog gives; empty: cancelled
  int fileDialogs = 0;
  std::vector<std::string> messages;
};

using Texts = std::vector<std::string>;

}  // namespace

TEST_F(StaffEditorWindowTest, ShowsAndStepsThroughTheRoster) {
  auto answers = Answering();
  Form& form = Open(false);
  EXPECT_EQ(StaffCardCellText(2, 2), "A001");
  EXPECT_EQ(StaffCardCellText(4, 4), "销售一部");
  EXPECT_EQ(StaffCardDepartmentPath(), "集团总部\\销售部\\销售一部");
  platform::forms::GrabWindow(form.Window(), testsupport::OutputFolder("personnel") + "/staff_editor.png");

  ASSERT_TRUE(ClickStaffEditorButton("下一个"));
  EXPECT_EQ(StaffCardCellText(2, 4), "李四");
  EXPECT_EQ(StaffCardCellText(3, 4), "");  // no birth date
  // A step past the end gives a notice and leaves the card on the last record.
  ASSERT_TRUE(ClickStaffEditorButton("下一个"));
  EXPECT_EQ(TakeMessages(), Texts{"已经是最后一条"});
  EXPECT_EQ(StaffCardCellText(2, 4), "李四");
  // The first click goes from 李四 back to 张三 and the second meets the start, so only one notice is
  // expected.
  ClickStaffEditorButton("上一个");
  ClickStaffEditorButton("上一个");
  EXPECT_EQ(TakeMessages(), Texts{"已经是第一条"});
  EXPECT_EQ(StaffCardCellText(2, 4), "张三");

  // The roster moves on its own: the editor follows.
  selected = 1;
  // Setting `selected` does not reach the window by itself; this call makes the editor read the
  // roster again. The card holds no typed work, so nothing is asked.
  ShowStaffCardInEditor();
  EXPECT_EQ(StaffCardCellText(2, 2), "A002");
  // The menu's 上一个.
  form.TriggerMenu("菜单6");
  EXPECT_EQ(StaffCardCellText(2, 2), "A001");
}

TEST_F(StaffEditorWindowTest, PopUpEditorsByMarker) {
  auto answers = Answering();
  // The options of one column stand in a single value parted by &, here three for 文化程度.
  platform::IniWrite(folder.path() + "/rsk/dycc.ini", "人事可选", "文化程度", "本科&大专&硕士");
  Form& form = Open(false);

  struct Case {
    int row, column;
    const char* editor;
  };
  const Case cases[] = {
      {3, 4, kCardDateBox},         // 出生年月: a date
      {6, 2, kCardComboBox},        // 文化程度: text with its options
      {4, 4, kCardDepartmentTree},  // 部门
      {13, 3, kCardMemoBox},        // inside 个人简历, below the clause start
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.editor);
    ASSERT_TRUE(EditStaffCardCell(c.row, c.column));
    // All four editors are checked each time, so the one opened for the previous cell must have
    // been hidden again.
    for (const char* name : {kCardDateBox, kCardComboBox, kCardDepartmentTree, kCardMemoBox})
      EXPECT_EQ(form.Visible(name), name == std::string(c.editor)) << name;
  }

  // The department: only its name on the card, the whole path kept.
  const int leaf = 3;  // 销售一部
  // The index counts the department rows from 0, so 3 is the fourth, 销售一部. Picking it fills the
  // cell with the last level, holds the full path apart from the card and closes the tree.
  form.TreeSetCurrentItem(kCardDepartmentTree, leaf);
  platform::forms::ProcessEvents();
  EXPECT_EQ(StaffCardCellText(4, 4), "销售一部");
  EXPECT_EQ(StaffCardDepartmentPath(), "集团总部\\销售部\\销售一部");
  EXPECT_FALSE(form.Visible(kCardDepartmentTree));

  // The combo offers the column's options and writes the chosen one.
  ASSERT_TRUE(EditStaffCardCell(6, 2));
  ASSERT_EQ(form.ListCount(kCardComboBox), 3);
  form.SetListIndex(kCardComboBox, 2);
  EXPECT_EQ(StaffCardCellText(6, 2), "硕士");

  // The date box writes the date alone.
  ASSERT_TRUE(EditStaffCardCell(3, 4));
  form.SetDateValue(kCardDateBox, MakeDateTime(1981, 7, 8));
  EXPECT_EQ(StaffCardCellText(3, 4), "1981-07-08");

  // The memo.
  ASSERT_TRUE(EditStaffCardCell(13, 3));
  form.SetText(kCardMemoBox, "2001年毕业");
  // The memo was opened from row 13, column 3, but a clause is one block whose text belongs to its
  // first cell.
  EXPECT_EQ(StaffCardCellText(12, 2), "2001年毕业");  // the block's first cell

  ASSERT_TRUE(ClickStaffEditorButton("修改"));
  EXPECT_EQ(TakeMessages(), Texts{"修改完成！"});
  EXPECT_EQ(folder.Read(folder.staffTable(), "A001", "文化程度"), "硕士");
  EXPECT_EQ(folder.Read(folder.staffTable(), "A001", "个人简历"), "2001年毕业");
  // The cell shows only 销售一部, so the path stored here must come from the held one and not from the
  // card's text.
  EXPECT_EQ(folder.Read(folder.staffTable(), "A001", "部门"), "集团总部\\销售部\\销售一部");
}

TEST_F(StaffEditorWindowTest, CancelledPhotoDialogKeepsThePhoto) {
  auto answers = Answering();
  const std::string picture = folder.path() + "/photo.png";
  QImage image(8, 8, QImage::Format_RGB32);
  image.fill(Qt::blue);
  ASSERT_TRUE(image.save(QString::fromStdString(picture)));
  Open(true);

  photo = picture;
  // Row 2, column 7 lies in the photo cell, whose editor is the file dialog.
  ASSERT_TRUE(EditStaffCardCell(2, 7));
  EXPECT_EQ(fileDialogs, 1);
  EXPECT_EQ(StaffCardPhotoPath(), picture);

  photo.clear();  // cancelled
  // The detour over another cell opens no dialog itself: the count rises by exactly one, from 1 to
  // 2, on the return to the photo cell.
  ASSERT_TRUE(EditStaffCardCell(3, 3));
  ASSERT_TRUE(EditStaffCardCell(2, 7));
  EXPECT_EQ(fileDialogs, 2);
  EXPECT_EQ(StaffCardPhotoPath(), picture);

  // The name ends like a picture but the content is text, so the file is refused with a message
  // naming it and the earlier photo stays on the card.
  photo = folder.path() + "/notes.jpg";  // not a picture
  platform::WriteFileBytes(photo, "text");
  ASSERT_TRUE(EditStaffCardCell(3, 3));
  ASSERT_TRUE(EditStaffCardCell(2, 7));
  EXPECT_EQ(StaffCardPhotoPath(), picture);
  EXPECT_EQ(TakeMessages(), Texts{"无法读取照片：" + photo});
}

TEST_F(StaffEditorWindowTest, BlankCardIsRefusedAndDeleteAsksFirst) {
  auto answers = Answering();
  Open(true);
  ASSERT_TRUE(ClickStaffEditorButton("修改"));
  ASSERT_TRUE(ClickStaffEditorButton("删除"));
  // Without a saved record behind the card, 删除 stops at this notice and does not reach its
  // confirming question.
  EXPECT_EQ(TakeMessages(), (Texts{"尚未保存本条信息，请先保存", "请选择删除对象"}));

  // A record without 档案编号 could never be found again for 修改 or 删除.
  ASSERT_TRUE(ClickStaffEditorButton("保存"));
  EXPECT_EQ(TakeMessages(), Texts{"档案编号不能为空，请填写"});
  EXPECT_EQ(folder.Numbers(folder.staffTable()), (Texts{"A001", "A002"}));
  // A refused save must not make the roster reload.
  EXPECT_EQ(refreshes, 0);

  selected = 1;
  ShowStaffCardInEditor();
  // Declining leaves both records in place, and the same card can be deleted afterwards.
  confirm = false;
  ASSERT_TRUE(ClickStaffEditorButton("删除"));
  EXPECT_EQ(TakeMessages(), Texts{"确定要删除选中的记录吗?"});
  EXPECT_EQ(folder.Numbers(folder.staffTable()).size(), 2u);
  confirm = true;
  ASSERT_TRUE(ClickStaffEditorButton("删除"));
  // A completed delete adds no notice of its own; the question is the only message.
  EXPECT_EQ(TakeMessages(), Texts{"确定要删除选中的记录吗?"});
  EXPECT_EQ(folder.Numbers(folder.staffTable()), Texts{"A001"});
}

// A photo picked on a shown card is work as a typed text is: the roster moving
// on asks first; 取消 keeps the card, its photo and the roster's row, 否 moves on.
TEST_F(StaffEditorWindowTest, APickedPhotoIsAskedAboutBeforeTheCardMovesOn) {
  const std::string picture = folder.path() + "/photo.png";
  QImage image(8, 8, QImage::Format_RGB32);
  image.fill(Qt::green);
  ASSERT_TRUE(image.save(QString::fromStdString(picture)));
  // This question has three answers, so the test brings its own handler in place of Answering().
  // The handler holds `answer` by reference, which lets the test change the reply between the two
  // moves.
  int answer = uikit::MbCancel;
  platform::forms::ScopedModalHandler answers([&](const platform::forms::ModalRequest& request) {
    platform::forms::ModalAnswer a;
    if (request.kind == ModalKind::OpenFile) {
      a.accepted = true;
      a.text = picture;
      return a;
    }
    messages.push_back(request.text);
    a.button = answer;
    return a;
  });
  Open(false);
  ASSERT_TRUE(EditStaffCardCell(2, 7));
  ASSERT_EQ(StaffCardPhotoPath(), picture);

  // The roster has already moved to row 1 when the editor asks. On 取消 the editor must set it back
  // to 0 through selectRow, or roster and card would stand on different records.
  selected = 1;
  ShowStaffCardInEditor();
  EXPECT_EQ(TakeMessages(), Texts{"是否保存当前卡片？"});
  EXPECT_EQ(StaffCardCellText(2, 2), "A001");
  EXPECT_EQ(StaffCardPhotoPath(), picture);
  EXPECT_EQ(selected, 0) << "the roster back on the card's row";

  answer = uikit::MbNo;
  selected = 1;
  ShowStaffCardInEditor();
  EXPECT_EQ(TakeMessages(), Texts{"是否保存当前卡片？"});
  EXPECT_EQ(StaffCardCellText(2, 2), "A002");
  // The picked photo must not be carried over to the next record's card.
  EXPECT_EQ(StaffCardPhotoPath(), "");
  // 否 drops the picked photo: nothing was written to the record it was picked for.
  EXPECT_EQ(folder.Read(folder.staffTable(), "A001", "照片"), "");
}
