#pragma once
// The column print set-up window "打印设置" (ledgers, statements, auxiliary
// reports) and its twin, the personnel print set-up window (the roster): the
// ten-field page layout plus the printed grid's column widths, scaled by a
// percentage or put back to the opener's defaults.
#include <string>
#include <vector>

namespace platform::grid {
class GridControl;
}

namespace printing {

inline constexpr const char* kColumnPrintSetupWindowName = "表格打印设置";
inline constexpr const char* kPersonnelPrintSetupWindowName = "人事打印设置";
inline constexpr const char* kScaleBox = "眉1";
inline constexpr const char* kRestoreWidthsButton = "默认1";

struct ColumnPrintSetup {
  std::string iniFile;
  std::string section;
  std::string defaultLayout;                          // accepted from the openers; the window uses its own default
  std::vector<std::string> defaultWidths;             // one whole number per grid column, first column first
  std::vector<std::string>* currentWidths = nullptr;  // in and out
  platform::grid::GridControl* grid = nullptr;        // null: no grid
  int fixedColumns = 0;                               // 1: scaling and restoring do nothing
};

// Open the window modally without an owner; when 恢复列宽默认值 ran during
// this opening, the opener's current widths become a copy of its defaults
// once the window has closed.
void OpenColumnPrintSetup(const ColumnPrintSetup& setup);
void OpenPersonnelPrintSetup(const ColumnPrintSetup& setup);

// One scaling step: every visible column (width above 0) of the grid gets
// floor(stored width x (percent / 100 + 1)), stored back as its new width.
// Hidden columns and columns without a stored width, or with one that does not
// read as a width, are left alone.
void ScaleColumnWidths(platform::grid::GridControl* grid, std::vector<std::string>& widths, double percent);

// The default widths onto the grid's columns, fractions dropped; a width that
// does not read leaves its column as it is.
void ApplyColumnWidths(platform::grid::GridControl* grid, const std::vector<std::string>& widths);

}  // namespace printing
