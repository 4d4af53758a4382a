#include "platform/win/tab_chain.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPointer>
#include <QScrollArea>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <map>
#include <utility>

#include "platform/win/window_object.h"

namespace platform::win {

namespace {

constexpr const char* kOneChainProperty = "tavrinTabChain";
// Tops closer than this are one line of the reading order (a label, its box, its button).
constexpr int kLineSlack = 10;

std::map<HWND, DrawnTabStops>& DrawnStopsByWindow() {
  static std::map<HWND, DrawnTabStops> stops;
  return stops;
}

// One stop of the chain, or a box of stops (a group box, a tab page) that keeps its own
// stops together.
struct Item {
  QWidget* widget = nullptr;  // a widget stop
  int drawnId = 0;            // a drawn stop
  QRect place;                // in the window's coordinates
  std::vector<Item> inside;   // a box's items
};

QRect PlaceIn(const QWidget* window, const QWidget* widget) {
  return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

// A widget Tab stops at, as Qt's own chain takes them (of a group of radio buttons Qt lets
// only the one last chosen take Tab); an editor inside a scrolling view (a grid's cell
// editor, a list's) belongs to its view.
bool TakesTab(const QWidget* window, const QWidget* widget) {
  if (!(widget->focusPolicy() & Qt::TabFocus) || widget->focusProxy() || !widget->isEnabled() ||
      !widget->isVisibleTo(window) || widget->window() != window)
    return false;
  for (const QWidget* up = widget->parentWidget(); up && up != window; up = up->parentWidget()) {
    const auto* view = qobject_cast<const QAbstractScrollArea*>(up->parentWidget());
    if (view && up == view->viewport() && !qobject_cast<const QScrollArea*>(view)) return false;
  }
  return true;
}

// A plain holder of controls (the form's client area) adds no box of its own.
bool PlainHolder(const QWidget* widget) { return widget->metaObject() == &QWidget::staticMetaObject; }

void ReadingOrder(std::vector<Item>& items) {
  std::stable_sort(items.begin(), items.end(),
                   [](const Item& a, const Item& b) { return a.place.top() < b.place.top(); });
  // Lines: each begins at its first item's top; within a line, left to right.
  for (std::size_t begin = 0; begin < items.size();) {
    std::size_t end = begin + 1;
    while (end < items.size() && items[end].place.top() - items[begin].place.top() <= kLineSlack) ++end;
    std::stable_sort(items.begin() + long(begin), items.begin() + long(end),
                     [](const Item& a, const Item& b) { return a.place.left() < b.place.left(); });
    begin = end;
  }
  for (Item& item : items) ReadingOrder(item.inside);
}

// The items among `holder`'s children: stops, and boxes with stops inside.
void CollectItems(QWidget* window, QWidget* holder, std::vector<Item>& items) {
  for (QObject* object : holder->children()) {
    auto* child = qobject_cast<QWidget*>(object);
    if (!child || child->isWindow() || !child->isVisibleTo(window)) continue;
    if (TakesTab(window, child)) {
      items.push_back(Item{child, 0, PlaceIn(window, child), {}});
      continue;
    }
    if (PlainHolder(child)) {
      CollectItems(window, child, items);
      continue;
    }
    Item box{nullptr, 0, PlaceIn(window, child), {}};
    CollectItems(window, child, box.inside);
    if (!box.inside.empty()) items.push_back(std::move(box));
  }
}

void Flatten(const std::vector<Item>& items, std::vector<const Item*>& chain) {
  for (const Item& item : items) {
    if (item.inside.empty())
      chain.push_back(&item);
    else
      Flatten(item.inside, chain);
  }
}

}  // namespace

void SetDrawnTabStops(HWND window, DrawnTabStops stops) {
  if (!stops.stops)
    DrawnStopsByWindow().erase(window);
  else
    DrawnStopsByWindow()[window] = std::move(stops);
}

void WalkTabAsOneChain(QWidget* window) { window->setProperty(kOneChainProperty, true); }

bool WalksTabAsOneChain(HWND window) {
  const QWidget* widget = LiveWidget(window);
  return widget && widget->property(kOneChainProperty).toBool();
}

bool MoveTabFocus(QWidget* window, bool forward) {
  if (!window) return false;
  std::vector<Item> items;
  CollectItems(window, window, items);
  const HWND handle = WindowFromWidget(window);
  const auto drawn = DrawnStopsByWindow().find(handle);
  // Copied: giving a drawn control the keyboard may run code that changes the table.
  const DrawnTabStops drawnStops = drawn != DrawnStopsByWindow().end() ? drawn->second : DrawnTabStops{};
  if (drawnStops.stops) {
    std::vector<const Item*> widgets;
    Flatten(items, widgets);
    std::vector<QRect> covered;
    for (const Item* item : widgets) covered.push_back(item->place);
    // A drawn control with a widget of about its size laid over it (the editor a drawn box
    // is typed in) is reached as that widget.
    auto laidOver = [](const QRect& widget, const QRect& drawn) {
      return widget.contains(drawn.center()) && widget.width() <= 2 * drawn.width() &&
             widget.height() <= 2 * drawn.height();
    };
    for (const DrawnTabStop& stop : drawnStops.stops())
      if (std::none_of(covered.begin(), covered.end(), [&](const QRect& r) { return laidOver(r, stop.place); }))
        items.push_back(Item{nullptr, stop.id, stop.place, {}});
  }
  ReadingOrder(items);
  std::vector<const Item*> chain;
  Flatten(items, chain);
  if (chain.empty()) return false;

  // Where the keyboard is now: a widget stop or one holding it (a grid's editor), or the
  // drawn control that has it while the window's own widget has the focus.
  const QWidget* focus = QApplication::focusWidget();
  const int drawnFocus = focus == window && drawnStops.focused ? drawnStops.focused() : 0;
  int at = -1;
  for (int i = 0; i < int(chain.size()) && at < 0; ++i) {
    const Item& item = *chain[std::size_t(i)];
    if (item.widget ? (focus && (item.widget == focus || item.widget->isAncestorOf(focus)))
                    : (drawnFocus != 0 && item.drawnId == drawnFocus))
      at = i;
  }
  const int count = int(chain.size());
  const int next = at < 0 ? (forward ? 0 : count - 1) : (at + (forward ? 1 : count - 1)) % count;
  const Item& target = *chain[std::size_t(next)];
  if (target.widget) {
    target.widget->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  } else if (drawnStops.focus) {
    drawnStops.focus(target.drawnId);
  }
  return true;
}

}  // namespace platform::win
