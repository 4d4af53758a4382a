/*
 * Declares the fields of the tables in a unit's books and lists the files those books consist of,
 * with the flags that say how each is treated. Each declaration is a static built on the first
 * call and handed out by reference, so a pointer to it stays good. UnitBookFiles gathers them into
 * a fresh list, and the two functions after it filter that list: by tables whose fields name
 * accounts, and by files whose own names contain one. A new unit table therefore needs a
 * declaration, an entry in the list and, if it names accounts, a row in AccountFieldsOf.
 */
#include "core/unit_tables.h"

#include <string>

#include "core/data_folders.h"

namespace core {

using platform::FieldType;

namespace {

// The period, the account (and for detail balances the detail account), the
// cumulative totals, the balance and the side; the trailing 日 is kept for the
// data management's demo dates.
std::vector<platform::FieldDef> BalanceFields(bool withDetail) {
  // 总账科目 is 18 wide and 明细科目 40 in every table declared here; keep them equal, so that an account
  // name that fits one table fits the others.
  std::vector<platform::FieldDef> fields{{"年", FieldType::Integer},        {"月", FieldType::Integer},
                                         {"总账科目", FieldType::Text, 18}, {"借方金额", FieldType::Double},
                                         {"贷方金额", FieldType::Double},   {"余额", FieldType::Double},
                                         {"方向", FieldType::Text, 4},      {"日", FieldType::Integer}};
  // Position 3 is right after 年, 月 and 总账科目, so the detail account follows its account and the
  // amounts move one place back. The detail table has nine fields, the other eight.
  if (withDetail) fields.insert(fields.begin() + 3, {"明细科目", FieldType::Text, 40});
  return fields;
}

// Which fields of a unit table name the chart's accounts. A voucher line
// belongs to its 核算科目 (a detail line leaves 总账科目 empty) and its
// 明细科目 is a detail of that account.
AccountFields AccountFieldsOf(const std::string& file) {
  struct Naming {
    const char* file;
    AccountFields fields;
  };
  // Keyed by the file names of the declarations below: a table renamed there must be renamed here
  // too, or its account fields are no longer found. Only pz.edb fills the second member, because a
  // voucher line carries two account fields.
  static const Naming namings[] = {
      {"zzkm.edb", {"总账科目", {}, "", AccountRows::Defining}},
      {"slkm.edb", {"总账科目", {}, "明细科目", AccountRows::Defining}},
      {"dlkm.edb", {"总账科目", {}, "明细科目", AccountRows::Defining}},
      {"fpfa.edb", {"总账科目", {}, "明细科目", AccountRows::Defining}},
      {"pz.edb", {"核算科目", {"总账科目"}, "明细科目", AccountRows::Recorded}},
      {"zzk.edb", {"总账科目", {}, "", AccountRows::Recorded}},
      {"bb.edb", {"总账科目", {}, "", AccountRows::Balances}},
      {"mxbb.edb", {"总账科目", {}, "明细科目", AccountRows::Balances}},
      {"dwxx.edb", {"总账科目", {}, "", AccountRows::Recorded}},
  };
  for (const Naming& naming : namings)
    if (file == naming.file) return naming.fields;
  // A file not listed gets a default AccountFields; UnitTablesNamingAccounts leaves out entries
  // whose account is empty.
  return {};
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
  // The fields of slkm.edb in the same order, without 金额.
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
  // A scheme that splits an account over three columns takes three rows with the same 总账科目 and
  // 方案名称, for example with 分配比例 50, 30 and 20.
  static const platform::TableDef def{"fpfa.edb",
                                      {{"总账科目", FieldType::Text, 18},
                                       {"方案名称", FieldType::Text, 40},
                                       {"明细科目", FieldType::Text, 40},
                                       {"分配比例", FieldType::Double}}};
  return def;
}

const platform::TableDef& VoucherTableDef() {
  // 核算科目 has the type and width of 总账科目, since both hold an account. AccountFieldsOf names 核算科目 as
  // the account of a line and 总账科目 as the further field, so renaming either one here means
  // changing it there.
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
  // These nine fields have the names, types and widths they have in pz.edb; a width changed in one
  // table should be changed in the other. There is no 行次 and no 明细科目, so a row cannot point to a
  // single voucher line or a detail account.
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
  // Shares BalanceFields with mxbb.edb, so a field added there reaches both balance tables.
  static const platform::TableDef def{"bb.edb", BalanceFields(false)};
  return def;
}

const platform::TableDef& DetailBalanceTableDef() {
  static const platform::TableDef def{"mxbb.edb", BalanceFields(true)};
  return def;
}

const platform::TableDef& CounterpartyInfoTableDef() {
  // Each record starts with the 总账科目 it belongs to, which is why this table has a row in
  // AccountFieldsOf. There is room for two bank accounts, in numbered pairs of fields.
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
  // Only fields and no file name, because the files are named by account. 摘要 is 20 wide here
  // against 200 in the voucher and summary tables, so text moved between them meets different
  // limits.
  static const std::vector<platform::FieldDef> fields{{"年", FieldType::Integer},      {"月", FieldType::Integer},
                                                      {"日", FieldType::Integer},      {"号", FieldType::Integer},
                                                      {"摘要", FieldType::Text, 20},   {"借方金额", FieldType::Double},
                                                      {"贷方金额", FieldType::Double}, {"余额", FieldType::Double},
                                                      {"行次", FieldType::Integer},    {"方向", FieldType::Text, 4}};
  return fields;
}

BookFiles UnitBookFiles() {
  BookFiles files;
  // Appends one entry and then sets its flags through back(), so the flags always land on the
  // entry just added.
  const auto add = [&](const char* folder, const platform::TableDef& def, bool everyDataFolder, bool inTemplate) {
    files.push_back(BookTable(folder, def));
    files.back().everyDataFolder = everyDataFolder;
    files.back().inTemplate = inTemplate;
    // The std::string makes this a comparison of text; two const char* would be compared by
    // address.
    files.back().emptyInNewUnit = folder == std::string(kEachUnitFolder);
    // Looked up only for the unit folder, because AccountFieldsOf goes by file name alone and
    // pz.edb is also listed for kUnitsFolder below.
    if (files.back().emptyInNewUnit) files.back().accountFields = AccountFieldsOf(def.file);
  };
  // Pointers avoid copying the declarations into the list, and they are valid because each
  // function returns a reference to a static.
  for (const platform::TableDef* def : {&AccountTableDef(), &DetailAccountTableDef(), &MultiColumnAccountTableDef(),
                                        &VoucherTableDef(), &AllocationSchemeTableDef()})
    add(kEachUnitFolder, *def, true, true);
  add(kUnitsFolder, VoucherTableDef(), true, true);
  // A multi-column account's allocation ledger and its structure open with
  // the same fixed fields; a double field per column follows.
  for (const char* suffix : {kAllocationLedgerSuffix, kAllocationStructureSuffix}) {
    // The suffix stands in for the file name, and AnyAccount marks that an account comes before
    // it, as UnitBooks::AllocationLedger and AllocationStructure build the path. These entries
    // bypass add, so everyDataFolder and inTemplate keep what BookTable gave them.
    files.push_back(BookTable(kEachUnitFolder, {suffix, MultiColumnLedgerFixedFields()}, BookLayout::Holds));
    files.back().naming = BookNaming::AnyAccount;
    files.back().emptyInNewUnit = true;
  }
  add(kEachUnitFolder, AccountBalanceTableDef(), true, true);
  add(kEachUnitFolder, DetailBalanceTableDef(), true, true);
  add(kEachUnitFolder, CounterpartyInfoTableDef(), true, true);
  for (const char* name : {kAllocationSchemeTemplateFile, kCurrentAccountWorkFile}) {
    // Listed as tables but without a TableDef, so no fields are declared for them here; add is not
    // used, and emptyInNewUnit has to be set by hand.
    files.push_back(BookOtherFile(kEachUnitFolder, name, BookFileKind::Table));
    files.back().emptyInNewUnit = true;
  }
  // The demo books write the summaries, and a pack makes a unit's missing table first.
  add(kEachUnitFolder, SummaryTableDef(), true, false);
  return files;
}

BookFiles UnitTablesNamingAccounts() {
  BookFiles tables;
  // UnitBookFiles returns a new list on each call, so its entries can be moved out without harm to
  // other callers. All three conditions are needed: the folder drops the pz.edb of kUnitsFolder,
  // Exact drops the files named by account, and the last one drops tables without a known account
  // field.
  for (BookFile& file : UnitBookFiles())
    if (file.folder == kEachUnitFolder && file.naming == BookNaming::Exact && !file.accountFields.account.empty())
      tables.push_back(std::move(file));
  return tables;
}

BookFiles UnitFilesNamedByAccounts() {
  BookFiles files;
  // Selects the ledger and structure entries, two patterns and not actual files: the caller gets a
  // suffix and still has to supply the account.
  for (BookFile& file : UnitBookFiles())
    if (file.folder == kEachUnitFolder && file.naming == BookNaming::AnyAccount) files.push_back(std::move(file));
  return files;
}

}  // namespace core
