// The whole program swept as a user's hand would, so that a control that ignores a
// click is found here and not by a user. One sign-in through 操作员登录 by real keys,
// then every window the main window's tiles and links open, one after the other, each
// driven by real pointer and key events (XTEST) at the places where its controls are
// drawn. The controls are found from the windows themselves (their widgets and their
// kits' drawn controls), so a window or control added later is swept too:
// - a combo box: a click on another item takes it and closes the list; Esc with the
//   list open closes the list, not the window;
// - a list, drawn or not: a click on another row takes that row;
// - a grid: Esc closes an open editor and keeps the cell; in a grid that takes typed
//   figures in turn, "1 Tab 2 Tab 3 Return" lands in three cells;
// - the caption: a held drag of (60, 40) moves the window by (60, 40); the main
//   window's also after another window was opened from it;
// - Esc closes the window last.
// Every failure names the window and the control. Screenshots into build/test-output/e2e.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QRadioButton>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/main_menu.h"
#include "app/main_window.h"
#include "core/program_lifetime.h"
#include "operators/login_window.h"
#include "platform/forms/form.h"
#include "platform/forms/form_caption.h"
#include "platform/forms/modal.h"
#include "platform/forms/runtime.h"
#include "platform/forms/unasked_close.h"
#include "platform/grid/grid_control.h"
#include "platform/grid/grid_model.h"
#include "platform/grid/grid_types.h"
#include "platform/print/print_dialog.h"
#include "program/x_session.h"
#include "program_fixture.h"
#include "screen_checks.h"
#include "support/test_support.h"
#include "support/window_closing.h"
#include "uikit/caption_button.h"
#include "uikit/dui_button.h"
#include "uikit/dui_control.h"
#include "uikit/dui_image_button.h"
#include "uikit/dui_list.h"
#include "uikit/dui_window.h"
#include "uikit/dui_window_registry.h"
#include "uikit/kit_instance.h"
#include "uikit/message_box.h"

namespace {

using e2e::BecomesTrue;
using e2e::StackPlace;
using platform::forms::Form;

constexpr int kDragX = 60, kDragY = 40;
// The style of the main window's caption button that pops up the tools menu.
constexpr int kToolsMenuButtonStyle = 32;

// Lets the program take in the input sent and draw what it changed.
void Settle(int ms = 150) { platform::forms::Delay(ms); }

QPoint ScreenMiddle(const QWidget* widget) { return widget->mapToGlobal(widget->rect().center()); }

QPoint ScreenPointOf(const QWidget* window, const uikit::KitRect& r) {
  return window->mapToGlobal(QPoint(int(r.x + r.width / 2), int(r.y + r.height / 2)));
}

// A widget the user can reach: shown, enabled and inside its window's visible part.
bool Reachable(const QWidget* widget) {
  if (!widget->isVisible() || !widget->isEnabled()) return false;
  const QRect inWindow(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
  return widget->window()->rect().contains(inWindow.center()) && !widget->visibleRegion().isEmpty();
}

std::string Utf8(const QString& text) { return text.toStdString(); }

// The kit-drawn controls of a window, of the kind asked for, from every kit group's registry.
template <typename Control>
std::vector<Control*> DrawnControlsOf(const Form& form, int kind) {
  std::vector<Control*> found;
  for (int group = 0; group < core::kKitGroupCount; ++group) {
    const uikit::DuiWindowRegistry& registry = core::Kit(static_cast<core::KitGroup>(group)).Registry;
    for (int w = 1; w <= registry.Count(); ++w) {
      const uikit::DuiWindowRecord* record = registry.At(w);
      if (!record || record->Hwnd != form.Handle()) continue;
      for (const uikit::DuiControlRecord& control : record->Controls)
        if (control.Kind == kind && (control.Enabled & 1))
          if (auto* object = dynamic_cast<Control*>(control.Object)) found.push_back(object);
    }
  }
  return found;
}

// The lists that show a choice without acting on it: window, list.
const std::set<std::pair<std::string, std::string>> kListsToRead = {
    {"人事栏目设计", "固定列表框"},  // the columns every roster has, listed for the designer to see
};

// Whether a kit draws the window's title (a caption a hand can drag), not only its controls.
bool DrawsItsTitle(const Form& form) {
  for (int group = 0; group < core::kKitGroupCount; ++group) {
    const uikit::DuiWindowRegistry& registry = core::Kit(static_cast<core::KitGroup>(group)).Registry;
    const uikit::DuiWindowRecord* record = registry.At(registry.WindowIndexByHandle(form.Handle()));
    if (record && record->Owner && (record->Owner->CaptionFlags & uikit::CaptionTitle)) return true;
  }
  return false;
}

// A form goes with its window: the window is asked first.
bool StillOpen(const QPointer<QWidget>& window, const Form& form) { return window && form.IsOpen(); }

// Whether the drawn list is still one of the window's.
bool StillDrawn(const Form& form, const uikit::DuiList* list) {
  const std::vector<uikit::DuiList*> now = DrawnControlsOf<uikit::DuiList>(form, uikit::KindList);
  return std::find(now.begin(), now.end(), list) != now.end();
}

// The paths to every item of a menu group, the item last.
std::vector<std::vector<std::string>> MenuItemPaths(const platform::forms::MenuDefinition& group,
                                                    std::vector<std::string> above) {
  std::vector<std::vector<std::string>> paths;
  for (const platform::forms::MenuDefinition& item : group.items) {
    if (item.caption == "-") continue;
    std::vector<std::string> path = above;
    path.push_back(item.caption);
    if (item.items.empty()) {
      paths.push_back(path);
      continue;
    }
    for (std::vector<std::string>& deeper : MenuItemPaths(item, path)) paths.push_back(std::move(deeper));
  }
  return paths;
}

class HandSweep : public e2e::ProgramTest {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X server (QT_QPA_PLATFORM=xcb)";
    if (!x.IsOpen()) GTEST_SKIP() << "no XTEST on the display";
    driver.DriveForm(operators::kLoginWindowName, [this](Form& login) { SignInByHand(login); });
    // A window a click opens modally is swept while it is open.
    driver.drive = [this](Form& form) { SweepWindow(form); };
  }

  bool Manager() const { return x.WindowManagerRuns(); }
  QWidget* MainWidget() const { return main->Form()->Window(); }

  // A press held while the program takes it in, then the release: a hand's click.
  void HeldClick(QPoint at) {
    x.Drag(at.x(), at.y(), at.x(), at.y(), [] { platform::forms::Delay(10); });
    Settle();
  }

  void Shot(const std::string& name) const {
    x.Screenshot(testsupport::OutputFolder("e2e") + "/sweep_" + name + (Manager() ? "_desktop" : "_bare") + ".png");
  }

  std::optional<e2e::TopWindow> OnScreen(const QWidget* window) const {
    e2e::TopWindow known;
    known.id = window->winId();
    return x.Current(known);
  }

  // 操作员登录 answered by keys, as a new user does: the group box clicked, the first
  // group, operator and unit each taken with the arrow key and left with Tab, the
  // password typed, Return.
  void SignInByHand(Form& login) {
    ++logins;
    QWidget* window = login.Window();
    ASSERT_TRUE(BecomesTrue([&] { return StackPlace(x, window) >= 0; })) << "操作员登录 never showed";
    Settle(300);
    QWidget* group = login.Control("用户组框");
    ASSERT_NE(group, nullptr);
    HeldClick(ScreenMiddle(group));
    for (int box = 0; box < 3; ++box) {
      x.Key(XK_Down);
      x.Key(XK_Tab);
      Settle(60);
    }
    x.Type(settings.defaultOperatorPassword);
    Settle();
    Shot("login_filled");
    x.Key(XK_Return);
    const QPointer<QWidget> shown = window;
    EXPECT_TRUE(BecomesTrue([&] { return !shown || !shown->isVisible(); }, 5000))
        << "操作员登录 stayed open after Return";
  }

  // The caption point a hand takes to move the window: the program's own title bar, or
  // the kit's drawn caption of a frameless window; none where a window manager's frame is
  // the caption (the manager moves it) or the window is maximised.
  std::optional<QPoint> CaptionPoint(const Form& form) const {
    QWidget* window = form.Window();
    if (window->isMaximized()) return std::nullopt;
    if (const QWidget* caption = window->findChild<QWidget*>("formCaption"); caption && caption->isVisible())
      return caption->mapToGlobal(QPoint(caption->width() / 3, caption->height() / 2));
    if ((window->windowFlags() & Qt::FramelessWindowHint) && DrawsItsTitle(form))
      return window->mapToGlobal(QPoint(window->width() / 3, 10));
    return std::nullopt;
  }

  // A held drag of (60, 40) on the caption moves the window by as much.
  void CheckCaptionDrag(const Form& form, const std::string& when, const std::string& windowName) {
    SCOPED_TRACE("caption drag " + when);
    QWidget* window = form.Window();
    const std::optional<QPoint> at = CaptionPoint(form);
    if (!at) return;
    Settle(200);
    const std::optional<e2e::TopWindow> before = OnScreen(window);
    ASSERT_TRUE(before);
    x.Drag(at->x(), at->y(), at->x() + kDragX, at->y() + kDragY, [] { platform::forms::Delay(20); });
    // Done once it stands where the drag puts it; a window that does not get there is read
    // after the wait, to say where it went.
    std::optional<e2e::TopWindow> after;
    BecomesTrue(
        [&] {
          after = OnScreen(window);
          return after && after->x - before->x == kDragX && after->y - before->y == kDragY;
        },
        600);
    Settle(50);
    after = OnScreen(window);
    ASSERT_TRUE(after);
    EXPECT_EQ(std::make_pair(after->x - before->x, after->y - before->y), std::make_pair(kDragX, kDragY))
        << "window " << windowName << " " << when << ": from (" << before->x << ", " << before->y << ") to ("
        << after->x << ", " << after->y << ")";
  }

  // Every combo box: its list opened by a click, closed by Esc with the window left
  // open, opened again, and another item clicked: the item is taken and the list closes.
  void SweepComboBoxes(Form& form, const std::string& windowName) {
    const QPointer<QWidget> window = form.Window();
    for (const QPointer<QComboBox> combo : window->findChildren<QComboBox*>()) {
      if (!StillOpen(window, form)) return;
      if (!combo || !Reachable(combo) || combo->count() < 2) continue;
      const std::string where = "window " + windowName + ", combo box " + Utf8(combo->objectName());
      // The arrow, so that an editable box opens its list too.
      const QPoint arrow = combo->mapToGlobal(QPoint(combo->width() - 8, combo->height() / 2));
      QAbstractItemView* view = combo->view();
      doing = where + ": its list opened";
      HeldClick(arrow);
      if (!BecomesTrue([&] { return view->isVisible(); }, 1000)) {
        ADD_FAILURE() << where << ": a click did not open its list";
        continue;
      }
      x.Key(XK_Escape);
      Settle();
      EXPECT_FALSE(view->isVisible()) << where << ": Esc left the list open";
      if (!StillOpen(window, form)) {
        ADD_FAILURE() << where << ": Esc with the list open closed the window";
        return;
      }
      HeldClick(arrow);
      if (!BecomesTrue([&] { return view->isVisible(); }, 1000)) continue;
      const int shown = combo->currentIndex();
      int target = -1;
      QRect targetRect;
      // A row is in sight when its height is: its rectangle may reach past the list's width.
      const QRect sight = view->viewport()->rect();
      for (int row = 0; row < combo->count() && target < 0; ++row) {
        const QRect r = view->visualRect(combo->model()->index(row, combo->modelColumn()));
        if (row != shown && r.top() >= sight.top() && r.bottom() <= sight.bottom()) {
          target = row;
          targetRect = r;
        }
      }
      if (target < 0) {
        x.Key(XK_Escape);
        Settle();  // the list gives the keyboard back before anything else is typed
        continue;
      }
      doing = where + ": an item clicked";
      HeldClick(view->viewport()->mapToGlobal(QPoint(sight.center().x(), targetRect.center().y())));
      if (!combo) continue;
      EXPECT_TRUE(BecomesTrue([&] { return !view->isVisible(); }, 1000)) << where << ": the list stayed open";
      EXPECT_EQ(combo->currentIndex(), target)
          << where << ": a click on \"" << Utf8(combo->itemText(target)) << "\" did not take it";
      if (view->isVisible()) x.Key(XK_Escape);
      Settle();
    }
  }

  // Every list box: a click on another visible row (or on its one row, when none is
  // chosen) takes it, and the window shows something else beside the list.
  void SweepListBoxes(Form& form, const std::string& windowName) {
    const QPointer<QWidget> window = form.Window();
    for (const QPointer<QListWidget> list : window->findChildren<QListWidget*>()) {
      if (!StillOpen(window, form)) return;
      if (!list || !Reachable(list) || list->count() < (list->currentRow() < 0 ? 1 : 2)) continue;
      const std::string where = "window " + windowName + ", list " + Utf8(list->objectName());
      int target = -1;
      QRect targetRect;
      for (int row = 0; row < list->count() && target < 0; ++row) {
        const QRect r = list->visualItemRect(list->item(row));
        if (row != list->currentRow() && !list->item(row)->text().trimmed().isEmpty() &&
            list->viewport()->rect().contains(r)) {
          target = row;
          targetRect = r;
        }
      }
      if (target < 0) continue;
      const QRect listArea(list->mapTo(window, QPoint(0, 0)), list->size());
      const QImage before = BesideTheList(window, listArea);
      doing = where + ": a row clicked";
      HeldClick(list->viewport()->mapToGlobal(targetRect.center()));
      if (!StillOpen(window, form) || !list) return;
      const std::string row = std::to_string(target) + " (\"" + Utf8(list->item(target)->text()) + "\")";
      EXPECT_EQ(list->currentRow(), target) << where << ": a click on row " << row << " did not take it";
      // A tick list acts by its ticks; a list only to read acts on nothing.
      const bool acts = !(list->item(target)->flags() & Qt::ItemIsUserCheckable) &&
                        !kListsToRead.count({windowName, Utf8(list->objectName())});
      if (acts)
        EXPECT_NE(BesideTheList(window, listArea), before)
            << where << ": a click on row " << row << " changed nothing the window shows beside the list";
    }
  }

  // The window as drawn, the list's area blanked.
  static QImage BesideTheList(QWidget* window, const QRect& listArea) {
    QImage image = window->grab().toImage();
    for (int y = std::max(listArea.top(), 0); y <= std::min(listArea.bottom(), image.height() - 1); ++y)
      for (int x = std::max(listArea.left(), 0); x <= std::min(listArea.right(), image.width() - 1); ++x)
        image.setPixel(x, y, 0);
    return image;
  }

  // Every drawn list: a click on another visible row takes it.
  void SweepDrawnLists(Form& form, const std::string& windowName) {
    const QPointer<QWidget> window = form.Window();
    for (uikit::DuiList* list : DrawnControlsOf<uikit::DuiList>(form, uikit::KindList)) {
      // A click may have rebuilt the window's drawn controls: only one still drawn is clicked.
      if (!StillOpen(window, form) || !StillDrawn(form, list)) return;
      const int first = std::max(list->FirstVisibleRow(), 1);
      const int last = std::min(list->LastVisibleRow(), list->RowCount());
      int target = -1;
      for (int row = first; row <= last && target < 0; ++row)
        if (!list->IsRowSelected(row)) target = row;
      if (list->RowCount() < 2 || target < 0) continue;
      const uikit::KitRect r = list->GetRect();
      const int y = int(r.y) + list->HeaderHeight() + (target - first) * list->RowHeight() + list->RowHeight() / 2;
      if (y >= int(r.y + r.height)) continue;
      const std::string where = "window " + windowName + ", drawn list at (" + std::to_string(int(r.x)) + ", " +
                                std::to_string(int(r.y)) + ")";
      doing = where + ": a row clicked";
      HeldClick(window->mapToGlobal(QPoint(int(r.x + r.width / 2), y)));
      if (!StillOpen(window, form) || !StillDrawn(form, list)) return;
      EXPECT_EQ(list->SelectedRow(), target)
          << where << ": a click on row " << target << " (\"" << list->CellText(target, 1) << "\") did not take it";
    }
  }

  // A cell in sight the user may type into, with two more such cells to its right; nothing
  // when the grid has none.
  static std::optional<std::pair<int, int>> EscStart(platform::grid::GridControl& grid) {
    const platform::grid::GridModel& model = grid.model();
    if (!model.settings().editable) return std::nullopt;
    const QRect view = grid.viewport()->rect();
    auto typeable = [&](int row, int column) {
      return !model.isReadOnly(row, column) && model.columnWidth(column) > 4 &&
             view.contains(grid.cellRect(row, column));
    };
    for (int row = model.fixedRows(); row < model.rowCount(); ++row) {
      std::vector<int> columns;
      for (int column = model.fixedColumns(); column < model.columnCount(); ++column)
        if (typeable(row, column)) columns.push_back(column);
      if (columns.size() >= 3) return std::make_pair(row, columns.front());
    }
    return std::nullopt;
  }

  // Three cells in turn of a grid that takes typed figures (one in data entry: Tab and Return
  // go on to the next cell one types into, bringing it into sight), the first in sight, each
  // taking a typed figure (not
  // a read-only cell the window fills through a picker of its own, not a list, date or
  // tick); none when the grid has no such cells. Grids outside data entry are not typed into
  // in turn: 人事登记卡设计's 卡片表 lays a card out (its cells are placed, merged and
  // labelled one by one) and 人事栏目设计's 高级表格1 defines columns, each a name typed, a
  // kind chosen from a list and a length; Tab moves one column there as in any grid.
  using CellList = std::vector<std::pair<int, int>>;
  static CellList TypingCells(platform::grid::GridControl& grid) {
    const platform::grid::GridModel& model = grid.model();
    if (!model.settings().editable || !grid.dataEntry().on) return {};
    const QRect view = grid.viewport()->rect();
    CellList run;
    auto takesFigure = [&](int row, int column) {
      const int type = model.columnFormat(column).type;
      return !model.isReadOnly(row, column) && (!run.empty() || view.contains(grid.cellRect(row, column))) &&
             type != platform::grid::kList && type != platform::grid::kFixedList && type != platform::grid::kDate &&
             type != platform::grid::kCheck;
    };
    for (int row = model.fixedRows(); row < model.rowCount(); ++row)
      for (int column = model.fixedColumns(); column < model.columnCount(); ++column) {
        if (!grid.inEntryOrder(row, column)) continue;
        if (!takesFigure(row, column)) {
          run.clear();
          continue;
        }
        run.emplace_back(row, column);
        if (run.size() == 3) return run;
      }
    return {};
  }

  using Cells = std::vector<std::vector<std::string>>;
  static Cells CellTexts(const platform::grid::GridModel& model) {
    Cells cells(model.rowCount(), std::vector<std::string>(model.columnCount()));
    for (int r = 0; r < model.rowCount(); ++r)
      for (int c = 0; c < model.columnCount(); ++c) cells[r][c] = model.text(r, c);
    return cells;
  }

  // Every editable grid: a typed figure's editor closed by Esc keeps the cell as it was and
  // the window open. Every grid that takes typed figures: "1 Tab 2 Tab 3 Return" lands in
  // three cells in turn. True when something was typed into the window.
  bool SweepGrids(Form& form, const std::string& windowName) {
    bool typed = false;
    const QPointer<QWidget> window = form.Window();
    for (const QPointer<platform::grid::GridControl> grid : window->findChildren<platform::grid::GridControl*>()) {
      if (!StillOpen(window, form)) return typed;
      if (!grid || !Reachable(grid)) continue;
      const std::string where = "window " + windowName + ", grid " + Utf8(grid->objectName());
      if (const std::optional<std::pair<int, int>> start = EscStart(*grid)) {
        const auto [row, column] = *start;
        const std::string was = grid->model().text(row, column);
        doing = where + ": a figure typed";
        HeldClick(grid->viewport()->mapToGlobal(grid->cellRect(row, column).center()));
        x.Type("9");
        Settle();
        if (grid->isEditing()) {
          x.Key(XK_Escape);
          Settle();
          if (!StillOpen(window, form) || !grid) {
            ADD_FAILURE() << where << ": Esc with an editor open closed the window";
            return typed;
          }
          EXPECT_FALSE(grid->isEditing()) << where << ": Esc left the editor open";
          EXPECT_EQ(grid->model().text(row, column), was) << where << ": Esc kept the figure the editor held";
        }
        typed = true;
      }
      if (!StillOpen(window, form) || !grid) return typed;
      const CellList cells = TypingCells(*grid);
      if (cells.empty()) continue;
      doing = where + ": \"1 Tab 2 Tab 3 Return\" typed";
      HeldClick(grid->viewport()->mapToGlobal(grid->cellRect(cells[0].first, cells[0].second).center()));
      for (const char* figure : {"1", "2", "3"}) {
        x.Type(figure);
        x.Key(figure[0] == '3' ? XK_Return : XK_Tab);
        Settle(80);
      }
      Settle();
      typed = true;
      if (!StillOpen(window, form) || !grid) return typed;
      std::string seen;
      for (const auto& [r, c] : cells) {
        seen += " (" + std::to_string(r) + ", " + std::to_string(c) + ") \"" + grid->model().text(r, c) + "\"";
      }
      for (int i = 0; i < int(cells.size()); ++i)
        EXPECT_EQ(grid->model().number(cells[i].first, cells[i].second), i + 1.0)
            << where << ": \"1 Tab 2 Tab 3 Return\" left" << seen;
    }
    return typed;
  }

  // The window's buttons, drawn or not, with their captions and screen points.
  static std::vector<std::pair<std::string, QPoint>> ButtonsOf(const Form& form) {
    std::vector<std::pair<std::string, QPoint>> buttons;
    for (QAbstractButton* button : form.Window()->findChildren<QAbstractButton*>())
      if (Reachable(button) && !button->text().isEmpty() && !qobject_cast<QCheckBox*>(button) &&
          !qobject_cast<QRadioButton*>(button) &&
          button->objectName() != platform::forms::FormCaption::kCloseButtonName)
        buttons.emplace_back(Utf8(QString(button->text()).remove('&')), ScreenMiddle(button));
    for (uikit::DuiButton* button : DrawnControlsOf<uikit::DuiButton>(form, uikit::KindButton))
      buttons.emplace_back(button->Text(), ScreenPointOf(form.Window(), button->GetRect()));
    for (uikit::DuiImageButton* button : DrawnControlsOf<uikit::DuiImageButton>(form, uikit::KindImageButton))
      buttons.emplace_back(button->Text(), ScreenPointOf(form.Window(), button->GetRect()));
    return buttons;
  }

  // Whether a click on the button may open a window to sweep. Left alone: a button
  // without a caption (nothing says what it does), printing (it needs a printer), the
  // commands that delete, empty or replace data or carry the books forward, and those
  // that leave the window (Esc closes it last), the caption's close button among them.
  static bool MayOpenAWindow(const std::string& caption) {
    static const char* const kLeftAlone[] = {"打印", "删除", "清空", "清理", "恢复", "导入", "转移", "结转", "修复",
                                             "作废", "升级", "备份", "退出", "关闭", "返回", "取消", "确定", "登录"};
    if (caption.empty()) return false;
    return std::none_of(std::begin(kLeftAlone), std::end(kLeftAlone),
                        [&](const char* word) { return caption.find(word) != std::string::npos; });
  }

  // The windows the window's buttons open, each swept and closed in turn; a question a
  // button asks is answered 否. True when a button was clicked.
  bool SweepSubWindows(Form& form, const std::string& windowName) {
    bool clicked = false;
    const QPointer<QWidget> window = form.Window();
    for (const auto& [caption, at] : ButtonsOf(form)) {
      if (!StillOpen(window, form)) {
        ADD_FAILURE() << "window " << windowName << " closed after a click on its button " << caption;
        return clicked;
      }
      if (!MayOpenAWindow(caption)) continue;
      SCOPED_TRACE("window " + windowName + ", button " + caption);
      const std::size_t sweptBefore = swept.size();
      const std::vector<Form*> before = platform::forms::OpenForms();
      driver.messageAnswer = uikit::MbNo;
      doing = "window " + windowName + ": its button " + caption + " clicked";
      clicked = true;
      HeldClick(at);
      Settle(200);
      driver.messageAnswer = uikit::MbConfirm;
      SweepNewWindows(before);
      if (swept.size() > sweptBefore && StillOpen(window, form)) {
        // After another window was opened from it, the window still moves from its own press.
        CheckCaptionDrag(form, "after " + swept[sweptBefore] + " was opened from its button " + caption, windowName);
      }
    }
    return clicked;
  }

  // One window swept: photographed, its caption dragged, its lists, combo boxes and
  // grids driven, the windows its buttons open swept (those of the main window's windows
  // only), and Esc closing it last.
  void SweepWindow(Form& form) {
    const std::string name = form.Name();
    SCOPED_TRACE("window " + name);
    const QPointer<QWidget> window = form.Window();
    swept.push_back(name);
    doing = "its opening";
    ++depth;
    struct Leaving {
      int& depth;
      ~Leaving() { --depth; }
    } leaving{depth};
    ASSERT_TRUE(BecomesTrue([&] { return window && StackPlace(x, window) >= 0; })) << name << " never showed";
    Settle(200);
    Shot(std::to_string(swept.size()) + "_" + name);
    CheckCaptionDrag(form, "as it opened", name);
    if (StillOpen(window, form)) SweepComboBoxes(form, name);
    if (StillOpen(window, form)) SweepListBoxes(form, name);
    if (StillOpen(window, form)) SweepDrawnLists(form, name);
    const bool typed = StillOpen(window, form) && SweepGrids(form, name);
    // The buttons' commands may leave work in the window (开单 draws up a document) that Esc keeps.
    const bool probed = depth == 1 && StillOpen(window, form) && SweepSubWindows(form, name);
    if (!StillOpen(window, form)) {
      ADD_FAILURE() << "window " << name << " closed while it was swept, after " << doing;
      return;
    }
    // Esc last: it closes the window, or asks about the work typed into it (answered 否).
    driver.messageAnswer = uikit::MbNo;
    const std::size_t asked = driver.messages.size();
    x.Key(XK_Escape);
    const bool closed = BecomesTrue([&] { return !window || !window->isVisible(); }, 1500);
    driver.messageAnswer = uikit::MbConfirm;
    if (!typed && !probed)
      EXPECT_TRUE(closed || driver.messages.size() > asked) << "window " << name << ": Esc did not close it";
  }

  // A click on a drawn control of the main window; then every window it opened beside
  // the main window (one it opened modally was swept while it was open) is swept and closed.
  void OpenAndSweep(const uikit::DuiControl& opener) {
    const std::vector<Form*> before = platform::forms::OpenForms();
    HeldClick(ScreenPointOf(MainWidget(), opener.GetRect()));
    Settle(300);
    SweepNewWindows(before);
  }

  // An item of a menu group the main window pops up by a drawn control: the real menu
  // opened by a click on the control, the item's groups followed by the pointer and the
  // item clicked. The test's modal handler is set aside while the menu is open (it would
  // answer the menu in place of the hand) and is back before the item is clicked (it
  // sweeps the window the item opens).
  void OpenMenuItemAndSweep(QPoint opener, const std::vector<std::string>& path) {
    const std::string item = path.back();
    SCOPED_TRACE("menu item " + item);
    const std::vector<Form*> before = platform::forms::OpenForms();
    platform::forms::ModalHandler handler = platform::forms::SetModalHandler({});
    bool handlerBack = false, clicked = false;
    auto putHandlerBack = [&] {
      if (!handlerBack) platform::forms::SetModalHandler(handler);
      handlerBack = true;
    };
    QTimer walker;
    QElapsedTimer clock;
    clock.start();
    std::size_t step = 0;
    QObject::connect(&walker, &QTimer::timeout, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (clock.elapsed() > 5000) {
        walker.stop();
        putHandlerBack();
        if (menu) menu->close();
        return;
      }
      if (!menu || step >= path.size()) return;
      QAction* action = nullptr;
      for (QAction* a : menu->actions())
        if (Utf8(a->objectName()) == path[step] || Utf8(QString(a->text()).remove('&')) == path[step]) action = a;
      if (!action) return;
      const QPoint at = menu->mapToGlobal(menu->actionGeometry(action).center());
      if (++step < path.size()) {
        x.MovePointer(at.x(), at.y());  // the group's own menu opens under the pointer
        return;
      }
      walker.stop();
      putHandlerBack();
      clicked = true;
      HeldClick(at);
    });
    walker.start(100);
    HeldClick(opener);
    BecomesTrue([&] { return !walker.isActive(); }, 6000);
    walker.stop();
    putHandlerBack();
    Settle(300);
    EXPECT_TRUE(clicked) << "menu item " << item << ": the menu did not show it";
    SweepNewWindows(before);
  }

  // Every window opened beside the main window since `before` (one opened modally was
  // swept while it was open), swept and closed.
  void SweepNewWindows(const std::vector<Form*>& before) {
    for (Form* form : platform::forms::OpenForms()) {
      if (std::find(before.begin(), before.end(), form) != before.end()) continue;
      SweepWindow(*form);
      const std::vector<Form*> open = platform::forms::OpenForms();
      if (std::find(open.begin(), open.end(), form) != open.end()) platform::forms::CloseFormUnasked(form);
      Settle();
    }
  }

  // Printing is left out of the sweep (it needs a printer): a print dialog that still
  // comes is cancelled.
  const platform::print::ScopedPrintDialogRunner noPrinting{[](QPrinter&, QWidget*) { return false; }};
  e2e::XSession x;
  int logins = 0;
  int depth = 0;      // how many swept windows are open one over the other
  std::string doing;  // the last step of the sweep, for a window that closed under it
  std::vector<std::string> swept;
};

TEST_F(HandSweep, EveryWindowAnswersTheHand) {
  ASSERT_NO_FATAL_FAILURE(Start());
  EXPECT_EQ(logins, 1);
  QWidget* mainWidget = MainWidget();
  ASSERT_TRUE(BecomesTrue([&] { return StackPlace(x, mainWidget) >= 0; }));
  Settle(300);
  Shot("main");

  // The main window's caption, restored from maximised by a double click on it: a drag
  // moves it from its own press, before any window was opened from it and after.
  if (mainWidget->isMaximized()) {
    const QPoint caption = mainWidget->mapToGlobal(QPoint(mainWidget->width() / 3, 10));
    x.DoubleClick(caption.x(), caption.y());
    BecomesTrue([&] { return !mainWidget->isMaximized(); }, 2000);
    Settle(300);
  }
  EXPECT_FALSE(mainWidget->isMaximized()) << "a double click on the caption did not restore the main window";
  CheckCaptionDrag(*main->Form(), "before a window was opened from it", "main");

  // The tiles, then the links. Left out: the tools 帮助 (it starts the manual's viewer,
  // a program outside) and 锁定 (a sign-in anew, swept by the sign-in tests).
  for (int tile = 1; tile <= 6; ++tile) {
    SCOPED_TRACE("tile " + std::to_string(tile));
    OpenAndSweep(main->Tile(tile));
  }
  for (int link = 1; link <= 10; ++link) {
    SCOPED_TRACE("link " + std::to_string(link));
    OpenAndSweep(main->Link(link));
  }
  // The items of the menu groups the main window pops up: 会计设置 by its link, 工具帮助
  // by its caption button. Left out: 检查并升级版本 (it reaches out to the network).
  const uikit::DuiCaptionButton* toolsButton = testsupport::DrawnCaptionButton(mainWidget, kToolsMenuButtonStyle);
  ASSERT_NE(toolsButton, nullptr);
  const std::map<std::string, const uikit::DuiControl*> menuOpeners = {{app::kSettingsMenuGroup, &main->Link(7)},
                                                                       {app::kToolsMenuGroup, toolsButton}};
  for (const platform::forms::MenuDefinition& group : app::MainMenuDefinition()) {
    const auto opener = menuOpeners.find(group.name);
    if (opener == menuOpeners.end()) continue;
    for (const std::vector<std::string>& path : MenuItemPaths(group, {}))
      if (path.back() != "检查并升级版本")
        OpenMenuItemAndSweep(ScreenPointOf(mainWidget, opener->second->GetRect()), path);
  }
  EXPECT_GE(swept.size(), 10u);

  CheckCaptionDrag(*main->Form(), "after its windows were opened and closed, 财务单据 among them", "main");
  Shot("main_after_the_sweep");
}

}  // namespace
