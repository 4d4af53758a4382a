/*
 * Turns the fetched records into one flat list of items: headers open from the outermost group
 * inwards, footers close from the innermost outwards, and rows lie between. StreamBuilder walks
 * the records in order, compares each with the one before to find which groups end, and gives
 * headers and footers a snapshot of parameters and field sums. The hooks get the report itself
 * during the walk, so a parameter they change shows in snapshots taken later but not in those
 * already taken. A builder serves one Build, which moves the items out.
 */
#include "platform/report/report_stream.h"

#include "platform/report/number_format.h"
#include "platform/report/report.h"
#include "platform/report/report_hooks.h"

namespace platform::report {
namespace {

class StreamBuilder {
 public:
  StreamBuilder(Report& report, ReportHooks* hooks) : report_(report), hooks_(hooks) {}

  std::vector<StreamItem> Build(ValueSnapshot& finalValues) {
    const auto& groups = report_.Model().detail.groups;
    const int n = static_cast<int>(report_.Records().size());
    const int groupCount = static_cast<int>(groups.size());
    groupStart_.assign(groupCount, 0);
    const bool blankLast = report_.Model().detail.blankRowsAfterFooters;

    if (n == 0) {
      // Groups over the whole report still show their bands; groups by a field have no instance.
      int open = 0;
      while (open < groupCount && groups[open].byField.empty()) OpenGroup(open++, 0, 0);
      if (!blankLast) Push(StreamItem::Kind::FillBlank);
      // The range 0 to -1 holds no record, so the sums are all 0; the group-end hook still runs
      // for each group opened.
      for (int g = open - 1; g >= 0; --g) CloseGroup(g, 0, -1);
      if (blankLast) Push(StreamItem::Kind::FillBlank);
    } else {
      for (int r = 0; r < n; ++r) {
        // With three groups and a change in group 1 only, the level is 1: groups 2 and 1 close on
        // record r - 1, then 1 and 2 open on r while group 0 runs on. No change gives the group
        // count, and both loops do nothing.
        const int level = r == 0 ? 0 : BreakLevel(r);
        if (r > 0 && level < groupCount) {
          const bool pageFollows = HasNewPageAtOrBelow(level);
          // Goes ahead of the footers whichever way blankRowsAfterFooters is set.
          if (pageFollows) Push(StreamItem::Kind::FillBlank);
          for (int g = groupCount - 1; g >= level; --g) CloseGroup(g, groupStart_[g], r - 1);
        }
        for (int g = (r == 0 ? 0 : level); g < groupCount; ++g) OpenGroup(g, r, GroupEnd(g, r));
        // Runs after the headers are pushed, so a header opening on this record shows the
        // parameters from before its hook.
        if (hooks_) hooks_->Record(report_, r);
        StreamItem row;
        row.kind = StreamItem::Kind::Row;
        row.record = r;
        items_.push_back(row);
      }
      if (!blankLast) Push(StreamItem::Kind::FillBlank);
      for (int g = groupCount - 1; g >= 0; --g) CloseGroup(g, groupStart_[g], n - 1);
      if (blankLast) Push(StreamItem::Kind::FillBlank);
    }
    finalValues = Snapshot(0, n - 1, n - 1);
    return std::move(items_);
  }

 private:
  // A group without a field has an empty key for every record, so before the end of the records it
  // closes only when a group outside it changes.
  std::string Key(int g, int r) const {
    const auto& field = report_.Model().detail.groups[g].byField;
    return field.empty() ? std::string() : report_.RecordText(r, field);
  }
  // The outermost group whose key changes between records r-1 and r.
  int BreakLevel(int r) const {
    const int groupCount = static_cast<int>(report_.Model().detail.groups.size());
    for (int g = 0; g < groupCount; ++g)
      if (Key(g, r) != Key(g, r - 1)) return g;
    return groupCount;
  }
  bool HasNewPageAtOrBelow(int level) const {
    const auto& groups = report_.Model().detail.groups;
    for (size_t g = level; g < groups.size(); ++g)
      if (groups[g].newPage) return true;
    return false;
  }
  // Last record of the instance of group g that starts at record r.
  int GroupEnd(int g, int r) const {
    // Looks ahead, so a header can show the sums of rows not yet visited. A break in an outer
    // group ends this one too: for g = 1 the scan stops at level 0 or 1 and runs past level 2.
    const int n = static_cast<int>(report_.Records().size());
    int last = r;
    while (last + 1 < n && BreakLevel(last + 1) > g) ++last;
    return last;
  }

  std::shared_ptr<const ValueSnapshot> SnapshotPtr(int first, int last, int record) const {
    return std::make_shared<const ValueSnapshot>(Snapshot(first, last, record));
  }
  ValueSnapshot Snapshot(int first, int last, int record) const {
    const auto& model = report_.Model();
    ValueSnapshot s;
    for (const auto& p : model.parameters) s.parameters.push_back(p.value);
    s.sums = Sums(first, last);
    s.record = record;
    return s;
  }
  std::vector<double> Sums(int first, int last) const {
    const auto& records = report_.Records();
    std::vector<double> sums(report_.Model().fields.size(), 0.0);
    // Text that gives no number counts as 0, and a record shorter than the field list adds nothing
    // to the fields it lacks.
    for (int r = first; r <= last && r < static_cast<int>(records.size()); ++r)
      for (size_t f = 0; f < sums.size() && f < records[r].size(); ++f)
        sums[f] += ParseNumber(records[r][f]).value_or(0.0);
    return sums;
  }

  void OpenGroup(int g, int first, int last) {
    groupStart_[g] = first;
    StreamItem item;
    item.kind = StreamItem::Kind::GroupHeader;
    item.group = g;
    item.record = first;
    item.values = SnapshotPtr(first, last, report_.Records().empty() ? -1 : first);
    items_.push_back(item);
  }
  void CloseGroup(int g, int first, int last) {
    if (hooks_) {
      // Local to the hook call: the footer's own sums are worked out again from the records in
      // Snapshot.
      GroupTotals totals;
      totals.sums = Sums(first, last);
      totals.firstRecord = first;
      totals.lastRecord = last;
      hooks_->GroupEnd(report_, report_.Model().detail.groups[g], totals);
    }
    StreamItem item;
    item.kind = StreamItem::Kind::GroupFooter;
    item.group = g;
    item.record = last;
    item.values = SnapshotPtr(first, last, last);
    items_.push_back(item);
  }
  void Push(StreamItem::Kind kind) {
    StreamItem item;
    item.kind = kind;
    items_.push_back(item);
  }

  Report& report_;
  ReportHooks* hooks_;
  std::vector<int> groupStart_;
  std::vector<StreamItem> items_;
};

}  // namespace

std::vector<StreamItem> BuildStream(Report& report, ReportHooks* hooks, ValueSnapshot& finalValues) {
  return StreamBuilder(report, hooks).Build(finalValues);
}

}  // namespace platform::report
