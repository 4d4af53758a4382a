/*
 * Recognises SQLite's journal files by name and has a waiting journal settled before its file is
 * touched. The settling itself is done by a callback that must be registered through
 * SetJournalSettler first; until then, a file with a journal beside it is refused.
 */
#include "platform/fs/journals.h"

#include <sys/stat.h>

#include <filesystem>

#include "platform/fs/fs_error.h"

namespace platform {
namespace {

// A function-local static exists from its first use, so registration does not depend on the order
// in which globals are initialised.
JournalSettler& Settler() {
  static JournalSettler settler;
  return settler;
}

bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

}  // namespace

bool IsJournalName(std::string_view name) {
  if (EndsWith(name, "-journal")) return true;
  // A super-journal: "-mj" and nine upper-case hex digits after the file's name.
  if (name.size() < 12) return false;
  // Twelve characters: three for "-mj" and nine for the digits.
  const std::string_view tail = name.substr(name.size() - 12);
  if (tail.substr(0, 3) != "-mj") return false;
  for (char c : tail.substr(3))
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
  return true;
}

std::string JournalPathOf(const std::string& path) {
  std::error_code ec;
  std::filesystem::path resolved = std::filesystem::weakly_canonical(path, ec);
  return (ec ? path : resolved.string()) + "-journal";
}

void SetJournalSettler(JournalSettler settler) { Settler() = std::move(settler); }

bool SettleJournalOf(const std::string& path) {
  struct stat st {};
  // No journal means success without a callback, so ordinary files work even when none is
  // registered.
  if (::lstat(JournalPathOf(path).c_str(), &st) != 0) return true;
  if (!Settler()) {
    SetFsLastError("数据表上次保存中断，尚未整理", path);
    return false;
  }
  return Settler()(path);
}

}  // namespace platform
