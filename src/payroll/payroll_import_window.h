#pragma once
// The import window "工资导入": the saved sheet of another year and month of
// the chosen set loaded into the pay sheet being edited. Modal; it writes
// nothing and stays open after an import.
#include <functional>
#include <string>

namespace platform::forms {
class Form;
}

namespace payroll {

inline constexpr const char* kImportWindowName = "工资导入";

// `import` loads the sheet of the typed year and month (texts as typed).
void OpenPayrollImportWindow(platform::forms::Form& owner,
                             const std::function<void(const std::string& year, const std::string& month)>& import);

}  // namespace payroll
