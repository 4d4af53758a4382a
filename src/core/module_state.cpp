/*
 * Holds one process-wide ledger state, built on the first call.
 */
#include "core/module_state.h"

namespace core {

LedgerModuleState& LedgerState() {
  static LedgerModuleState state;
  return state;
}

}  // namespace core
