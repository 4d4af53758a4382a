#pragma once
// The report viewer a form hosts: Start generates the report it was given
// (raising its events) and shows every sheet, Refresh generates it again from
// the data as it is now, Stop leaves the viewer blank.
#include <QWidget>
#include <string>
#include <vector>

#include "platform/report/report.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QScrollArea;
class QSpinBox;
class QToolButton;

namespace platform::report {

class ReportPreviewWindow;
class SheetCanvas;

// A file format the viewer's export offers: its name in exportRequested, the
// text of its menu item, the file filter of a save dialog and the extension.
struct ExportFormat {
  std::string name;
  std::string menuText;
  std::string fileFilter;
  std::string extension;
};
const std::vector<ExportFormat>& ExportFormats();
const ExportFormat* FindExportFormat(const std::string& name);  // null when unknown

class ReportViewer : public QWidget {
  Q_OBJECT
 public:
  explicit ReportViewer(QWidget* parent = nullptr);

  void SetReport(ReportHandle report);
  const ReportHandle& GetReport() const { return report_; }

  bool Start();    // false without a report, or when generation fails
  bool Refresh();  // as Start
  void Stop();
  bool IsRunning() const { return running_; }

  // What is shown (empty when stopped).
  const LaidReport& Laid() const { return laid_; }
  void SetZoom(double zoom);

  // The detail rows: their number in the last generation, and the selected
  // one (from 0, -1 for none). SelectRow ignores rows out of range; a
  // generation keeps the selection when the row still exists.
  int RowCount() const;
  int SelectedRow() const { return selected_; }
  void SelectRow(int row);
  // Whether a click on a row selects it (and marks it); off for a sheet read as a page,
  // whose rows are nothing to pick.
  void SetRowsPickedByClick(bool picked) { rowsPickedByClick_ = picked; }

  // The tool row over the sheets (hidden until asked for): a search box, the
  // column to sort by and the direction, the number of rows shown, the columns
  // shown, print preview and printing, and export. While it shows, a click on
  // a column title sorts by that column (again: the other way round) and a
  // title dropped on another moves its column there. The choices go into the
  // report's view options and regenerate it, so that preview, printing and
  // export show what the viewer shows; export asks the owner for a file
  // through exportRequested.
  void ShowTools(bool shown);
  bool ToolsShown() const;
  // The print buttons alone over the sheets: 打印 (the print dialog, which
  // also writes a PDF file) and 预览 (the preview window), and Ctrl+P for
  // 打印, for a viewer that fills its window. The tool row has them too.
  void ShowPrinting(bool shown);
  bool PrintingShown() const;
  // The options as the tools would set them (the tools follow).
  void SetViewOptions(const ReportViewOptions& options);
  ReportViewOptions ViewOptions() const;
  // The rows and columns shown, into a file; false with the reason.
  bool ExportCsv(const std::string& path, std::string* error) const;
  bool ExportPdf(const std::string& path, std::string* error) const;
  // By the name of one of ExportFormats().
  bool Export(const std::string& format, const std::string& path, std::string* error) const;
  // The report in a preview window of its own (null when it cannot be
  // generated), and straight to a printer through the print dialog.
  ReportPreviewWindow* OpenPreview();
  bool Print();

  // The widget that takes the mouse over the sheets, and the one that takes
  // the focus and the keys (a form reports their events as the viewer's).
  QWidget* MouseSurface() const;
  QWidget* FocusSurface() const;

 signals:
  // The selected row changed (by a click or SelectRow).
  void currentRowChanged(int row);
  void rowDoubleClicked(int row);
  // The export tool chose a format: the name of one of ExportFormats().
  void exportRequested(const QString& format);

 private:
  bool Generate();
  void MakeTools();
  void ToolsChanged();
  void ShowToolOptions(const ReportViewOptions& options);
  void FillColumnMenu();
  void ShowToolRow();
  void TitleClicked(const QString& column);
  void TitleDropped(const QString& column, const QString& target);

  ReportHandle report_;
  LaidReport laid_;
  bool running_ = false;
  int rowCount_ = 0;
  int selected_ = -1;
  bool rowsPickedByClick_ = true;
  QScrollArea* scroll_ = nullptr;
  SheetCanvas* canvas_ = nullptr;
  QWidget* tools_ = nullptr;
  QLineEdit* search_ = nullptr;
  QComboBox* sort_ = nullptr;
  QCheckBox* descending_ = nullptr;
  QSpinBox* rowLimit_ = nullptr;
  QToolButton* columns_ = nullptr;
  QToolButton* export_ = nullptr;
  std::vector<QWidget*> viewTools_;  // the tool row less the print buttons
  QAction* printKey_ = nullptr;
  bool toolsShown_ = false;
  bool printingShown_ = false;
  bool quiet_ = false;  // tools set by the program, not by the user
};

}  // namespace platform::report
