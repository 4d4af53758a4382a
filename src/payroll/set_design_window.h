#pragma once
// The set design window "帐套设计": payroll sets created, their items, staff
// and accounts edited, saved and deleted (with or without their months), in
// plain form controls. Owned by the payroll window, not modal.
//
//   SetDesignLinks links{pickStaff, setsSaved, setDeleted};
//   OpenSetDesignWindow(payrollForm, place, links, "管理人员");
#include <functional>
#include <string>
#include <vector>

#include "payroll/payroll_tables.h"

namespace platform::forms {
class Form;
}

namespace payroll {

inline constexpr const char* kSetDesignWindowName = "帐套设计";

struct SetDesignLinks {
  // "编辑": adds picked staff names and file numbers to the two lists.
  std::function<void(platform::forms::Form& setDesign, std::vector<std::string>& names,
                     std::vector<std::string>& fileNumbers)>
      pickStaff;
  // The window closed after a set was saved: the payroll window reloads its sets.
  std::function<void()> setsSaved;
  // The set at `position` (from 0) of the window's list was deleted.
  std::function<void(int position)> setDeleted;
};

// The set the window's controls describe, with the default accounts filled in.
struct SetDesignEntry {
  std::string name;
  std::vector<std::string> staff, fileNumbers, earnings, deductions;
  std::string account, detailAccount;
};
PayrollSet SetOfEntry(const SetDesignEntry& entry);

// The list separator ("!" or "&") an item name holds, empty when none: such a
// name is refused, it would split the stored item lists and sheets.
std::string SeparatorIn(const std::string& itemName);

// Opens the window (modeless, owned by `owner`) with set `shownSet` chosen and its lists
// shown (the first set when that one is not stored); false when it is open already.
bool OpenSetDesignWindow(platform::forms::Form& owner, const PayrollPlace& place, SetDesignLinks links,
                         const std::string& shownSet = {});

}  // namespace payroll
