#pragma once
// The payroll tables of the payroll folder, reached through the unit's books
// (module table password, transactions):
//   "gzzt.edb"  PayrollSet   one record per set: name, staff, earning and
//                            deduction items ("!"-joined), accounts posted to
//   "gzjl.edb"  PayrollMonth one saved pay sheet per (set, year, month)
//
//   PayrollPlace place{books, payrollFolder};
//   std::vector<PayrollSet> sets;
//   if (!LoadPayrollSets(place, sets, &error)) ...;          // record order
//   std::optional<PayrollMonth> month;
//   if (!FindPayrollMonth(place, {"2024", "5", "行政"}, month, &error)) ...;
//   SavePayrollSet(place, set, &error);  DeletePayrollSet(place, name, withMonths, &error);
// A table that is not there yet reads as empty and is created by the first write.
#include <optional>
#include <string>
#include <vector>

#include "core/unit_books.h"
#include "platform/table/table_types.h"

namespace payroll {

inline constexpr const char* kSetTableFile = "gzzt.edb";
inline constexpr const char* kMonthTableFile = "gzjl.edb";
inline constexpr const char* kItemSeparator = "!";  // names and items within a list
inline constexpr const char* kRowSeparator = "&";   // rows of a stored sheet
// The accounts a set posts to when none is given.
inline constexpr const char* kDefaultAccount = "管理费用";
inline constexpr const char* kDefaultDetailAccount = "工资";

// Where payroll keeps its tables and posts its vouchers.
struct PayrollPlace {
  core::UnitBooks books;      // the unit: "pz.edb", the table password, the program folder
  std::string payrollFolder;  // "gzzt.edb" and "gzjl.edb"
  std::string SetsPath() const { return payrollFolder + "/" + kSetTableFile; }
  std::string MonthsPath() const { return payrollFolder + "/" + kMonthTableFile; }
};

// A payroll set (帐套): its lists are "!"-joined texts as stored.
struct PayrollSet {
  std::string name;           // 帐套
  std::string staff;          // 姓名
  std::string earnings;       // 加方
  std::string deductions;     // 减方
  std::string fileNumbers;    // 编号, parallel to 姓名
  std::string account;        // 总账科目
  std::string detailAccount;  // 明细科目
};

// The parts of a "!"-joined list; an empty text has none.
std::vector<std::string> ListItems(const std::string& list);
// The number of parts of a "!"-joined list; 0 for an empty text.
int ListCount(const std::string& list);

// A saved pay sheet (all texts, as stored).
struct PayrollMonth {
  std::string set;         // 帐套
  std::string year;        // 年, as typed
  std::string month;       // 月, "1" to "12"
  std::string data;        // 数据: item values and 合计 per employee, then the 累计 row
  std::string header;      // 表头: names "&" earning items "!" deduction items
  std::string split;       // 分割号: the number of earning items
  std::string earnings;    // 应发
  std::string deductions;  // 应扣
};

// The key of a saved sheet; compared as exact texts.
struct PayrollMonthKey {
  std::string year;
  std::string month;
  std::string set;
};

const platform::TableDef& PayrollSetTableDef();
const platform::TableDef& PayrollMonthTableDef();

// Every set in record order. False with the reason in *error when the table
// exists and cannot be read.
bool LoadPayrollSets(const PayrollPlace& place, std::vector<PayrollSet>& sets, std::string* error = nullptr);
// The first set of that name, or none.
bool FindPayrollSet(const PayrollPlace& place, const std::string& name, std::optional<PayrollSet>& set,
                    std::string* error = nullptr);
// The first month stored under the key, or none.
bool FindPayrollMonth(const PayrollPlace& place, const PayrollMonthKey& key, std::optional<PayrollMonth>& month,
                      std::string* error = nullptr);
// Every month stored for a set, in record order.
bool LoadPayrollMonths(const PayrollPlace& place, const std::string& set, std::vector<PayrollMonth>& months,
                       std::string* error = nullptr);

// "" when a set name fits 帐套, else the refusal naming the width.
std::string CheckPayrollSetName(const std::string& name);
// That check, then the accounts against the voucher lines the set's months
// post (总账科目 and 明细科目 there are narrower than the set's own fields).
std::string CheckPayrollSetWidths(const PayrollSet& set);

// Rewrites the first set of that name or appends it; all or nothing. A set
// CheckPayrollSetWidths refuses is refused before any table is touched.
bool SavePayrollSet(const PayrollPlace& place, const PayrollSet& set, std::string* error = nullptr);
// Deletes every set of that name and, when asked, every month stored for it;
// all or nothing.
bool DeletePayrollSet(const PayrollPlace& place, const std::string& name, bool withMonths,
                      std::string* error = nullptr);

// Inside a running transaction: creates a payroll table that is not there yet.
bool EnsurePayrollTable(const PayrollPlace& place, const std::string& path, const platform::TableDef& def,
                        std::string* error);
// On an open "gzjl.edb": rewrites the first record of the month's key with its
// sheet (表头, 数据, 分割号, 应发, 应扣) or appends the month. False (the
// reason in TableLastError) when the table cannot be read up to the month's
// record, so that a month behind a damaged block is never stored twice.
bool WritePayrollMonth(platform::TableHandle months, const PayrollMonth& month);

}  // namespace payroll
