#pragma once
// A widget that draws sheets of a laid-out report one below the other on a
// grey desk, at a zoom factor (1 = natural size on the screen). Shared by the
// viewer and the preview window.
#include <QWidget>

#include "platform/report/report_layout.h"

namespace platform::report {

class SheetCanvas : public QWidget {
  Q_OBJECT
 public:
  explicit SheetCanvas(QWidget* parent = nullptr);

  // The report drawn (not owned; null draws the empty desk), and the sheets shown.
  void SetReport(const LaidReport* report);
  void ShowSheets(int first, int count);  // count < 0: every sheet from first
  void SetZoom(double zoom);
  double Zoom() const { return zoom_; }
  double PixelsPerCm() const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int LastSheet() const;

  const LaidReport* report_ = nullptr;
  int first_ = 0;
  int count_ = -1;
  double zoom_ = 1.0;
};

}  // namespace platform::report
