#pragma once
// The window "多栏帐薄打印": the multi-column ledger of one of the unit's
// multi-column accounts over a span of months, shown in the viewer, previewed
// for printing with the unit's saved layout "多栏格式", whose page set-up it
// opens.
#include "core/account_list.h"
#include "core/typed_reading.h"
#include "ledgers/ledger_window_frame.h"
#include "ledgers/multi_column_ledger.h"

namespace ledgers {

inline constexpr const char* kMultiColumnLedgerWindowName = "多栏帐薄打印";
inline constexpr const char* kMultiColumnLayoutSection = "多栏格式";
inline constexpr const char* kMultiColumnLayoutDefault = "22,2,27,9,0.8,0.5,1,A4,21.0,29.7";

// The unit's multi-column accounts from "dlkm.edb" (one row per column), each
// once in table order with the 方向 of its first row; empty when the table is
// not there; the reason naming the file when it cannot be opened or read whole.
core::Reading<core::AccountList> MultiColumnAccountsOf(const LedgerWindowContext& context);

// Opens the window modally; its list holds the accounts of "dlkm.edb", not
// those of the context. When they cannot be read whole, says why instead.
void OpenMultiColumnLedgerWindow(const LedgerWindowContext& context);

}  // namespace ledgers
