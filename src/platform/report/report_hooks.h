#pragma once
// Computations a template carries besides its layout (running balances,
// cumulative sums): native hooks chosen by name in the template ("Hooks = ...")
// and run on every generation, in this order:
//   Initialize          before the program's initialise event;
//   RecordsFetched      after the fetch event (a template may add records,
//                       such as blank ones that fill its last form);
//   Record              for each record in order;
//   GroupEnd            at the end of each group instance, before its footer
//                       is printed (the footer shows the values it leaves).
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::report {

class Report;
struct Group;

// Sums of the numeric fields over one group instance (indexed like the fields).
struct GroupTotals {
  std::vector<double> sums;
  int firstRecord = -1;
  int lastRecord = -1;
};

class ReportHooks {
 public:
  virtual ~ReportHooks() = default;
  virtual void Initialize(Report& report) {}
  virtual void RecordsFetched(Report& report) {}
  virtual void Record(Report& report, int recordIndex) {}
  virtual void GroupEnd(Report& report, const Group& group, const GroupTotals& totals) {}
};

using ReportHooksFactory = std::function<std::unique_ptr<ReportHooks>()>;

// Makes hooks available to templates under a name; a later call replaces it.
void RegisterReportHooks(const std::string& name, ReportHooksFactory factory);
bool HasReportHooks(const std::string& name);
// Null when no hooks of that name are registered.
std::unique_ptr<ReportHooks> CreateReportHooks(const std::string& name);

}  // namespace platform::report
