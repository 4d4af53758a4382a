#include "platform/forms/box_text.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QTextLayout>
#include <QWidget>
#include <algorithm>

namespace platform::forms {
namespace {

// What a message box takes besides its text: the icon and margins beside it,
// the title, the buttons and margins above and below it, and a gap to the
// edges of the work area.
constexpr int kBesideText = 160;
constexpr int kAboveAndBelowText = 160;
// Qt's message box wraps its text at half the screen, at most this wide.
constexpr int kWidestBox = 500;

}  // namespace

QString TextForBox(const QString& text, const QFont& font, int width, int height) {
  QString flowing = text;
  flowing.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  flowing.replace(u'\r', u'\n');
  flowing.replace(u'\n', QChar(QChar::LineSeparator));
  QTextLayout layout(flowing, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  QStringList lines;
  bool cut = false;
  int rest = 0;  // where the text after the shown lines starts
  qreal used = 0;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    // Line heights include the faces that stand in for missing glyphs.
    used += line.height();
    if (used > height && !lines.isEmpty()) {
      cut = true;
      break;
    }
    rest = line.textStart();
    QString shown = flowing.mid(line.textStart(), line.textLength());
    while (!shown.isEmpty() && (shown.back() == QChar(QChar::LineSeparator) || shown.back().isSpace())) shown.chop(1);
    lines.push_back(shown);
  }
  layout.endLayout();
  if (cut) {
    // The last line shows as much of the rest as fits before the ellipsis.
    QString tail = flowing.mid(rest);
    tail.replace(QChar(QChar::LineSeparator), u' ');
    QString elided = QFontMetricsF(font).elidedText(tail, Qt::ElideRight, width);
    if (!elided.endsWith(QChar(0x2026))) elided += QChar(0x2026);
    lines.back() = elided;
  }
  return lines.join(u'\n');
}

QString TextForBoxOver(const QWidget* owner, const QString& text, const QFont& font) {
  const QScreen* screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
  const QRect workArea = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  const int width = std::max(100, std::min(workArea.width() / 2, kWidestBox) - kBesideText);
  return TextForBox(text, font, width, std::max(1, workArea.height() - kAboveAndBelowText));
}

}  // namespace platform::forms
