#pragma once
// A command over a damaged table of the books: it must refuse naming the file
// and change nothing, not a byte of any file below the program folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "platform/fs/file_io.h"
#include "platform/table/table.h"
#include "support/table_damage.h"

namespace testsupport {

// The contents of each file below `folder`, by its path within it.
inline std::map<std::string, std::string> FolderBytes(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::string bytes;
    platform::ReadFileBytes(entry.path().string(), bytes);
    files[std::filesystem::relative(entry.path(), folder).string()] = std::move(bytes);
  }
  return files;
}

// What a command gave: whether it did its work, and what it showed (its figure
// when done, its messages when not).
struct CommandOutcome {
  bool done = false;
  std::string shown;
};

// Damages the table at `table` (a path below `folder`), runs `command`, and
// expects a refusal whose text names the table's file, with every file below
// `folder` as it was.
inline void ExpectRefusedKeepingEveryByte(const std::string& folder, const std::string& table,
                                          const std::function<CommandOutcome()>& command) {
  platform::TableCloseAll();
  DamageRecordBlocks(table);
  const std::map<std::string, std::string> before = FolderBytes(folder);
  const CommandOutcome outcome = command();
  EXPECT_FALSE(outcome.done) << outcome.shown;
  const std::string file = std::filesystem::path(table).filename().string();
  EXPECT_NE(outcome.shown.find(file), std::string::npos) << outcome.shown;
  platform::TableCloseAll();
  EXPECT_TRUE(FolderBytes(folder) == before) << "a stored byte changed";
}

}  // namespace testsupport
