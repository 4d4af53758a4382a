#pragma once
// Pick lists of ready-made values for the staff table's text columns. They are
// kept twice: as a tree table "rsk/rssz.edb" (a top-level row per column, its
// values below it), from which the list window loads itself, and as one key
// per column in the section "人事可选" of "rsk/dycc.ini", from which the card
// editor and the text query fill their lists.
#include <string>
#include <vector>

#include "core/unit_books.h"

namespace personnel::editing {

inline constexpr const char* kOptionTableFile = "rsk/rssz.edb";
inline constexpr const char* kOptionSection = "人事可选";

// An item of the option tree in tree order: a column (level 1) or a value below it.
struct OptionItem {
  std::string text;
  int level = 1;
  bool operator==(const OptionItem&) const = default;
};

// The columns of the current staff-table design ("创建字段表", "表格字段"), or
// of the built-in design when none is stored.
std::vector<std::string> DesignColumnNames(const std::string& programFolder);

// The option tree as stored; a table without rows (or none yet) gives every
// designed column without values.
std::vector<OptionItem> ReadOptionTree(const core::UnitBooks& books, const std::string& programFolder,
                                       std::string* error);

// The settings keys of a tree: every column with its values joined by "&".
// Values at deeper levels belong to the column above them; values before the
// first column have none and are dropped.
std::vector<std::pair<std::string, std::string>> OptionKeys(const std::vector<OptionItem>& items);

// The first item wider than the tree table's 标题, with the refusal that names
// the width; item -1 and no message when every item fits.
struct OptionWidthCheck {
  int item = -1;
  std::string message;
};
OptionWidthCheck CheckOptionWidths(const std::vector<OptionItem>& items);

// Writes the tree table (all or nothing) and then the key of every column of
// the tree; keys of columns no longer in the tree stay. False with the reason;
// an item too wide for the table is refused before anything is written.
bool SaveOptionTree(const core::UnitBooks& books, const std::string& programFolder,
                    const std::vector<OptionItem>& items, std::string* error);

// The designed columns the tree lacks (matched by exact text), in design order.
std::vector<std::string> MissingOptionColumns(const std::vector<OptionItem>& items,
                                              const std::vector<std::string>& designColumns);

// The pick list of one field: its key split at "&"; none when the key is missing or empty.
std::vector<std::string> OptionalItems(const std::string& programFolder, const std::string& field);

}  // namespace personnel::editing
