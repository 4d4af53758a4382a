#pragma once
// A small formatted grid shared by the file and print tests: two title rows
// with merged group titles, Chinese text, every column type, fonts, colours,
// alignment, cell lines, a read-only column, a column formula and a column sum.
#include "platform/grid/grid_control.h"

namespace gridtest {

// Fills grid with `dataRows` data rows below two title rows and a total row.
void BuildFormattedGrid(platform::grid::GridControl& grid, int dataRows);

// A tiny PNG picture.
std::string SamplePicture();

}  // namespace gridtest
