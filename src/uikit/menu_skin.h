#pragma once
// The kit look of popup menus. While a window of a group that skins menus is
// open (a message box counts), every popup menu of the program (the forms',
// the window layer's and those Qt builds itself, such as a text box's context
// menu) is drawn by KitMenuStyle, the system menus of that group's windows
// excepted; when the last such window closes, menus return to the default
// style. Only the program's own menus change: no desktop setting is touched.
#include <QProxyStyle>

namespace uikit {

class KitInstance;

// Item painting of the kit: a white, slightly translucent body with a grey
// icon column, a blue highlight, drawn ticks and submenu arrows.
class KitMenuStyle : public QProxyStyle {
 public:
  KitMenuStyle();
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget = nullptr) const override;
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget = nullptr) const override;
  int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr) const override;
  int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                QStyleHintReturn* returnData = nullptr) const override;
};

// The instance's windows switch the skin on while any of them is open.
void InstallPopupMenuSkin(const KitInstance& kit);
void RemovePopupMenuSkin(const KitInstance& kit);
// True while a window of an installed instance is open.
bool PopupMenuSkinActive();

}  // namespace uikit
