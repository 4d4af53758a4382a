#pragma once
// The template folder "ys" beside the program: every module's pristine tables
// and the demo unit "hsk\1001" with its chart and demo books. The build writes it with the
// program tavrin_make_ys; the first run copies it over the program folder.
#include <string>

namespace app {

// The template folder a program folder is set up from: its own "ys" when it has
// one, else the "ys" beside the executable (a data folder named by TAVRIN_HOME
// need not carry a copy of the template).
std::string InstalledTemplateFolder(const std::string& programFolder);

// The table password a template folder's tables are sealed with: the one of the
// installation settings in the folder that holds it, as tavrin_make_ys wrote it.
std::string TemplatePasswordOf(const std::string& templateFolder);

// Writes "<outputFolder>/cspz.ini" (the GBK form of the UTF-8 source) and a new
// "<outputFolder>/ys": every template table under the table password, the demo
// unit's chart from that "cspz.ini" and its demo books (balances, vouchers,
// their summary and a payroll month, for the fixed demo period).
bool MakeTemplateFolder(const std::string& outputFolder, const std::string& chartSourcePath,
                        const std::string& tablePassword, std::string* error = nullptr);

}  // namespace app
