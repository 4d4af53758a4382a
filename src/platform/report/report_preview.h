#pragma once
// The print preview: a window of its own (not modal) that shows one sheet at a
// time, with page navigation, zoom and a print button. Printing opens the
// print dialog, where the user picks a printer or a PDF file
// (platform/print/print_dialog.h).
#include <QWidget>

#include "platform/report/report.h"

class QAction;
class QLabel;
class QScrollArea;

namespace platform::report {

class SheetCanvas;

class ReportPreviewWindow : public QWidget {
  Q_OBJECT
 public:
  explicit ReportPreviewWindow(ReportHandle report, QWidget* parent = nullptr);

  // Generates the report (raising its events); false when that fails.
  bool Generate();
  const LaidReport& Laid() const { return laid_; }

  int SheetCount() const { return laid_.SheetCount(); }
  int CurrentSheet() const { return current_; }  // from 0
  void GoToSheet(int sheet);
  void NextSheet() { GoToSheet(current_ + 1); }
  void PreviousSheet() { GoToSheet(current_ - 1); }
  double Zoom() const;
  void SetZoom(double zoom);
  void ZoomToFit();

  // The print button: the dialog, then every sheet to the chosen printer.
  // False when the dialog was cancelled or printing failed.
  bool Print();

 private:
  void UpdateControls();

  ReportHandle report_;
  LaidReport laid_;
  int current_ = 0;
  SheetCanvas* canvas_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QLabel* pageLabel_ = nullptr;
  QAction* first_ = nullptr;
  QAction* previous_ = nullptr;
  QAction* next_ = nullptr;
  QAction* last_ = nullptr;
};

}  // namespace platform::report
