/*
 * Checks how unsaved input in a window is noticed and when the user is asked about it: on closing,
 * on a move inside the window, and across the open windows at once. TypedWork compares the
 * controls it was given with the texts last kept, and a CloseQuestion joins that comparison to a
 * message and a save. The save returns nothing, so a refused one shows by the work still being
 * unsaved afterwards. AskingWindow binds these to a real form, while a modal handler answers in
 * place of a user and records what was asked. A separate test covers the nesting of a flag guard.
 */
#include "core/typed_work.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QWidget>
#include <string>
#include <vector>

#include "core/quiet_change.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/form.h"
#include "platform/forms/modal.h"
#include "platform/forms/runtime.h"
#include "platform/forms/unasked_close.h"
#include "platform/grid/grid_control.h"

namespace {

using platform::forms::ControlKind;
using platform::forms::Form;

constexpr const char* kQuestion = "是否保存当前单据？";

// The caller gets a raw pointer and must see to its end: a form that is not opened is deleted by
// its test, an opened one is closed.
Form* NewWorkForm(const std::string& name = "录入窗口") {
  platform::forms::FormDefinition definition;
  definition.name = name;  // one open form per name
  definition.width = 320;
  definition.height = 200;
  definition.controls = {{"金额框", ControlKind::Edit, 8, 8, 120, 24}, {"表格", ControlKind::Grid, 8, 40, 300, 150}};
  auto* form = new Form(definition);
  form->Grid("表格")->model().setRowCount(2);
  form->Grid("表格")->model().setColumnCount(2);
  return form;
}

// A form that asks, with a save that takes or is refused; the answers the test gives.
struct AskingWindow {
  // The members are set up in declaration order before the body runs, so the form exists when
  // typed takes a reference to it and when window takes its widget. Moving form below either of
  // them would break that.
  explicit AskingWindow(const std::string& name = "录入窗口") : form(NewWorkForm(name)) { Open(); }

  Form* form;
  core::TypedWork typed{*form, {"金额框", "表格"}};
  bool saveTakes = true;
  int saves = 0;
  std::vector<std::string> asked;

  // The window's question: its save is taken or refused as the test says.
  core::CloseQuestion Question() {
    // Both functions capture this object, so it must stay where it is and outlive the open form;
    // the destructor therefore closes the form first.
    return {kQuestion, [this] { return typed.Unsaved(); },
            [this] {
              // Counts attempts, so a refused save adds one as well. Refusing means leaving out
              // KeepAsSaved, which is all the asking side can see of it.
              ++saves;
              if (saveTakes) typed.KeepAsSaved();
            }};
  }

  void Open() {
    core::AskBeforeClosing(*form, Question());
    EXPECT_TRUE(platform::forms::OpenForm(form, nullptr, false));
    // The baseline is taken once the form is open; until then nothing counts as unsaved, whatever
    // the controls hold.
    typed.KeepAsSaved();
  }
  ~AskingWindow() {
    // A test may already have closed the form, and the pointer in form must then not be used. A
    // remaining one is closed without its question, because typed work may be left over and the
    // test's handler may be gone.
    if (window) platform::forms::CloseFormUnasked(form);
    // Lets events left over from the close run while the members captured by the question still
    // exist.
    platform::forms::ProcessEvents();
  }

  // The answers last as long as the returned object, so it must be kept in a variable. The handler
  // takes the questions of other windows too and records them in this object's list.
  platform::forms::ScopedModalHandler Answering(int button) {
    return platform::forms::ScopedModalHandler([this, button](const platform::forms::ModalRequest& r) {
      asked.push_back(r.text);
      platform::forms::ModalAnswer answer;
      answer.button = button;
      return answer;
    });
  }

  // Becomes null when Qt destroys the widget, which is how the destructor tells a window already
  // closed from one still open.
  QPointer<QWidget> window = form->Window();
};

TEST(TypedWork, IsWhatDiffersFromTheTextsKeptAtTheLastLoadOrSave) {
  Form* form = NewWorkForm();
  core::TypedWork typed(*form, {"金额框", "表格"});
  form->SetText("金额框", "5000.00");
  EXPECT_FALSE(typed.Unsaved()) << "nothing is unsaved before the window kept its texts";
  typed.KeepAsSaved();
  EXPECT_FALSE(typed.Unsaved());
  form->SetText("金额框", "135300.01");
  EXPECT_TRUE(typed.Unsaved());
  form->SetText("金额框", "5000.00");
  EXPECT_FALSE(typed.Unsaved()) << "typed back as it was";
  form->Grid("表格")->model().setText(1, 1, "广州");
  EXPECT_TRUE(typed.Unsaved());
  typed.KeepAsSaved();
  EXPECT_FALSE(typed.Unsaved());
  // A text moved to the next cell is a change, though the texts joined read the same.
  form->Grid("表格")->model().setText(1, 1, "");
  form->Grid("表格")->model().setText(1, 0, "广州");
  EXPECT_TRUE(typed.Unsaved());
  delete form;
}

// A tree's work is its items with their levels: one added, renamed, moved under another or
// deleted is typed work; an item put back as it was is not.
TEST(TypedWork, CountsATreesItemsAndLevels) {
  platform::forms::FormDefinition definition;
  definition.name = "分组窗口";
  definition.controls = {{"分组树", ControlKind::TreeView, 8, 8, 200, 200}};
  Form form(definition);
  // A parent of -1 adds the item at the top level.
  const int top = form.TreeAddItem("分组树", -1, "管理员");
  core::TypedWork typed(form, {"分组树"});
  typed.KeepAsSaved();
  const int added = form.TreeAddItem("分组树", -1, "会计");
  EXPECT_TRUE(typed.Unsaved()) << "an item added";
  form.TreeDeleteItem("分组树", added);
  EXPECT_FALSE(typed.Unsaved()) << "the item deleted again";
  form.TreeSetItemText("分组树", top, "系统管理员");
  EXPECT_TRUE(typed.Unsaved()) << "an item renamed";
  form.TreeSetItemText("分组树", top, "管理员");
  form.TreeAddItem("分组树", -1, "会计");
  typed.KeepAsSaved();
  // The kept tree has 管理员 and 会计 side by side. The rebuilt one has the same titles in the same
  // order but 会计 under 管理员, so a comparison of titles alone would miss the change.
  form.TreeClear("分组树");
  const int parent = form.TreeAddItem("分组树", -1, "管理员");
  form.TreeAddItem("分组树", parent, "会计");
  EXPECT_TRUE(typed.Unsaved()) << "the same titles at another level";
}

TEST(TypedWork, CountsTheTextOfAnOpenCellEditor) {
  AskingWindow w;
  platform::grid::GridControl& grid = *w.form->Grid("表格");
  grid.model().setCurrent(1, 1);
  // Opens the editor as a typed key does, with 9 in it, while the cell itself is still empty. A
  // comparison of the cells alone would find nothing to save.
  ASSERT_TRUE(grid.beginEdit("9"));
  EXPECT_TRUE(w.typed.Unsaved()) << "a key still in the editor is typed work";
  grid.cancelEdit();
  EXPECT_FALSE(w.typed.Unsaved()) << "an edit given up leaves the cell as it was";
  grid.model().setText(1, 1, "7");
  w.typed.KeepAsSaved();
  // Without an argument the editor starts with the cell's text, here 7, so opening it must not
  // count as typing.
  ASSERT_TRUE(grid.beginEdit());
  EXPECT_FALSE(w.typed.Unsaved()) << "an editor opened on a cell holds the cell's text";
  grid.cancelEdit();
}

// An answer to the question over typed work, and whether the window's work may go after it
// (the window closes, or the move replaces its work).
struct AnswerCase {
  const char* name;
  int answer;
  bool saveTakes;
  // Whether the close or the move may go ahead, which is also the result expected from the call.
  bool letsGo;
  int saves;
};

std::vector<AnswerCase> AnswerCases() {
  using platform::forms::kResultCancel;
  using platform::forms::kResultNo;
  using platform::forms::kResultYes;
  // A refused save holds the window back just as 取消 does, and so does the answer 0 of a box closed
  // without a choice. 否 lets the work go without trying to save.
  return {{"是, saved", kResultYes, true, true, 1},
          {"是, save refused", kResultYes, false, false, 1},
          {"否", kResultNo, true, true, 0},
          {"取消", kResultCancel, true, false, 0},
          {"box closed", 0, true, false, 0}};
}

// A move inside the window asks as the close does and leaves the window open. A move chosen
// in a list first shows the work's own choice again (so that 是 saves the work under it).
TEST(MayLeaveShownChoice, AsksTheWindowsQuestionAndLeavesTheWindowOpen) {
  for (const bool fromAList : {false, true}) {
    // An empty function stands for a move that has no list to set back. The other variant notes
    // its call in the same list as the questions, so the comparison below also proves that it runs
    // before the question.
    const auto mayGo = [fromAList](AskingWindow& w) {
      if (!fromAList) return core::MayLeaveShownChoice(*w.form, w.Question(), {});
      return core::MayLeaveShownChoice(*w.form, w.Question(), [&w] { w.asked.push_back("shown choice"); });
    };
    const std::vector<std::string> expected =
        fromAList ? std::vector<std::string>{"shown choice", kQuestion} : std::vector<std::string>{kQuestion};
    for (const AnswerCase& c : AnswerCases()) {
      SCOPED_TRACE(std::string(c.name) + (fromAList ? ", from a list" : ""));
      AskingWindow w;
      w.saveTakes = c.saveTakes;
      w.form->SetText("金额框", "135300.01");
      {
        const auto answers = w.Answering(c.answer);
        EXPECT_EQ(mayGo(w), c.letsGo);
      }
      EXPECT_EQ(w.asked, expected);
      EXPECT_EQ(w.saves, c.saves);
      // Holds for each answer: leave to move on does not close the window.
      EXPECT_TRUE(w.form->IsOpen());
    }
    AskingWindow untyped;
    // Cancel would refuse the move if the question came up, so a true result shows that it did
    // not.
    const auto answers = untyped.Answering(platform::forms::kResultCancel);
    EXPECT_TRUE(mayGo(untyped));
    EXPECT_TRUE(untyped.asked.empty()) << "nothing typed: the move goes ahead unasked, the list left as chosen";
  }
}

// The guard puts back the value it found, not simply false. An inner guard finds true and restores
// true; if it cleared the flag, the rest of the outer change would no longer be quiet.
TEST(QuietChange, HoldsTheFlagWhileItLivesAndGivesBackItsFormerValue) {
  bool quiet = false;
  {
    const core::QuietChange outer(quiet);
    EXPECT_TRUE(quiet);
    {
      const core::QuietChange inner(quiet);
      EXPECT_TRUE(quiet);
    }
    EXPECT_TRUE(quiet) << "an inner guard leaves the outer one's flag set";
  }
  EXPECT_FALSE(quiet);
}

TEST(AskBeforeClosing, AnswersDecideWhetherTheWindowGoes) {
  for (const AnswerCase& c : AnswerCases()) {
    SCOPED_TRACE(c.name);
    AskingWindow w;
    w.saveTakes = c.saveTakes;
    w.form->SetText("金额框", "135300.01");
    {
      const auto answers = w.Answering(c.answer);
      // The close reports whether the window went, which must match the answer and the outcome of
      // the save.
      EXPECT_EQ(platform::forms::CloseForm(w.form), c.letsGo);
    }
    EXPECT_EQ(w.asked, std::vector<std::string>{kQuestion});
    EXPECT_EQ(w.saves, c.saves);
    // The form is touched again just where it stayed open, since a closed one may already be gone.
    // There the typed text must still be in its box.
    if (!c.letsGo) {
      EXPECT_EQ(w.form->Text("金额框"), "135300.01");
    }
  }
}

TEST(AskBeforeClosing, NothingTypedClosesWithoutAQuestion) {
  AskingWindow w;
  w.form->SetText("金额框", "1");
  w.typed.KeepAsSaved();  // loaded so
  const auto answers = w.Answering(platform::forms::kResultCancel);
  EXPECT_TRUE(platform::forms::CloseForm(w.form));
  EXPECT_TRUE(w.asked.empty());
}

TEST(AskAboutTypedWork, AsksEveryOpenWindowWithoutClosingAny) {
  // The windows need different names because one form per name can be open. The third has nothing
  // typed and must not add a question.
  AskingWindow first("甲"), second("乙"), untyped("丙");
  first.form->SetText("金额框", "1");
  second.form->SetText("金额框", "2");
  {
    const auto answers = first.Answering(platform::forms::kResultCancel);
    // One cancel ends the round: two windows hold work, yet a single question is recorded.
    EXPECT_FALSE(core::AskAboutTypedWork());
    EXPECT_EQ(first.asked, std::vector<std::string>{kQuestion}) << "the newest (second) was asked, and kept";
  }
  {
    const auto answers = first.Answering(platform::forms::kResultYes);
    first.asked.clear();
    // Both windows save and pass, and neither is closed, so their work can be followed further
    // below.
    EXPECT_TRUE(core::AskAboutTypedWork());
    EXPECT_EQ(first.asked, std::vector<std::string>(2, kQuestion)) << "each window holding work, once";
  }
  EXPECT_EQ(first.saves + second.saves, 2);
  EXPECT_TRUE(first.form->IsOpen());
  EXPECT_TRUE(second.form->IsOpen());
  EXPECT_TRUE(untyped.form->IsOpen());
  // Closed windows are asked no more.
  second.form->SetText("金额框", "3");
  // This window goes with 3 still typed and unsaved. If its question stayed registered, the cancel
  // set up below would turn the last result to false.
  platform::forms::CloseFormUnasked(second.form);
  platform::forms::ProcessEvents();
  first.asked.clear();
  const auto answers = first.Answering(platform::forms::kResultCancel);
  EXPECT_TRUE(core::AskAboutTypedWork());
  EXPECT_TRUE(first.asked.empty());
}

}  // namespace
