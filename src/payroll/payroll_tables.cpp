/*
 * Reads, saves and deletes payroll sets and their saved months, both kept as table records.
 * Lookups and listings go through ReadRecords, which checks the text fields before it filters and
 * converts records, and hands its result over only after a sound read. Changes to sets run inside
 * InTransaction, where a false from the work undoes the step. WritePayrollMonth instead works on a
 * table its caller has opened, within the caller's transaction. The values of a whole record are
 * passed by position, so the table definitions, the value lists and the record converters have to
 * change together.
 */
#include "payroll/payroll_tables.h"

#include <optional>

#include "core/field_width.h"
#include "core/table_transaction.h"
#include "core/table_walk.h"
#include "core/typed_reading.h"
#include "core/unit_tables.h"
#include "platform/fs/file_io.h"
#include "platform/fs/folders.h"
#include "platform/table/table.h"

namespace payroll {

using platform::FieldType;
using platform::Value;

namespace {

// A null `error` is allowed: the reason is then dropped and the caller sees only the false.
void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

// The named fields must hold texts: a table that stores them otherwise is damaged.
bool TextFieldsPresent(platform::TableHandle h, const std::vector<const char*>& names, const std::string& path,
                       std::string* error) {
  // Text and Memo both pass, so a field may change between the two without being refused. The
  // check stops at the first field that fails and names that one alone.
  for (const char* name : names) {
    const FieldType type = platform::TableFieldType(h, name);
    if (type != FieldType::Text && type != FieldType::Memo) {
      SetError(error, path + "的数据结构错误：字段" + name + "不是文本");
      return false;
    }
  }
  return true;
}

// The braces fill PayrollSet in the order its members are declared. All of them are strings, so a
// swapped pair would still compile and put, say, the deductions under the earnings.
PayrollSet SetFromRecord(const platform::Record& r) {
  return {r.Text("帐套"), r.Text("姓名"),     r.Text("加方"),    r.Text("减方"),
          r.Text("编号"), r.Text("总账科目"), r.Text("明细科目")};
}

// Filled by position as well, here in the member order of PayrollMonth.
PayrollMonth MonthFromRecord(const platform::Record& r) {
  return {r.Text("帐套"), r.Text("年"),     r.Text("月"),   r.Text("数据"),
          r.Text("表头"), r.Text("分割号"), r.Text("应发"), r.Text("应扣")};
}

// Reads the records of a payroll table whose text fields are sound: those `keep` accepts,
// converted, in record order; with `firstOnly`, the first of them alone.
template <typename T>
bool ReadRecords(const PayrollPlace& place, const std::string& path, const std::vector<const char*>& textFields,
                 const platform::Condition& keep, T (*convert)(const platform::Record&), bool firstOnly,
                 std::vector<T>& kept, std::string* error) {
  // Records gather here rather than in `kept`, so a read that fails halfway leaves the caller's
  // vector as it was.
  std::vector<T> read;
  // Carries the verdict on the fields out of the callback, which answers a plain zero count when
  // they are wrong; without it that zero would pass for an empty table.
  bool sound = true;
  const bool whole = place.books.ReadWholeIfPresent(
      path,
      [&](platform::TableHandle h) -> core::Reading<std::size_t> {
        sound = TextFieldsPresent(h, textFields, path, error);
        if (!sound) return std::size_t{0};  // *error says why already
        // Returning true goes on to the next record, false ends the search. With `firstOnly` and
        // matches at records 3 and 7, records 1 and 2 leave `read` empty and the walk goes on;
        // record 3 fills it and stops the walk, so 7 is never converted.
        const core::Reading<std::size_t> search = core::SearchTable(h, [&](const platform::Record& r) {
          if (keep(r)) read.push_back(convert(r));
          return !firstOnly || read.empty();
        });
        return search;
      },
      error);
  if (!whole || !sound) return false;
  kept = std::move(read);
  return true;
}

// Keeps "none" apart from "unreadable": no match gives true with `first` emptied, while a failed
// read gives false and leaves `first` untouched.
template <typename T>
bool ReadFirst(const PayrollPlace& place, const std::string& path, const std::vector<const char*>& textFields,
               const platform::Condition& keep, T (*convert)(const platform::Record&), std::optional<T>& first,
               std::string* error) {
  std::vector<T> found;
  if (!ReadRecords(place, path, textFields, keep, convert, true, found, error)) return false;
  first = found.empty() ? std::nullopt : std::optional<T>(std::move(found.front()));
  return true;
}

// The name is captured by copy, so the condition does not depend on the caller's string staying
// alive.
platform::Condition OfSet(const std::string& name) {
  return [name](const platform::Record& r) { return r.Text("帐套") == name; };
}

// Texts are compared, not numbers: a month stored as "5" is not found under "05".
platform::Condition OfMonth(const PayrollMonthKey& key) {
  return [key](const platform::Record& r) {
    return r.Text("年") == key.year && r.Text("月") == key.month && r.Text("帐套") == key.set;
  };
}

bool AnyRecord(const platform::Record&) { return true; }

// Runs `work` under a transaction: all or nothing. A failed begin or commit puts its reason
// in *error; `work` gives its own.
bool InTransaction(const std::function<bool()>& work, std::string* error) {
  // Began is tested before `work` runs, so nothing is changed outside a transaction. The rollback
  // path sets no error, since that would overwrite the reason `work` has left.
  core::TableTransaction save;
  if (!save.Began()) {
    SetError(error, save.Error());
    return false;
  }
  if (!work()) {
    save.Rollback();
    return false;
  }
  if (!save.Commit()) {
    SetError(error, save.Error());
    return false;
  }
  return true;
}

// Only the fields listed here are checked before a read or a change; 编号 and the two account fields
// are read without this check.
const std::vector<const char*> kSetTextFields = {"帐套", "姓名", "加方", "减方"};
// 分割号, 应发 and 应扣 are likewise left out of the check.
const std::vector<const char*> kMonthTextFields = {"帐套", "年", "月", "数据", "表头"};

}  // namespace

// Empty parts are kept, so positions in parallel lists such as 姓名 and 编号 stay aligned: "a!!b"
// gives "a", "" and "b", and "a!" gives "a" and "". Stepping one past each find relies on the
// separator being a single character.
std::vector<std::string> ListItems(const std::string& list) {
  std::vector<std::string> items;
  if (list.empty()) return items;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = list.find(kItemSeparator, start);
    items.push_back(list.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return items;
}

int ListCount(const std::string& list) { return static_cast<int>(ListItems(list).size()); }

// The field order here is the order in which SavePayrollSet lists its values, and the width of 帐套
// is the one CheckPayrollSetName applies. The definition is a function static, so references to it
// stay valid after the call.
const platform::TableDef& PayrollSetTableDef() {
  static const platform::TableDef def{kSetTableFile,
                                      {{"帐套", FieldType::Text, 40},
                                       {"姓名", FieldType::Memo, 0},
                                       {"加方", FieldType::Memo, 0},
                                       {"减方", FieldType::Memo, 0},
                                       {"编号", FieldType::Memo, 0},
                                       {"总账科目", FieldType::Text, 60},
                                       {"明细科目", FieldType::Text, 60}}};
  return def;
}

// WritePayrollMonth appends its values in this field order, beginning with 帐套.
const platform::TableDef& PayrollMonthTableDef() {
  static const platform::TableDef def{kMonthTableFile,
                                      {{"帐套", FieldType::Text, 40},
                                       {"年", FieldType::Text, 10},
                                       {"月", FieldType::Text, 4},
                                       {"数据", FieldType::Memo, 0},
                                       {"表头", FieldType::Memo, 0},
                                       {"分割号", FieldType::Text, 10},
                                       {"应发", FieldType::Text, 30},
                                       {"应扣", FieldType::Text, 30}}};
  return def;
}

bool LoadPayrollSets(const PayrollPlace& place, std::vector<PayrollSet>& sets, std::string* error) {
  return ReadRecords(place, place.SetsPath(), kSetTextFields, AnyRecord, SetFromRecord, false, sets, error);
}

bool FindPayrollSet(const PayrollPlace& place, const std::string& name, std::optional<PayrollSet>& set,
                    std::string* error) {
  return ReadFirst(place, place.SetsPath(), kSetTextFields, OfSet(name), SetFromRecord, set, error);
}

bool FindPayrollMonth(const PayrollPlace& place, const PayrollMonthKey& key, std::optional<PayrollMonth>& month,
                      std::string* error) {
  return ReadFirst(place, place.MonthsPath(), kMonthTextFields, OfMonth(key), MonthFromRecord, month, error);
}

bool LoadPayrollMonths(const PayrollPlace& place, const std::string& set, std::vector<PayrollMonth>& months,
                       std::string* error) {
  return ReadRecords(place, place.MonthsPath(), kMonthTextFields, OfSet(set), MonthFromRecord, false, months, error);
}

// A file already there is accepted without looking at its structure; ChangeTable checks the text
// fields itself after opening. The folder is made before the table that goes into it.
bool EnsurePayrollTable(const PayrollPlace& place, const std::string& path, const platform::TableDef& def,
                        std::string* error) {
  if (platform::FileExists(path)) return true;
  if (platform::CreateFolder(place.payrollFolder) && place.books.Create(path, def.fields)) return true;
  SetError(error, platform::TableErrorText("无法建立：" + platform::TableLastReason(), path));
  return false;
}

namespace {

// Runs `change` on the opened table under a transaction: all or nothing.
bool ChangeTable(const PayrollPlace& place, const std::string& path, const platform::TableDef& def,
                 const std::vector<const char*>& textFields, const std::function<bool(platform::TableHandle)>& change,
                 std::string* error) {
  // The table is created if needed, opened, checked and changed, then closed, all before
  // InTransaction commits.
  return InTransaction(
      [&] {
        if (!EnsurePayrollTable(place, path, def, error)) return false;
        core::ScopedTable table = place.books.Open(path);
        if (!table) {
          SetError(error, platform::TableErrorText("无法打开：" + platform::TableLastReason(), path));
          return false;
        }
        if (!TextFieldsPresent(*table, textFields, path, error)) return false;
        // `change` reports failure by returning false with the reason left in TableLastError.
        // Close counts as part of the work: if it fails, the whole change is rolled back.
        if (!change(*table) || !table.Close()) {
          SetError(error, platform::TableLastError());
          return false;
        }
        return true;
      },
      error);
}

// Moves to the first unmarked record that `match` accepts: true, false when
// none does. Refused (the reason also in TableLastError) when the table cannot
// be read up to it: a record behind a damaged block is never taken for missing.
core::Reading<bool> FindFirst(platform::TableHandle h, const platform::Condition& match) {
  // The walk only notes the record's number. TableGoTo afterwards makes that record the current
  // one, which the callers' TableWriteRecord and TableSetFields depend on.
  std::optional<std::size_t> found;
  const core::Reading<std::size_t> search = core::SearchTable(h, [&](const platform::Record& r) {
    if (!match(r)) return true;
    found = r.Number();
    return false;
  });
  if (!search) return core::Reading<bool>::Refused(search.Refusal());
  if (found && !platform::TableGoTo(h, *found)) return core::Reading<bool>::Refused(platform::TableLastError());
  return found.has_value();
}

}  // namespace

std::string CheckPayrollSetName(const std::string& name) {
  return core::WidthRefusal("帐套名称", name, core::TextFieldWidth(PayrollSetTableDef().fields, "帐套"));
}

// The name is checked first and the first refusal found is returned, so the user sees one reason
// at a time.
std::string CheckPayrollSetWidths(const PayrollSet& set) {
  if (std::string why = CheckPayrollSetName(set.name); !why.empty()) return why;
  const std::vector<platform::FieldDef>& lines = core::VoucherTableDef().fields;
  return core::FirstWidthRefusal({{"一级科目", set.account, core::TextFieldWidth(lines, "总账科目")},
                                  {"明细科目", set.detailAccount, core::TextFieldWidth(lines, "明细科目")}});
}

bool SavePayrollSet(const PayrollPlace& place, const PayrollSet& set, std::string* error) {
  if (std::string why = CheckPayrollSetWidths(set); !why.empty()) {
    SetError(error, why);
    return false;
  }
  return ChangeTable(
      place, place.SetsPath(), PayrollSetTableDef(), kSetTextFields,
      [&](platform::TableHandle h) {
        // Values for the whole record in the field order of PayrollSetTableDef; a field added
        // there needs its value at the same place here.
        const std::vector<platform::FieldValue> values{
            Value(set.name),        Value(set.staff),   Value(set.earnings),     Value(set.deductions),
            Value(set.fileNumbers), Value(set.account), Value(set.detailAccount)};
        // A refused search must end the save. Treating it as "not found" would append a second
        // record for a set that may already exist.
        const core::Reading<bool> stored = FindFirst(h, OfSet(set.name));
        if (!stored) return false;
        if (*stored) return platform::TableWriteRecord(h, values);
        return platform::TableAppendRecord(h, values);
      },
      error);
}

bool DeletePayrollSet(const PayrollPlace& place, const std::string& name, bool withMonths, std::string* error) {
  // One transaction spans both tables, so a failure on the months also brings back the set's own
  // record.
  const platform::Condition ofSet = OfSet(name);
  return InTransaction(
      [&] {
        for (const auto& [path, textFields] :
             {std::pair{place.SetsPath(), kSetTextFields}, std::pair{place.MonthsPath(), kMonthTextFields}}) {
          // The months are passed over unless asked for, and a table not made yet holds nothing to
          // delete, so neither case is an error.
          if ((path == place.MonthsPath() && !withMonths) || !platform::FileExists(path)) continue;
          core::ScopedTable table = place.books.Open(path);
          // A table that did not open skips this check and falls to the next test, which reports
          // it.
          if (table && !TextFieldsPresent(*table, textFields, path, error)) return false;
          // Deleting marks the records and the purge then removes them, so the order matters; the
          // chain stops at the first step that fails.
          if (!(table && platform::TableDeleteWhere(*table, ofSet) && platform::TablePurge(*table) && table.Close())) {
            SetError(error, platform::TableErrorText("无法改写：" + platform::TableLastReason(), path));
            return false;
          }
        }
        return true;
      },
      error);
}

bool WritePayrollMonth(platform::TableHandle months, const PayrollMonth& m) {
  // The key takes year, month, set, whereas the table's fields begin with the set.
  const core::Reading<bool> stored = FindFirst(months, OfMonth({m.year, m.month, m.set}));
  if (!stored) return false;
  // Fields are named here, so the three key fields stay as stored and only the sheet is replaced.
  if (*stored)
    return platform::TableSetFields(months, {{"数据", Value(m.data)},
                                             {"表头", Value(m.header)},
                                             {"分割号", Value(m.split)},
                                             {"应发", Value(m.earnings)},
                                             {"应扣", Value(m.deductions)}});
  return platform::TableAppendRecord(months, {Value(m.set), Value(m.year), Value(m.month), Value(m.data),
                                              Value(m.header), Value(m.split), Value(m.earnings), Value(m.deductions)});
}

}  // namespace payroll
