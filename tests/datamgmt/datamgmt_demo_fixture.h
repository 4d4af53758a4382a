#pragma once
// A program folder for the demo-data tests: a fixed random source and clock,
// and readers of whole tables as text rows.
#include <map>
#include <random>
#include <string>
#include <vector>

#include "datamgmt/demo_generator.h"
#include "platform/table/table.h"
#include "support/test_support.h"

namespace datamgmt_test {

inline constexpr const char* kPassword = "demo-secret";

// The same numbers on every run: a seeded generator behind the random source.
datamgmt::DemoSources FixedSources(unsigned seed, platform::DateTime now);

// The generator's inputs for a program folder laid out as the program has it.
datamgmt::DemoDataInputs InputsFor(const std::string& folder, int mode);

// Every unmarked record of a table as texts, one vector per record, fields in
// table order; empty when the table cannot be opened.
std::vector<std::vector<std::string>> ReadRows(const std::string& path);
// One named field of every record.
std::vector<std::string> ReadColumn(const std::string& path, const std::string& field);
// Writes a table with the given fields and text rows (all text fields unless a
// type is given by a trailing ":n" (double), ":b" (logical, "真" is true) or ":d" (date) on the name).
void WriteTable(const std::string& path, const std::vector<std::string>& fields,
                const std::vector<std::vector<std::string>>& rows);

}  // namespace datamgmt_test
