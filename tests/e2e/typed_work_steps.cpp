/*
 * Plays a user's part for the end-to-end tests: it opens windows, types work into them and answers
 * the questions that follow. Most steps report failure by null or false, often with a test failure
 * that says what the screen showed, so a caller must stop there. The receipt is entered through
 * the X server, and each input is followed by a wait for its visible effect before the next one
 * goes out. The save-question handler instead writes into a list the caller owns and passes other
 * dialogs on to the shared form driver.
 */
#include "typed_work_steps.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QGuiApplication>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>
#include <optional>
#include <string>

#include "app/main_window.h"
#include "core/program_lifetime.h"
#include "documents/travel_window.h"
#include "e2e_program.h"
#include "form_driver.h"
#include "payroll/payroll_window.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/grid/grid_control.h"
#include "platform/grid/grid_operations.h"
#include "platform/win/win.h"
#include "program/x_session.h"
#include "screen_checks.h"
#include "support/key_typing.h"
#include "uikit/dui_button.h"
#include "uikit/dui_control.h"
#include "uikit/dui_image_button.h"
#include "uikit/dui_list.h"
#include "uikit/message_box.h"

namespace e2e {

// Null when the window did not open, so callers check before reading cells.
platform::grid::GridControl* OpenDemoPaySheet(app::MainWindow& main) {
  // The window opens on the first set's sheet of this month: the demo sheet.
  platform::forms::Form* form = OpenByHand(*main.Form(), main.Tile(5), payroll::kPayrollWindowName);
  return form ? form->Grid(payroll::kPayGrid) : nullptr;
}

bool ClickPayrollButtonByHand(platform::forms::Form& payroll, const std::string& caption) {
  // Two kinds of control can carry a caption. A DuiButton is looked for first, so it wins if both
  // kinds show the same one.
  const uikit::DuiControl* drawn = DrawnButtonOf<uikit::DuiButton>(payroll, caption);
  if (drawn == nullptr) drawn = DrawnButtonOf<uikit::DuiImageButton>(payroll, caption);
  if (drawn == nullptr) {
    ADD_FAILURE() << "工资管理 shows no button " << caption;
    return false;
  }
  return ClickDrawnTakenIn(payroll, *drawn);
}

bool ClickPayrollRowByHand(platform::forms::Form& payroll, const std::string& list, int row) {
  uikit::DuiList* drawn = payroll::PayrollDrawnList(list);
  if (drawn == nullptr) {
    ADD_FAILURE() << "工资管理 shows no list " << list;
    return false;
  }
  return ClickDrawnRowTakenIn(payroll, *drawn, row);
}

// Finds the cell where the employee's row meets the pay column; a part not found stays -1. With
// the name in row 3 and the heading at row 1, column 4, the result is {3, 4}: the heading's own
// row is not returned.
std::pair<int, int> BasePayCell(const platform::grid::GridControl& grid) {
  int row = -1, column = -1;
  for (int r = 0; r < platform::GridRowCount(grid); ++r)
    if (platform::GridGetCell(grid, r, 0) == "张明") row = r;
  // The heading is looked for in the top two rows, and the last match wins, so one in row 1
  // overrides one in row 0.
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < platform::GridColumnCount(grid); ++c)
      if (platform::GridGetCell(grid, r, c) == "基本工资") column = c;
  return {row, column};
}

// Leaves the claim typed but not saved, which is what makes closing the window ask. The tests read
// back the number 12, the purpose and the cell at row 2, column 2, so these values must stay in
// step with them.
platform::forms::Form* OpenTypedClaim(app::MainWindow& main) {
  // 差旅专管 clicked by hand once the keyboard has come to the main window.
  if (!ClickDrawnOnceTheKeyboardComes(*main.Form(), main.Link(9))) return nullptr;
  platform::forms::Form* form = platform::forms::FindForm(documents::kTravelWindowName);
  if (!form) return nullptr;
  form->SetText(documents::kClaimNumberBox, "12");
  form->SetText(documents::kPurposeBox, "客户回访");
  documents::ClickTravelButton("插入行");
  testsupport::TypeIntoGridCell(form->Grid(documents::kClaimGrid), 2, 2, "广州");
  return form;
}

namespace {

// A hand's click at a screen point, the button held while the program takes the press in.
void HeldClickAt(XSession& x, QPoint at) {
  // Start and end are the same point, so the drag is a plain click with a 10 ms pause before the
  // release.
  x.Drag(at.x(), at.y(), at.x(), at.y(), [] { platform::forms::Delay(10); });
}

// The form's control of that name; null, with a failure added, when it has none.
QWidget* ControlOf(platform::forms::Form& form, const char* name) {
  QWidget* control = form.Control(name);
  if (control == nullptr) ADD_FAILURE() << form.Name() << " shows no " << name;
  return control;
}

// A box of the form clicked by a hand, its text erased key by key and `text` typed; true once
// the box shows `text`.
bool TypeOverByHand(XSession& x, platform::forms::Form& form, const char* box, const std::string& text) {
  QWidget* widget = ControlOf(form, box);
  if (widget == nullptr || !ClickWindowPointTakenIn(form, widget->mapTo(form.Window(), widget->rect().center())))
    return false;
  // X sends keys to whatever holds the keyboard, so typing before the focus arrives could change
  // another box.
  if (!BecomesTrue([&] { return widget->hasFocus(); })) {
    ADD_FAILURE() << box << " took no keyboard from a click; " << KeyboardPlaceOf(x);
    return false;
  }
  // BackSpace erases to the left of the caret, so the caret goes to the end first.
  x.Key(XK_End);
  // The count is taken once, in QString units and not UTF-8 bytes: "客户" is 6 bytes but needs 2
  // presses.
  for (qsizetype i = QString::fromStdString(form.Text(box)).size(); i > 0; --i) x.Key(XK_BackSpace);
  x.Type(text);
  if (BecomesTrue([&] { return form.Text(box) == text; })) return true;
  ADD_FAILURE() << box << " shows \"" << form.Text(box) << "\" once \"" << text << "\" was typed";
  return false;
}

// A list box of the form clicked open by a hand and its item `row` clicked in the list that
// drops; true once the list has left the screen and the box shows that item.
bool PickByHand(XSession& x, platform::forms::Form& form, const char* list, int row) {
  // The cast gives null for a missing control as well as for one of another type, so one check
  // covers both.
  auto* combo = qobject_cast<QComboBox*>(ControlOf(form, list));
  if (combo == nullptr || row >= combo->count()) {
    ADD_FAILURE() << list << " is no list box with an item " << row;
    return false;
  }
  // The click point is worked out from the window's place, so a window still moving would make it
  // miss.
  if (!SettlesOnScreen(x, form.Window())) {
    ADD_FAILURE() << form.Name() << " never settled on the screen: " << PlacesOf(x, form.Window());
    return false;
  }
  HeldClickAt(x, combo->mapToGlobal(combo->rect().center()));
  QAbstractItemView* view = combo->view();
  if (!ComesOnScreen(view)) {
    ADD_FAILURE() << "a click on " << list << " dropped no list";
    return false;
  }
  // This rectangle is in viewport coordinates, hence the viewport's mapping below. The list is not
  // scrolled: an item out of view fails the check instead of being clicked at a wrong spot.
  const QRect item = view->visualRect(combo->model()->index(row, combo->modelColumn()));
  if (!view->viewport()->rect().contains(item.center())) {
    ADD_FAILURE() << "item " << row << " of " << list << " lies outside its dropped list";
    return false;
  }
  HeldClickAt(x, view->viewport()->mapToGlobal(item.center()));
  // The index alone proves nothing when the item was already current, as row 0 may be, so the list
  // must also have closed.
  if (BecomesTrue([&] { return !ShownOnScreen(view) && combo->currentIndex() == row; })) return true;
  ADD_FAILURE() << "a click on item " << row << " of " << list << " left it at " << combo->currentIndex()
                << (ShownOnScreen(view) ? ", its list still open" : "");
  return false;
}

}  // namespace

// Each step runs only if the one before succeeded, so the first failure ends the entry and leaves
// the form partly filled.
bool DrawUpReceipt(platform::forms::Form& documents, const std::string& amount, const std::string& party,
                   const std::string& purpose) {
  XSession x;
  // Keys and clicks sent through X reach the program only when Qt itself runs on xcb.
  if (QGuiApplication::platformName() != "xcb" || !x.IsOpen()) {
    ADD_FAILURE() << "a receipt is drawn up by hand, on an X server";
    return false;
  }
  if (!KeyboardComesTo(documents.Window())) return false;
  // Read before anything is entered, because the box may already hold a number. From "7", neither
  // "7" nor an empty box counts as numbered, but "8" does.
  const std::string numberBefore = documents.Text(kDocumentNumberBox);
  // The type first: picking one lays out the boxes it asks for.
  if (!PickByHand(x, documents, kDocumentTypeList, 0) ||  // 收货款
      !TypeOverByHand(x, documents, kDocumentAmountBox, amount) ||
      !TypeOverByHand(x, documents, kDocumentPartyBox, party) ||
      !TypeOverByHand(x, documents, kDocumentPurposeBox, purpose) ||
      !PickByHand(x, documents, kDocumentFundList, 0))  // 现金
    return false;
  QWidget* drawUp = ControlOf(documents, kDocumentDrawUpButton);
  if (drawUp == nullptr ||
      !ClickWindowPointTakenIn(documents, drawUp->mapTo(documents.Window(), drawUp->rect().center())))
    return false;
  // Drawn up: the number the books give it shows in its box.
  if (BecomesTrue([&] {
        const std::string number = documents.Text(kDocumentNumberBox);
        return !number.empty() && number != numberBefore;
      }))
    return true;
  ADD_FAILURE() << "开单 numbered no receipt: the number box shows \"" << documents.Text(kDocumentNumberBox) << "\"";
  return false;
}

platform::forms::ScopedModalHandler AnswerSaveQuestions(FormDriver& driver, std::vector<std::string>& questions,
                                                        int answer, const std::string& shot,
                                                        std::function<void()> whileAsked) {
  // The driver and the list are captured by reference and must outlive the returned handler; the
  // answer, path and callback are copied.
  return platform::forms::ScopedModalHandler(
      [&driver, &questions, answer, shot, whileAsked](const platform::forms::ModalRequest& r) {
        const bool box =
            r.kind == platform::forms::ModalKind::KitMessageBox || r.kind == platform::forms::ModalKind::MessageBox;
        // Matches only text that begins with the phrase; every other dialog gets the driver's
        // usual answer.
        if (!box || r.text.rfind("是否保存", 0) != 0) return driver.Answer(r);
        // An empty list marks the first question, so the grab must come before the push. A caller
        // that clears the list gets a new grab at the next question.
        if (questions.empty() && !shot.empty()) GrabActiveBox(shot);
        questions.push_back(r.text);
        // Runs with the question already recorded and the answer not yet given.
        if (whileAsked) whileAsked();
        platform::forms::ModalAnswer a;
        a.button = answer;
        return a;
      });
}

// Takes the first group with an active box and stops; with none active, no picture is written.
void GrabActiveBox(const std::string& path) {
  for (int group = 0; group < core::kKitGroupCount; ++group)
    if (platform::win::HWND box = uikit::ActiveMessageBox(core::Kit(static_cast<core::KitGroup>(group)))) {
      platform::forms::GrabWindow(box, path);
      return;
    }
}

// Prefers what an open editor holds over the grid's own value. With the editor at row 2, column 2,
// only that cell gives the editor's text; its neighbours are read from the grid.
std::string TextInCell(const platform::grid::GridControl& grid, int row, int column) {
  if (const std::optional<platform::grid::EditorText> open = grid.editorText())
    if (open->row == row && open->column == column) return open->text;
  return platform::GridGetCell(grid, row, column);
}

}  // namespace e2e
