/*
 * Draws a laid-out report with Qt, as an image of one sheet, a print job or a PDF. All three ways
 * end in PaintSheet, which scales the painter to logical units, moves the origin to each form's
 * printable area and paints the form's items in their stored order, so later items cover earlier
 * ones. Printer and PDF share the loop over sheets and the page layout. Positions come ready from
 * the layout; only shrinking text and splitting amounts into digits are worked out here.
 */
#include "platform/report/report_painter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <algorithm>

#include "platform/print/print_faces.h"

namespace platform::report {
namespace {

// Painting happens in logical units of 0.01 mm, scaled to the device.
constexpr double kUnitsPerCm = 1000.0;
constexpr double kPointsPerCm = 72.0 / 2.54;
constexpr double kCellPadding = 0.05;  // cm between a cell's frame and its text

QColor Argb(unsigned argb) { return QColor::fromRgba(argb); }

// A count of pixels for Qt, at least 1; a size beyond any page is cut rather
// than overflowing the conversion.
int PixelCount(double pixels) { return pixels >= 1 ? static_cast<int>(std::min(pixels + 0.5, 1e6)) : 1; }

// The size is set in pixels, which are logical units here, so the painter's scale alone fixes the
// printed size; a point size would bring in the device's resolution as well. Example: 10.5 points
// are 0.370 cm, hence 370 units.
QFont MakeFont(const FontDescription& definition, double points) {
  QFont font(QString::fromStdString(definition.family));
  font.setPixelSize(PixelCount(points / kPointsPerCm * kUnitsPerCm));
  font.setBold(definition.bold);
  font.setItalic(definition.italic);
  font.setUnderline(definition.underline);
  return font;
}

QRectF Units(double x, double y, double w, double h) {
  return QRectF(x * kUnitsPerCm, y * kUnitsPerCm, w * kUnitsPerCm, h * kUnitsPerCm);
}

QPen LinePen(const LaidItem& item) {
  QPen pen(Argb(item.lineColor));
  pen.setWidthF(std::max(1.0, item.lineWidth * kUnitsPerCm));
  // Solid and Double both keep the solid pen, as DrawLine makes a double line from two strokes.
  switch (item.lineStyle) {
    case LineStyle::Dash: pen.setStyle(Qt::DashLine); break;
    case LineStyle::DashDotDot: pen.setStyle(Qt::DashDotDotLine); break;
    default: break;
  }
  return pen;
}

// Right is tested before centre and bottom before top; without a matching bit the result is left
// and vertically centred. Example: 34 is 32 + 2, giving AlignHCenter and AlignVCenter.
int QtAlignment(int code) {
  int flags = 0;
  flags |= (code & kAlignRight) ? Qt::AlignRight : (code & kAlignCenter) ? Qt::AlignHCenter : Qt::AlignLeft;
  flags |= (code & kAlignBottom) ? Qt::AlignBottom : (code & kAlignTop) ? Qt::AlignTop : Qt::AlignVCenter;
  return flags;
}

void DrawLine(QPainter& p, const LaidItem& item) {
  p.setPen(LinePen(item));
  const QPointF a(item.x * kUnitsPerCm, item.y * kUnitsPerCm);
  const QPointF b((item.x + item.w) * kUnitsPerCm, (item.y + item.h) * kUnitsPerCm);
  if (item.lineStyle != LineStyle::Double) {
    p.drawLine(a, b);
    return;
  }
  // Two thin rules, apart by twice the line width, across the line's direction.
  const double gap = std::max(2.0, item.lineWidth * 2 * kUnitsPerCm);
  // A horizontal line gets its second rule below, any other line to the right. With a width of
  // 0.02 cm the offset is 40 units.
  const QPointF offset = item.h == 0 ? QPointF(0, gap) : QPointF(gap, 0);
  p.drawLine(a, b);
  p.drawLine(a + offset, b + offset);
}

// Ledger paper: the amount's digits right-aligned one to a cell, the last two
// cells for 角 and 分; thin rules between the cells, red between 元 and 角.
void DrawDigitCells(QPainter& p, const LaidItem& item, const QRectF& box) {
  // DrawText calls this only for a positive count, which the division below relies on.
  const int cells = item.digitCells;
  const double cellWidth = box.width() / cells;
  for (int i = 1; i < cells; ++i) {
    QPen pen(i == cells - 2 ? QColor(Qt::red) : QColor(0xA0, 0xA0, 0xA0));
    pen.setWidthF(0.01 * kUnitsPerCm);
    p.setPen(pen);
    const double x = box.left() + i * cellWidth;
    p.drawLine(QPointF(x, box.top()), QPointF(x, box.bottom()));
  }
  QString digits;
  // The decimal point is dropped, since the red rule takes its place: "123.45" becomes "12345".
  for (const QChar c : QString::fromStdString(item.text))
    if (c.isDigit() || c == QChar('-')) digits += c;
  // A whole amount needs two zeros to keep its units left of the red rule: "120" becomes "12000".
  if (item.text.find('.') == std::string::npos && !digits.isEmpty()) digits += "00";
  p.setFont(MakeFont(item.font, item.font.size));
  p.setPen(Argb(item.foreground));
  // Runs from the last digit leftwards. With 10 cells and "12345", the 5 goes to cell 9 and the 1
  // to cell 5; cells 0 to 4 stay empty.
  for (int i = 0; i < digits.size() && i < cells; ++i) {
    const int cell = cells - 1 - i;
    const QRectF r(box.left() + cell * cellWidth, box.top(), cellWidth, box.height());
    p.drawText(r, Qt::AlignCenter, QString(digits[digits.size() - 1 - i]));
  }
}

void DrawText(QPainter& p, const LaidItem& item) {
  const QRectF box = Units(item.x, item.y, item.w, item.h);
  // The top byte is alpha, so a fully transparent colour skips the fill. The fill comes before the
  // frame, which it would otherwise cover.
  if (item.background >> 24) p.fillRect(box, Argb(item.background));
  if (item.border) {
    QPen pen(Argb(item.lineColor));
    pen.setWidthF(0.02 * kUnitsPerCm);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(box);
  }
  // Stands before the test for empty text so that blank cells still get their digit rules.
  if (item.digitCells > 0) {
    DrawDigitCells(p, item, box);
    return;
  }
  if (item.text.empty()) return;
  QString text = QString::fromStdString(item.text);
  text.remove(QChar('\r'));
  const QRectF inner = box.adjusted(kCellPadding * kUnitsPerCm, 0, -kCellPadding * kUnitsPerCm, 0);
  int flags = QtAlignment(item.align);
  // Vertical text takes precedence over word wrap: each character becomes a line of its own, and
  // the horizontal alignment gives way to centring so that the stack lines up.
  if (item.vertical) {
    QStringList chars;
    for (const QChar& c : text) chars << QString(c);
    text = chars.join(QChar('\n'));
    flags = (flags & ~Qt::AlignHorizontal_Mask) | Qt::AlignHCenter;
  } else if (item.wordWrap) {
    flags |= Qt::TextWordWrap;
  }
  double points = item.font.size;
  QFont font = MakeFont(item.font, points);
  if (item.shrinkToFit) {
    // Measures with the same rectangle and flags as the final drawText, so wrapping and stacking
    // count. The font is captured by reference, so each call sees the current size; half a unit of
    // slack absorbs rounding.
    auto tooBig = [&] {
      const QRectF need = QFontMetricsF(font).boundingRect(inner, flags, text);
      return need.width() > inner.width() + 0.5 || need.height() > inner.height() + 0.5;
    };
    // Each step takes off a tenth: 10.5, 9.45, 8.5 and so on. The limit is tested before
    // shrinking, so the final size can fall just under 4 points, and text that is still too big is
    // drawn anyway.
    while (points > 4 && tooBig()) {
      points *= 0.9;
      font = MakeFont(item.font, points);
    }
  }
  p.setFont(font);
  p.setPen(Argb(item.foreground));
  p.drawText(inner, flags, text);
}

void PaintForm(QPainter& p, const LaidForm& form) {
  for (const LaidItem& item : form.items) {
    switch (item.kind) {
      case LaidItem::Kind::Line: DrawLine(p, item); break;
      case LaidItem::Kind::Rect: {
        const QRectF box = Units(item.x, item.y, item.w, item.h);
        if (item.background >> 24) p.fillRect(box, Argb(item.background));
        // Unlike the fixed frame of a text item, this one follows the item's line width and style,
        // and a width of 0 leaves it out.
        if (item.border && item.lineWidth > 0) {
          p.setPen(LinePen(item));
          p.setBrush(Qt::NoBrush);
          p.drawRect(box);
        }
        break;
      }
      case LaidItem::Kind::Text: DrawText(p, item); break;
    }
  }
}

}  // namespace

void PaintSheet(QPainter& painter, const LaidReport& report, int sheet, double pxPerCm) {
  const SheetGeometry& g = report.sheet;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.scale(pxPerCm / kUnitsPerCm, pxPerCm / kUnitsPerCm);
  const int per = std::max(1, g.formsPerSheet);
  for (int part = 0; part < per; ++part) {
    // Forms are numbered through the whole report. With two to a sheet, sheet 2 takes forms 4 and
    // 5; if there are only five forms, the loop stops after form 4 and the lower part stays blank.
    const int index = sheet * per + part;
    if (index >= static_cast<int>(report.forms.size())) break;
    painter.save();
    // Each part has its own top margin: with parts of 14.85 cm and a margin of 1 cm, the second
    // form starts at 15.85 cm. The save and restore around it keep these shifts from adding up.
    painter.translate(g.leftMargin * kUnitsPerCm, (part * g.partHeight + g.topMargin) * kUnitsPerCm);
    PaintForm(painter, report.forms[index]);
    painter.restore();
  }
  if (per > 1 && g.divideLine) {
    QPen pen(Qt::gray);
    pen.setStyle(Qt::DashLine);
    pen.setWidthF(0.02 * kUnitsPerCm);
    painter.setPen(pen);
    // Drawn after the form's shift is undone, so the lines span the whole sheet, margins included.
    for (int part = 1; part < per; ++part) {
      const double y = part * g.partHeight * kUnitsPerCm;
      painter.drawLine(QPointF(0, y), QPointF(g.width * kUnitsPerCm, y));
    }
  }
  painter.restore();
}

// The pixel size follows from the resolution: at 96 dpi a width of 21 cm gives 794 pixels.
QImage RenderSheet(const LaidReport& report, int sheet, double dpi) {
  const double pxPerCm = dpi / 2.54;
  QImage image(PixelCount(report.sheet.width * pxPerCm), PixelCount(report.sheet.height * pxPerCm),
               QImage::Format_ARGB32_Premultiplied);
  image.setDotsPerMeterX(static_cast<int>(pxPerCm * 100));
  image.setDotsPerMeterY(static_cast<int>(pxPerCm * 100));
  image.fill(Qt::white);
  QPainter painter(&image);
  PaintSheet(painter, report, sheet, pxPerCm);
  return image;
}

namespace {

QPageLayout SheetPageLayout(const LaidReport& report) {
  const double w = report.sheet.width * 10, h = report.sheet.height * 10;
  const bool landscape = w > h;
  // The page size is given upright and the orientation turns it: a sheet of 29.7 x 21 cm becomes
  // 210 x 297 mm, Landscape. Margins are zero because PaintSheet applies the sheet's own.
  const QPageSize size(landscape ? QSizeF(h, w) : QSizeF(w, h), QPageSize::Millimeter, QString(),
                       QPageSize::ExactMatch);
  return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

bool PaintAllSheets(QPainter& painter, QPagedPaintDevice& device, const LaidReport& report, double dpi,
                    std::string& error) {
  const int sheets = report.SheetCount();
  for (int s = 0; s < sheets; ++s) {
    // Beginning the painter already opened the first page, so only later sheets ask for one. A
    // report without forms paints nothing and still succeeds.
    if (s > 0 && !device.newPage()) {
      error = "the output device refused a new page";
      return false;
    }
    PaintSheet(painter, report, s, dpi / 2.54);
  }
  return true;
}

}  // namespace

bool PrintReport(const LaidReport& report, QPrinter& printer, std::string& error) {
  print::UsePrintFaces();
  printer.setDocName(QString::fromStdString(report.title));
  // Puts the painter's origin at the paper's corner, from which PaintSheet measures its margins.
  printer.setFullPage(true);
  printer.setPageLayout(SheetPageLayout(report));
  QPainter painter;
  if (!painter.begin(&printer)) {
    error = "the printer could not be opened";
    return false;
  }
  const bool ok = PaintAllSheets(painter, printer, report, printer.resolution(), error);
  painter.end();
  return ok;
}

bool WriteReportPdf(const LaidReport& report, const std::string& path, std::string& error) {
  print::UsePrintFaces();
  QPdfWriter writer(QString::fromStdString(path));
  writer.setTitle(QString::fromStdString(report.title));
  // Set before painting begins, because PaintAllSheets derives its scale from it: 600 dpi is about
  // 236 pixels per cm.
  writer.setResolution(600);
  writer.setPageLayout(SheetPageLayout(report));
  QPainter painter;
  if (!painter.begin(&writer)) {
    error = "cannot write " + path;
    return false;
  }
  const bool ok = PaintAllSheets(painter, writer, report, writer.resolution(), error);
  painter.end();
  return ok;
}

}  // namespace platform::report
