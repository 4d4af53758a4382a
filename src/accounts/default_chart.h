#pragma once
// The default chart of accounts shipped beside the program as "cspz.ini"
// (section [配置]: key 一级 for general accounts, 明细 for detail accounts; rows
// joined by "/", items by ","), and laying it into a folder's account tables.
#include <string>
#include <vector>

#include "core/unit_books.h"

namespace accounts {

struct DefaultAccount {
  std::string name;       // item 1 → 总账科目
  std::string direction;  // item 2 → 方向
  std::string shortcut;   // item 3 → 快捷方式 (item 4 is not used)
  std::string number;     // item 5 → 编号
  int kind = 1;           // item 6 → 属性
};

struct DefaultDetail {
  std::string account;    // item 1 → 总账科目
  std::string name;       // item 2 → 明细科目
  std::string direction;  // item 3 → 方向
};

struct DefaultChart {
  std::vector<DefaultAccount> accounts;
  std::vector<DefaultDetail> details;
};

// Reads the chart from a "cspz.ini" (GBK). Rows with fewer items than a row of
// their key needs (six for 一级, three for 明细) are left out.
DefaultChart ReadDefaultChart(const std::string& iniPath);

// Empties the books' general and detail account tables and appends the
// chart's rows, both or neither. A missing detail table is created; the
// general one must exist. False (with `error`) when a table cannot be opened
// or written.
bool WriteChartTables(const core::UnitBooks& books, const DefaultChart& chart, std::string* error = nullptr);

// The default chart of the single-unit editions: a new, empty general account
// table in the books' folder (the program folder's "hsk"), then the chart of
// "cspz.ini" in it.
bool CreateDefaultAccountChart(const std::string& iniPath, const core::UnitBooks& books, std::string* error = nullptr);

}  // namespace accounts
