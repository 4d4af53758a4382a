#include "platform/report/report_viewer.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include "platform/report/sheet_canvas.h"

namespace platform::report {

ReportViewer::ReportViewer(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  scroll_ = new QScrollArea(this);
  scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  scroll_->setBackgroundRole(QPalette::Dark);
  canvas_ = new SheetCanvas;
  scroll_->setWidget(canvas_);
  layout->addWidget(scroll_);
  connect(canvas_, &SheetCanvas::recordClicked, this, &ReportViewer::SelectRow);
  connect(canvas_, &SheetCanvas::recordDoubleClicked, this, [this](int record) {
    SelectRow(record);
    emit rowDoubleClicked(record);
  });
}

void ReportViewer::SetReport(ReportHandle report) { report_ = std::move(report); }

bool ReportViewer::Generate() {
  if (!report_) return false;
  LaidReport fresh;
  if (!report_->Generate(fresh)) return false;
  laid_ = std::move(fresh);
  running_ = true;
  rowCount_ = static_cast<int>(report_->Records().size());
  canvas_->SetReport(&laid_);
  if (selected_ >= rowCount_) {
    selected_ = -1;
    emit currentRowChanged(selected_);
  }
  canvas_->SetHighlightedRecord(selected_);
  return true;
}

int ReportViewer::RowCount() const { return running_ ? rowCount_ : 0; }

void ReportViewer::SelectRow(int row) {
  if (row < -1 || row >= RowCount()) return;
  canvas_->SetHighlightedRecord(row);
  if (row >= 0) {
    const QRect area = canvas_->RecordRect(row);
    if (!area.isEmpty()) scroll_->ensureVisible(area.center().x(), area.center().y(), 0, area.height());
  }
  if (row == selected_) return;
  selected_ = row;
  emit currentRowChanged(row);
}

bool ReportViewer::Start() { return Generate(); }

bool ReportViewer::Refresh() { return Generate(); }

void ReportViewer::Stop() {
  running_ = false;
  laid_ = LaidReport{};
  canvas_->SetReport(nullptr);
  if (selected_ != -1) {
    selected_ = -1;
    emit currentRowChanged(-1);
  }
}

void ReportViewer::SetZoom(double zoom) { canvas_->SetZoom(zoom); }

QWidget* ReportViewer::MouseSurface() const { return canvas_; }
QWidget* ReportViewer::FocusSurface() const { return scroll_; }

}  // namespace platform::report
