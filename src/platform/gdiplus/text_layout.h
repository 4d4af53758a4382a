#pragma once
// Line layout shared by string drawing, measuring and character ranges, so
// that a caret measured with one lands where the other drew the text.

#include <QFont>
#include <QRectF>
#include <QString>
#include <optional>
#include <vector>

#include "platform/gdiplus/gp_objects.h"

namespace platform::gdip {

struct LaidOutLine {
  QString text;                 // what is drawn (may end in an ellipsis)
  int start = 0;                // first shown character, index into the prefix-free text
  int shownEnd = 0;             // one past the last character shown (before any ellipsis)
  qreal x = 0, top = 0;         // left edge and top of the line
  qreal width = 0;              // advance of `text`
  std::vector<int> underlined;  // positions in `text` (hot-key prefixes)
};

struct LaidOutText {
  std::vector<LaidOutLine> lines;
  std::vector<int> shownIndex;  // original UTF-16 index -> prefix-free index
  qreal lineSpacing = 0;
  QRectF box;                  // what GdipMeasureString reports
  int fittedOriginal = 0;      // original UTF-16 units laid out in the shown lines
  std::optional<QRectF> clip;  // the layout rectangle (at least one line tall), unless NoClip or unbounded
};

// `text` is the caller's text (already cut to its length).
LaidOutText LayOutText(const QString& text, const QFont& font, const RectF& layoutRect, const GpStringFormat& format);

// The x offset of a caret before `position` (index into line.text).
qreal CaretX(const LaidOutLine& line, const QFont& font, int position);

}  // namespace platform::gdip
