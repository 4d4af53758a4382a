/*
 * Keeps the whole decrypted text in one string and edits it by byte offset. FileOpenEncrypted
 * fills the object only once decryption has succeeded; reads, inserts and deletes then share
 * position_, and a change just sets dirty_. The disk is written in Close, so a caller that needs
 * to know whether its changes were stored calls Close itself, as the destructor drops the result.
 */
#include "platform/ini/encrypted_text_file.h"

#include <algorithm>

#include "platform/crypto/cipher.h"
#include "platform/fs/file_io.h"
#include "platform/fs/folders.h"
#include "platform/fs/fs_error.h"
#include "platform/fs/program_folder.h"
#include "platform/ini/text_lines.h"
#include "platform/text/gbk.h"

namespace platform {

EncryptedTextFile::~EncryptedTextFile() { Close(); }

bool FileOpenEncrypted(const std::string& path, EncryptedOpenMode mode, const std::string& password,
                       EncryptedTextFile& file) {
  // Writes back what the object held before, so a failed open leaves it closed and empty.
  file.Close();
  const std::string native = ToNativeSeparators(path);
  std::string plain;
  // A folder counts as existing, so it goes to ReadFileBytes instead of being taken for a new
  // file.
  const bool exists = FileExists(native) || IsDirectory(native);
  if (exists) {
    std::string sealed;
    if (!ReadFileBytes(native, sealed)) return false;
    if (!DecryptBytes(sealed, password, plain)) {
      SetFsLastError("不能打开：文件已损坏、没有加密或密码不对", native);
      return false;
    }
  } else if (mode == EncryptedOpenMode::kRead) {
    SetFsLastError("不能打开：文件不存在", native);
    return false;
  }
  file.path_ = native;
  file.password_ = password;
  file.plain_ = std::move(plain);
  file.position_ = 0;
  file.open_ = true;
  file.writable_ = mode == EncryptedOpenMode::kReadWriteCreate;
  file.dirty_ = !exists;  // a new file is created at close
  return true;
}

bool EncryptedTextFile::ReadLine(std::string& line) {
  line.clear();
  if (!open_ || AtEnd()) return false;
  std::size_t lf = plain_.find('\n', position_);
  std::size_t next = lf == std::string::npos ? plain_.size() : lf + 1;
  std::size_t end = lf == std::string::npos ? plain_.size() : lf;
  // For "ab\r\n" read from 0, lf is 3, end drops to 2 and next is 4.
  if (end > position_ && plain_[end - 1] == '\r') --end;
  line = FromGbk(std::string_view(plain_).substr(position_, end - position_));
  position_ = next;
  return true;
}

void EncryptedTextFile::Seek(std::size_t position) { position_ = std::min(position, plain_.size()); }

bool EncryptedTextFile::InsertLine(std::string_view line) {
  if (!open_ || !writable_ || line.find_first_of("\r\n") != std::string_view::npos) return false;
  std::string bytes;
  if (!Utf8ToGbk(line, bytes)) return false;
  bytes += ini_detail::kLineEnd;
  if (position_ == plain_.size() && !plain_.empty() && plain_.back() != '\n') {
    plain_ += ini_detail::kLineEnd;
    // Moves past the added line end; otherwise the new line would join the old last one.
    position_ = plain_.size();
  }
  plain_.insert(position_, bytes);
  position_ += bytes.size();
  dirty_ = true;
  return true;
}

bool EncryptedTextFile::DeleteLine() {
  if (!open_ || !writable_ || AtEnd()) return false;
  std::size_t lf = plain_.find('\n', position_);
  std::size_t next = lf == std::string::npos ? plain_.size() : lf + 1;
  plain_.erase(position_, next - position_);
  dirty_ = true;
  return true;
}

bool EncryptedTextFile::Close() {
  if (!open_) return true;
  bool ok = true;
  if (writable_ && dirty_) ok = WriteFileBytes(path_, EncryptBytes(plain_, password_));
  // Reset after a failed write too, so a second Close returns true without trying again.
  open_ = writable_ = dirty_ = false;
  path_.clear();
  std::fill(password_.begin(), password_.end(), '\0');
  password_.clear();
  std::fill(plain_.begin(), plain_.end(), '\0');
  plain_.clear();
  position_ = 0;
  return ok;
}

}  // namespace platform
