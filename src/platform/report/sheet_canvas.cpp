#include "platform/report/sheet_canvas.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <utility>

#include "platform/report/report_painter.h"

namespace platform::report {
namespace {
constexpr int kGap = 12;  // pixels of desk around and between sheets
}

SheetCanvas::SheetCanvas(QWidget* parent) : QWidget(parent) { setAutoFillBackground(false); }

void SheetCanvas::SetReport(const LaidReport* report) {
  report_ = report;
  highlighted_ = -1;
  updateGeometry();
  resize(sizeHint());
  update();
}

void SheetCanvas::ShowSheets(int first, int count) {
  first_ = first < 0 ? 0 : first;
  count_ = count;
  resize(sizeHint());
  update();
}

void SheetCanvas::SetZoom(double zoom) {
  zoom_ = std::clamp(zoom, 0.1, 8.0);
  resize(sizeHint());
  update();
}

double SheetCanvas::PixelsPerCm() const { return logicalDpiX() / 2.54 * zoom_; }

int SheetCanvas::LastSheet() const {
  if (!report_) return first_ - 1;
  const int sheets = report_->SheetCount();
  const int last = count_ < 0 ? sheets - 1 : first_ + count_ - 1;
  return std::min(last, sheets - 1);
}

QSize SheetCanvas::sizeHint() const {
  if (!report_) return QSize(2 * kGap, 2 * kGap);
  const double px = PixelsPerCm();
  const int w = static_cast<int>(report_->sheet.width * px) + 2 * kGap;
  const int h = static_cast<int>(report_->sheet.height * px) + kGap;
  const int n = std::max(0, LastSheet() - first_ + 1);
  return QSize(w, kGap + n * h);
}

QPoint SheetCanvas::SheetOrigin(int sheet) const {
  const double px = PixelsPerCm();
  const int w = static_cast<int>(report_->sheet.width * px);
  const int h = static_cast<int>(report_->sheet.height * px);
  return QPoint(std::max(kGap, (width() - w) / 2), kGap + (sheet - first_) * (h + kGap));
}

QRectF SheetCanvas::ItemRect(int form, const LaidItem& item) const {
  const SheetGeometry& g = report_->sheet;
  const int per = std::max(1, g.formsPerSheet);
  const double px = PixelsPerCm();
  const QPoint origin = SheetOrigin(form / per);
  const double left = origin.x() + (g.leftMargin + item.x) * px;
  const double top = origin.y() + ((form % per) * g.partHeight + g.topMargin + item.y) * px;
  return QRectF(left, top, item.w * px, item.h * px);
}

int SheetCanvas::RecordAt(const QPoint& pos) const {
  if (!report_) return -1;
  const int per = std::max(1, report_->sheet.formsPerSheet);
  for (int f = first_ * per; f < static_cast<int>(report_->forms.size()) && f / per <= LastSheet(); ++f)
    for (const LaidItem& item : report_->forms[f].items)
      if (item.record >= 0 && ItemRect(f, item).contains(pos)) return item.record;
  return -1;
}

QRect SheetCanvas::RecordRect(int record) const {
  QRectF area;
  if (!report_ || record < 0) return QRect();
  const int per = std::max(1, report_->sheet.formsPerSheet);
  for (int f = first_ * per; f < static_cast<int>(report_->forms.size()) && f / per <= LastSheet(); ++f)
    for (const LaidItem& item : report_->forms[f].items)
      if (item.record == record) area |= ItemRect(f, item);
  return area.toAlignedRect();
}

void SheetCanvas::SetHighlightedRecord(int record) {
  if (record == highlighted_) return;
  highlighted_ = record;
  update();
}

std::string SheetCanvas::ColumnTitleAt(const QPoint& pos) const {
  static const std::string kTitle = ".title";  // the layout names a title cell after its column
  if (!report_) return {};
  const int per = std::max(1, report_->sheet.formsPerSheet);
  for (int f = first_ * per; f < static_cast<int>(report_->forms.size()) && f / per <= LastSheet(); ++f)
    for (const LaidItem& item : report_->forms[f].items)
      if (item.record < 0 && item.kind == LaidItem::Kind::Text && item.name.size() > kTitle.size() &&
          item.name.ends_with(kTitle) && ItemRect(f, item).contains(pos))
        return item.name.substr(0, item.name.size() - kTitle.size());
  return {};
}

QRect SheetCanvas::ColumnTitleRect(const std::string& column) const {
  if (!report_) return QRect();
  const int per = std::max(1, report_->sheet.formsPerSheet);
  for (int f = first_ * per; f < static_cast<int>(report_->forms.size()) && f / per <= LastSheet(); ++f)
    for (const LaidItem& item : report_->forms[f].items)
      if (item.record < 0 && item.name == column + ".title") return ItemRect(f, item).toAlignedRect();
  return QRect();
}

void SheetCanvas::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  pressedTitle_ = ColumnTitleAt(event->position().toPoint());
  if (!pressedTitle_.empty()) setCursor(Qt::ClosedHandCursor);
  const int record = RecordAt(event->position().toPoint());
  if (record >= 0) emit recordClicked(record);
}

void SheetCanvas::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || pressedTitle_.empty()) return;
  const std::string column = std::exchange(pressedTitle_, std::string());
  unsetCursor();
  const std::string target = ColumnTitleAt(event->position().toPoint());
  if (target == column)
    emit columnTitleClicked(QString::fromStdString(column));
  else if (!target.empty())
    emit columnTitleDropped(QString::fromStdString(column), QString::fromStdString(target));
}

void SheetCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const int record = RecordAt(event->position().toPoint());
  if (record >= 0) emit recordDoubleClicked(record);
}

void SheetCanvas::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(event->rect(), QColor(0x80, 0x80, 0x80));
  if (!report_) return;
  const double px = PixelsPerCm();
  const int w = static_cast<int>(report_->sheet.width * px);
  const int h = static_cast<int>(report_->sheet.height * px);
  for (int s = first_; s <= LastSheet(); ++s) {
    const QPoint origin = SheetOrigin(s);
    // Long reports: draw only the sheets in the part being repainted.
    if (!event->rect().intersects(QRect(origin, QSize(w, h)))) continue;
    painter.fillRect(QRect(origin, QSize(w, h)), Qt::white);
    painter.save();
    painter.translate(origin);
    painter.setClipRect(QRect(0, 0, w, h));
    PaintSheet(painter, *report_, s, px);
    painter.restore();
  }
  if (highlighted_ >= 0) painter.fillRect(RecordRect(highlighted_), QColor(0x33, 0x99, 0xFF, 0x50));
}

}  // namespace platform::report
