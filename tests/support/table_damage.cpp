/*
 * Opens table files as SQLite databases and runs SQL on them, reporting a failed open or statement
 * as a GoogleTest failure. The block helpers build their UPDATE with FlipByte and run it through
 * Tamper; they differ only in the row they pick.
 */
#include "support/table_damage.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace testsupport {

void Tamper(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* message = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
  sqlite3_free(message);
  sqlite3_close(db);
}

// With `at` 40 the blob is rebuilt from bytes 1 to 39, the changed byte, and the rest from 41, so
// its length stays the same. 0x5A becomes 0xA5 and any other value becomes 0x5A.
std::string FlipByte(const std::string& table, const std::string& column, int at, const std::string& where) {
  const std::string c = column, n = std::to_string(at);
  return "UPDATE " + table + " SET " + c + " = substr(" + c + ", 1, " + std::to_string(at - 1) +
         ") || CASE WHEN substr(" + c + ", " + n + ", 1) = x'5A' THEN x'A5' ELSE x'5A' END || substr(" + c + ", " +
         std::to_string(at + 1) + ") WHERE " + where;
}

void DamageRecordBlocks(const std::string& path) {
  Tamper(path, FlipByte("blocks", "data", 40, "no = (SELECT MAX(no) FROM blocks)"));
}

// The division is a whole-number one: 3 blocks give offset 1, the second block, and 4 give offset
// 2, the third.
void DamageMiddleRecordBlock(const std::string& path) {
  Tamper(path, FlipByte("blocks", "data", 40,
                        "no = (SELECT no FROM blocks ORDER BY no LIMIT 1 OFFSET (SELECT COUNT(*) FROM blocks) / 2)"));
}

}  // namespace testsupport
