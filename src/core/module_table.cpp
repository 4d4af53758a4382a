#include "core/module_table.h"

#include <sodium.h>

#include "platform/crypto/cipher.h"

namespace core {

ModuleTablePassword CopyTablePassword(const PasswordStore& store) {
  return {store.elements[kTablePasswordIndex], store.key};
}

namespace {

// The plain password for one table operation; wiped when it goes.
class RevealedPassword {
 public:
  explicit RevealedPassword(const ModuleTablePassword& password) {
    opened_ = !password.key.empty() && platform::DecryptBytes(password.sealed, password.key, plain_);
    if (!opened_) plain_.clear();
  }
  ~RevealedPassword() { sodium_memzero(plain_.data(), plain_.size()); }
  RevealedPassword(const RevealedPassword&) = delete;
  RevealedPassword& operator=(const RevealedPassword&) = delete;
  bool Opened() const { return opened_; }
  const std::string& Text() const { return plain_; }

 private:
  std::string plain_;
  bool opened_ = false;
};

}  // namespace

platform::TableHandle OpenModuleTable(const std::string& path, const ModuleTablePassword& password) {
  // A copy that cannot be opened gives no password: the open then fails on a
  // protected table instead of using a wrong one.
  const RevealedPassword plain(password);
  return platform::TableOpen(path, plain.Text());
}

bool CreateModuleTable(const std::string& path, const std::vector<platform::FieldDef>& fields,
                       const ModuleTablePassword& password) {
  const RevealedPassword plain(password);
  // Never an unprotected table: without the password nothing is written.
  if (!plain.Opened()) return false;
  return platform::TableCreate(path, fields, plain.Text());
}

}  // namespace core
