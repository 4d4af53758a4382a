#pragma once
// Printing a grid: page set-up from its PrintSettings, the heading, pages cut
// by rows (and by columns when the grid is wider than the paper) with the fixed
// title rows and columns repeated, a "第N页/共M页" footer, output to any QPrinter
// (a printer or a PDF file) and a preview window with a print button.
#include <QDialog>
#include <memory>
#include <string>
#include <vector>

#include "platform/grid/grid_model.h"

class QPrinter;
class QPrintPreviewWidget;

namespace platform::grid {

// Paper, orientation and margins of the settings onto the printer; no margin
// narrower than the settings' least margin.
void ApplyPageSetup(const PrintSettings& settings, QPrinter& printer);

// One printed page: the rows and columns it shows below its repeated titles.
struct PrintPage {
  int firstRow, lastRow, firstColumn, lastColumn;
};

// How the grid falls into pages on an area of width x height grid pixels.
std::vector<PrintPage> PlanPages(const GridModel& model, int width, int height);

// Prints every page onto the printer (whose page set-up is used as it is);
// returns the number of pages, 0 when there was nothing to print or the
// printer could not start.
int PrintGrid(const GridModel& model, QPrinter& printer);

// Page set-up from the model's settings, then PrintGrid into a PDF file.
bool PrintGridToPdf(const GridModel& model, const std::string& path);

// Non-modal preview of a copy of the grid taken when it opens; its "打印" button
// (shown when the settings ask for it) prints to the default printer, through
// the print dialog when the settings ask for that.
class GridPrintPreview : public QDialog {
  Q_OBJECT
 public:
  explicit GridPrintPreview(const GridModel& model, QWidget* parent = nullptr);
  ~GridPrintPreview() override;
  QPrintPreviewWidget* previewWidget() const { return preview_; }
  int pageCount() const;

 private:
  GridModel model_;
  std::unique_ptr<QPrinter> printer_;
  QPrintPreviewWidget* preview_;
};

// Prints to the default printer, through the print dialog when the settings
// ask for it or there is no default printer (where the grid can go into a PDF
// file); false when cancelled or when nothing could be printed.
bool PrintGridOnDefaultPrinter(const GridModel& model, QWidget* parent);

}  // namespace platform::grid
