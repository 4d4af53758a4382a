// Tooltips: rectangles of a window with a text, shown after a delay while the
// mouse rests in one.
#include <QEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QToolTip>
#include <map>

#include "platform/win/window_object.h"

namespace platform::win {
namespace {

// One hot rectangle, in client coordinates of `window`. The pair of window and id names it, so the
// same id may be used again on another window.
struct Tool {
  HWND window = nullptr;
  UINT_PTR id = 0;
  QRect rect;
  QString text;
};

// Lives as the tip window's widget (an invisible stand-in; QToolTip shows the text).
class ToolTipController : public QObject {
 public:
  // Parented to the tip's widget, so the controller dies with it. The timer is single-shot: each
  // entry into a tool gives at most one tip, after 500 ms unless ToolTipSetDelayTime changes it.
  explicit ToolTipController(QObject* parent) : QObject(parent) {
    timer_.setSingleShot(true);
    timer_.setInterval(500);
    connect(&timer_, &QTimer::timeout, this, [this] { Show(); });
  }

  std::vector<Tool> tools;
  int maxWidth = 0;
  QTimer timer_;

  // Several tools may share a widget, but the filter is installed once. Without mouse tracking Qt
  // reports moves only while a button is held, and resting the mouse would never start the delay.
  void Watch(QWidget* widget) {
    if (!watched_.contains(widget)) {
      watched_.append(widget);
      widget->installEventFilter(this);
      widget->setMouseTracking(true);
    }
  }

  // Forgetting the current tool matters as much as hiding the text: after a press, the next move
  // inside the same rectangle counts as a new entry and starts the delay again.
  void Pop() {
    timer_.stop();
    QToolTip::hideText();
    current_ = -1;
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseMove) {
      auto* widget = static_cast<QWidget*>(watched);
      QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
      int hit = -1;
      for (std::size_t i = 0; i < tools.size(); ++i) {
        // No break here: where rectangles overlap, the tool added last wins.
        if (LiveWidget(tools[i].window) == widget && tools[i].rect.contains(pos)) hit = static_cast<int>(i);
      }
      // Moves within the same tool neither restart the delay nor change globalPos_, so the tip
      // appears where the mouse entered.
      if (hit != current_) {
        Pop();
        current_ = hit;
        globalPos_ = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        if (hit >= 0) timer_.start();
      }
    } else if (event->type() == QEvent::Leave || event->type() == QEvent::MouseButtonPress) {
      Pop();
    } else if (event->type() == QEvent::ToolTip) {
      return true;  // the delay here decides
    }
    return false;
  }

 private:
  void Show() {
    // Tools may be removed while the timer runs, so the index is checked again.
    if (current_ < 0 || current_ >= static_cast<int>(tools.size())) return;
    const Tool& tool = tools[static_cast<std::size_t>(current_)];
    QWidget* widget = LiveWidget(tool.window);
    if (widget == nullptr || tool.text.isEmpty()) return;
    QString text = tool.text;
    if (maxWidth > 0)
      text = QStringLiteral("<p style='white-space:pre-wrap; max-width:%1px'>%2</p>")
                 .arg(maxWidth)
                 .arg(text.toHtmlEscaped());
    QToolTip::showText(globalPos_ + QPoint(0, 20), text, widget, tool.rect);
  }

  QList<QWidget*> watched_;
  int current_ = -1;
  QPoint globalPos_;
};

std::map<HWND, QPointer<ToolTipController>>& Controllers() {
  static std::map<HWND, QPointer<ToolTipController>> controllers;
  return controllers;
}

// Null for a tip whose widget is gone, or for a window that CreateToolTip did not make.
ToolTipController* ControllerOf(HWND tip) {
  if (LiveWidget(tip) == nullptr) return nullptr;
  auto it = Controllers().find(tip);
  return it == Controllers().end() ? nullptr : it->second.data();
}

}  // namespace

HWND CreateToolTip(HWND owner) {
  HWND tip =
      CreateWindowEx(WS_EX_TOPMOST, "tooltips_class32", "", WS_POPUP, 0, 0, 1, 1, owner, nullptr, nullptr, nullptr);
  // A destroyed tip's controller went with its widget: its entry goes too.
  std::erase_if(Controllers(), [](const auto& entry) { return entry.second.isNull(); });
  if (tip) Controllers()[tip] = new ToolTipController(LiveWidget(tip));
  return tip;
}

BOOL ToolTipAddTool(HWND tip, HWND window, UINT_PTR id, const RECT& rect, const std::string& text) {
  ToolTipController* c = ControllerOf(tip);
  QWidget* w = LiveWidget(window);
  if (c == nullptr || w == nullptr) return FALSE;
  // Adding a known window and id replaces the old tool and moves it to the end of the list.
  ToolTipDelTool(tip, window, id);
  // RECT excludes its right and bottom edges: left 10 and right 30 give width 20, covering x from
  // 10 to 29.
  c->tools.push_back(Tool{window, id, QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top),
                          QString::fromStdString(text)});
  c->Watch(w);
  return TRUE;
}

BOOL ToolTipDelTool(HWND tip, HWND window, UINT_PTR id) {
  ToolTipController* c = ControllerOf(tip);
  if (c == nullptr) return FALSE;
  auto before = c->tools.size();
  std::erase_if(c->tools, [&](const Tool& t) { return t.window == window && t.id == id; });
  return before != c->tools.size() ? TRUE : FALSE;
}

// Changes only the stored text: a delay still running will show the new one, while a tip already
// on the screen keeps the old.
BOOL ToolTipUpdateTipText(HWND tip, HWND window, UINT_PTR id, const std::string& text) {
  ToolTipController* c = ControllerOf(tip);
  if (c == nullptr) return FALSE;
  for (Tool& t : c->tools) {
    if (t.window == window && t.id == id) {
      t.text = QString::fromStdString(text);
      return TRUE;
    }
  }
  return FALSE;
}

void ToolTipSetDelayTime(HWND tip, int initialMs) {
  if (ToolTipController* c = ControllerOf(tip)) c->timer_.setInterval(std::max(0, initialMs));
}

// Zero or less leaves the text unwrapped by the width paragraph; see Show().
void ToolTipSetMaxTipWidth(HWND tip, int width) {
  if (ToolTipController* c = ControllerOf(tip)) c->maxWidth = width;
}

void ToolTipPop(HWND tip) {
  if (ToolTipController* c = ControllerOf(tip)) c->Pop();
}

}  // namespace platform::win
