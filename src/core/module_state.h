#pragma once
// The modules' own copies of the sign-in values, rewritten by the module
// entries each time a module is opened.
#include <string>

#include "core/account_list.h"

namespace core {

// The ledger module's copy (vouchers, ledgers, statements and the chart).
struct LedgerModuleState {
  std::string unitFolder;
  std::string operatorName;      // maker of new vouchers
  std::string unitName;          // printed in ledger headers
  std::string dataStem;
  std::string voucherTablePath;  // unit folder + "/pz.edb"
  int flag = 0;
  AccountList accountList;
};
LedgerModuleState& LedgerState();

}  // namespace core
