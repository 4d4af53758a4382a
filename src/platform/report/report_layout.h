#pragma once
// Pagination in two passes: the first places the bands, rows and blank rows on
// forms (a form is a page, or one of the PageDivideCount parts of a sheet);
// the second, knowing the number of forms, turns every box into a positioned
// item with its final text. Positions are centimetres from the top-left corner
// of the form's printable area.
#include <memory>
#include <string>
#include <vector>

#include "platform/report/report_model.h"

namespace platform::report {

// The values a band shows: parameters (indexed like the model's), sums of the
// numeric fields (indexed like the fields) and the record its field boxes read.
struct ValueSnapshot {
  std::vector<std::string> parameters;
  std::vector<double> sums;
  int record = -1;
};

struct StreamItem {
  enum class Kind { GroupHeader, Row, GroupFooter, FillBlank };
  Kind kind = Kind::Row;
  int group = -1;
  int record = -1;
  std::shared_ptr<const ValueSnapshot> values;  // group headers and footers
};

struct LayoutInput {
  const ReportModel* model = nullptr;
  const std::vector<std::vector<std::string>>* records = nullptr;
  std::vector<StreamItem> stream;
  ValueSnapshot finalValues;  // for report headers and footers, page bands, free boxes
};

struct LaidItem {
  enum class Kind { Text, Line, Rect };
  Kind kind = Kind::Text;
  std::string name;  // box, column or band name
  double x = 0, y = 0, w = 0, h = 0;
  std::string text;
  FontDescription font;
  int align = kAlignMiddleLeft;
  bool wordWrap = false, shrinkToFit = false, vertical = false, border = false;
  int digitCells = 0;       // the text's digits one to a cell, with rules (money columns)
  int record = -1;          // detail cells: the record shown (from 0)
  unsigned background = 0;  // 0xAARRGGBB, 0 alpha: none
  unsigned foreground = 0xFF000000;
  LineStyle lineStyle = LineStyle::Solid;
  double lineWidth = 0.02;
  unsigned lineColor = 0xFF000000;
};

struct LaidForm {
  int pageNumber = 1;
  int dataRows = 0;
  int blankRows = 0;
  std::vector<LaidItem> items;
};

struct SheetGeometry {
  double width = 21.0, height = 29.7;  // the sheet as it lies, cm
  int formsPerSheet = 1;
  double partHeight = 29.7;  // height / formsPerSheet: each form has its own margins
  double leftMargin = 0, topMargin = 0;
  double formWidth = 0, formHeight = 0;  // printable area of one form
  bool divideLine = true;
};

struct LaidReport {
  std::string title;
  SheetGeometry sheet;
  std::vector<LaidForm> forms;
  int SheetCount() const {
    const int per = sheet.formsPerSheet < 1 ? 1 : sheet.formsPerSheet;
    return forms.empty() ? 0 : static_cast<int>((forms.size() + per - 1) / per);
  }
  // Items of a form with that name (box, column or band), in drawing order.
  std::vector<const LaidItem*> ItemsNamed(int form, const std::string& name) const;
};

// Sheet size from the printer settings: named paper, or custom width x height,
// turned to the orientation.
SheetGeometry ComputeSheetGeometry(const PrinterSettings& printer);

LaidReport LayoutReport(const LayoutInput& input);

}  // namespace platform::report
