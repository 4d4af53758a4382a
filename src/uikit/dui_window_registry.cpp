/*
 * Keeps the window records and translates handles and control ids into 1-based positions, with 0
 * or null for no match. The other lookups lean on the range check in At, so a 0 from one of them
 * can be passed straight on and yields null. Positions shift on removal, so an index held across
 * RemoveAt has to be looked up again.
 */
#include "uikit/dui_window_registry.h"

namespace uikit {

DuiWindowRecord* DuiWindowRegistry::At(int windowIndex) const {
  if (windowIndex < 1 || windowIndex > Count()) return nullptr;
  return records_[windowIndex - 1].get();
}

DuiControlRecord* DuiWindowRegistry::ControlAt(int windowIndex, int controlIndex) const {
  // Both subscripts in the return are unchecked, so both indexes have to pass here first.
  if (!IsValidWindowIndex(windowIndex, controlIndex, true)) return nullptr;
  return &records_[windowIndex - 1]->Controls[controlIndex - 1];
}

int DuiWindowRegistry::Append(std::unique_ptr<DuiWindowRecord> record) {
  records_.push_back(std::move(record));
  return Count();
}

void DuiWindowRegistry::RemoveAt(int windowIndex) {
  // Erasing destroys the record, so pointers to it or its controls end here; the other records
  // stay where they are in memory.
  if (At(windowIndex)) records_.erase(records_.begin() + (windowIndex - 1));
}

bool DuiWindowRegistry::IsValidWindowIndex(int windowIndex, int controlIndex, bool checkControl) const {
  const DuiWindowRecord* record = At(windowIndex);
  if (!record) return false;
  if (!checkControl) return true;
  return controlIndex >= 1 && controlIndex <= static_cast<int>(record->Controls.size());
}

int DuiWindowRegistry::WindowIndexByHandle(platform::win::HWND hwnd) const {
  for (int i = 1; i <= Count(); ++i)
    if (records_[i - 1]->Hwnd == hwnd) return i;
  return 0;
}

int DuiWindowRegistry::ControlIndexById(int windowIndex, int controlId) const {
  const DuiWindowRecord* record = At(windowIndex);
  if (!record) return 0;
  for (size_t i = 0; i < record->Controls.size(); ++i)
    if (record->Controls[i].Id == controlId) return static_cast<int>(i) + 1;
  return 0;
}

// Gaps are filled first: ids 1, 2 and 4 in use give 3. An invalid window gives 1, since no id is
// found in it.
int DuiWindowRegistry::FreeControlId(int windowIndex) const {
  int id = 1;
  while (ControlIndexById(windowIndex, id) != 0) ++id;
  return id;
}

}  // namespace uikit
