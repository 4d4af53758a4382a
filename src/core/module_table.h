#pragma once
// How a module opens the unit's tables: with its own copy of the table
// password, kept sealed as the sign-in keeps it and opened for one table open
// at a time.
#include <string>
#include <vector>

#include "core/password_store.h"
#include "platform/table/table.h"

namespace core {

// A module's copy of the table password: the sealed bytes and the key that
// opens them, copied as they are (the plain password is never stored).
struct ModuleTablePassword {
  std::string sealed;
  std::string key;
};

ModuleTablePassword CopyTablePassword(const PasswordStore& store);

// Opens the table at `path` with the module's table password, deciphered for
// this open only and wiped right after it. The opened table becomes the
// current table. 0 when it cannot be opened (missing file, wrong or damaged
// password): the reason is in platform::TableLastError().
platform::TableHandle OpenModuleTable(const std::string& path, const ModuleTablePassword& password);

// Creates an empty table at `path` with the fields and the module's table
// password (deciphered for this one write and wiped after it). False when the
// copy cannot be opened (nothing is written: never an unprotected table) or
// when the table cannot be written (the reason in platform::TableLastError()).
bool CreateModuleTable(const std::string& path, const std::vector<platform::FieldDef>& fields,
                       const ModuleTablePassword& password);

}  // namespace core
