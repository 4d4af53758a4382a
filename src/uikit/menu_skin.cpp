#include "uikit/menu_skin.h"

#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStyleOptionMenuItem>
#include <algorithm>
#include <vector>

#include "platform/win/win.h"
#include "uikit/kit_instance.h"

namespace uikit {
namespace {

constexpr int kIconColumn = 25;
constexpr int kTextLeft = 28;
constexpr int kTextRightGap = 7;  // the text rectangle is 35 px narrower than the item
constexpr int kExtraWidth = 15;
constexpr int kMinItemHeight = 22;
constexpr int kSeparatorHeight = 7;

const QColor kBodyFill = QColor(255, 255, 255, 240);
const QColor kBodyOutline = QColor(0, 0, 0, 125);
const QColor kIconColumnFill = QColor(96, 96, 96, 70);
const QColor kSeparator = QColor(192, 192, 192, 150);
const QColor kText = QColor(0, 0, 0, 190);
const QColor kGrayed = QColor(0, 0, 0, 90);
const QColor kArrow = QColor(0, 0, 0, 140);
const QColor kHotFill = QColor(0, 96, 192, 210);
const QColor kHotOutline = QColor(0, 96, 192, 170);
const QColor kHotText = QColor(255, 255, 255, 250);
const QColor kTick = QColor(0, 0, 0, 110);
const QColor kHotTick = QColor(255, 255, 255, 230);

void DrawFilledPolygon(QPainter* p, const QPolygonF& points, const QColor& colour) {
  p->setPen(QPen(colour, 1));
  p->setBrush(colour);
  p->drawPolygon(points, Qt::OddEvenFill);
}

// A tick whose long stroke ends one pixel above and right of the 9 x 9 box.
void DrawCheckMark(QPainter* p, const QRectF& box, const QColor& colour) {
  const qreal x = box.x(), y = box.y(), w = box.width(), h = box.height();
  DrawFilledPolygon(p,
                    QPolygonF({QPointF(x, y + h / 2 - 2), QPointF(x + w / 2 - 1, y + h / 2 + 0.3),
                               QPointF(x + w + 1, y - 1), QPointF(x + w / 2 - 1, y + h - 2)}),
                    colour);
}

void DrawItem(const QStyleOptionMenuItem* item, QPainter* p) {
  const QRect r = item->rect;
  if (item->menuItemType == QStyleOptionMenuItem::Separator) {
    p->setPen(QPen(kSeparator, 1));
    p->drawLine(QPointF(r.left() + kTextLeft, r.top() + 3.5), QPointF(r.right() + 1, r.top() + 3.5));
    return;
  }
  const bool enabled = item->state & QStyle::State_Enabled;
  const bool hot = enabled && (item->state & QStyle::State_Selected);
  QColor textColour = enabled ? kText : kGrayed;
  if (hot) {
    p->setPen(QPen(kHotOutline, 1));
    p->setBrush(kHotFill);
    p->drawRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5));
    textColour = kHotText;
  }
  if (item->checked)
    DrawCheckMark(p, QRectF(r.left() + 5, r.top() + (r.height() - 10) / 2, 9, 9), hot ? kHotTick : kTick);

  QFont font = item->font;
  if (item->menuItemType == QStyleOptionMenuItem::DefaultItem && enabled) font.setBold(true);
  p->setFont(font);
  p->setPen(textColour);
  const QRect textRect(r.left() + kTextLeft, r.top(), r.width() - kTextLeft - kTextRightGap, r.height());
  const QString label = item->text.section(QLatin1Char('\t'), 0, 0);
  const QString shortcut = item->text.section(QLatin1Char('\t'), 1, 1);
  const int flags = Qt::TextSingleLine | Qt::TextShowMnemonic | Qt::AlignVCenter;
  p->drawText(textRect, flags | Qt::AlignLeft, label);
  if (!shortcut.isEmpty()) p->drawText(textRect, flags | Qt::AlignRight, shortcut);

  if (item->menuItemType == QStyleOptionMenuItem::SubMenu) {
    const qreal right = r.right() + 1, yc = r.top() + r.height() / 2.0 - 1;
    const QColor arrow = hot ? kHotText : enabled ? kArrow : kGrayed;
    DrawFilledPolygon(p, QPolygonF({QPointF(right - 7, yc - 4), QPointF(right - 3, yc), QPointF(right - 7, yc + 4)}),
                      arrow);
  }
}

struct SkinState {
  std::vector<const KitInstance*> instances;
  KitMenuStyle* style = nullptr;  // created on first use, lives as long as the program
};

// Never destroyed: kit instances that outlive the function statics (program
// globals torn down at exit) still take themselves off the list.
SkinState& State() {
  static SkinState* state = new SkinState;
  return *state;
}

// The instance whose windows switch the skin on now (the first with a window open).
const KitInstance* ActiveInstance() {
  for (const KitInstance* kit : State().instances)
    if (kit->Registry.Count() > 0) return kit;
  return nullptr;
}

// A system menu of a window of a skinning group keeps the system look.
bool IsOwnSystemMenu(platform::win::HWND systemMenuOf) {
  if (!systemMenuOf) return false;
  for (const KitInstance* kit : State().instances)
    if (kit->Registry.WindowIndexByHandle(systemMenuOf) != 0) return true;
  return false;
}

// Items are written in the kit's default font, 12 pixels.
QFont KitMenuFont(const KitInstance& kit) {
  QFont font(QString::fromStdString(GetFontFamilyName(kit.DefaultKitFont)));
  font.setPixelSize(12);
  return font;
}

void ApplySkin(QMenu* menu, platform::win::HWND systemMenuOf) {
  const KitInstance* kit = ActiveInstance();
  if (!kit || IsOwnSystemMenu(systemMenuOf)) {
    // Back to the program's style and font; a null style would be ignored.
    if (menu->style() == State().style) {
      menu->setStyle(QApplication::style());
      menu->setFont(QFont());
    }
    return;
  }
  if (!State().style) State().style = new KitMenuStyle();
  if (menu->style() != State().style) menu->setStyle(State().style);
  const QFont font = KitMenuFont(*kit);
  if (menu->font() != font) menu->setFont(font);
}

// Every menu of the program, the ones Qt builds itself included (a text box's
// context menu, a tool button's drop-down), asks for its look just before it
// shows, so a switch between two showings takes effect on the next one. A menu
// is polished before its first aboutToShow, which is where the request is
// connected; menus polished before the watcher existed keep their look.
class MenuWatcher : public QObject {
 public:
  using QObject::QObject;
  static constexpr char kWatched[] = "kitMenuWatched";
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Polish) return false;
    auto* menu = qobject_cast<QMenu*>(watched);
    if (!menu || menu->property(kWatched).toBool()) return false;  // tied once, however often polished
    menu->setProperty(kWatched, true);
    connect(menu, &QMenu::aboutToShow, menu, [menu] { ApplySkin(menu, platform::win::SystemMenuOwner(menu)); });
    return false;
  }
};

// The watcher lives as long as the application (its child); a later
// application gets a new one.
void WatchMenus() {
  static QPointer<MenuWatcher> watcher;
  if (watcher || !qApp) return;
  watcher = new MenuWatcher(qApp);
  qApp->installEventFilter(watcher);
}

}  // namespace

KitMenuStyle::KitMenuStyle() : QProxyStyle() {}

void KitMenuStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const {
  if (element == PE_PanelMenu || element == PE_FrameMenu) {
    const QRectF body = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
    painter->save();
    painter->setPen(QPen(kBodyOutline, 1));
    painter->setBrush(element == PE_PanelMenu ? QBrush(kBodyFill) : Qt::NoBrush);
    painter->drawRect(body);
    if (element == PE_PanelMenu)
      painter->fillRect(QRectF(option->rect.left() + 1, option->rect.top() + 1, kIconColumn, option->rect.height() - 2),
                        kIconColumnFill);
    painter->restore();
    return;
  }
  QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void KitMenuStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const {
  if (element == CE_MenuItem) {
    if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
      painter->save();
      painter->setRenderHint(QPainter::Antialiasing);
      DrawItem(item, painter);
      painter->restore();
      return;
    }
  }
  if (element == CE_MenuEmptyArea) return;  // the panel already shows there
  QProxyStyle::drawControl(element, option, painter, widget);
}

QSize KitMenuStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                     const QWidget* widget) const {
  QSize s = QProxyStyle::sizeFromContents(type, option, size, widget);
  if (type != CT_MenuItem) return s;
  const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
  if (item && item->menuItemType == QStyleOptionMenuItem::Separator) return QSize(s.width(), kSeparatorHeight);
  return QSize(s.width() + kTextLeft + kExtraWidth, std::max(s.height(), kMinItemHeight));
}

int KitMenuStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
  switch (metric) {
    case PM_MenuPanelWidth: return 1;
    case PM_MenuHMargin: return 0;
    case PM_MenuVMargin: return 2;
    default: return QProxyStyle::pixelMetric(metric, option, widget);
  }
}

int KitMenuStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                            QStyleHintReturn* returnData) const {
  if (hint == SH_Menu_FadeOutOnHide || hint == SH_Menu_AllowActiveAndDisabled) return 0;
  return QProxyStyle::styleHint(hint, option, widget, returnData);
}

bool PopupMenuSkinActive() { return ActiveInstance() != nullptr; }

void InstallPopupMenuSkin(const KitInstance& kit) {
  auto& instances = State().instances;
  if (std::find(instances.begin(), instances.end(), &kit) == instances.end()) instances.push_back(&kit);
  WatchMenus();
}

void RemovePopupMenuSkin(const KitInstance& kit) {
  auto& instances = State().instances;
  // The skin stays installed: a menu styled earlier returns to the default
  // style the next time it shows.
  instances.erase(std::remove(instances.begin(), instances.end(), &kit), instances.end());
}

}  // namespace uikit
