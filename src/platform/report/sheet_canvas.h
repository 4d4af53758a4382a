#pragma once
// A widget that draws sheets of a laid-out report one below the other on a
// grey desk, at a zoom factor (1 = natural size on the screen). Shared by the
// viewer and the preview window.
#include <QWidget>
#include <string>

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

  // Detail rows: the record under a point (-1 for none), the area of a
  // record's row (empty when it is not shown), and the row drawn as selected.
  int RecordAt(const QPoint& pos) const;
  QRect RecordRect(int record) const;
  void SetHighlightedRecord(int record);
  // The detail column whose title cell is under a point ("" for none), and
  // the area of a column's first title cell shown (empty when there is none).
  std::string ColumnTitleAt(const QPoint& pos) const;
  QRect ColumnTitleRect(const std::string& column) const;

 signals:
  void recordClicked(int record);
  void recordDoubleClicked(int record);
  // A column title pressed and released over itself, or dropped on another's.
  void columnTitleClicked(const QString& column);
  void columnTitleDropped(const QString& column, const QString& target);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  int LastSheet() const;
  QPoint SheetOrigin(int sheet) const;
  // Canvas pixels of an item of form `form` (from 0).
  QRectF ItemRect(int form, const LaidItem& item) const;

  const LaidReport* report_ = nullptr;
  int first_ = 0;
  int count_ = -1;
  double zoom_ = 1.0;
  int highlighted_ = -1;
  std::string pressedTitle_;  // the column whose title the left button went down on
};

}  // namespace platform::report
