/*
 * Opens and creates chart tables under one sealed password. Opening hands the password on sealed;
 * creating unseals it for the one create call and overwrites the local plain bytes afterwards.
 */
#include "accounts/chart_store.h"

#include <sodium.h>

#include "platform/crypto/cipher.h"

namespace accounts {

platform::TableHandle OpenChartTable(const ChartTables& tables, const std::string& path) {
  return core::OpenModuleTable(path, tables.password);
}

bool CreateChartTable(const ChartTables& tables, const std::string& path,
                      const std::vector<platform::FieldDef>& fields) {
  std::string plain;
  if (!platform::DecryptBytes(tables.password.sealed, tables.password.key, plain) || tables.password.key.empty())
    plain.clear();
  const bool created = platform::TableCreate(path, fields, plain);
  sodium_memzero(plain.data(), plain.size());
  return created;
}

}  // namespace accounts
