#include "platform/report/sheet_canvas.h"

#include <QPaintEvent>
#include <QPainter>

#include "platform/report/report_painter.h"

namespace platform::report {
namespace {
constexpr int kGap = 12;  // pixels of desk around and between sheets
}

SheetCanvas::SheetCanvas(QWidget* parent) : QWidget(parent) {
  setAutoFillBackground(false);
}

void SheetCanvas::SetReport(const LaidReport* report) {
  report_ = report;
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

void SheetCanvas::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(event->rect(), QColor(0x80, 0x80, 0x80));
  if (!report_) return;
  const double px = PixelsPerCm();
  const int w = static_cast<int>(report_->sheet.width * px);
  const int h = static_cast<int>(report_->sheet.height * px);
  const int left = std::max(kGap, (width() - w) / 2);
  int top = kGap;
  for (int s = first_; s <= LastSheet(); ++s, top += h + kGap) {
    // Long reports: draw only the sheets in the part being repainted.
    if (!event->rect().intersects(QRect(left, top, w, h))) continue;
    painter.fillRect(QRect(left, top, w, h), Qt::white);
    painter.save();
    painter.translate(left, top);
    painter.setClipRect(QRect(0, 0, w, h));
    PaintSheet(painter, *report_, s, px);
    painter.restore();
  }
}

}  // namespace platform::report
