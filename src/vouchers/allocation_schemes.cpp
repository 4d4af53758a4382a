/*
 * Keeps allocation schemes in one table per unit, a row per column of a scheme, told apart by
 * account and scheme name. The readers walk the whole table and filter it on each call.
 * SchemeRatios lines a scheme up with a given list of columns, such as the one AccountColumns
 * takes from the structure table. SaveScheme checks the name and the ratios before it touches the
 * table, then replaces all rows of the scheme together.
 */
#include "allocation_schemes.h"

#include <algorithm>

#include "core/field_width.h"
#include "core/scoped_table.h"
#include "core/table_transaction.h"
#include "core/table_walk.h"
#include "core/unit_tables.h"
#include "platform/fs/file_io.h"
#include "platform/table/table.h"
#include "platform/text/gbk.h"
#include "vouchers/allocation_request.h"
#include "vouchers/allocation_shares.h"
#include "vouchers/allocation_tables.h"

namespace vouchers {

std::vector<std::string> SchemeNames(const core::UnitBooks& place, const std::string& account) {
  std::vector<std::string> names;
  const core::ScopedTable schemes = place.Open(place.AllocationSchemes());
  if (!schemes) return names;
  const core::Reading<std::size_t> walk = core::WalkTable(*schemes, [&](const platform::Record& r) {
    if (r.Text("总账科目") != account) return;
    std::string name = r.Text("方案名称");
    // A scheme has a row per column, so its name can turn up several times; only the first is
    // kept.
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
  });
  if (!walk) return {};  // never some of the schemes as all of them
  return names;
}

std::vector<std::string> SchemeNamesByName(const core::UnitBooks& place, const std::string& account) {
  std::vector<std::string> names = SchemeNames(place, account);
  // The names are converted for the comparison only, because the order of their unconverted bytes
  // can differ for Chinese text.
  std::stable_sort(names.begin(), names.end(),
                   [](const std::string& a, const std::string& b) { return platform::ToGbk(a) < platform::ToGbk(b); });
  return names;
}

SchemeRows ReadScheme(const core::UnitBooks& place, const std::string& account, const std::string& name) {
  SchemeRows rows;
  const core::ScopedTable schemes = place.Open(place.AllocationSchemes());
  if (!schemes) return rows;
  const core::Reading<std::size_t> walk = core::WalkTable(*schemes, [&](const platform::Record& r) {
    if (r.Text("总账科目") == account && r.Text("方案名称") == name)
      rows.emplace_back(r.Text("明细科目"), r.Num("分配比例"));
  });
  if (!walk) return {};  // never part of a scheme as the whole
  return rows;
}

std::vector<double> SchemeRatios(const core::UnitBooks& place, const std::string& account, const std::string& name,
                                 const std::vector<std::string>& columns) {
  const SchemeRows rows = ReadScheme(place, account, name);
  std::vector<double> ratios;
  // The result follows the order of the columns, not of the scheme: rows B 60 and A 40 with
  // columns A, B, C give 40, 60, 0. A row whose column is not in the list is left out, so the
  // ratios returned need not add up to 100.
  for (const std::string& column : columns) {
    double ratio = 0;
    for (const auto& [rowColumn, rowRatio] : rows)
      if (rowColumn == column) {
        ratio = rowRatio;
        break;
      }
    ratios.push_back(ratio);
  }
  return ratios;
}

std::string SaveScheme(const core::UnitBooks& place, const std::string& account, const std::string& name,
                       const SchemeRows& rows) {
  if (name.empty()) return "请填写一个便于识别的方案名称";
  const int width = core::TextFieldWidth(core::AllocationSchemeTableDef(), "方案名称");
  if (std::string why = core::WidthRefusal("方案名称", name, width); !why.empty()) return why;
  std::vector<double> ratios;
  for (const auto& row : rows) ratios.push_back(row.second);
  if (!RatiosAddUpTo100(ratios)) return "分配比例相加要等于100";
  // The old rows go and the new ones come in one transaction: a failure keeps the old scheme.
  core::TableTransaction save;
  if (!save.Began()) return save.Error();
  {
    const core::ScopedTable table = place.Open(place.AllocationSchemes());
    const platform::TableHandle h = *table;
    // Each step runs only if the ones before it succeeded, and a zero handle stops the chain at
    // the start.
    bool ok = h != 0 &&
              platform::TableDeleteWhere(h,
                                         [&](const platform::Record& r) {
                                           return r.Text("总账科目") == account && r.Text("方案名称") == name;
                                         }) &&
              platform::TablePurge(h);
    // The values carry no field names, so their order has to match the fields of the table.
    for (const auto& [column, ratio] : rows)
      ok = ok && platform::TableAppendRecord(h, {platform::Value(account), platform::Value(name),
                                                 platform::Value(column), platform::Value(ratio)});
    if (!ok) save.Rollback();
  }
  if (save.Commit()) return {};
  return save.Error().empty() ? "保存失败" : save.Error();
}

std::vector<std::string> AccountColumns(const core::UnitBooks& place, const std::string& account) {
  std::vector<std::string> columns;
  if (!IsFileSafeAccount(account)) return columns;
  const core::ScopedTable structure = place.Open(place.AllocationStructure(account));
  if (!structure) return columns;
  // Fields count from 1: a structure of 13 fields gives the names of fields 11, 12 and 13, and one
  // of 10 or fewer gives none.
  for (int f = kAllocationRowFixedFields + 1; f <= platform::TableFieldCount(*structure); ++f)
    columns.push_back(platform::TableFieldName(*structure, f));
  return columns;
}

}  // namespace vouchers
