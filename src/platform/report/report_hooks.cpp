/*
 * Keeps a table from hook names to factories, from which every generation gets hooks by the
 * template's name.
 */
#include "platform/report/report_hooks.h"

#include <map>

namespace platform::report {
namespace {

std::map<std::string, ReportHooksFactory>& Registry() {
  // Created on first use, so registering from another file's static initialiser works.
  static std::map<std::string, ReportHooksFactory> registry;
  return registry;
}

}  // namespace

void RegisterReportHooks(const std::string& name, ReportHooksFactory factory) { Registry()[name] = std::move(factory); }

bool HasReportHooks(const std::string& name) { return Registry().count(name) > 0; }

std::unique_ptr<ReportHooks> CreateReportHooks(const std::string& name) {
  auto it = Registry().find(name);
  // Calling an empty factory would throw.
  if (it == Registry().end() || !it->second) return nullptr;
  return it->second();
}

}  // namespace platform::report
