#pragma once
// The page-layout text every printable report keeps under "边距文本" in a
// section of a "dycc.ini": margins (mm), header and footer distances,
// orientation, paper name, paper width and height (cm), and for vouchers
// print mode, split count, font, ruling colour and rows per page. Readers fit
// the text to their own field count; writers join with "," and drop blanks.
#include <string>
#include <string_view>
#include <vector>

namespace printing {

inline constexpr const char* kLayoutKey = "边距文本";
inline constexpr const char* kColumnWidthsKey = "设置列宽";
inline constexpr const char* kVoucherSection = "记帐凭证";
inline constexpr const char* kCustomPaper = "自定义";
inline constexpr const char* kUnknownPaperSize = "默认";

// Default texts: the grid-print and column set-up layout, the voucher layout,
// and the layout the designed (template) prints fall back to.
inline constexpr const char* kGridLayoutDefault = "20,20,15,15,8,5,0,A4,21.0,29.7";
inline constexpr const char* kVoucherLayoutDefault = "20,20,15,15,0.8,0.5,0,A4,21.0,29.7,0,2,仿宋,0,6";
inline constexpr const char* kTemplateLayoutDefault = "20,20,15,15,0.8,0.5,0,A4,21.0,29.7,1,2,仿宋,0";

// Field numbers.
enum LayoutField {
  kLeftMargin = 0,
  kRightMargin,
  kTopMargin,
  kBottomMargin,
  kHeaderDistance,
  kFooterDistance,
  kOrientation,
  kPaperName,
  kPaperWidth,
  kPaperHeight,
  kPrintMode,
  kSplitCount,
  kFontName,
  kRulingColour,
  kRowsPerPage,
};
inline constexpr int kPageLayoutFields = 10;
inline constexpr int kTemplateLayoutFields = 14;
inline constexpr int kVoucherLayoutFields = 15;

using LayoutFields = std::vector<std::string>;

// The text split at ",", cut or padded with empty fields to `count`; an empty
// text gives `count` empty fields.
LayoutFields FitLayoutFields(std::string_view text, int count);

// "边距文本" of the section (defaultText only when the key is missing), fitted.
LayoutFields ReadPageLayout(const std::string& iniFile, const std::string& section, std::string_view defaultText,
                            int count);

// Whether the section holds a non-empty "边距文本".
bool HasSavedPageLayout(const std::string& iniFile, const std::string& section);

// The fields joined with "," with every blank removed ("Letter Small" is
// stored as "LetterSmall").
std::string PageLayoutText(const LayoutFields& fields);

// Writes PageLayoutText under "边距文本"; false when the write failed.
bool WritePageLayout(const std::string& iniFile, const std::string& section, const LayoutFields& fields);

// A field as a number (empty or not a number: 0) and as a list position
// (that number with its fraction dropped).
double LayoutNumber(const std::string& field);
int LayoutPosition(const std::string& field);

// The column-width list as stored: joined with ","; when that ends with ","
// one blank follows, so an empty last width survives.
std::string ColumnWidthsText(const std::vector<std::string>& widths);

// The width and height texts the set-up windows show for a paper name:
// the paper-size table's texts (swapped for landscape), "默认" for both when
// the name is not in the table (names compare case-sensitively).
struct PaperSizeTexts {
  std::string width;
  std::string height;
};
PaperSizeTexts FillPaperSize(std::string_view paperName, bool landscape);

}  // namespace printing
