#pragma once
// Reads report templates written in Tavrin's own template text format (its
// description is at the top of template_parser.cpp).
#include <string>
#include <string_view>

#include "platform/report/report_model.h"

namespace platform::report {

// Parses a template text (UTF-8, optionally with a byte-order mark; GBK is
// accepted too). False with a message naming the line when the text is not a
// well-formed template; the model is then unspecified.
bool ParseReportTemplate(std::string_view text, ReportModel& model, std::string& error);

}  // namespace platform::report
