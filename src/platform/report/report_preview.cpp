/*
 * Builds the print preview window and drives it: a tool bar above a scrolled canvas that shows one
 * sheet. Generate lays the report out into laid_, which the canvas, the page label, the zoom to
 * fit and printing all read. Each change of sheet goes through GoToSheet and each change of zoom
 * through SetZoom, and both finish with UpdateControls so that the label and buttons match.
 */
#include "platform/report/report_preview.h"

#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "platform/print/print_dialog.h"
#include "platform/report/report_painter.h"
#include "platform/report/sheet_canvas.h"
#include "platform/win/keyboard_place.h"

namespace platform::report {

ReportPreviewWindow::ReportPreviewWindow(ReportHandle report, QWidget* parent)
    : QWidget(parent, Qt::Window), report_(std::move(report)) {
  setWindowTitle(QString::fromUtf8("打印预览"));
  resize(900, 700);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  auto* bar = new QToolBar(this);
  // Without a printer 打印 still opens the print dialog, which offers printing to a PDF file.
  QAction* print = bar->addAction(QString::fromUtf8("打印"));
  bar->addSeparator();
  first_ = bar->addAction(QString::fromUtf8("首页"));
  previous_ = bar->addAction(QString::fromUtf8("上页"));
  next_ = bar->addAction(QString::fromUtf8("下页"));
  last_ = bar->addAction(QString::fromUtf8("末页"));
  pageLabel_ = new QLabel(bar);
  pageLabel_->setContentsMargins(8, 0, 8, 0);
  bar->addWidget(pageLabel_);
  bar->addSeparator();
  QAction* zoomIn = bar->addAction(QString::fromUtf8("放大"));
  QAction* zoomOut = bar->addAction(QString::fromUtf8("缩小"));
  QAction* fit = bar->addAction(QString::fromUtf8("整页"));
  QAction* close = bar->addAction(QString::fromUtf8("关闭"));
  close->setShortcut(QKeySequence(Qt::Key_Escape));  // Esc leaves the preview as 关闭 does
  layout->addWidget(bar);

  scroll_ = new QScrollArea(this);
  scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  scroll_->setBackgroundRole(QPalette::Dark);
  canvas_ = new SheetCanvas;
  scroll_->setWidget(canvas_);
  layout->addWidget(scroll_, 1);

  connect(print, &QAction::triggered, this, [this] { Print(); });
  connect(first_, &QAction::triggered, this, [this] { GoToSheet(0); });
  connect(previous_, &QAction::triggered, this, [this] { PreviousSheet(); });
  connect(next_, &QAction::triggered, this, [this] { NextSheet(); });
  connect(last_, &QAction::triggered, this, [this] { GoToSheet(SheetCount() - 1); });
  connect(zoomIn, &QAction::triggered, this, [this] { SetZoom(Zoom() * 1.25); });
  connect(zoomOut, &QAction::triggered, this, [this] { SetZoom(Zoom() / 1.25); });
  connect(fit, &QAction::triggered, this, [this] { ZoomToFit(); });
  connect(close, &QAction::triggered, this, &QWidget::close);
  platform::win::TakeKeyboardWhileShown(this);
  UpdateControls();
}

// Lays out into a fresh report first, so a failed run leaves the sheets on view as they were.
bool ReportPreviewWindow::Generate() {
  if (!report_) return false;
  LaidReport fresh;
  if (!report_->Generate(fresh)) return false;
  laid_ = std::move(fresh);
  canvas_->SetReport(&laid_);
  GoToSheet(0);
  return true;
}

void ReportPreviewWindow::GoToSheet(int sheet) {
  // The inner max keeps the upper bound at 0 when there are no sheets, since std::clamp needs its
  // bounds in order. Callers lean on the clamp: the next sheet after index 4 of 5 asks for 5 and
  // stays at 4, and 末页 with no sheets asks for -1 and gets 0.
  current_ = std::clamp(sheet, 0, std::max(0, SheetCount() - 1));
  canvas_->ShowSheets(current_, 1);
  UpdateControls();
}

double ReportPreviewWindow::Zoom() const { return canvas_->Zoom(); }

void ReportPreviewWindow::SetZoom(double zoom) {
  canvas_->SetZoom(zoom);
  UpdateControls();
}

void ReportPreviewWindow::ZoomToFit() {
  if (laid_.sheet.width <= 0 || laid_.sheet.height <= 0) return;
  const QSize room = scroll_->viewport()->size() - QSize(24, 24);
  // Pixels per centimetre at zoom 1: 96 dpi gives about 37.8, so a sheet 21 cm wide takes about
  // 794 pixels. With 876 pixels of room zx is about 1.10; the smaller of zx and zy makes the sheet
  // fit both ways.
  const double natural = canvas_->logicalDpiX() / 2.54;
  const double zx = room.width() / (laid_.sheet.width * natural);
  const double zy = room.height() / (laid_.sheet.height * natural);
  SetZoom(std::min(zx, zy));
}

bool ReportPreviewWindow::Print() {
  if (SheetCount() == 0) return false;
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(QString::fromStdString(laid_.title));
  if (!print::RunPrintDialog(printer, this)) return false;
  std::string error;
  return PrintReport(laid_, printer, error);
}

void ReportPreviewWindow::UpdateControls() {
  // Sheets count from 0 inside and from 1 on the label; with none the label reads 0 of 0 and all
  // four buttons are off.
  const int count = SheetCount();
  pageLabel_->setText(QString::fromUtf8("第 %1 页 / 共 %2 页").arg(count ? current_ + 1 : 0).arg(count));
  first_->setEnabled(current_ > 0);
  previous_->setEnabled(current_ > 0);
  next_->setEnabled(current_ + 1 < count);
  last_->setEnabled(current_ + 1 < count);
}

}  // namespace platform::report
