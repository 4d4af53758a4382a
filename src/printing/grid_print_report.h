#pragma once
// Any grid as a report built in code: the title, an optional subtitle, a line
// of up to three header boxes, the columns with the grid's titles (one or two
// title rows; two-level titles become group cells over their columns), widths
// and alignment, the data rows, and "第N页/共M页" at the foot of each page.
#include <string>
#include <vector>

#include "platform/grid/grid_model.h"
#include "platform/report/report.h"

namespace printing {

struct GridPrintRequest {
  std::string title;
  std::string subtitle;  // empty: none
  std::string leftHeader;
  std::string centreHeader;
  std::string rightHeader;
  int orientation = 0;  // used when no layout is saved: 0 printer default, 1 portrait, 2 landscape
  int spare = 0;        // kept for the callers, not read
  std::string iniFile;  // empty: the default layout
  std::string section;
  std::string titleFont;  // empty: the default font, 18 bold
  int titleSize = 18;     // points, with titleFont
};

inline constexpr const char* kGridPrintDocumentName = "Tavrin软件表格打印";

// The column names and the group entries of the grid's title rows. With two
// title rows an entry is written once per group, at its last column, as its
// title and the 1-based numbers of the columns it spans joined with "/"
// ("应发项目/3/4/5"); other entries are empty or a single blank.
struct GridTitles {
  std::vector<std::string> names;
  std::vector<std::string> groups;
};
GridTitles CollectGridTitles(const platform::grid::GridModel& grid);

// Width of each header box in whole centimetres for a grid G cm wide: G for
// one header, G/2 for left with right or left with centre, G/2.5 for all
// three, 0 (no header line) otherwise.
int HeaderBoxWidth(double gridWidthCm, const std::string& left, const std::string& centre, const std::string& right);

// The grid rows that become records: [first, first + count).
struct FedRows {
  int first = 0;
  int count = 0;
};
FedRows GridPrintRows(const platform::grid::GridModel& grid);

// A new report with page set-up, headers, columns and record set, whose fetch
// event feeds a copy of the grid's data rows taken now.
platform::report::ReportHandle BuildGridPrintReport(const GridPrintRequest& request,
                                                    const platform::grid::GridModel& grid);

}  // namespace printing
