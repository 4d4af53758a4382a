#pragma once
// The one table of paper names and sizes, used by the page set-up windows, the
// report engine and the grid's printing alike. Sizes are portrait, centimetres.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::print {

struct PaperSize {
  std::string name;   // as stored in a page layout
  std::string width;  // the texts the set-up windows show
  std::string height;
  double widthCm = 0;
  double heightCm = 0;
};

// Every row, in table order.
const std::vector<PaperSize>& PaperSizeTable();

// The row whose name matches exactly (case-sensitive); "Letter Small" and
// "A4 Small" match the rows of their blank-free names. Null for other names.
const PaperSize* FindPaperSize(std::string_view name);

// Width and height in centimetres for a paper name: the table first, then the
// standard page sizes that printers name ("A4", "Executive", "iso_a4_210x297mm"...).
struct PaperCm {
  double width = 0;
  double height = 0;
};
std::optional<PaperCm> PaperSizeCm(std::string_view name);

}  // namespace platform::print
