#include "core/unit_tables.h"

namespace core {

using platform::FieldType;

namespace {

// The period, the account (and for detail balances the detail account), the
// cumulative totals, the balance and the side; the trailing 日 is kept for the
// data management's demo dates.
std::vector<platform::FieldDef> BalanceFields(bool withDetail) {
  std::vector<platform::FieldDef> fields{{"年", FieldType::Integer},        {"月", FieldType::Integer},
                                         {"总账科目", FieldType::Text, 18}, {"借方金额", FieldType::Double},
                                         {"贷方金额", FieldType::Double},   {"余额", FieldType::Double},
                                         {"方向", FieldType::Text, 4},      {"日", FieldType::Integer}};
  if (withDetail) fields.insert(fields.begin() + 3, {"明细科目", FieldType::Text, 40});
  return fields;
}

}  // namespace

const platform::TableDef& AccountTableDef() {
  static const platform::TableDef def{"zzkm.edb",
                                      {{"总账科目", FieldType::Text, 18},
                                       {"方向", FieldType::Text, 2},
                                       {"快捷方式", FieldType::Text, 20},
                                       {"备用", FieldType::ByteSet},
                                       {"编号", FieldType::Text, 20},
                                       {"属性", FieldType::Integer}}};
  return def;
}

// Positions 1, 2 and 5 are named by us: nothing reads them by name.
const platform::TableDef& DetailAccountTableDef() {
  static const platform::TableDef def{"slkm.edb",
                                      {{"代码", FieldType::Text, 20},
                                       {"级次", FieldType::Text, 20},
                                       {"总账科目", FieldType::Text, 18},
                                       {"明细科目", FieldType::Text, 40},
                                       {"金额", FieldType::Double},
                                       {"方向", FieldType::Text, 4}}};
  return def;
}

const platform::TableDef& MultiColumnAccountTableDef() {
  static const platform::TableDef def{"dlkm.edb",
                                      {{"代码", FieldType::Text, 20},
                                       {"级次", FieldType::Text, 20},
                                       {"总账科目", FieldType::Text, 18},
                                       {"明细科目", FieldType::Text, 40},
                                       {"方向", FieldType::Text, 4}}};
  return def;
}

// One row per account, scheme and column: the column's share in percent.
const platform::TableDef& AllocationSchemeTableDef() {
  static const platform::TableDef def{"fpfa.edb",
                                      {{"总账科目", FieldType::Text, 18},
                                       {"方案名称", FieldType::Text, 40},
                                       {"明细科目", FieldType::Text, 40},
                                       {"分配比例", FieldType::Double}}};
  return def;
}

const platform::TableDef& VoucherTableDef() {
  static const platform::TableDef def{
      "pz.edb",
      {{"年", FieldType::Integer},        {"月", FieldType::Integer},        {"日", FieldType::Integer},
       {"号", FieldType::Integer},        {"行次", FieldType::Integer},      {"颜色", FieldType::Text, 4},
       {"摘要", FieldType::Text, 200},    {"总账科目", FieldType::Text, 18}, {"核算科目", FieldType::Text, 18},
       {"明细科目", FieldType::Text, 40}, {"借方金额", FieldType::Double},   {"贷方金额", FieldType::Double},
       {"方向", FieldType::Text, 2},      {"备用金额1", FieldType::Double},  {"备用金额2", FieldType::Double},
       {"附件", FieldType::Integer},      {"会计主管", FieldType::Text, 20}, {"出纳", FieldType::Text, 20},
       {"审核", FieldType::Text, 20},     {"制单", FieldType::Text, 20},     {"余额", FieldType::Double},
       {"对账信息", FieldType::Text, 60}, {"单据编号", FieldType::Text, 30}, {"工资结构", FieldType::Text, 40},
       {"自动生成", FieldType::Logical}}};
  return def;
}

const platform::TableDef& SummaryTableDef() {
  static const platform::TableDef def{"zzk.edb",
                                      {{"年", FieldType::Integer},
                                       {"月", FieldType::Integer},
                                       {"日", FieldType::Integer},
                                       {"号", FieldType::Integer},
                                       {"摘要", FieldType::Text, 200},
                                       {"总账科目", FieldType::Text, 18},
                                       {"借方金额", FieldType::Double},
                                       {"贷方金额", FieldType::Double},
                                       {"方向", FieldType::Text, 2}}};
  return def;
}

const platform::TableDef& AccountBalanceTableDef() {
  static const platform::TableDef def{"bb.edb", BalanceFields(false)};
  return def;
}

const platform::TableDef& DetailBalanceTableDef() {
  static const platform::TableDef def{"mxbb.edb", BalanceFields(true)};
  return def;
}

const platform::TableDef& CounterpartyInfoTableDef() {
  static const platform::TableDef def{"dwxx.edb",
                                      {{"总账科目", FieldType::Text, 18},
                                       {"单位编码", FieldType::Text, 20},
                                       {"单位名称", FieldType::Text, 100},
                                       {"单位地址", FieldType::Text, 100},
                                       {"单位电话", FieldType::Text, 30},
                                       {"联系人", FieldType::Text, 20},
                                       {"联系人电话", FieldType::Text, 30},
                                       {"联系人手机号码", FieldType::Text, 30},
                                       {"开户银行1", FieldType::Text, 100},
                                       {"开户账号1", FieldType::Text, 40},
                                       {"开户银行2", FieldType::Text, 100},
                                       {"开户账号2", FieldType::Text, 40}}};
  return def;
}

const std::vector<platform::FieldDef>& MultiColumnLedgerFixedFields() {
  static const std::vector<platform::FieldDef> fields{{"年", FieldType::Integer},      {"月", FieldType::Integer},
                                                      {"日", FieldType::Integer},      {"号", FieldType::Integer},
                                                      {"摘要", FieldType::Text, 20},   {"借方金额", FieldType::Double},
                                                      {"贷方金额", FieldType::Double}, {"余额", FieldType::Double},
                                                      {"行次", FieldType::Integer},    {"方向", FieldType::Text, 4}};
  return fields;
}

const std::vector<std::string>& NamedUnitBookFiles() {
  static const std::vector<std::string> files{AccountBalanceTableDef().file,
                                              DetailBalanceTableDef().file,
                                              AccountTableDef().file,
                                              DetailAccountTableDef().file,
                                              MultiColumnAccountTableDef().file,
                                              CounterpartyInfoTableDef().file,
                                              AllocationSchemeTableDef().file,
                                              kAllocationSchemeTemplateFile,
                                              VoucherTableDef().file,
                                              kCurrentAccountWorkFile,
                                              SummaryTableDef().file};
  return files;
}

bool IsMultiColumnLedgerFile(const std::string& file) {
  return file.ends_with(kAllocationLedgerSuffix) || file.ends_with(kAllocationStructureSuffix);
}

BookFiles CarriedUnitBookFiles() {
  BookFiles files{BookTable(kEachUnitFolder, CounterpartyInfoTableDef())};
  files.back().inTemplate = true;
  for (const char* name : {kAllocationSchemeTemplateFile, kCurrentAccountWorkFile})
    files.push_back(BookOtherFile(kEachUnitFolder, name, BookFileKind::Table));
  return files;
}

}  // namespace core
