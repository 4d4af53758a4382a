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
}

void ReportViewer::SetReport(ReportHandle report) { report_ = std::move(report); }

bool ReportViewer::Generate() {
  if (!report_) return false;
  LaidReport fresh;
  if (!report_->Generate(fresh)) return false;
  laid_ = std::move(fresh);
  running_ = true;
  canvas_->SetReport(&laid_);
  return true;
}

bool ReportViewer::Start() { return Generate(); }

bool ReportViewer::Refresh() { return Generate(); }

void ReportViewer::Stop() {
  running_ = false;
  laid_ = LaidReport{};
  canvas_->SetReport(nullptr);
}

void ReportViewer::SetZoom(double zoom) { canvas_->SetZoom(zoom); }

}  // namespace platform::report
