/*
 * Copies margins, orientation and paper from the text fields of a page layout into a report's
 * printer settings. ApplyPageLayout chooses the field list, either the section's saved one or the
 * default text, and that choice also decides which paper helper runs. The margins are set the same
 * way on both paths.
 */
#include "printing/apply_page_layout.h"

namespace printing {

// A field of 20 (mm) reaches the printer as 2 (cm).
void SetLayoutMargins(platform::report::PrinterSettings& printer, const LayoutFields& fields) {
  printer.leftMargin = LayoutNumber(fields[kLeftMargin]) / 10;
  printer.rightMargin = LayoutNumber(fields[kRightMargin]) / 10;
  printer.topMargin = LayoutNumber(fields[kTopMargin]) / 10;
  printer.bottomMargin = LayoutNumber(fields[kBottomMargin]) / 10;
}

void SetSavedLayoutPaper(platform::report::PrinterSettings& printer, const LayoutFields& fields) {
  // The field counts orientations from 0 and the printer from 1, so landscape goes in as 1 and
  // comes out as 2.
  printer.orientation = LayoutPosition(fields[kOrientation]) + 1;
  if (fields[kPaperName] != kCustomPaper) {
    printer.paperName = fields[kPaperName];
    // A named paper leaves the printer's width and height as they were.
    return;
  }
  printer.paperSize = platform::report::kPaperSizeCustom;
  printer.paperWidth = LayoutNumber(fields[kPaperWidth]);
  printer.paperHeight = LayoutNumber(fields[kPaperHeight]);
}

void SetDefaultLayoutPaper(platform::report::PrinterSettings& printer, const LayoutFields& fields) {
  printer.paperName = fields[kPaperName];
  printer.paperWidth = LayoutNumber(fields[kPaperWidth]);
  printer.paperHeight = LayoutNumber(fields[kPaperHeight]);
}

void ApplyPageLayout(platform::report::Report& report, const std::string& iniFile, const std::string& section,
                     const std::string& defaultLayout, int /*spare*/) {
  platform::report::PrinterSettings& printer = report.Printer();
  if (iniFile.empty()) {
    const LayoutFields fields = FitLayoutFields(defaultLayout, kTemplateLayoutFields);
    SetLayoutMargins(printer, fields);
    SetDefaultLayoutPaper(printer, fields);
    printer.orientation = LayoutPosition(fields[kOrientation]) + 1;
    return;
  }
  // Asked separately, because ReadPageLayout is given a default of its own and its fields alone
  // would not tell whether a layout was saved.
  const bool saved = HasSavedPageLayout(iniFile, section);
  const LayoutFields fields = saved ? ReadPageLayout(iniFile, section, kTemplateLayoutDefault, kTemplateLayoutFields)
                                    : FitLayoutFields(defaultLayout, kTemplateLayoutFields);
  SetLayoutMargins(printer, fields);
  if (saved)
    SetSavedLayoutPaper(printer, fields);
  else
    SetDefaultLayoutPaper(printer, fields);  // the template's orientation stays
}

}  // namespace printing
