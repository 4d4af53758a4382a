#pragma once
// The order in which a generation visits the records: group headers, rows,
// blank-row fills and group footers, with the values each band shows. Runs
// the template's per-record and group-end hooks on the way, so that every
// footer shows the values as its group's end left them.
#include <vector>

#include "platform/report/report_layout.h"

namespace platform::report {

class Report;
class ReportHooks;

// hooks may be null. finalValues receives the state after the last record.
std::vector<StreamItem> BuildStream(Report& report, ReportHooks* hooks, ValueSnapshot& finalValues);

}  // namespace platform::report
