// The staff card "花名册编辑" from the roster, typed with real keys: each
// editor kind keeps every key; a move that replaces a card holding typed work
// (上一个, 下一个, 新建, a roster row clicked) asks "是否保存当前卡片？" first,
// and so do the close button and the lock while the last keys are still in an
// editor. Screenshots into build/test-output/e2e-personnel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <functional>

#include "app/main_window.h"
#include "core/sign_in_state.h"
#include "e2e_program.h"
#include "form_driver.h"
#include "operators/login_window.h"
#include "personnel/roster_window.h"
#include "personnel/staff_editor_window.h"
#include "platform/forms/form.h"
#include "platform/forms/modal.h"
#include "platform/forms/runtime.h"
#include "platform/grid/grid_control.h"
#include "platform/ini/ini_file.h"
#include "platform/report/report_viewer.h"
#include "platform/report/sheet_canvas.h"
#include "platform/table/table.h"
#include "platform/text/date_time.h"
#include "program_fixture.h"
#include "screen_checks.h"
#include "support/key_typing.h"
#include "support/test_support.h"
#include "support/window_closing.h"
#include "typed_work_steps.h"
#include "uikit/dui_button.h"
#include "uikit/dui_image_button.h"
#include "uikit/message_box.h"

namespace {

using e2e::kCardQuestion;

using platform::forms::Form;
namespace editing = personnel::editing;

// Cells of the default card (rows and columns from 1).
constexpr int kNumberRow = 2, kNumberColumn = 2;
constexpr int kNameRow = 2, kNameColumn = 4;

std::string Shots() { return testsupport::OutputFolder("e2e-personnel"); }

class StaffCardFromTheRoster : public e2e::ProgramTest {
 public:
  // The roster on three staff, its first row selected, the editor open on it.
  void OpenCard() {
    ASSERT_NO_FATAL_FAILURE(Start());
    e2e::OpenByHand(*main->Form(), main->Tile(4), personnel::kRosterCaption);
    ASSERT_NE(platform::forms::FindForm(personnel::kRosterCaption), nullptr);
    {
      platform::TableCloseAll();
      const platform::TableHandle h = platform::TableOpen(StaffTable(), settings.tablePassword);
      ASSERT_NE(h, 0) << platform::TableLastError();
      ASSERT_TRUE(platform::TableClear(h)) << platform::TableLastError();
      for (const char* const* s : {kStaff[0], kStaff[1], kStaff[2]})
        platform::TableAppendRecord(h, {platform::Value(s[0]), platform::Value(s[1])});
      platform::TableClose(h);
    }
    personnel::RefreshRoster();
    ClickRosterRow(0);
    personnel::RosterCommand(2);  // the current record in the editor
    editor = platform::forms::FindForm(editing::kStaffEditorName);
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(Number(), "001");
  }

  std::string StaffTable() const { return core::SignIn().personnelFolder + "/hmc.edb"; }

  // A field of the stored record with that number; "?" when there is none.
  std::string Stored(const std::string& number, const std::string& field) const {
    platform::TableCloseAll();
    const platform::TableHandle h = platform::TableOpen(StaffTable(), settings.tablePassword);
    std::string value = "?";
    if (h != 0 && platform::TableFind(h, [&](const platform::Record& r) { return r.Text("档案编号") == number; }))
      value = platform::TableReadText(h, field);
    platform::TableClose(h);
    return value;
  }

  platform::report::ReportViewer* Viewer() const {
    Form* roster = platform::forms::FindForm(personnel::kRosterCaption);
    return roster ? roster->ReportViewer(personnel::kRosterViewer) : nullptr;
  }

  // The roster's row clicked with the mouse.
  void ClickRosterRow(int row) {
    platform::report::ReportViewer* viewer = Viewer();
    ASSERT_NE(viewer, nullptr);
    auto* canvas = viewer->findChild<platform::report::SheetCanvas*>();
    ASSERT_NE(canvas, nullptr);
    const QRect area = canvas->RecordRect(row);
    ASSERT_FALSE(area.isEmpty()) << "row " << row << " not shown";
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(area.center()), QPointF(canvas->mapToGlobal(area.center())),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(canvas, &press);
    platform::forms::ProcessEvents();
  }

  platform::grid::GridControl& Card() const { return *editor->Grid(editing::kStaffCardGrid); }
  static std::string Number() { return editing::StaffCardCellText(kNumberRow, kNumberColumn); }
  static std::string Name() { return editing::StaffCardCellText(kNameRow, kNameColumn); }

  // The card's cell clicked, then `keys` typed: the first key into the card,
  // which opens the cell's editor, the others into that editor. The editor is
  // left open with what it holds. Returns the editor.
  QWidget* TypeIntoCell(int row, int column, const std::string& keys) {
    platform::grid::GridControl& grid = Card();
    grid.scrollToCell(row - 1, column - 1);
    // Near the top left: a merged block may reach beyond the view.
    const QPoint at = grid.cellRect(row - 1, column - 1).topLeft() + QPoint(8, 8);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent click(type, QPointF(at), QPointF(grid.viewport()->mapToGlobal(at)), Qt::LeftButton,
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QCoreApplication::sendEvent(grid.viewport(), &click);
    }
    platform::forms::ProcessEvents();
    EXPECT_EQ(grid.model().currentRow(), row - 1);
    QWidget* target = &grid;
    QWidget* opened = nullptr;
    for (char c : keys) {
      testsupport::SendKey(target, KeyOf(c), QString(QChar(c)));
      if (!opened) {
        opened = editor->Window()->focusWidget();
        if (!opened || opened == &grid) {
          ADD_FAILURE() << "no editor opened on " << row << "," << column;
          return nullptr;
        }
        target = opened;
      }
    }
    return opened;
  }

  static int KeyOf(char c) {
    if (c >= 'a' && c <= 'z') return Qt::Key_A + (c - 'a');
    return c;  // digits, capitals and the ASCII signs are their own key codes
  }

  // The question "是否保存当前卡片？" answered with `answer` and kept (the first box
  // grabbed as the screenshot `shot`).
  platform::forms::ScopedModalHandler AnswerQuestions(int answer, const std::string& shot = "") {
    return e2e::AnswerSaveQuestions(driver, questions, answer, shot.empty() ? "" : Shots() + "/" + shot + ".png");
  }

  static constexpr const char* kStaff[3][2] = {{"001", "张三"}, {"002", "李四"}, {"003", "王五"}};
  Form* editor = nullptr;
  std::vector<std::string> questions;
};

// ---- the moves that replace the card ----

struct CardMove {
  const char* name;
  int from;  // the roster row the card shows before the move
  std::function<void(StaffCardFromTheRoster&)> run;
  const char* shows;  // the number the card shows after it ("" a blank card)
  int other;          // a roster row the card shows neither before nor after
};

class MovesOverTypedWork : public StaffCardFromTheRoster, public testing::WithParamInterface<CardMove> {};

const CardMove kMoves[] = {
    {"Next", 0, [](StaffCardFromTheRoster&) { editing::ClickStaffEditorButton("下一个"); }, "002", 2},
    {"Previous", 1, [](StaffCardFromTheRoster&) { editing::ClickStaffEditorButton("上一个"); }, "001", 2},
    {"New", 0, [](StaffCardFromTheRoster&) { editing::ClickStaffEditorButton("新建"); }, "", 2},
    {"RosterRow", 0, [](StaffCardFromTheRoster& t) { t.ClickRosterRow(2); }, "003", 1},
};

INSTANTIATE_TEST_SUITE_P(Moves, MovesOverTypedWork, testing::ValuesIn(kMoves),
                         [](const testing::TestParamInfo<CardMove>& info) { return std::string(info.param.name); });

TEST_P(MovesOverTypedWork, AskFirstCancelKeepsNoDropsYesSaves) {
  const CardMove& move = GetParam();
  ASSERT_NO_FATAL_FAILURE(OpenCard());
  const std::string number = kStaff[move.from][0];
  const std::string name = kStaff[move.from][1];
  // The card on the row the move starts from, with a name typed and still in its editor.
  auto showFrom = [&] {
    ClickRosterRow(move.from);
    personnel::RosterCommand(2);
    ASSERT_EQ(Number(), number);
    ASSERT_NE(TypeIntoCell(kNameRow, kNameColumn, "Zoe"), nullptr);
    ASSERT_EQ(Name(), "Zoe");
  };

  ASSERT_NO_FATAL_FAILURE(showFrom());
  {
    const auto answers = AnswerQuestions(uikit::MbCancel, std::string("staff_card_question_") + move.name);
    move.run(*this);
  }
  EXPECT_EQ(questions, std::vector<std::string>{kCardQuestion});
  EXPECT_EQ(Number(), number) << "取消 keeps the card";
  EXPECT_EQ(Name(), "Zoe") << "and what was typed";
  EXPECT_EQ(personnel::RosterSelectedRow(), move.from) << "and the roster on its row";
  EXPECT_EQ(Stored(number, "姓名"), name);
  platform::forms::GrabWindow(editor->Window(), Shots() + "/staff_card_kept_" + move.name + ".png");

  questions.clear();
  {
    const auto answers = AnswerQuestions(uikit::MbNo);
    move.run(*this);
  }
  EXPECT_EQ(questions, std::vector<std::string>{kCardQuestion});
  EXPECT_EQ(Number(), move.shows) << "否 moves on";
  EXPECT_EQ(Stored(number, "姓名"), name) << "and drops what was typed";

  ASSERT_NO_FATAL_FAILURE(showFrom());
  EXPECT_EQ(Stored(number, "姓名"), name);
  questions.clear();
  driver.messages.clear();
  {
    const auto answers = AnswerQuestions(uikit::MbYes);
    move.run(*this);
  }
  EXPECT_EQ(questions, std::vector<std::string>{kCardQuestion});
  EXPECT_EQ(driver.messages, std::vector<std::string>{"修改完成！"});
  EXPECT_EQ(Stored(number, "姓名"), "Zoe") << "是 saves";
  EXPECT_EQ(Number(), move.shows) << "and moves on";

  // Nothing typed since: the card follows the roster unasked.
  questions.clear();
  {
    const auto answers = AnswerQuestions(uikit::MbCancel);
    ClickRosterRow(move.other);
  }
  EXPECT_TRUE(questions.empty());
  EXPECT_EQ(Number(), kStaff[move.other][0]);
}

// ---- keys ----

// Every key typed into each editor kind of the card is kept, the first one
// too, and saved as typed.
TEST_F(StaffCardFromTheRoster, EveryKeyTypedIntoEachEditorKindIsKept) {
  ASSERT_NO_FATAL_FAILURE(OpenCard());
  platform::IniWrite(core::SignIn().personnelFolder + "/dycc.ini", "人事可选", "文化程度", "本科&大专&硕士");
  editing::ClickStaffEditorButton("新建");
  struct Case {
    const char* editor;
    int row, column;
    const char* keys;
    const char* shown;  // the card cell's text
    const char* field;
    std::string stored;
  };
  const Case cases[] = {
      {"line", kNumberRow, kNumberColumn, "X9001", "X9001", "档案编号", "X9001"},
      {"list", 6, 2, "MBA", "MBA", "文化程度", "MBA"},
      // Typed with dashes, the date typed: never the day taken for the month.
      {"date", 3, 4, "1985-03-20", "1985-03-20", "出生年月",
       platform::ValueToText(platform::MakeDateTime(1985, 3, 20))},
      {"multi-line", 12, 2, "abc", "abc", "个人简历", "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.editor);
    QWidget* opened = TypeIntoCell(c.row, c.column, c.keys);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(editing::StaffCardCellText(c.row, c.column), c.shown);
    platform::forms::GrabWindow(editor->Window(), Shots() + "/staff_card_keys_" + c.editor + ".png");
  }
  driver.messages.clear();
  ASSERT_TRUE(editing::ClickStaffEditorButton("保存"));
  EXPECT_EQ(driver.messages, std::vector<std::string>{"保存完成！"});
  for (const Case& c : cases) EXPECT_EQ(Stored("X9001", c.field), c.stored) << c.editor;
}

// A name longer than its field is refused naming the limit, before the table is touched.
TEST_F(StaffCardFromTheRoster, ATooLongNameIsRefusedWithItsLimit) {
  ASSERT_NO_FATAL_FAILURE(OpenCard());
  ASSERT_NE(TypeIntoCell(kNameRow, kNameColumn, std::string(200, 'n')), nullptr);
  ASSERT_EQ(Name().size(), 200u);
  driver.messages.clear();
  ASSERT_TRUE(editing::ClickStaffEditorButton("修改"));
  EXPECT_EQ(driver.messages, std::vector<std::string>{"姓名太长：最多20个字节（10个汉字）"});
  EXPECT_EQ(Stored("001", "姓名"), "张三");
  platform::forms::GrabWindow(editor->Window(), Shots() + "/staff_card_long_name.png");
}

// A key still in the editor it opened is typed work: the close button and the
// lock ask, 取消 keeps it; 否 at the close button lets it go.
TEST_F(StaffCardFromTheRoster, AKeyInAnOpenEditorIsAskedAboutAtTheCloseAndTheLock) {
  ASSERT_NO_FATAL_FAILURE(OpenCard());
  ASSERT_NE(TypeIntoCell(kNameRow, kNameColumn, "Z"), nullptr);
  const std::uint64_t session = core::SignIn().session;
  {
    const auto answers = AnswerQuestions(uikit::MbCancel);
    EXPECT_TRUE(testsupport::ClickCloseButton(editor->Window()));
    ASSERT_NE(platform::forms::FindForm(editing::kStaffEditorName), nullptr) << "the close button";
    // Qt's events at 锁定: 花名册, maximised, stands over it.
    e2e::ClickDrawn(*main->Form(), main->Tool(2));
    platform::forms::ProcessEvents();
    ASSERT_NE(platform::forms::FindForm(editing::kStaffEditorName), nullptr) << "the lock";
  }
  EXPECT_EQ(questions, std::vector<std::string>(2, kCardQuestion));
  EXPECT_EQ(core::SignIn().session, session) << "the lock did not happen";
  EXPECT_EQ(Name(), "Z");
  {
    const auto answers = AnswerQuestions(uikit::MbNo);
    EXPECT_TRUE(testsupport::ClickCloseButton(editor->Window()));
  }
  EXPECT_EQ(platform::forms::FindForm(editing::kStaffEditorName), nullptr);
  EXPECT_EQ(Stored("001", "姓名"), "张三");
}

}  // namespace
