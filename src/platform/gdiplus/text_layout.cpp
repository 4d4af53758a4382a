#include "platform/gdiplus/text_layout.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace platform::gdip {

namespace {

constexpr qreal kEpsilon = 1e-3;
constexpr qreal kUnbounded = 1e7;  // a line width no text reaches

struct Prepared {
  QString text;                 // hot-key prefixes removed, breaks normalised
  std::vector<int> shownIndex;  // size = original length + 1
  std::vector<int> underlined;  // positions in text
};

// Removes "&" prefixes ("&&" is a literal "&") and maps CR/LF to line
// separators without changing the length of what remains.
Prepared Prepare(const QString& original, int hotkeyPrefix) {
  Prepared p;
  p.shownIndex.assign(original.size() + 1, 0);
  for (qsizetype i = 0; i < original.size(); ++i) {
    p.shownIndex[i] = static_cast<int>(p.text.size());
    QChar c = original[i];
    if (hotkeyPrefix != HotkeyPrefixNone && c == u'&' && i + 1 < original.size()) {
      ++i;  // the "&" itself is not shown; the next character is
      p.shownIndex[i] = static_cast<int>(p.text.size());
      c = original[i];
      if (c != u'&' && hotkeyPrefix == HotkeyPrefixShow) p.underlined.push_back(static_cast<int>(p.text.size()));
    }
    if (c == u'\r')
      c = (i + 1 < original.size() && original[i + 1] == u'\n') ? QChar(0x200B) : QChar(QChar::LineSeparator);
    else if (c == u'\n')
      c = QChar(QChar::LineSeparator);
    p.text.append(c);
  }
  p.shownIndex[original.size()] = static_cast<int>(p.text.size());
  return p;
}

struct RawLine {
  int start, end;  // [start, end) in the prepared text, separators included
  qreal width;
};

std::vector<RawLine> BreakLines(const QString& text, const QFont& font, qreal wrapWidth, bool wrap,
                                bool trailingSpaces) {
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
  if (trailingSpaces) option.setFlags(QTextOption::IncludeTrailingSpaces);
  layout.setTextOption(option);
  std::vector<RawLine> lines;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(wrap ? wrapWidth : kUnbounded);
    lines.push_back({line.textStart(), line.textStart() + line.textLength(), line.naturalTextWidth()});
  }
  layout.endLayout();
  if (lines.empty()) lines.push_back({0, 0, 0});
  return lines;
}

QString Displayed(const QString& text, int start, int end) {
  QString s = text.mid(start, end - start);
  while (!s.isEmpty() && s.back() == QChar(QChar::LineSeparator)) s.chop(1);
  return s;
}

Qt::TextElideMode ElideMode(StringTrimming trimming) {
  return trimming == StringTrimmingEllipsisPath ? Qt::ElideMiddle : Qt::ElideRight;
}

bool Ellipsis(StringTrimming t) {
  return t == StringTrimmingEllipsisCharacter || t == StringTrimmingEllipsisWord || t == StringTrimmingEllipsisPath;
}

// Cuts `line` to `width` with an ellipsis; `rest` is all text from the line's
// start (hidden lines included).
void Elide(LaidOutLine& line, const QString& rest, const QFontMetricsF& metrics, qreal width, StringTrimming trimming) {
  QString flat = rest;
  flat.replace(QChar(QChar::LineSeparator), u' ');
  const QString elided = metrics.elidedText(flat, ElideMode(trimming), width);
  if (elided == flat && flat.size() == line.text.size()) return;
  line.text = elided;
  // With right elision the characters before the ellipsis are the text's own.
  const int kept = elided.endsWith(QChar(0x2026)) ? int(elided.size()) - 1 : int(elided.size());
  line.shownEnd = line.start + (trimming == StringTrimmingEllipsisPath ? 0 : kept);
  std::erase_if(line.underlined, [kept](int p) { return p >= kept; });
}

// Lines that show: partly visible ones too, unless LineLimit; always the
// first, so that text never vanishes when the font is taller than the box.
int VisibleLineCount(int lineCount, const RectF& rect, qreal lineSpacing, INT flags) {
  if (rect.Height <= 0) return lineCount;
  const qreal fit = rect.Height / lineSpacing;
  const int limit =
      (flags & StringFormatFlagsLineLimit) ? int(std::floor(fit + kEpsilon)) : int(std::ceil(fit - kEpsilon));
  return std::clamp(limit, 1, lineCount);
}

// Places each line horizontally and the block vertically; answers the
// bounding box GdipMeasureString reports (padding included).
QRectF PlaceLines(std::vector<LaidOutLine>& lines, const RectF& rect, qreal pad, qreal innerW, qreal lineSpacing,
                  const GpStringFormat& format) {
  const bool boundedW = rect.Width > 0, boundedH = rect.Height > 0;
  const qreal blockH = lines.size() * lineSpacing;
  qreal top = rect.Y;
  if (format.lineAlign == StringAlignmentCenter)
    top = boundedH ? rect.Y + (rect.Height - blockH) / 2 : rect.Y - blockH / 2;
  if (format.lineAlign == StringAlignmentFar) top = boundedH ? rect.Y + rect.Height - blockH : rect.Y - blockH;
  qreal minX = 0, maxW = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    LaidOutLine& line = lines[i];
    const qreal left = rect.X + pad;
    if (format.align == StringAlignmentNear)
      line.x = left;
    else if (format.align == StringAlignmentCenter)
      line.x = boundedW ? left + (innerW - line.width) / 2 : rect.X - line.width / 2;
    else
      line.x = boundedW ? left + innerW - line.width : rect.X - line.width;
    line.top = top + i * lineSpacing;
    minX = i == 0 ? line.x : std::min(minX, line.x);
    maxW = std::max(maxW, line.width);
  }
  return QRectF(minX - pad, top, maxW + 2 * pad, blockH);
}

// The layout rectangle, but never shorter than the one line that always
// shows: the CJK faces that stand in for the Windows ones have a much taller
// line box (the ideographs sit lower in it), so a box sized for the Windows
// face would cut the bottom of every glyph.
QRectF LineClip(const RectF& rect, const std::vector<LaidOutLine>& lines, qreal lineSpacing) {
  QRectF clip(rect.X, rect.Y, rect.Width, rect.Height);
  if (lines.empty() || rect.Height >= lineSpacing) return clip;
  const qreal top = lines.front().top;
  clip.setTop(std::min(clip.top(), top));
  clip.setBottom(std::max(clip.bottom(), top + lineSpacing));
  return clip;
}

}  // namespace

LaidOutText LayOutText(const QString& original, const QFont& font, const RectF& rect, const GpStringFormat& format) {
  LaidOutText out;
  const Prepared prepared = Prepare(original, format.hotkeyPrefix);
  out.shownIndex = prepared.shownIndex;
  const QFontMetricsF metrics(font);
  out.lineSpacing = metrics.lineSpacing();

  const qreal pad = format.typographic ? 0.0 : font.pixelSize() / 6.0;
  const bool boundedW = rect.Width > 0;
  const qreal innerW = std::max<qreal>(0.0, rect.Width - 2 * pad);
  const bool noWrap = format.flags & StringFormatFlagsNoWrap;
  const bool wrap = boundedW && !noWrap;
  const std::vector<RawLine> raw =
      BreakLines(prepared.text, font, innerW, wrap, format.flags & StringFormatFlagsMeasureTrailingSpaces);

  const int shown = VisibleLineCount(static_cast<int>(raw.size()), rect, out.lineSpacing, format.flags);
  const bool hiddenLines = shown < static_cast<int>(raw.size());

  for (int i = 0; i < shown; ++i) {
    LaidOutLine line;
    line.start = raw[i].start;
    line.text = Displayed(prepared.text, raw[i].start, raw[i].end);
    line.shownEnd = line.start + static_cast<int>(line.text.size());
    for (int p : prepared.underlined)
      if (p >= raw[i].start && p < line.shownEnd) line.underlined.push_back(p - raw[i].start);
    const bool last = i == shown - 1;
    const bool overflows = boundedW && raw[i].width > innerW + kEpsilon;
    if (Ellipsis(format.trimming) && ((last && hiddenLines) || (!wrap && overflows)))
      Elide(line, last && hiddenLines ? prepared.text.mid(raw[i].start) : line.text, metrics, innerW, format.trimming);
    line.width = line.text == Displayed(prepared.text, raw[i].start, raw[i].end) ? raw[i].width
                                                                                 : metrics.horizontalAdvance(line.text);
    out.lines.push_back(std::move(line));
  }

  out.box = PlaceLines(out.lines, rect, pad, innerW, out.lineSpacing, format);

  // Characters laid out, in the caller's units.
  const int lastShown = out.lines.empty() ? 0 : (hiddenLines ? raw[shown - 1].end : int(prepared.text.size()));
  int fitted = 0;
  while (fitted < original.size() && out.shownIndex[fitted] < lastShown) ++fitted;
  out.fittedOriginal = fitted;

  if (!(format.flags & StringFormatFlagsNoClip) && boundedW && rect.Height > 0)
    out.clip = LineClip(rect, out.lines, out.lineSpacing);
  return out;
}

qreal CaretX(const LaidOutLine& line, const QFont& font, int position) {
  QTextLayout layout(line.text, font);
  QTextOption option;
  option.setFlags(QTextOption::IncludeTrailingSpaces);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine l = layout.createLine();
  l.setLineWidth(kUnbounded);
  layout.endLayout();
  return l.cursorToX(std::clamp(position, 0, int(line.text.size())));
}

}  // namespace platform::gdip
