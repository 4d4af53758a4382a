#pragma once
// Damaging a closed table file the way a failing disk or a hand edit would, to
// check that what reads it says so instead of taking the damage for data.
#include <string>

namespace testsupport {

// Runs SQL straight on a closed table file, as someone editing it by hand would.
void Tamper(const std::string& path, const std::string& sql);
// SQL that changes byte `at` (from 1) of a blob column in the rows `where` picks:
// always to another value, whatever the byte was.
std::string FlipByte(const std::string& table, const std::string& column, int at, const std::string& where);
// Changes a byte inside the last record block of a closed table. The open
// reads the first records, so a table of one block is refused there; one of
// more blocks opens, and the first read that reaches the last block fails.
void DamageRecordBlocks(const std::string& path);
// Changes a byte inside the record block in the middle of a closed table of
// three blocks or more: a read that needs it fails, one that does not goes on.
void DamageMiddleRecordBlock(const std::string& path);

}  // namespace testsupport
