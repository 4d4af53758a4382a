#pragma once
// Shared by the report engine's tests: templates from text, the travel claim
// template, and Chinese fonts for pictures a person looks at.
#include <memory>
#include <string>

#include "platform/report/report.h"

namespace reporttest {

// A report loaded from template text; fails the calling test when it does not load.
std::shared_ptr<platform::report::Report> FromText(const std::string& text);

std::string TravelClaimTemplatePath();

// Maps 宋体, 黑体 and 仿宋 to the installed Noto CJK faces.
void UseChineseFonts();

// Texts of the items of a form with that name, in drawing order.
std::vector<std::string> Texts(const platform::report::LaidReport& laid, int form, const std::string& name);
std::string Text(const platform::report::LaidReport& laid, int form, const std::string& name);

}  // namespace reporttest
