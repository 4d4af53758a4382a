// The whole program swept as a user's hand would, so that a control that ignores a
// click is found here and not by a user. One sign-in through 操作员登录 by real keys,
// then every window the main window's tiles, links and menus open (three tests, one for
// each, side by side), one after the other, each driven by real pointer and key events
// (XTEST) at the places where its controls are drawn. The controls are found from the
// windows themselves (their widgets and their kits' drawn controls), so a window or
// control added later is swept too. In every window:
// - it shows where a user sees it: mapped, above its owner and the main window, under no
//   other window of the program, inside the screen (read from the X stacking);
// - the labels it keeps hidden leave no pixels on the screen (财务单据 also at its second
//   opening);
// - Tab visits every enabled control once and comes back to the first;
// - its drawn maximise button fills the work area and restores the former place; its
//   minimise takes it down, and the task bar (under a window manager) or what opened it
//   (on a bare server) brings it back where it was;
// - a combo box: a click on another item takes it and closes the list; Esc with the
//   list open closes the list, not the window;
// - a list, drawn or not: a click on another row takes that row;
// - a grid: Esc closes an open editor and keeps the cell; in a grid that takes typed
//   figures in turn, "1 Tab 2 Tab 3 Return" lands in three cells;
// - the caption: a held drag of (60, 40) moves the window by (60, 40); the main
//   window's also after another window was opened from it;
// - Esc closes the window last (a question about typed work answered 否 on the screen),
//   also after typing into it and opening other windows from it.
// Every failure names the window and the control. Screenshots into build/test-output/e2e.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QByteArray>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPoint>
#include <QPointer>
#include <QRadioButton>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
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
#include "control_places.h"
#include "core/program_lifetime.h"
#include "core/sign_in_state.h"
#include "documents/document_window.h"
#include "form_driver.h"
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
#include "platform/win/win.h"
#include "platform/win/window_owners.h"
#include "program/x_session.h"
#include "screen_checks.h"
#include "support/event_waits.h"
#include "support/kit_start.h"
#include "support/test_support.h"
#include "support/window_closing.h"
#include "tab_walk.h"
#include "uikit/caption_button.h"
#include "uikit/dui_button.h"
#include "uikit/dui_control.h"
#include "uikit/dui_edit.h"
#include "uikit/dui_image_button.h"
#include "uikit/dui_label.h"
#include "uikit/dui_list.h"
#include "uikit/dui_scroll_bar.h"
#include "uikit/dui_window.h"
#include "uikit/dui_window_registry.h"
#include "uikit/kit_instance.h"
#include "vouchers/voucher_window.h"
#include "window_controls.h"
#include "window_in_sight.h"

namespace {

using e2e::BecomesTrue;
using e2e::DrawnControlsOf;
using e2e::Reachable;
using e2e::StackPlace;
using platform::forms::Form;

constexpr int kDragX = 60, kDragY = 40;
constexpr int kFocusMarkWidth = 2;  // the dashed frame of a drawn control with the keyboard

// How long a window is given to settle on the screen before a hand aims at it.
constexpr int kSettling = 3000;

QPoint ScreenMiddle(const QWidget* widget) { return widget->mapToGlobal(widget->rect().center()); }

std::string Utf8(const QString& text) { return text.toStdString(); }

// The lists that show a choice without acting on it: window, list.
const std::set<std::pair<std::string, std::string>> kListsToRead = {
    {"人事栏目设计", "固定列表框"},  // the columns every roster has, listed for the designer to see
};

// The module windows that still jump back to the whole screen when, restored, they give way
// to a click on the main window (the modal window brought to the front is maximised again):
// left out of that check until the fault is mended.
// The text boxes (window, box) whose text nothing saves: what a window looks for or shows
// (a search, a year, a date range, the signers printed under a report), where a file goes,
// the name a dialog asks for, or an entry that only a button beside it adds to a list. Esc
// may close their windows unasked.
const std::set<std::pair<std::string, std::string>> kNothingSaved = {
    {"总分类账", "查询框"},
    {"三栏明细账", "查询框"},
    {"报表项目属性", "查询框"},
    {"应用扩展", "搜索"},
    {"辅助报表", "往来年"},
    {"报表管理", "编辑框1"},
    {"多栏帐薄打印", "编辑框1"},
    {"凭证打印", "年框1"},
    {"上年初始化", "编辑框4"},
    {"上年初始化", "编辑框5"},
    {"查询", "日期框1"},
    {"查询", "日期框2"},
    {"差旅费查询", "日期框1"},
    {"差旅费查询", "日期框2"},
    {"工资统计", "日期框1"},
    {"工资统计", "日期框2"},
    {"科目汇总表", "电子主管框"},
    {"科目汇总表", "电子出纳框"},
    {"科目汇总表", "电子审核框"},
    {"数据备份与恢复", "编辑框1"},
    {"数据转移", "编辑框1"},
    {"新建报表", "编辑框2"},
    {"自动填列数据", "金额编辑框"},
    {"帐套设计", "应发框"},
    {"帐套设计", "应扣框"},
    {"人事栏目设计", "编辑框2"},
    {"科目设置", "编辑框8"},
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

// What opened a window being swept: its owner, and how to open it again (a window already
// open comes back to the front).
struct Opener {
  QWidget* owner = nullptr;
  std::function<void()> reopen;
};

// An opener on the stack while the windows it opened are swept.
struct OpenedFrom {
  OpenedFrom(std::vector<Opener>& stack, Opener opener) : stack(stack) { stack.push_back(std::move(opener)); }
  ~OpenedFrom() { stack.pop_back(); }
  OpenedFrom(const OpenedFrom&) = delete;
  OpenedFrom& operator=(const OpenedFrom&) = delete;
  std::vector<Opener>& stack;
};

class HandSweep : public e2e::ScreenProgramTest {
 protected:
  void SetUp() override {
    e2e::ScreenProgramTest::SetUp();
    if (IsSkipped()) return;
    SignInByKeys();
    // A window a click opens modally is swept while it is open.
    driver.drive = [this](Form& form) { SweepWindow(form); };
  }

  // The sign-in typed by hand, the main window restored from maximised by a double click on
  // its caption and dragged by it; the kit's message boxes answered from then on on the
  // screen: 否 where one is offered (it leaves data and windows as they were), else 确定.
  void StartAndRestoreTheMainWindow() {
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_EQ(logins, 1);
    answers.emplace(BoxesAnsweredOnTheScreen(
        [this](const platform::forms::ModalRequest& question) -> std::string {
          const std::vector<std::string>& offered = question.choices;
          if (keepTypedWork && std::find(offered.begin(), offered.end(), "取消") != offered.end()) return "取消";
          for (const char* button : {"否", "确定", "取消"})
            if (std::find(offered.begin(), offered.end(), button) != offered.end()) return button;
          return offered.empty() ? "确定" : offered.front();
        },
        asked));
    QWidget* mainWidget = MainWidget();
    ASSERT_TRUE(BecomesTrue([&] { return StackPlace(x, mainWidget) >= 0; }));
    ASSERT_TRUE(e2e::SettlesOnScreen(x, mainWidget)) << "the main window never settled on the screen";
    if (mainWidget->isMaximized()) {
      const QPoint caption = mainWidget->mapToGlobal(QPoint(mainWidget->width() / 3, 10));
      x.DoubleClick(caption.x(), caption.y());
      BecomesTrue([&] { return !mainWidget->isMaximized(); });
      e2e::SettlesOnScreen(x, mainWidget);
    }
    EXPECT_FALSE(mainWidget->isMaximized()) << "a double click on the caption did not restore the main window";
    CheckCaptionDrag(*main->Form(), "before a window was opened from it", "main");
  }

  bool Manager() const { return x.WindowManagerRuns(); }

  void Shot(const std::string& name) const { SaveScreen("sweep_" + name); }

  std::optional<e2e::TopWindow> OnScreen(const QWidget* window) const {
    e2e::TopWindow known;
    known.id = window->winId();
    return x.Current(known);
  }

  // The caption point a hand takes to move the window: the program's own title bar, or
  // the kit's drawn caption of a frameless window; none where a window manager's frame is
  // the caption (the manager moves it) or the window is maximised.
  std::optional<QPoint> CaptionPoint(const Form& form) const {
    QWidget* window = form.Window();
    if (window->isMaximized()) return std::nullopt;
    // The caption bar inside the window: Qt's own state.
    if (const QWidget* caption = window->findChild<QWidget*>("formCaption"); caption && caption->isVisible())
      return caption->mapToGlobal(QPoint(caption->width() / 3, caption->height() / 2));
    if ((window->windowFlags() & Qt::FramelessWindowHint) && DrawsItsTitle(form))
      return window->mapToGlobal(QPoint(window->width() / 3, 10));
    return std::nullopt;
  }

  // A point of the window's blank top a hand clicks to give it the keyboard: below the clear
  // margin a frameless window leaves around its drawn face, where a press goes through to the
  // window below.
  static QPoint BlankTopPoint(const QWidget* window) {
    const int down = (window->windowFlags() & Qt::FramelessWindowHint) ? 20 : 4;
    return window->mapToGlobal(QPoint(window->width() / 2, down));
  }

  // A held drag of (60, 40) on the caption moves the window by as much.
  void CheckCaptionDrag(const Form& form, const std::string& when, const std::string& windowName) {
    SCOPED_TRACE("caption drag " + when);
    QWidget* window = form.Window();
    const std::optional<QPoint> at = CaptionPoint(form);
    if (!at) return;
    e2e::SettlesOnScreen(x, window, kSettling);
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
      // The list open or closed as the screen shows it.
      const auto listShown = [&] { return e2e::ShownOnScreen(view); };
      const auto listGone = [&] { return !e2e::ShownOnScreen(view); };
      doing = where + ": its list opened";
      HeldClick(arrow);
      if (!BecomesTrue(listShown)) {
        ADD_FAILURE() << where << ": a click did not open its list; the window: " << e2e::PlacesOf(x, window);
        continue;
      }
      x.Key(XK_Escape);
      EXPECT_TRUE(BecomesTrue(listGone)) << where << ": Esc left the list open";
      if (!StillOpen(window, form)) {
        ADD_FAILURE() << where << ": Esc with the list open closed the window";
        return;
      }
      HeldClick(arrow);
      if (!BecomesTrue(listShown)) continue;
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
        // The list gives the keyboard back before anything else is typed.
        BecomesTrue([&] { return listGone() && e2e::KeyboardIn(x, window); }, 1000);
        continue;
      }
      doing = where + ": an item clicked";
      HeldClick(view->viewport()->mapToGlobal(QPoint(sight.center().x(), targetRect.center().y())));
      if (!combo) continue;
      EXPECT_TRUE(BecomesTrue(listGone)) << where << ": the list stayed open";
      EXPECT_EQ(combo->currentIndex(), target)
          << where << ": a click on \"" << Utf8(combo->itemText(target)) << "\" did not take it";
      if (listShown()) x.Key(XK_Escape);
      BecomesTrue([&] { return listGone() && e2e::KeyboardIn(x, window); }, 1000);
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
      BecomesTrue([&] { return !StillOpen(window, form) || !list || list->currentRow() == target; });
      if (!StillOpen(window, form) || !list) return;
      const std::string row = std::to_string(target) + " (\"" + Utf8(list->item(target)->text()) + "\")";
      EXPECT_EQ(list->currentRow(), target) << where << ": a click on row " << row << " did not take it";
      // A tick list acts by its ticks; a list only to read acts on nothing.
      const bool acts = !(list->item(target)->flags() & Qt::ItemIsUserCheckable) &&
                        !kListsToRead.count({windowName, Utf8(list->objectName())});
      if (acts) {
        EXPECT_TRUE(BecomesTrue([&] { return !window || BesideTheList(window, listArea) != before; }))
            << where << ": a click on row " << row << " changed nothing the window shows beside the list";
      }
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
      BecomesTrue([&] { return !StillOpen(window, form) || !StillDrawn(form, list) || list->SelectedRow() == target; });
      if (!StillOpen(window, form) || !StillDrawn(form, list)) return;
      EXPECT_EQ(list->SelectedRow(), target)
          << where << ": a click on row " << target << " (\"" << list->CellText(target, 1) << "\") did not take it";
    }
  }

  // Each control has its own room in the window as it stands now (as it opened, maximised,
  // restored): inside the window, over no other, taking a click at its middle; and a drawn
  // list whose rows do not fit scrolls to its last row by its thumb, which the hand drags to
  // the track's end and back.
  void CheckControlRooms(Form& form, const std::string& name, const std::string& when) {
    const QPointer<QWidget> window = form.Window();
    for (const std::string& fault : e2e::ControlPlaceFaults(window))
      ADD_FAILURE() << "window " << name << " " << when << ": " << fault;
    for (uikit::DuiList* list : DrawnControlsOf<uikit::DuiList>(form, uikit::KindList)) {
      if (!StillOpen(window, form) || !StillDrawn(form, list)) return;
      uikit::DuiScrollBar& bar = list->VerticalBar();
      const std::optional<uikit::KitRect> thumb = bar.GetId() != 0 ? bar.ThumbRect() : std::nullopt;
      if (!thumb) continue;  // a list that needs one is named above
      const std::string where = "window " + name + " " + when + ", drawn list at (" +
                                std::to_string(int(list->GetRect().x)) + ", " + std::to_string(int(list->GetRect().y)) +
                                ")";
      const uikit::KitRect track = bar.TrackRect();
      const QPoint grip = e2e::ScreenMiddleOf(window, *thumb);
      const int along = int(thumb->x + thumb->width / 2);
      const QPoint end = window->mapToGlobal(QPoint(along, int(track.y + track.height) + 30));
      doing = where + ": its thumb dragged to the end";
      x.Drag(grip.x(), grip.y(), end.x(), end.y(), [] { platform::forms::Delay(20); });
      BecomesTrue([&] { return !StillOpen(window, form) || list->LastVisibleRow() == list->RowCount(); }, 1000);
      if (!StillOpen(window, form) || !StillDrawn(form, list)) return;
      EXPECT_EQ(list->LastVisibleRow(), list->RowCount())
          << where << ": its thumb dragged to the end shows rows " << list->FirstVisibleRow() << " to "
          << list->LastVisibleRow() << " of " << list->RowCount();
      if (const std::optional<uikit::KitRect> moved = bar.ThumbRect()) {
        const QPoint back = e2e::ScreenMiddleOf(window, *moved);
        const QPoint top = window->mapToGlobal(QPoint(along, int(track.y) - 30));
        x.Drag(back.x(), back.y(), top.x(), top.y(), [] { platform::forms::Delay(20); });
        BecomesTrue([&] { return !StillOpen(window, form) || list->FirstVisibleRow() <= 1; }, 1000);
      }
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
  // three cells in turn.
  void SweepGrids(Form& form, const std::string& windowName) {
    const QPointer<QWidget> window = form.Window();
    for (const QPointer<platform::grid::GridControl> grid : window->findChildren<platform::grid::GridControl*>()) {
      if (!StillOpen(window, form)) return;
      if (!grid || !Reachable(grid)) continue;
      const std::string where = "window " + windowName + ", grid " + Utf8(grid->objectName());
      if (const std::optional<std::pair<int, int>> start = EscStart(*grid)) {
        const auto [row, column] = *start;
        const std::string was = grid->model().text(row, column);
        doing = where + ": a figure typed";
        HeldClick(grid->viewport()->mapToGlobal(grid->cellRect(row, column).center()));
        x.Type("9");
        BecomesTrue([&] { return !grid || grid->isEditing(); }, 1000);
        if (grid && grid->isEditing()) {
          x.Key(XK_Escape);
          BecomesTrue([&] { return !StillOpen(window, form) || !grid || !grid->isEditing(); }, 1000);
          if (!StillOpen(window, form) || !grid) {
            ADD_FAILURE() << where << ": Esc with an editor open closed the window";
            return;
          }
          EXPECT_FALSE(grid->isEditing()) << where << ": Esc left the editor open";
          EXPECT_EQ(grid->model().text(row, column), was) << where << ": Esc kept the figure the editor held";
        }
      }
      if (!StillOpen(window, form) || !grid) return;
      const CellList cells = TypingCells(*grid);
      if (cells.empty()) continue;
      doing = where + ": \"1 Tab 2 Tab 3 Return\" typed";
      HeldClick(grid->viewport()->mapToGlobal(grid->cellRect(cells[0].first, cells[0].second).center()));
      // Each figure typed once the one before stands in its cell.
      for (int i = 0; i < int(cells.size()); ++i) {
        x.Type(std::to_string(i + 1));
        x.Key(i + 1 == int(cells.size()) ? XK_Return : XK_Tab);
        BecomesTrue(
            [&] {
              return !StillOpen(window, form) || !grid ||
                     grid->model().number(cells[i].first, cells[i].second) == i + 1.0;
            },
            1000);
      }
      if (!StillOpen(window, form) || !grid) return;
      std::string seen;
      for (const auto& [r, c] : cells) {
        seen += " (" + std::to_string(r) + ", " + std::to_string(c) + ") \"" + grid->model().text(r, c) + "\"";
      }
      for (int i = 0; i < int(cells.size()); ++i)
        EXPECT_EQ(grid->model().number(cells[i].first, cells[i].second), i + 1.0)
            << where << ": \"1 Tab 2 Tab 3 Return\" left" << seen;
    }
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
      buttons.emplace_back(button->Text(), e2e::ScreenMiddleOf(form.Window(), button->GetRect()));
    for (uikit::DuiImageButton* button : DrawnControlsOf<uikit::DuiImageButton>(form, uikit::KindImageButton))
      buttons.emplace_back(button->Text(), e2e::ScreenMiddleOf(form.Window(), button->GetRect()));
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

  // The windows the window's buttons open, each swept and closed in turn (a question a
  // button asks is answered 否).
  void SweepSubWindows(Form& form, const std::string& windowName) {
    const QPointer<QWidget> window = form.Window();
    for (const auto& [caption, at] : ButtonsOf(form)) {
      if (!StillOpen(window, form)) {
        ADD_FAILURE() << "window " << windowName << " closed after a click on its button " << caption;
        return;
      }
      if (!MayOpenAWindow(caption)) continue;
      SCOPED_TRACE("window " + windowName + ", button " + caption);
      const std::size_t sweptBefore = swept.size();
      const std::vector<Form*> before = platform::forms::OpenForms();
      doing = "window " + windowName + ": its button " + caption + " clicked";
      const QPoint point = at;
      const OpenedFrom from(openers, {window, [this, point] { HeldClick(point); }});
      HeldClick(at);
      // A window the click opened modally was swept while it was open; one opened beside it
      // shows a moment later.
      BecomesTrue([&] { return swept.size() > sweptBefore || platform::forms::OpenForms().size() > before.size(); },
                  200);
      SweepNewWindows(before);
      if (swept.size() > sweptBefore && StillOpen(window, form)) {
        // After another window was opened from it, the window still moves from its own press.
        CheckCaptionDrag(form, "after " + swept[sweptBefore] + " was opened from its button " + caption, windowName);
      }
    }
  }

  // The windows a window showed beside itself as it opened (科目设置's general account
  // editor), each swept as the window's own once a click on it gave it the keyboard, and
  // closed. The forms a window keeps loaded and hidden are left alone.
  void SweepCompanions(Form& form) {
    for (Form* other : platform::forms::OpenForms()) {
      if (other == &form || std::find(sweeping.begin(), sweeping.end(), other) != sweeping.end()) continue;
      QWidget* companion = other->Window();
      // Qt names the windows it means to show: one not yet on the screen is swept all the same.
      if (!companion->isVisible() || !platform::win::BelongsTo(companion, form.Window())) continue;
      const OpenedFrom from(openers, {form.Window(), {}});
      companionToClick = other;
      SweepWindow(*other);
      const std::vector<Form*> open = platform::forms::OpenForms();
      if (std::find(open.begin(), open.end(), other) != open.end()) platform::forms::CloseFormUnasked(other);
    }
  }

  // The window shows where a user sees it (the X stacking and the screen); the faults
  // still there after a moment are named.
  void CheckInSight(const QWidget* window, const QWidget* owner, const std::string& name, const std::string& when) {
    std::vector<std::string> faults;
    BecomesTrue(
        [&] {
          faults = e2e::WhyOutOfSight(x, window, owner, MainWidget());
          return faults.empty();
        },
        1000);
    for (const std::string& fault : faults) ADD_FAILURE() << "window " << name << " " << when << ": " << fault;
  }

  // A window opened from another leaves its owner's caption buttons in sight, unless one of
  // the two stands maximised.
  void CheckOwnersCaptionButtonsFree(const QWidget* window, QWidget* owner, const std::string& name) {
    if (!owner || owner == window || owner->isMaximized() || window->isMaximized() || e2e::FillsWorkArea(x, window) ||
        e2e::FillsWorkArea(x, owner))
      return;
    const std::optional<e2e::TopWindow> place = OnScreen(window);
    if (!place) return;
    const QRect rect(place->x, place->y, place->width, place->height);
    std::vector<QRect> buttons;
    if (const std::optional<core::KitGroup> group = testsupport::KitGroupOfWindow(owner)) {
      const uikit::DuiWindowRegistry& registry = core::Kit(*group).Registry;
      const uikit::DuiWindowRecord* record =
          registry.At(registry.WindowIndexByHandle(platform::win::WindowFromWidget(owner)));
      if (record && record->Owner)
        for (const auto& button : record->Owner->CaptionButtons)
          if (button) {
            const uikit::KitRect r = button->GetRect();
            buttons.emplace_back(owner->mapToGlobal(QPoint(int(r.x), int(r.y))), QSize(int(r.width), int(r.height)));
          }
    }
    if (const QWidget* close = owner->findChild<QWidget*>(platform::forms::FormCaption::kCloseButtonName);
        close && close->isVisible())  // the caption's button inside the window
      buttons.emplace_back(close->mapToGlobal(QPoint(0, 0)), close->size());
    for (const QRect& button : buttons)
      if (rect.intersects(button))
        ADD_FAILURE() << "window " << name << " as it opened, at " << Placed(place)
                      << ": it covers its owner's caption button at (" << button.x() << ", " << button.y() << ")";
  }

  // What the window draws fits in it as it opened: a grid narrower than the work area shows
  // all its columns.
  void CheckContentFits(const Form& form, const std::string& name) {
    const int area = x.WorkArea().width;
    for (platform::grid::GridControl* grid : form.Window()->findChildren<platform::grid::GridControl*>()) {
      const platform::grid::GridModel& model = grid->model();
      if (!Reachable(grid) || model.columnCount() == 0 || model.rowCount() == 0) continue;
      const int last = model.columnCount() - 1;
      const int right = grid->cellRect(0, last).right() + 1;
      const int left = grid->cellRect(0, 0).left();
      if (left > 0 || right - left > area) continue;  // scrolled, or wider than any window can be
      if (right > grid->viewport()->width())
        ADD_FAILURE() << "window " << name << " as it opened: its grid " << Utf8(grid->objectName()) << " is " << right
                      << " pixels wide, shown in " << grid->viewport()->width();
    }
  }

  // The labels the window keeps hidden leave no pixels on the screen.
  void CheckHiddenLabels(const QWidget* window, const std::string& name, const std::string& when) {
    for (const std::string& fault : e2e::HiddenLabelsOnScreen(window))
      ADD_FAILURE() << "window " << name << " " << when << ": " << fault;
  }

  // The window it showed beside itself as it opened (科目设置's editor), where the work begins.
  static QWidget* CompanionShown(const Form& form) {
    for (Form* other : platform::forms::OpenForms()) {
      QWidget* companion = other->Window();
      // Qt's state: the window may still be on its way to the screen, which the waits after it judge.
      if (other != &form && companion->isVisible() && platform::win::BelongsTo(companion, form.Window()))
        return companion;
    }
    return nullptr;
  }

  // The window takes the keyboard as it opens, or the window it showed beside itself does;
  // then, from the control it holds (after a click on the window's caption where the window
  // beside it has the keyboard), Tab visits every enabled control once and comes back to it.
  void CheckKeyboardWalk(Form& form, const std::string& name) {
    const QPointer<QWidget> window = form.Window();
    const QPointer<QWidget> companion = CompanionShown(form);
    if (!BecomesTrue([&] { return e2e::KeyboardIn(x, window) || (companion && e2e::KeyboardIn(x, companion)); })) {
      ADD_FAILURE() << "window " << name << ": it did not take the keyboard as it opened (no Tab walk)"
                    << (companion ? ", nor gave it to the window beside it" : "") << "; " << e2e::KeyboardPlaceOf(x);
      return;
    }
    if (!e2e::KeyboardIn(x, window)) {
      const std::optional<QPoint> caption = CaptionPoint(form);
      HeldClick(caption ? *caption : BlankTopPoint(window));
      if (!BecomesTrue([&] { return e2e::KeyboardIn(x, window); })) {
        ADD_FAILURE() << "window " << name
                      << ": a click on its caption did not take the keyboard from the window beside it (no Tab walk)";
        return;
      }
    }
    doing = "its Tab walk";
    const std::string fault = e2e::CheckTabWalk(x, window, name);
    if (!fault.empty()) ADD_FAILURE() << fault;
  }

  static std::string Placed(const std::optional<e2e::TopWindow>& w) {
    if (!w) return "nowhere";
    return "(" + std::to_string(w->x) + ", " + std::to_string(w->y) + ") " + std::to_string(w->width) + "x" +
           std::to_string(w->height);
  }

  // Whether the window stands at that place with that size; `now` is where it stands.
  bool StandsAt(const QWidget* window, const e2e::TopWindow& place, std::optional<e2e::TopWindow>& now,
                int ms = testsupport::kWaitGuardMs) const {
    return BecomesTrue(
        [&] {
          now = OnScreen(window);
          return now && now->x == place.x && now->y == place.y && now->width == place.width &&
                 now->height == place.height;
        },
        ms);
  }

  // The windows it owns stand above it in sight.
  void CheckOwnedInSight(const QWidget* window, const std::string& name, const std::string& when) {
    for (const std::string& fault : e2e::OwnedOutOfSight(x, window, MainWidget(), 1000))
      ADD_FAILURE() << "window " << name << " " << when << ", a window it owns: " << fault;
  }

  // Restored, the window keeps the size and place the user left it at when a hand clicks the
  // main window beside it; it has the keyboard again after a click on its caption.
  void CheckStaysAfterAClickOnTheMainWindow(Form& form, const std::string& name, const e2e::TopWindow& restored) {
    const QPointer<QWidget> window = form.Window();
    const std::optional<QPoint> free = e2e::FreePointOf(MainWidget());
    if (!free) return;
    doing = "window " + name + ": the main window clicked beside it, restored";
    HeldClick(*free);
    e2e::SettlesOnScreen(x, window, kSettling);
    std::optional<e2e::TopWindow> now;
    if (!StillOpen(window, form)) return;
    if (!StandsAt(window, restored, now, 0))
      ADD_FAILURE() << "window " << name << ", restored at " << Placed(restored)
                    << ": a click on the main window beside it left it at " << Placed(now);
    if (e2e::KeyboardIn(x, window)) return;
    if (const std::optional<QPoint> at = CaptionPoint(form))
      HeldClick(*at);
    else if (Manager())
      x.ActivateAsTaskBar(window->winId());
    BecomesTrue([&] { return !window || e2e::KeyboardIn(x, window); });
  }

  // Up again after a minimise: the task bar under a window manager; on a bare server a
  // click on the owner brings a waiting (modal) window back, and what opened any other.
  void BringBack(Form& form, const Opener& opener) {
    if (Manager()) {
      x.ActivateAsTaskBar(form.Window()->winId());
    } else if (form.IsModal() && opener.owner) {
      HeldClick(opener.owner->mapToGlobal(QPoint(opener.owner->width() / 3, 10)));
    } else if (opener.reopen) {
      opener.reopen();
    }
  }

  bool Up(const QWidget* window) const { return StackPlace(x, window) >= 0 && !x.Iconic(window->winId()); }

  // Every caption button the kit draws on the window does what it shows: maximise fills the
  // work area and restore puts it back where it was; minimise takes it off the screen and the
  // task bar (or, on a bare server, what opened it) brings it back where it was, in sight.
  // False when the window stayed down.
  bool CheckCaptionButtons(Form& form, const Opener& opener, const std::string& name) {
    const QPointer<QWidget> window = form.Window();
    if (testsupport::DrawnCaptionButton(window, uikit::CaptionMaximize)) {
      e2e::SettlesOnScreen(x, window, kSettling);
      const std::optional<e2e::TopWindow> before = OnScreen(window);
      if (!before) return true;
      const e2e::TopWindow area = x.WorkArea();
      std::optional<e2e::TopWindow> now;
      // A window that opens on the whole work area shows restore first: it comes down to a
      // smaller place inside the screen, and maximise brings it back to the work area.
      const bool opensMaximised = StandsAt(window, area, now, 0);
      const std::string first = "window " + name + ", caption button " + (opensMaximised ? "还原" : "最大化");
      const std::string second = "window " + name + ", caption button " + (opensMaximised ? "最大化" : "还原");
      doing = first + " clicked";
      ClickDrawnOnScreen(window, *testsupport::DrawnCaptionButton(window, uikit::CaptionMaximize));
      if (opensMaximised) {
        const QRect screen(area.x, area.y, area.width, area.height);
        const bool restored = BecomesTrue([&] {
          now = OnScreen(window);
          return now && now->width < area.width && now->height < area.height &&
                 screen.contains(QRect(now->x, now->y, now->width, now->height));
        });
        if (!restored)
          ADD_FAILURE() << first << ": it stands at " << Placed(now) << ", not at a smaller place on the work area "
                        << Placed(area);
      } else if (!StandsAt(window, area, now)) {
        ADD_FAILURE() << first << ": it stands at " << Placed(now) << ", not on the work area " << Placed(area);
      }
      if (!StillOpen(window, form)) {
        ADD_FAILURE() << first << ": the window closed";
        return true;
      }
      e2e::SettlesOnScreen(x, window, kSettling);
      CheckOwnedInSight(window, name, "after " + first);
      CheckControlRooms(form, name, opensMaximised ? "restored" : "maximised");
      if (opensMaximised && now) CheckStaysAfterAClickOnTheMainWindow(form, name, *now);
      if (!StillOpen(window, form)) return true;
      doing = second + " clicked";
      if (const uikit::DuiCaptionButton* button = testsupport::DrawnCaptionButton(window, uikit::CaptionMaximize))
        ClickDrawnOnScreen(window, *button);
      if (!StandsAt(window, *before, now))
        ADD_FAILURE() << second << ": it stands at " << Placed(now) << ", not at its former place " << Placed(before);
      if (!StillOpen(window, form)) return true;
      e2e::SettlesOnScreen(x, window, kSettling);
      CheckOwnedInSight(window, name, "after " + second);
      CheckControlRooms(form, name, opensMaximised ? "maximised" : "restored");
      if (!opensMaximised) CheckStaysAfterAClickOnTheMainWindow(form, name, *before);
      if (!StillOpen(window, form)) return true;
    }
    if (const uikit::DuiCaptionButton* minimise = testsupport::DrawnCaptionButton(window, uikit::CaptionMinimize)) {
      const std::string where = "window " + name + ", caption button 最小化";
      e2e::SettlesOnScreen(x, window, kSettling);
      const std::optional<e2e::TopWindow> before = OnScreen(window);
      if (!before) return true;
      doing = where + " clicked";
      ClickDrawnOnScreen(window, *minimise);
      if (!BecomesTrue([&] { return MinimisedOnScreen(window); })) {
        ADD_FAILURE() << where << ": the window stayed on the screen";
        return StillOpen(window, form);
      }
      BringBack(form, opener);
      const char* by = Manager() ? "the task bar" : form.IsModal() ? "a click on its owner" : "what opened it";
      if (!BecomesTrue([&] { return !window || Up(window); })) {
        ADD_FAILURE() << where << ": " << by << " did not bring it back";
        if (Manager() && opener.reopen) opener.reopen();  // what opened it, as a user would try next
        if (!BecomesTrue([&] { return !window || Up(window); })) return false;
      }
      if (!StillOpen(window, form)) return true;
      std::optional<e2e::TopWindow> now;
      if (!StandsAt(window, *before, now))
        ADD_FAILURE() << where << ": brought back by " << by << " it stands at " << Placed(now)
                      << ", not at its former place " << Placed(before);
      CheckInSight(window, opener.owner, name, std::string("brought back by ") + by);
      CheckOwnedInSight(window, name, std::string("brought back by ") + by);
      // The program's windows come back together, the main window with the one brought back.
      if (!BecomesTrue([&] { return Up(MainWidget()); })) ADD_FAILURE() << where << ": the main window stayed down";
    }
    return true;
  }

  // The manager's maximise and restore (as a task bar asks), each followed by a way back to
  // the main window: its task-bar entry beside the maximised window, a click on it beside the
  // restored one. The window stays as the manager left it: that is the state it comes back in.
  void CheckManagersMaximise(Form& form, const std::string& name) {
    const QPointer<QWidget> window = form.Window();
    if (!Manager() || !testsupport::DrawnCaptionButton(window, uikit::CaptionMaximize)) return;
    e2e::SettlesOnScreen(x, window, kSettling);
    const e2e::TopWindow area = x.WorkArea();
    std::optional<e2e::TopWindow> now;
    const auto fills = [&] {
      return now && now->x == area.x && now->y == area.y && now->width == area.width && now->height == area.height;
    };
    now = OnScreen(window);
    // A window that opens on the whole work area may have no smaller place to be restored to.
    if (!now || fills()) return;
    for (const bool maximise : {true, false}) {
      const std::string what = "window " + name + ", the manager's " + (maximise ? "maximise" : "restore");
      doing = what;
      x.MaximiseAsTaskBar(window->winId(), maximise);
      if (!BecomesTrue([&] {
            now = OnScreen(window);
            return fills() == maximise;
          })) {
        ADD_FAILURE() << what << ": it stands at " << Placed(now);
        return;
      }
      if (!StillOpen(window, form)) return;
      e2e::SettlesOnScreen(x, window, kSettling);
      now = OnScreen(window);
      if (!now) return;
      if (!maximise) {
        CheckStaysAfterAClickOnTheMainWindow(form, name, *now);
        return;
      }
      doing = what + ", then the main window's task-bar entry";
      x.ActivateAsTaskBar(MainWidget()->winId());
      BecomesTrue([&] { return !window || e2e::KeyboardIn(x, window) || e2e::KeyboardIn(x, MainWidget()); });
      if (!StillOpen(window, form)) return;
      e2e::SettlesOnScreen(x, window, kSettling);
      std::optional<e2e::TopWindow> after;
      if (!StandsAt(window, *now, after))
        ADD_FAILURE() << what << ": after the main window's task-bar entry it stands at " << Placed(after)
                      << ", not at " << Placed(now);
      if (!e2e::KeyboardIn(x, window)) x.ActivateAsTaskBar(window->winId());
      BecomesTrue([&] { return !window || e2e::KeyboardIn(x, window); });
      if (!StillOpen(window, form)) return;
    }
  }

  // A waiting (modal) window minimised from its task-bar entry takes the main window down and
  // stays down; its own entry and the main window's in turn bring both back, the waiting window
  // above the main window with the keyboard where it stood. Five rounds: the task bar's request
  // races the manager's own steps.
  void CheckTaskBarMinimise(Form& form, const std::string& name) {
    const QPointer<QWidget> window = form.Window();
    if (!Manager() || !form.IsModal()) return;
    for (int round = 1; round <= 5 && StillOpen(window, form); ++round) {
      const bool byMain = round % 2 == 0;
      const std::string what = "window " + name + ", the task bar's minimise, round " + std::to_string(round);
      doing = what;
      e2e::SettlesOnScreen(x, window, kSettling);
      const std::optional<e2e::TopWindow> before = OnScreen(window);
      if (!before) return;
      x.MinimiseAsTaskBar(window->winId());
      if (!BecomesTrue([&] { return MinimisedOnScreen(window) && MinimisedOnScreen(MainWidget()); }))
        ADD_FAILURE() << what << ": it or the main window stayed up; it is " << e2e::UpOrDownOf(x, window)
                      << "; the main window is " << e2e::UpOrDownOf(x, MainWidget()) << "; " << e2e::KeyboardPlaceOf(x);
      else if (!e2e::AfterTheProgramAndTheManagerAnswer(x))
        ADD_FAILURE() << what << ": the window manager answers no request";
      else if (!MinimisedOnScreen(window))
        ADD_FAILURE() << what << ": it came back by itself";
      x.ActivateAsTaskBar(byMain ? MainWidget()->winId() : window->winId());
      const char* entry = byMain ? "the main window's entry" : "its entry";
      if (!BecomesTrue([&] {
            return !window || (Up(window) && Up(MainWidget()) && e2e::KeyboardIn(x, window) &&
                               e2e::MappedAbove(x, window, MainWidget()));
          })) {
        ADD_FAILURE() << what << ": " << entry << " did not bring it back above the main window with the keyboard";
        return;
      }
      std::optional<e2e::TopWindow> now;
      if (StillOpen(window, form) && !StandsAt(window, *before, now))
        ADD_FAILURE() << what << ": brought back by " << entry << " it stands at " << Placed(now) << ", not at "
                      << Placed(before);
    }
  }

  // A text box a hand types into: a widget, or a box the kit draws (its text read from the
  // editor laid over it while it is being typed in).
  struct TextBox {
    QPointer<QWidget> widget;
    uikit::DuiEdit* drawn = nullptr;
    std::string name;
    QPoint middle;
  };

  // The enabled, editable text boxes in sight on the window: line and text editors (not
  // those inside a combo or spin box, swept with them), and the kit's drawn boxes not
  // read-only and not under such an editor.
  static std::vector<TextBox> TextBoxesOf(const Form& form) {
    QWidget* window = form.Window();
    std::vector<TextBox> boxes;
    std::vector<QRect> editors;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
      auto* line = qobject_cast<QLineEdit*>(widget);
      auto* text = qobject_cast<QPlainTextEdit*>(widget);
      if ((!line && !text) || widget->window() != window || !Reachable(widget) || (line && line->isReadOnly()) ||
          (text && text->isReadOnly()))
        continue;
      if (qobject_cast<QComboBox*>(widget->parentWidget()) || qobject_cast<QAbstractSpinBox*>(widget->parentWidget()))
        continue;
      if (widget->parentWidget() && qobject_cast<QAbstractItemView*>(widget->parentWidget()->parentWidget()))
        continue;  // a grid's or list's cell editor
      editors.emplace_back(widget->mapTo(window, QPoint(0, 0)), widget->size());
      boxes.push_back({widget, nullptr, Utf8(widget->objectName()), ScreenMiddle(widget)});
    }
    for (uikit::DuiEdit* edit : DrawnControlsOf<uikit::DuiEdit>(form, uikit::KindEdit)) {
      if (!edit->Visible() || edit->Mode() == uikit::DuiEdit::ModeReadOnly) continue;
      const uikit::KitRect r = edit->GetRect();
      const QPoint middle(int(r.x + r.width / 2), int(r.y + r.height / 2));
      if (r.width < 8 || r.height < 8 || !window->rect().contains(middle)) continue;
      if (std::any_of(editors.begin(), editors.end(), [&](const QRect& e) { return e.contains(middle); })) continue;
      boxes.push_back({nullptr, edit,
                       "drawn box at (" + std::to_string(int(r.x)) + ", " + std::to_string(int(r.y)) + ")",
                       window->mapToGlobal(middle)});
    }
    return boxes;
  }

  // The box's pixels on the screen.
  static QImage PixelsOf(const Form& form, const TextBox& box) {
    if (box.widget) return e2e::ScreenPixelsOf(box.widget, box.widget->rect());
    if (box.drawn == nullptr) return {};
    const uikit::KitRect r = box.drawn->GetRect();
    return e2e::ScreenPixelsOf(form.Window(), QRect(int(r.x), int(r.y), int(r.width), int(r.height)));
  }

  // What the box holds now: a widget's text; a drawn box's, or that of the editor laid over
  // it while it has the keyboard.
  static std::string TextIn(const TextBox& box) {
    if (box.drawn) {
      if (auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget()); editor && !editor->isReadOnly())
        if (QRect(editor->mapToGlobal(QPoint(0, 0)), editor->size()).contains(box.middle)) return Utf8(editor->text());
      return box.drawn->Text();
    }
    if (!box.widget) return {};
    if (auto* line = qobject_cast<QLineEdit*>(box.widget)) return Utf8(line->text());
    if (auto* text = qobject_cast<QPlainTextEdit*>(box.widget)) return Utf8(text->toPlainText());
    return {};
  }

  // Into each text box a click and a typed "7", then Esc: the window asks about the work
  // (answered 取消 on the screen: the window stays open with the 7), or stays open with the 7,
  // or the box takes the Esc; the 7 is taken back by BackSpace. Never does the window close
  // with the 7 gone unasked, unless it only holds what is looked for (a search). False when the
  // window closed.
  bool CheckTypedTextOutlivesEsc(Form& form, const std::string& name) {
    const QPointer<QWidget> window = form.Window();
    for (const TextBox& box : TextBoxesOf(form)) {
      if (!StillOpen(window, form)) return false;
      if (!box.drawn && !box.widget) continue;
      const std::string where = "window " + name + ", text box " + box.name;
      const std::string was = TextIn(box);
      doing = where + ": \"7\" typed";
      HeldClick(box.middle);
      x.Type("7");
      // The text as it changed: a box may hold a 7 already (today's date).
      if (!BecomesTrue([&] {
            return !StillOpen(window, form) || (TextIn(box) != was && TextIn(box).find('7') != std::string::npos);
          })) {
        continue;  // a box that takes no more, or only some characters
      }
      if (!StillOpen(window, form)) return false;
      const std::string typed = TextIn(box);
      const std::size_t askedBefore = asked.size();
      doing = where + ": Esc after \"7\" was typed";
      {
        // Done once the program took the Esc in, whatever it did.
        const e2e::KeysTaken esc({Qt::Key_Escape});
        keepTypedWork = true;
        x.Key(XK_Escape);
        BecomesTrue([&] { return esc.Count() > 0 || !StillOpen(window, form) || asked.size() > askedBefore; });
        BecomesTrue([&] { return esc.Count() > 0 || !StillOpen(window, form); }, 1000);
        keepTypedWork = false;
      }
      if (!StillOpen(window, form)) {
        if (asked.size() == askedBefore && !kNothingSaved.count({name, box.name}))
          ADD_FAILURE() << where << ": Esc closed the window unasked, the typed \"" << typed << "\" gone";
        return false;
      }
      if (asked.size() > askedBefore) {
        EXPECT_TRUE(BecomesTrue([&] { return TextIn(box) == typed; }))
            << where << ": the question " << asked.back() << " answered 取消 left \"" << TextIn(box)
            << "\", not the typed \"" << typed << "\"";
        // Kept open, the keyboard is back in the box asked about: a typed "8" lands there and
        // shows on the screen.
        BecomesTrue([&] { return !StillOpen(window, form) || e2e::KeyboardIn(x, window); });
        if (!StillOpen(window, form)) return false;
        const QImage shown = PixelsOf(form, box);
        doing = where + ": \"8\" typed after 取消";
        x.Type("8");
        if (!BecomesTrue([&] { return !StillOpen(window, form) || TextIn(box).find('8') != std::string::npos; })) {
          ADD_FAILURE() << where << ": after 取消 a typed \"8\" did not reach the box (it holds \"" << TextIn(box)
                        << "\")";
        } else if (StillOpen(window, form)) {
          EXPECT_TRUE(BecomesTrue([&] { return PixelsOf(form, box) != shown; }))
              << where << ": after 取消 the typed \"8\" does not show in the box";
          x.Key(XK_BackSpace);
          BecomesTrue([&] { return !StillOpen(window, form) || TextIn(box) == typed; }, 1000);
        }
      }
      // The 7 taken back where the box still has the keyboard.
      if (TextIn(box) == typed) {
        x.Key(XK_BackSpace);
        BecomesTrue([&] { return !StillOpen(window, form) || TextIn(box) == was; }, 1000);
      }
    }
    return StillOpen(window, form);
  }

  // Esc closes the window, or asks about the work typed into it (answered 否 on the screen)
  // and closes it then. The voucher window and 财务单据 never drop typed work on Esc: their
  // caption's close button is clicked instead.
  void CheckEscCloses(Form& form, const std::string& name) {
    const QPointer<QWidget> window = form.Window();
    if (!BecomesTrue([&] { return e2e::KeyboardIn(x, window); })) {
      ADD_FAILURE() << "window " << name << ": the keyboard is not in it for Esc, after " << doing;
      if (const std::optional<QPoint> at = CaptionPoint(form)) HeldClick(*at);
    }
    const std::size_t askedBefore = asked.size();
    const bool keepsWork = name == vouchers::kVoucherWindowName || name == documents::kDocumentsWindowName;
    const uikit::DuiCaptionButton* close = testsupport::DrawnCaptionButton(window, uikit::CaptionClose);
    if (keepsWork && close)
      ClickDrawnOnScreen(window, *close);
    else
      x.Key(XK_Escape);
    const bool closed = e2e::LeavesScreen(window);
    std::string questions;
    for (std::size_t i = askedBefore; i < asked.size(); ++i) questions += " \"" + asked[i] + "\"";
    EXPECT_TRUE(closed) << "window " << name << ": " << (keepsWork ? "its close button" : "Esc") << " did not close it"
                        << (questions.empty() ? "" : ", after the question" + questions) << "; before it: " << doing;
  }

  // The pixels of the window's drawn controls (buttons, image buttons, labels, boxes) as the
  // screen shows them, each with its text, for a later look to compare.
  struct DrawnLook {
    const uikit::DuiControl* control;
    std::string text;
    QImage pixels;
  };
  std::vector<DrawnLook> DrawnLooks(const Form& form) const {
    std::vector<DrawnLook> looks;
    const QImage screen = e2e::ScreenPixelsOf(form.Window(), form.Window()->rect());
    auto add = [&](const uikit::DuiControl* control, std::string text) {
      const uikit::KitRect r = control->GetRect();
      looks.push_back({control, std::move(text), screen.copy(int(r.x), int(r.y), int(r.width), int(r.height))});
    };
    for (uikit::DuiButton* b : DrawnControlsOf<uikit::DuiButton>(form, uikit::KindButton)) add(b, b->Text());
    for (uikit::DuiImageButton* b : DrawnControlsOf<uikit::DuiImageButton>(form, uikit::KindImageButton))
      add(b, b->Text());
    for (uikit::DuiLabel* l : DrawnControlsOf<uikit::DuiLabel>(form, uikit::KindLabel)) add(l, l->Text());
    for (uikit::DuiEdit* e : DrawnControlsOf<uikit::DuiEdit>(form, uikit::KindEdit)) add(e, e->Text());
    return looks;
  }

  // The drawn control that has the window's keyboard (its face shows it); null when none.
  static const uikit::DuiControl* DrawnFocus(const Form& form) {
    for (int group = 0; group < core::kKitGroupCount; ++group) {
      const uikit::DuiWindowRegistry& registry = core::Kit(static_cast<core::KitGroup>(group)).Registry;
      const uikit::DuiWindowRecord* record = registry.At(registry.WindowIndexByHandle(form.Handle()));
      if (record && record->Owner && record->Owner->FocusIndex > 0 &&
          record->Owner->FocusIndex <= int(record->Controls.size()))
        return record->Controls[std::size_t(record->Owner->FocusIndex - 1)].Object;
    }
    return nullptr;
  }

  // The controls of `before` still the window's, with the same text, whose pixels now differ
  // from then in more than a fiftieth of their place: drawn no more. Those of `pressed` are
  // left out (their faces change with the hand and the keyboard).
  std::vector<std::string> NoLongerDrawn(const Form& form, const std::vector<DrawnLook>& before,
                                         const std::vector<const uikit::DuiControl*>& pressed) const {
    const std::vector<DrawnLook> now = DrawnLooks(form);
    std::vector<std::string> gone;
    for (const DrawnLook& then : before) {
      if (std::find(pressed.begin(), pressed.end(), then.control) != pressed.end()) continue;
      const auto same = std::find_if(now.begin(), now.end(), [&](const DrawnLook& n) {
        return n.control == then.control && n.text == then.text && n.pixels.size() == then.pixels.size();
      });
      if (same == now.end()) continue;
      // The control's edge is left out: the keyboard's dashed mark is drawn there.
      int differing = 0;
      for (int y = kFocusMarkWidth; y < then.pixels.height() - kFocusMarkWidth; ++y)
        for (int x = kFocusMarkWidth; x < then.pixels.width() - kFocusMarkWidth; ++x) {
          const QRgb a = then.pixels.pixel(x, y), b = same->pixels.pixel(x, y);
          if (std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) > 24)
            ++differing;
        }
      if (differing * 50 > then.pixels.width() * then.pixels.height())
        gone.push_back("\"" + then.text + "\" at (" + std::to_string(int(then.control->GetRect().x)) + ", " +
                       std::to_string(int(then.control->GetRect().y)) + ")");
    }
    return gone;
  }

  // The bytes of every file of the unit's books: what a keystroke must not take away.
  static std::map<std::string, QByteArray> StoredBooks() {
    std::map<std::string, QByteArray> files;
    QDirIterator it(QString::fromStdString(core::SignIn().books.Folder()), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      QFile file(it.next());
      if (file.open(QIODevice::ReadOnly)) files[file.fileName().toStdString()] = file.readAll();
    }
    return files;
  }

  // The drawn buttons that refuse on a window as it opened (its boxes empty, nothing computed
  // or changed), each pressed by hand. After its message, answered on the screen, every
  // drawn control is on the screen as before, before the pointer comes near it; Return
  // twice after it (a hand's habit) leaves the books as they were. A window a press opens
  // is closed at once.
  void CheckRefusalsLeaveTheWindowWhole(Form& form, const std::string& name) {
    static const std::set<std::string> kRefusing = {"汇总", "修改", "保存"};
    const QPointer<QWidget> window = form.Window();
    const e2e::FormDriver::Work sweepOpened = driver.drive;
    driver.drive = [](Form&) {};
    // The window's refusing buttons now, by caption.
    auto refusing = [&] {
      std::map<const uikit::DuiControl*, std::string> found;
      for (uikit::DuiButton* b : DrawnControlsOf<uikit::DuiButton>(form, uikit::KindButton))
        if (kRefusing.count(b->Text())) found[b] = b->Text();
      for (uikit::DuiImageButton* b : DrawnControlsOf<uikit::DuiImageButton>(form, uikit::KindImageButton))
        if (kRefusing.count(b->Text())) found[b] = b->Text();
      return found;
    };
    for (const auto& [button, caption] : refusing()) {
      if (!StillOpen(window, form) || !refusing().count(button)) break;
      const std::string where = "window " + name + ", button " + caption;
      doing = where + ": pressed for its refusal";
      // The pointer away from the controls, the window as it stands.
      const QPoint away = window->mapToGlobal(QPoint(window->width() / 2, window->height() - 8));
      x.MovePointer(away.x(), away.y());
      std::vector<DrawnLook> before;
      BecomesTrue([&] {
        std::vector<DrawnLook> now = DrawnLooks(form);
        const bool still = now.size() == before.size() &&
                           std::equal(now.begin(), now.end(), before.begin(), [](const auto& a, const auto& b) {
                             return a.control == b.control && a.pixels == b.pixels;
                           });
        before = std::move(now);
        return still;
      });
      const std::vector<Form*> formsBefore = platform::forms::OpenForms();
      const std::size_t askedBefore = asked.size();
      // The buttons this walk presses are left out of the look (their press, hover and
      // keyboard faces come and go), and so is the control with the keyboard.
      std::vector<const uikit::DuiControl*> pressed{DrawnFocus(form)};
      for (const auto& [each, eachCaption] : refusing()) pressed.push_back(each);
      HeldClick(e2e::ScreenMiddleOf(window, button->GetRect()));
      BecomesTrue([&] { return asked.size() > askedBefore && !e2e::OpenMessageBox(); }, 2000);
      for (Form* opened : platform::forms::OpenForms())
        if (std::find(formsBefore.begin(), formsBefore.end(), opened) == formsBefore.end())
          platform::forms::CloseFormUnasked(opened);
      if (asked.size() == askedBefore || !StillOpen(window, form)) continue;  // no message: nothing refused
      const std::string message = asked.back();
      std::vector<std::string> gone;
      BecomesTrue([&] { return (gone = NoLongerDrawn(form, before, pressed)).empty(); });
      EXPECT_TRUE(gone.empty()) << where << ": after \"" << message << "\" these drawn controls are gone from the "
                                << "screen: " << ::testing::PrintToString(gone);
      if (!gone.empty()) Shot("refusal_" + name);
      const std::map<std::string, QByteArray> books = StoredBooks();
      const std::size_t askedThen = asked.size();
      for (int i = 0; i < 2 && StillOpen(window, form); ++i) {
        x.Key(XK_Return);
        BecomesTrue([&] { return asked.size() > askedThen + i && !e2e::OpenMessageBox(); }, 1000);
      }
      std::string met;
      for (std::size_t i = askedThen; i < asked.size(); ++i) met += " \"" + asked[i] + "\"";
      const std::map<std::string, QByteArray> after = StoredBooks();
      for (const auto& [file, bytes] : books) {
        const auto now = after.find(file);
        EXPECT_TRUE(now != after.end() && now->second.size() >= bytes.size())
            << where << ": Return twice after \"" << message << "\" took from " << file
            << (met.empty() ? "" : "; it met") << met;
      }
    }
    driver.drive = sweepOpened;
  }

  // One window swept: photographed; seen in sight; walked by Tab; its caption buttons
  // pressed and its caption dragged; its lists, combo boxes and grids driven; the windows
  // its buttons open swept (those of the main window's windows only); Esc closing it last.
  void SweepWindow(Form& form) {
    const std::string name = form.Name();
    SCOPED_TRACE("window " + name);
    const QPointer<QWidget> window = form.Window();
    const Opener opener = openers.empty() ? Opener{MainWidget(), {}} : openers.back();
    swept.push_back(name);
    doing = "its opening";
    ++depth;
    sweeping.push_back(&form);
    struct Leaving {
      int& depth;
      std::vector<Form*>& sweeping;
      ~Leaving() {
        --depth;
        sweeping.pop_back();
      }
    } leaving{depth, sweeping};
    ASSERT_TRUE(BecomesTrue([&] { return window && StackPlace(x, window) >= 0; })) << name << " never showed";
    e2e::SettlesOnScreen(x, window, kSettling);
    Shot(std::to_string(swept.size()) + "_" + name);
    CheckInSight(window, opener.owner, name, "as it opened");
    CheckOwnersCaptionButtonsFree(window, opener.owner, name);
    CheckContentFits(form, name);
    CheckHiddenLabels(window, name, "as it opened");
    if (companionToClick == &form) {
      companionToClick = nullptr;
      HeldClick(BlankTopPoint(window));  // a user's click on its blank top
    }
    if (StillOpen(window, form)) CheckKeyboardWalk(form, name);
    if (StillOpen(window, form) && !testsupport::DrawnCaptionButton(window, uikit::CaptionMaximize))
      CheckControlRooms(form, name, "as it opened");
    if (StillOpen(window, form) && !CheckCaptionButtons(form, opener, name)) return;
    if (StillOpen(window, form)) CheckManagersMaximise(form, name);
    if (StillOpen(window, form)) CheckTaskBarMinimise(form, name);
    if (StillOpen(window, form)) CheckCaptionDrag(form, "as it opened", name);
    if (StillOpen(window, form)) SweepComboBoxes(form, name);
    if (StillOpen(window, form)) SweepListBoxes(form, name);
    if (StillOpen(window, form)) SweepDrawnLists(form, name);
    if (StillOpen(window, form)) SweepGrids(form, name);
    if (StillOpen(window, form)) SweepCompanions(form);
    if (depth == 1 && StillOpen(window, form)) SweepSubWindows(form, name);
    if (StillOpen(window, form)) CheckRefusalsLeaveTheWindowWhole(form, name);
    if (StillOpen(window, form) && !CheckTypedTextOutlivesEsc(form, name)) return;
    if (!StillOpen(window, form)) {
      ADD_FAILURE() << "window " << name << " closed while it was swept, after " << doing;
      return;
    }
    CheckEscCloses(form, name);
  }

  // A click on a drawn control of the main window; then every window it opened beside
  // the main window (one it opened modally was swept while it was open) is swept and closed.
  void OpenAndSweep(const uikit::DuiControl& opener) {
    const std::vector<Form*> before = platform::forms::OpenForms();
    const auto click = [this, &opener] { HeldClick(e2e::ScreenMiddleOf(MainWidget(), opener.GetRect())); };
    const OpenedFrom from(openers, {MainWidget(), click});
    const std::size_t sweptBefore = swept.size();
    click();
    // A window the click opened modally was swept while it was open.
    BecomesTrue([&] { return swept.size() > sweptBefore || platform::forms::OpenForms().size() > before.size(); });
    SweepNewWindows(before);
  }

  void OpenMenuItemAndSweep(QPoint opener, const std::vector<std::string>& path) {
    const std::string item = path.back();
    SCOPED_TRACE("menu item " + item);
    const std::vector<Form*> before = platform::forms::OpenForms();
    const OpenedFrom from(openers, {MainWidget(), [this, opener, path] { ClickMenuItem(opener, path); }});
    EXPECT_TRUE(ClickMenuItem(opener, path)) << "menu item " << item << ": the menu did not show it";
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
    }
  }

  // The tiles open their windows.
  void SweepTheTiles() {
    for (int tile = 1; tile <= 6; ++tile) {
      SCOPED_TRACE("tile " + std::to_string(tile));
      OpenAndSweep(main->Tile(tile));
    }
  }

  // Printing is left out of the sweep (it needs a printer): a print dialog that still
  // comes is cancelled.
  const platform::print::ScopedPrintDialogRunner noPrinting{[](QPrinter&, QWidget*) { return false; }};
  std::optional<platform::forms::ScopedModalHandler> answers;
  std::vector<std::string> asked;    // the questions answered on the screen
  std::vector<Opener> openers;       // what opened the windows being swept, the innermost last
  int depth = 0;                     // how many swept windows are open one over the other
  std::vector<Form*> sweeping;       // the windows being swept, one over the other
  Form* companionToClick = nullptr;  // a window shown beside another, clicked before its keys
  bool keepTypedWork = false;        // a question about typed work is answered 取消, not 否
  std::string doing;                 // the last step of the sweep, for a window that closed under it
  std::vector<std::string> swept;
};

// The windows of the six tiles, and the main window's caption drag after them (财务单据,
// opened by its tile, once made the next drag start from the tile's press).
TEST_F(HandSweep, TheTilesWindowsAnswerTheHand) {
  ASSERT_NO_FATAL_FAILURE(StartAndRestoreTheMainWindow());
  Shot("main");
  SweepTheTiles();
  EXPECT_GE(swept.size(), 6u);
  // 财务单据 opened again (its labels were once drawn anew over the last opening's state).
  {
    SCOPED_TRACE("财务单据, its second opening");
    HeldClick(e2e::ScreenMiddleOf(MainWidget(), main->Tile(6).GetRect()));
    Form* documents = nullptr;
    ASSERT_TRUE(BecomesTrue([&] {
      documents = platform::forms::FindForm(documents::kDocumentsWindowName);
      return documents && StackPlace(x, documents->Window()) >= 0;
    }));
    const QPointer<QWidget> window = documents->Window();
    e2e::SettlesOnScreen(x, window, kSettling);
    Shot("documents_second_opening");
    CheckHiddenLabels(window, documents::kDocumentsWindowName, "at its second opening");
    if (const uikit::DuiCaptionButton* close = testsupport::DrawnCaptionButton(window, uikit::CaptionClose))
      ClickDrawnOnScreen(window, *close);
    e2e::LeavesScreen(window);
    if (e2e::ShownOnScreen(window)) platform::forms::CloseFormUnasked(documents);
  }
  CheckCaptionDrag(*main->Form(), "after its windows were opened and closed, 财务单据 among them", "main");
  Shot("main_after_the_tiles");
}

// The windows of the ten links. Left out: 帮助 (it starts the manual's viewer, a program
// outside) and 锁定 (a sign-in anew, swept by the sign-in tests) are no links.
TEST_F(HandSweep, TheLinksWindowsAnswerTheHand) {
  ASSERT_NO_FATAL_FAILURE(StartAndRestoreTheMainWindow());
  for (int link = 1; link <= 10; ++link) {
    SCOPED_TRACE("link " + std::to_string(link));
    OpenAndSweep(main->Link(link));
  }
  EXPECT_GE(swept.size(), 10u);
  CheckCaptionDrag(*main->Form(), "after the links' windows were opened and closed", "main");
}

// The items of the menu groups the main window pops up: 会计设置 by its link, 工具帮助
// by its caption button. Left out: 检查并升级版本 (it reaches out to the network).
TEST_F(HandSweep, TheMenusWindowsAnswerTheHand) {
  ASSERT_NO_FATAL_FAILURE(StartAndRestoreTheMainWindow());
  QWidget* mainWidget = MainWidget();
  const uikit::DuiCaptionButton* toolsButton = testsupport::DrawnCaptionButton(mainWidget, e2e::kToolsMenuButtonStyle);
  ASSERT_NE(toolsButton, nullptr);
  const std::map<std::string, const uikit::DuiControl*> menuOpeners = {{app::kSettingsMenuGroup, &main->Link(7)},
                                                                       {app::kToolsMenuGroup, toolsButton}};
  for (const platform::forms::MenuDefinition& group : app::MainMenuDefinition()) {
    const auto opener = menuOpeners.find(group.name);
    if (opener == menuOpeners.end()) continue;
    for (const std::vector<std::string>& path : MenuItemPaths(group, {}))
      if (path.back() != "检查并升级版本")
        OpenMenuItemAndSweep(e2e::ScreenMiddleOf(mainWidget, opener->second->GetRect()), path);
  }
  EXPECT_GE(swept.size(), 5u);
  CheckCaptionDrag(*main->Form(), "after the menus' windows were opened and closed", "main");
}

}  // namespace
