// Drawing and measuring strings.

#include <QTextCharFormat>
#include <QTextLayout>
#include <algorithm>

#include "platform/gdiplus/graphics_painter.h"
#include "platform/gdiplus/text_layout.h"

namespace platform::gdip {

namespace {

// The shared default lives until the program ends, so the returned reference stays valid when the
// caller passed no format.
const GpStringFormat& FormatOrDefault(const GpStringFormat* format) {
  static const GpStringFormat genericDefault;
  return format ? *format : genericDefault;
}

// The caller's text cut to `length` UTF-16 units (-1 = all).
bool CutText(const std::string& string, INT length, QString* text) {
  *text = ToQString(string);
  if (length < -1) return false;
  if (length >= 0) {
    // The length is compared with the converted text, not with the bytes of the std::string. For
    // "Total", 3 leaves "Tot", 5 keeps everything and 6 fails.
    if (length > text->size()) return false;
    text->truncate(length);
  }
  return true;
}

// Lays the line out afresh, unwrapped and with trailing spaces counted, as CaretX does. Keep the
// two alike, or measured ranges drift away from the drawn characters.
void DrawLine(QPainter& painter, const LaidOutLine& line, const QFont& font) {
  QTextLayout layout(line.text, font);
  QList<QTextLayout::FormatRange> formats;
  for (int position : line.underlined) {
    QTextLayout::FormatRange range;
    range.start = position;
    range.length = 1;
    range.format.setFontUnderline(true);
    formats << range;
  }
  layout.setFormats(formats);
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  option.setFlags(QTextOption::IncludeTrailingSpaces);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine l = layout.createLine();
  // Only one line is created, so it must be wide enough for the whole text; LayOutText has already
  // done the wrapping.
  l.setLineWidth(1e7);
  l.setPosition(QPointF(0, 0));
  layout.endLayout();
  layout.draw(&painter, QPointF(line.x, line.top));
}

}  // namespace

GpStatus GdipDrawString(GpGraphics* graphics, const std::string& string, INT length, const GpFont* font,
                        const RectF* layoutRect, const GpStringFormat* format, const GpBrush* brush) {
  if (!graphics || !font || !layoutRect || !brush) return InvalidParameter;
  QString text;
  if (!CutText(string, length, &text)) return InvalidParameter;
  if (text.isEmpty()) return Ok;
  const LaidOutText laid = LayOutText(text, font->qfont, *layoutRect, FormatOrDefault(format));
  GraphicsPainter gp(graphics, PaintKind::Image);
  // Having nothing to paint on counts as success, not as an error.
  if (!gp.active()) return Ok;
  QPainter& painter = gp.painter();
  // A clip already set on the graphics must go on holding, so the text's clip only narrows it.
  // Without one, the text's clip is simply set.
  if (laid.clip) painter.setClipRect(*laid.clip, graphics->clip ? Qt::IntersectClip : Qt::ReplaceClip);
  // Qt draws text with the pen, so the brush is wrapped in one.
  painter.setPen(QPen(ToQBrush(*brush), 0));
  QFont drawn = font->qfont;
  // Changes only the local copy; the caller's font keeps its style strategy.
  if (!painter.testRenderHint(QPainter::TextAntialiasing)) drawn.setStyleStrategy(QFont::NoAntialias);
  for (const LaidOutLine& line : laid.lines) DrawLine(painter, line, drawn);
  return Ok;
}

GpStatus GdipMeasureString(GpGraphics* graphics, const std::string& string, INT length, const GpFont* font,
                           const RectF* layoutRect, const GpStringFormat* format, RectF* boundingBox,
                           INT* codepointsFitted, INT* linesFilled) {
  if (!graphics || !font || !layoutRect || !boundingBox) return InvalidParameter;
  QString text;
  if (!CutText(string, length, &text)) return InvalidParameter;
  // LayOutText yields at least one line even for empty text, which would report a box one line
  // high. Empty text must measure as zero size and zero lines.
  if (text.isEmpty()) {
    *boundingBox = RectF{layoutRect->X, layoutRect->Y, 0, 0};
    if (codepointsFitted) *codepointsFitted = 0;
    if (linesFilled) *linesFilled = 0;
    return Ok;
  }
  const LaidOutText laid = LayOutText(text, font->qfont, *layoutRect, FormatOrDefault(format));
  *boundingBox = RectF{REAL(laid.box.x()), REAL(laid.box.y()), REAL(laid.box.width()), REAL(laid.box.height())};
  // Counted in the caller's characters, so removed prefixes count too: "&File" shown whole with
  // prefixes on gives 5, though only four characters appear.
  if (codepointsFitted) *codepointsFitted = laid.fittedOriginal;
  if (linesFilled) *linesFilled = static_cast<INT>(laid.lines.size());
  return Ok;
}

GpStatus GdipMeasureCharacterRanges(GpGraphics* graphics, const std::string& string, INT length, const GpFont* font,
                                    const RectF& layoutRect, const GpStringFormat* format, INT regionCount,
                                    GpRegion** regions) {
  // The format is required here, unlike in drawing and measuring, because it holds the ranges.
  if (!graphics || !font || !format || !regions) return InvalidParameter;
  // Spare regions beyond the number of ranges are allowed and left untouched.
  if (regionCount < static_cast<INT>(format->ranges.size())) return InvalidParameter;
  QString text;
  if (!CutText(string, length, &text)) return InvalidParameter;
  for (const CharacterRange& range : format->ranges)
    if (range.First < 0 || range.Length < 0 || range.First + range.Length > text.size()) return InvalidParameter;
  // The last check before any region is written, so a refused call leaves all of them as they
  // were.
  for (std::size_t i = 0; i < format->ranges.size(); ++i)
    if (!regions[i]) return InvalidParameter;

  const LaidOutText laid = LayOutText(text, font->qfont, layoutRect, *format);
  for (std::size_t i = 0; i < format->ranges.size(); ++i) {
    const CharacterRange& range = format->ranges[i];
    const int from = laid.shownIndex[range.First];
    // The index may equal the text's length, since shownIndex has one entry more than the text. In
    // "&File" with prefixes on, the range at 1 of length 1 maps to 0 and 1, the "F".
    const int to = laid.shownIndex[range.First + range.Length];
    QPainterPath boxes;
    for (const LaidOutLine& line : laid.lines) {
      const int a = std::max(from, line.start), b = std::min(to, line.shownEnd);
      if (a >= b) continue;
      const qreal x1 = CaretX(line, font->qfont, a - line.start);
      const qreal x2 = CaretX(line, font->qfont, b - line.start);
      // In right-to-left text the caret moves left as the position grows, so x2 can be smaller
      // than x1.
      boxes.addRect(QRectF(line.x + std::min(x1, x2), line.top, std::abs(x2 - x1), laid.lineSpacing));
    }
    // The region is overwritten, not added to. A range with no visible characters becomes an empty
    // region.
    regions[i]->infinite = false;
    regions[i]->path = boxes;
  }
  return Ok;
}

}  // namespace platform::gdip
