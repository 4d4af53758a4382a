#include "core/module_table.h"

#include <sodium.h>

#include "platform/crypto/cipher.h"

namespace core {

ModuleTablePassword CopyTablePassword(const PasswordStore& store) {
  return {store.elements[kTablePasswordIndex], store.key};
}

platform::TableHandle OpenModuleTable(const std::string& path, const ModuleTablePassword& password) {
  std::string plain;
  // A copy that cannot be opened gives no password: the open then fails on a
  // protected table instead of using a wrong one.
  if (!platform::DecryptBytes(password.sealed, password.key, plain) || password.key.empty()) plain.clear();
  const platform::TableHandle handle = platform::TableOpen(path, plain);
  sodium_memzero(plain.data(), plain.size());
  return handle;
}

}  // namespace core
