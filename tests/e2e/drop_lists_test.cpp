// The program's drop lists answer a hand's clicks on a real X server: each opens under its
// box (never with its current item laid over the box), and a second click on the box, where
// a list laid over it would have had another item, closes it and picks nothing. A table over
// the kinds of list the program has: the forms' list boxes (财务单据), the report viewer's
// tool row (应用扩展's 排序, opened by 花名册's 表格扩展) and a grid cell's list (人事栏目设计's 栏目类型), each window
// reached by real clicks from the main window. Screenshots into build/test-output/e2e.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "e2e_program.h"
#include "form_driver.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/forms/unasked_close.h"
#include "platform/grid/grid_control.h"
#include "platform/grid/grid_model.h"
#include "screen_checks.h"
#include "support/window_closing.h"
#include "uikit/dui_control.h"
#include "uikit/dui_image_button.h"
#include "window_controls.h"

namespace {

using e2e::BecomesTrue;
using platform::forms::Form;

// Where the lists judged are: a window, what opens it from the main window, and either
// every list box it shows or the list of a grid column's cells.
struct ListPlace {
  const char* window;           // the window's caption
  int tile = 0;                 // the main window's tile that opens it, or 0
  const char* roster = "";      // else the 花名册 link or tool that opens it
  const char* gridColumn = "";  // the grid column whose cell's list is judged; "" for the list boxes

  friend void PrintTo(const ListPlace& place, std::ostream* out) { *out << place.window; }
};

Form* ShownFormCaptioned(const std::string& caption) {
  for (Form* form : platform::forms::OpenForms())
    if (form->Caption() == caption && e2e::ShownOnScreen(form->Window())) return form;
  return nullptr;
}

class DropListsByHand : public e2e::ScreenProgramTest, public testing::WithParamInterface<ListPlace> {
 protected:
  QPoint OnMain(const uikit::KitRect& r) const { return e2e::ScreenMiddleOf(MainWidget(), r); }

  // The window of the table's row opened by real clicks; `judge` runs once it settles on the
  // screen (while it waits, for a window that opens modally). False when it never showed.
  bool OpenByHandAndJudge(const std::function<void(QWidget*)>& judge) {
    const ListPlace& place = GetParam();
    bool judged = false;
    auto judgeOnce = [&](Form& form) {
      if (judged || form.Caption() != place.window) return;
      judged = true;
      e2e::SettlesOnScreen(x, form.Window());
      judge(form.Window());
    };
    driver.drive = judgeOnce;
    if (place.tile != 0) {
      HeldClick(OnMain(main->Tile(place.tile).GetRect()));
    } else {
      HeldClick(OnMain(main->Tile(4).GetRect()));
      if (!BecomesTrue([] { return ShownFormCaptioned("花名册") != nullptr; })) return false;
      Form* rosterForm = ShownFormCaptioned("花名册");
      QWidget* roster = rosterForm->Window();
      if (!BecomesTrue([&] { return e2e::MappedAbove(x, roster, MainWidget()); }) || !e2e::SettlesOnScreen(x, roster))
        return false;
      std::optional<QPoint> opener = testsupport::DrawnButtonPlace(roster, place.roster);
      for (uikit::DuiImageButton* tool :
           e2e::DrawnControlsOf<uikit::DuiImageButton>(*rosterForm, uikit::KindImageButton))
        if (!opener && tool->Text() == place.roster) {
          const uikit::KitRect r = tool->GetRect();
          opener = QPoint(int(r.x + r.width / 2), int(r.y + r.height / 2));
        }
      if (!opener) return false;
      HeldClick(roster->mapToGlobal(*opener));
    }
    // A window opened beside the main window is judged here.
    Form* form = nullptr;
    if (!judged && BecomesTrue([&] {
          form = ShownFormCaptioned(place.window);
          return judged || (form && e2e::StackPlace(x, form->Window()) >= 0);
        }) &&
        !judged)
      judgeOnce(*form);
    driver.drive = nullptr;
    return judged;
  }

  // The combo box's list, opened by a click on the box, lies under the box; a second click
  // on the box closes it and leaves the item shown.
  void JudgeOpenList(QComboBox* combo, const std::string& name) {
    const QRect box(combo->mapToGlobal(QPoint(0, 0)), combo->size());
    const QPoint middle = box.center();
    QAbstractItemView* view = combo->view();
    const int shown = combo->currentIndex();
    HeldClick(middle);
    ASSERT_TRUE(e2e::ComesOnScreen(view)) << "a click did not open the list";
    const QRect list(view->window()->mapToGlobal(QPoint(0, 0)), view->window()->size());
    EXPECT_FALSE(list.intersects(box)) << "the list lies over its box: list " << list.y() << ".." << list.bottom()
                                       << ", box " << box.y() << ".." << box.bottom();
    SaveScreen(std::string("drop_list_open_") + GetParam().window + "_" + name);
    HeldClick(middle);
    EXPECT_TRUE(e2e::LeavesScreen(view)) << "the second click left the list open";
    // The box inside its window: Qt's own state.
    if (combo->isVisible()) {
      EXPECT_EQ(combo->currentIndex(), shown) << "the second click picked " << combo->currentText().toStdString();
    }
  }

  // Every list box the window shows: the second item picked by hand first, so that a list
  // laid over the box would have the first one where the box stood.
  int JudgeListBoxes(QWidget* window) {
    int judged = 0;
    for (const QPointer<QComboBox> combo : window->findChildren<QComboBox*>()) {
      // Boxes inside the window: Qt says which it shows.
      if (!combo || !combo->isVisible() || combo->isEditable() || combo->count() < 2) continue;
      const std::string name = combo->objectName().toStdString();
      SCOPED_TRACE("combo box " + name);
      ++judged;
      QAbstractItemView* view = combo->view();
      HeldClick(QRect(combo->mapToGlobal(QPoint(0, 0)), combo->size()).center());
      if (!e2e::ComesOnScreen(view)) {
        ADD_FAILURE() << "a click did not open the list";
        continue;
      }
      const QRect second = view->visualRect(combo->model()->index(1, combo->modelColumn()));
      HeldClick(view->viewport()->mapToGlobal(second.center()));
      if (!BecomesTrue([&] { return !e2e::ShownOnScreen(view) && combo->currentIndex() == 1; })) {
        ADD_FAILURE() << "a click on the second item did not pick it";
        continue;
      }
      JudgeOpenList(combo, name);
    }
    return judged;
  }

  // The list of the first data cell of the grid column: the cell double-clicked opens its
  // editor, whose list is judged; Esc leaves the cell as it was.
  int JudgeGridCellList(QWidget* window, const std::string& column) {
    for (platform::grid::GridControl* grid : window->findChildren<platform::grid::GridControl*>()) {
      if (!grid->isVisible()) continue;  // a grid inside the window: Qt's own state
      platform::grid::GridModel& model = grid->model();
      for (int c = 0; c < model.columnCount(); ++c) {
        if (model.text(0, c) != column) continue;
        const int row = model.fixedRows();
        if (row >= model.rowCount()) {
          ADD_FAILURE() << "the grid has no row under its titles";
          return 0;
        }
        const std::string before = model.text(row, c);
        const QPoint cell = grid->viewport()->mapToGlobal(grid->cellRect(row, c).center());
        x.DoubleClick(cell.x(), cell.y());
        QPointer<QComboBox> combo;
        if (!BecomesTrue([&] {
              combo = qobject_cast<QComboBox*>(grid->editor());
              return combo && combo->isVisible();  // the cell's editor inside the grid
            })) {
          ADD_FAILURE() << "a double click on the " << column << " cell opened no list box";
          return 0;
        }
        // A hand's pause: the next click on the editor, where the double click was, is a click
        // of its own and not the third of a row.
        platform::forms::Delay(QApplication::doubleClickInterval() + 100);
        JudgeOpenList(combo, column);
        x.Key(XK_Escape);
        EXPECT_TRUE(BecomesTrue([&] { return grid->editor() == nullptr; }));
        EXPECT_EQ(model.text(row, c), before) << "the cell changed";
        return 1;
      }
    }
    ADD_FAILURE() << "no grid shows a column " << column;
    return 0;
  }
};

TEST_P(DropListsByHand, OpenUnderTheirBoxesAndASecondClickPicksNothing) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const std::string column = GetParam().gridColumn;
  int judged = 0;
  const bool opened = OpenByHandAndJudge(
      [&](QWidget* window) { judged = column.empty() ? JudgeListBoxes(window) : JudgeGridCellList(window, column); });
  ASSERT_TRUE(opened) << GetParam().window << " did not open";
  EXPECT_GT(judged, 0) << "no list to drop";
  for (Form* form : platform::forms::OpenForms())
    if (form != main->Form()) platform::forms::CloseFormUnasked(form);
}

INSTANTIATE_TEST_SUITE_P(Lists, DropListsByHand,
                         testing::Values(ListPlace{"财务单据", 6}, ListPlace{"应用扩展", 0, "表格扩展"},
                                         ListPlace{"人事栏目设计", 0, "设置栏目", "栏目类型"}),
                         [](const testing::TestParamInfo<ListPlace>& info) { return std::to_string(info.index); });

}  // namespace
