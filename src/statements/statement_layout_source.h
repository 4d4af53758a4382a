#pragma once
// The readable source of a statement layout (resources/statements/*.txt), from
// which the build writes the layout file "<name>.egd". UTF-8 lines, fields
// separated by tabs; blank lines and lines starting with "#" are comments:
//
//   name     资产负债表                 the statement's name (names the file)
//   widths   0  220  50  ...           column widths in pixels, column 0 first
//   row      <cell 0> <cell 1> ...      the next grid row, from row 0; cells as
//                                       stored ("2|库存现金* *+*本年累计*余额*1")
//   merge    top left bottom right     cells shown as one
//   bold     row                       a row in bold
//   centre   row                       a row centred
//   right    column                    a column right-aligned (the amounts)
//
// Row 0 holds the column headings and column 0 the row numbers the formulas
// address; the grid has as many columns as the widest row.
#include <string>

#include "platform/grid/grid_model.h"

namespace statements {

struct StatementLayout {
  std::string name;
  platform::grid::GridModel grid;
};

// False with the line number and the reason in *error for a text that is not
// such a source (an unknown word, a number out of range, no name, no rows).
bool ReadStatementLayoutSource(const std::string& text, StatementLayout& layout, std::string* error);

}  // namespace statements
