// Report templates: the input is a template text.
#include <cstdint>
#include <string>

#include "fuzz_scratch.h"
#include "platform/report/report_model.h"
#include "platform/report/template_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::report::ReportModel model;
  std::string error;
  platform::report::ParseReportTemplate(fuzz::Bytes(data, size), model, error);
  return 0;
}
