/*
 * Gives tests a repeatable random source and clock, and tables written from text and read back as
 * text. WriteTable and the readers share kPassword, so what one seals the others can open. A table
 * that cannot be opened reads as empty without a failure, so an expected empty result does not
 * prove that the table is there.
 */
#include "datamgmt_demo_fixture.h"

#include <gtest/gtest.h>

#include "core/scoped_table.h"
#include "platform/fs/file_io.h"
#include "platform/fs/folders.h"
#include "platform/table/table.h"

namespace datamgmt_test {

datamgmt::DemoSources FixedSources(unsigned seed, platform::DateTime now) {
  // The engine is shared, so copies of the source continue one sequence instead of each starting
  // again from the seed. Both bounds can be drawn.
  auto engine = std::make_shared<std::mt19937>(seed);
  return {[engine](int low, int high) { return std::uniform_int_distribution<int>(low, high)(*engine); },
          [now] { return now; }};
}

datamgmt::DemoDataInputs InputsFor(const std::string& folder, int mode) {
  return {kPassword, folder, folder + "/gyk", folder + "/hsk", folder + "/khk", mode};
}

std::vector<std::vector<std::string>> ReadRows(const std::string& path) {
  std::vector<std::vector<std::string>> rows;
  core::ScopedTable table(platform::TableOpen(path, kPassword));
  if (!table) return rows;
  const int fields = platform::TableFieldCount(*table);
  EXPECT_TRUE(platform::TableForEachRecord(*table, [&](const platform::Record& r) {
    std::vector<std::string> row;
    // Table fields are counted from 1, hence the <=.
    for (int f = 1; f <= fields; ++f) row.push_back(r.Text(f));
    rows.push_back(row);
  })) << platform::TableLastError();
  return rows;
}

std::vector<std::string> ReadColumn(const std::string& path, const std::string& field) {
  std::vector<std::string> column;
  core::ScopedTable table(platform::TableOpen(path, kPassword));
  if (!table) return column;
  EXPECT_TRUE(platform::TableForEachRecord(*table, [&](const platform::Record& r) { column.push_back(r.Text(field)); }))
      << platform::TableLastError();
  return column;
}

void WriteTable(const std::string& path, const std::vector<std::string>& fields,
                const std::vector<std::vector<std::string>>& rows) {
  std::vector<platform::FieldDef> defs;
  for (const std::string& field : fields) {
    // "金额:n" becomes the Double field "金额": the two characters of the suffix are cut off.
    if (field.ends_with(":n"))
      defs.push_back({field.substr(0, field.size() - 2), platform::FieldType::Double});
    else if (field.ends_with(":b"))
      defs.push_back({field.substr(0, field.size() - 2), platform::FieldType::Logical});
    else if (field.ends_with(":d"))
      defs.push_back({field.substr(0, field.size() - 2), platform::FieldType::DateTime});
    else
      defs.push_back({field, platform::FieldType::Memo});
  }
  ASSERT_TRUE(platform::CreateFolder(platform::FolderOfPath(path)));
  ASSERT_TRUE(platform::TableCreate(path, defs, kPassword)) << platform::TableLastError();
  core::ScopedTable table(platform::TableOpen(path, kPassword));
  ASSERT_TRUE(table);
  for (const auto& row : rows) {
    std::vector<platform::FieldValue> values;
    // Values are matched to fields by position, so a row must not be longer than the field list.
    // Text that is no number in a ":n" field makes std::stod throw.
    for (std::size_t i = 0; i < row.size(); ++i) {
      if (defs[i].type == platform::FieldType::Double)
        values.emplace_back(std::stod(row[i]));
      else if (defs[i].type == platform::FieldType::Logical)
        values.emplace_back(row[i] == "真");
      else if (defs[i].type == platform::FieldType::DateTime)
        values.emplace_back(platform::ToDateTime(row[i]));
      else
        values.emplace_back(row[i]);
    }
    ASSERT_TRUE(platform::TableAppendRecord(*table, values)) << platform::TableLastError();
  }
  // Closed by hand, not left to the destructor, so that a failed close fails the test.
  ASSERT_TRUE(table.Close());
}

}  // namespace datamgmt_test
