#pragma once
// Page layouts onto a report's printer: the designed prints (ledgers) apply
// their saved or default layout with ApplyPageLayout; the grid prints use
// the same rules with the ten-field layout and an orientation of their own.
#include <string>

#include "platform/report/report.h"
#include "printing/page_layout.h"

namespace printing {

// Margins (fields in mm, printer in cm), orientation, paper name or custom
// size from a fourteen-field layout: the saved one of the section, else
// defaultLayout. With a saved layout the orientation and paper come from it;
// without one the template's orientation stays. An empty iniFile applies the
// default text outright. `spare` is accepted for the callers and not read.
void ApplyPageLayout(platform::report::Report& report, const std::string& iniFile, const std::string& section,
                     const std::string& defaultLayout, int spare = 1);

// The pieces both paths share.
void SetLayoutMargins(platform::report::PrinterSettings& printer, const LayoutFields& fields);
// Orientation from field 6 (0 portrait, 1 landscape) and the paper: a named
// paper, or "自定义" as a custom size of fields 8 and 9.
void SetSavedLayoutPaper(platform::report::PrinterSettings& printer, const LayoutFields& fields);
// Paper name, width and height as given, without touching the custom-size mark.
void SetDefaultLayoutPaper(platform::report::PrinterSettings& printer, const LayoutFields& fields);

}  // namespace printing
