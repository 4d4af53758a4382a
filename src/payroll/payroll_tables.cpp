#include "payroll/payroll_tables.h"

#include "core/table_transaction.h"
#include "platform/fs/file_io.h"
#include "platform/fs/folders.h"
#include "platform/table/table.h"

namespace payroll {

using platform::FieldType;
using platform::Value;

namespace {

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

// The named fields must hold texts: a table that stores them otherwise is damaged.
bool TextFieldsPresent(platform::TableHandle h, const std::vector<const char*>& names, const std::string& path,
                       std::string* error) {
  for (const char* name : names) {
    const FieldType type = platform::TableFieldType(h, name);
    if (type != FieldType::Text && type != FieldType::Memo) {
      SetError(error, path + "的数据结构错误：字段" + name + "不是文本");
      return false;
    }
  }
  return true;
}

PayrollSet SetFromRecord(const platform::Record& r) {
  return {r.Text("帐套"), r.Text("姓名"),     r.Text("加方"),    r.Text("减方"),
          r.Text("编号"), r.Text("总账科目"), r.Text("明细科目")};
}

PayrollMonth MonthFromRecord(const platform::Record& r) {
  return {r.Text("帐套"), r.Text("年"),     r.Text("月"),   r.Text("数据"),
          r.Text("表头"), r.Text("分割号"), r.Text("应发"), r.Text("应扣")};
}

// Reads every record of a payroll table whose text fields are sound.
bool ReadRecords(const PayrollPlace& place, const std::string& path, const std::vector<const char*>& textFields,
                 const std::function<void(const platform::Record&)>& visit, std::string* error) {
  bool sound = true;
  const bool read = place.books.ReadIfPresent(
      path,
      [&](platform::TableHandle h) {
        sound = TextFieldsPresent(h, textFields, path, error);
        if (sound) platform::TableForEachRecord(h, visit);
      },
      error);
  return read && sound;
}

const std::vector<const char*> kSetTextFields = {"帐套", "姓名", "加方", "减方"};
const std::vector<const char*> kMonthTextFields = {"帐套", "年", "月", "数据", "表头"};

}  // namespace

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
  std::vector<PayrollSet> read;
  if (!ReadRecords(
          place, place.SetsPath(), kSetTextFields, [&](const platform::Record& r) { read.push_back(SetFromRecord(r)); },
          error))
    return false;
  sets = std::move(read);
  return true;
}

bool FindPayrollSet(const PayrollPlace& place, const std::string& name, std::optional<PayrollSet>& set,
                    std::string* error) {
  std::optional<PayrollSet> found;
  if (!ReadRecords(
          place, place.SetsPath(), kSetTextFields,
          [&](const platform::Record& r) {
            if (!found && r.Text("帐套") == name) found = SetFromRecord(r);
          },
          error))
    return false;
  set = std::move(found);
  return true;
}

bool FindPayrollMonth(const PayrollPlace& place, const PayrollMonthKey& key, std::optional<PayrollMonth>& month,
                      std::string* error) {
  std::optional<PayrollMonth> found;
  if (!ReadRecords(
          place, place.MonthsPath(), kMonthTextFields,
          [&](const platform::Record& r) {
            if (!found && r.Text("年") == key.year && r.Text("月") == key.month && r.Text("帐套") == key.set)
              found = MonthFromRecord(r);
          },
          error))
    return false;
  month = std::move(found);
  return true;
}

bool LoadPayrollMonths(const PayrollPlace& place, const std::string& set, std::vector<PayrollMonth>& months,
                       std::string* error) {
  std::vector<PayrollMonth> read;
  if (!ReadRecords(
          place, place.MonthsPath(), kMonthTextFields,
          [&](const platform::Record& r) {
            if (r.Text("帐套") == set) read.push_back(MonthFromRecord(r));
          },
          error))
    return false;
  months = std::move(read);
  return true;
}

bool EnsurePayrollTable(const PayrollPlace& place, const std::string& path, const platform::TableDef& def,
                        std::string* error) {
  if (platform::FileExists(path)) return true;
  if (platform::CreateFolder(place.payrollFolder) && place.books.Create(path, def.fields)) return true;
  SetError(error, "无法建立" + path + "：" + platform::TableLastError());
  return false;
}

namespace {

// Runs `change` on the opened table under a transaction: all or nothing.
bool ChangeTable(const PayrollPlace& place, const std::string& path, const platform::TableDef& def,
                 const std::vector<const char*>& textFields, const std::function<bool(platform::TableHandle)>& change,
                 std::string* error) {
  core::TableTransaction save;
  if (!save.Began()) {
    SetError(error, save.Error());
    return false;
  }
  if (!EnsurePayrollTable(place, path, def, error)) return false;
  bool ok = false;
  {
    core::ScopedTable table = place.books.Open(path);
    if (!table) {
      SetError(error, "无法打开" + path + "：" + platform::TableLastError());
    } else if (TextFieldsPresent(*table, textFields, path, error)) {
      ok = change(*table);
      if (!ok) SetError(error, platform::TableLastError());
      if (ok && !table.Close()) {
        ok = false;
        SetError(error, platform::TableLastError());
      }
    }
  }
  if (!ok) {
    save.Rollback();
    return false;
  }
  if (!save.Commit()) {
    SetError(error, save.Error());
    return false;
  }
  return true;
}

// Moves to the first unmarked record that `match` accepts; false when none does.
bool FindFirst(platform::TableHandle h, const platform::Condition& match) {
  for (bool more = platform::TableFirst(h); more && !platform::TableAtEnd(h); more = platform::TableSkip(h)) {
    const std::optional<platform::Record> r = platform::TableCurrentRecord(h);
    if (r && match(*r)) return true;
  }
  return false;
}

}  // namespace

bool SavePayrollSet(const PayrollPlace& place, const PayrollSet& set, std::string* error) {
  return ChangeTable(
      place, place.SetsPath(), PayrollSetTableDef(), kSetTextFields,
      [&](platform::TableHandle h) {
        const std::vector<platform::FieldValue> values{
            Value(set.name),        Value(set.staff),   Value(set.earnings),     Value(set.deductions),
            Value(set.fileNumbers), Value(set.account), Value(set.detailAccount)};
        if (FindFirst(h, [&](const platform::Record& r) { return r.Text("帐套") == set.name; }))
          return platform::TableWriteRecord(h, values);
        return platform::TableAppendRecord(h, values);
      },
      error);
}

bool DeletePayrollSet(const PayrollPlace& place, const std::string& name, bool withMonths, std::string* error) {
  const auto ofSet = [&](const platform::Record& r) { return r.Text("帐套") == name; };
  core::TableTransaction save;
  if (!save.Began()) {
    SetError(error, save.Error());
    return false;
  }
  bool ok = true;
  for (const auto& [path, textFields] :
       {std::pair{place.SetsPath(), kSetTextFields}, std::pair{place.MonthsPath(), kMonthTextFields}}) {
    if (!ok || (path == place.MonthsPath() && !withMonths) || !platform::FileExists(path)) continue;
    core::ScopedTable table = place.books.Open(path);
    ok = table && TextFieldsPresent(*table, textFields, path, error);
    if (!ok && table) break;
    ok = ok && platform::TableDeleteWhere(*table, ofSet) && platform::TablePurge(*table) && table.Close();
    if (!ok) SetError(error, "无法改写" + path + "：" + platform::TableLastError());
  }
  if (!ok) {
    save.Rollback();
    return false;
  }
  if (!save.Commit()) {
    SetError(error, save.Error());
    return false;
  }
  return true;
}

bool WritePayrollMonth(platform::TableHandle months, const PayrollMonth& m) {
  if (FindFirst(months, [&](const platform::Record& r) {
        return r.Text("年") == m.year && r.Text("月") == m.month && r.Text("帐套") == m.set;
      }))
    return platform::TableSetFields(months, {{"数据", Value(m.data)},
                                             {"表头", Value(m.header)},
                                             {"分割号", Value(m.split)},
                                             {"应发", Value(m.earnings)},
                                             {"应扣", Value(m.deductions)}});
  return platform::TableAppendRecord(months, {Value(m.set), Value(m.year), Value(m.month), Value(m.data),
                                              Value(m.header), Value(m.split), Value(m.earnings), Value(m.deductions)});
}

}  // namespace payroll
