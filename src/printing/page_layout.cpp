/*
 * Turns the stored page-layout text into a list of fields and back, and reads and writes it in an
 * ini section. Reading splits the ini value and fits it to a fixed field count, so a caller can
 * index by field number within that count. Writing joins the fields and strips the blanks before
 * the text is stored. Small helpers convert single fields, column widths and paper names.
 */
#include "printing/page_layout.h"

#include <cmath>

#include "platform/ini/ini_file.h"
#include "platform/print/paper_sizes.h"
#include "platform/text/number_text.h"
#include "platform/text/text_ops.h"

namespace printing {

LayoutFields FitLayoutFields(std::string_view text, int count) {
  LayoutFields fields = platform::SplitText(text, ",");
  // A negative count is raised to 0 first, as the cast to size_t would otherwise ask for a huge
  // list.
  fields.resize(static_cast<size_t>(std::max(0, count)));
  return fields;
}

LayoutFields ReadPageLayout(const std::string& iniFile, const std::string& section, std::string_view defaultText,
                            int count) {
  return FitLayoutFields(platform::IniRead(iniFile, section, kLayoutKey, defaultText), count);
}

bool HasSavedPageLayout(const std::string& iniFile, const std::string& section) {
  return !platform::IniRead(iniFile, section, kLayoutKey, "").empty();
}

std::string PageLayoutText(const LayoutFields& fields) {
  std::string joined;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i) joined += ',';
    joined += fields[i];
  }
  // Blanks go, the full-width one included, so a stored name never holds one.
  static const std::string kWideBlank = "\u3000";
  std::string out;
  for (size_t i = 0; i < joined.size(); ++i) {
    if (joined[i] == ' ' || joined[i] == '\t') continue;
    if (joined.compare(i, kWideBlank.size(), kWideBlank) == 0) {
      // The wide blank takes several bytes: this passes all but the last, which the loop's own ++i
      // passes.
      i += kWideBlank.size() - 1;
      continue;
    }
    out += joined[i];
  }
  return out;
}

bool WritePageLayout(const std::string& iniFile, const std::string& section, const LayoutFields& fields) {
  return platform::IniWrite(iniFile, section, kLayoutKey, PageLayoutText(fields));
}

double LayoutNumber(const std::string& field) { return platform::ToNumber(field); }

int LayoutPosition(const std::string& field) {
  const double n = std::trunc(platform::ToNumber(field));
  // Checked before the cast, which is undefined for values outside int's range. A field "2.7"
  // gives 2.
  if (n > 1e6 || n < -1e6) return -1;  // no list has such a position
  return static_cast<int>(n);
}

std::string ColumnWidthsText(const std::vector<std::string>& widths) {
  std::string text;
  for (size_t i = 0; i < widths.size(); ++i) {
    if (i) text += ',';
    text += widths[i];
  }
  if (!text.empty() && text.back() == ',') text += ' ';
  return text;
}

PaperSizeTexts FillPaperSize(std::string_view paperName, bool landscape) {
  const platform::print::PaperSize* paper = platform::print::FindPaperSize(paperName);
  if (!paper) return {kUnknownPaperSize, kUnknownPaperSize};
  if (landscape) return {paper->height, paper->width};
  return {paper->width, paper->height};
}

}  // namespace printing
