/*
 * Builds demo books in a program folder by running the real table, reseal and date-shift code
 * instead of copying ready files. The books are created and filled under one password, all tables
 * are closed, and the reseal then changes them to the password the tests open them with, so the
 * date shift after it has to use the new one. The statement layouts come last and depend on none
 * of the tables. A failed ASSERT ends just the function it stands in, so a caller that must stop
 * too wraps the call in ASSERT_NO_FATAL_FAILURE.
 */
#include "demo_books_fixture.h"

#include <gtest/gtest.h>

#include "core/installation_settings.h"
#include "core/password_store.h"
#include "core/unit_tables.h"
#include "datamgmt/date_shift.h"
#include "datamgmt/demo_books.h"
#include "datamgmt/template_staging.h"
#include "platform/fs/file_io.h"
#include "platform/fs/folders.h"
#include "platform/grid/grid_file.h"
#include "platform/table/table.h"
#include "statements/statement_layout_source.h"
#include "support/posting_chart.h"

namespace demobooks {

namespace {

constexpr const char* kTemplatePassword = "template-secret";

// The statement layouts the build lays beside the program.
void InstallStatementLayouts(const std::string& programFolder) {
  ASSERT_TRUE(platform::CreateFolder(programFolder + "/grf"));
  for (const char* source : {"balance_sheet", "income_statement"}) {
    std::string text, error;
    ASSERT_TRUE(
        platform::ReadFileBytes(std::string(TAVRIN_SOURCE_DIR) + "/resources/statements/" + source + ".txt", text));
    statements::StatementLayout layout;
    ASSERT_TRUE(statements::ReadStatementLayoutSource(text, layout, &error)) << error;
    ASSERT_TRUE(platform::grid::SaveGridFile(layout.grid, programFolder + "/grf/" + layout.name + ".egd"));
  }
}

}  // namespace

core::UnitBooks BooksOf(const std::string& programFolder, const std::string& password) {
  core::InstallationSettings settings;
  settings.tablePassword = password;
  return core::UnitBooks(programFolder + "/hsk/1001", "演示单位", "1001",
                         core::CopyTablePassword(core::BuildPasswordStore(settings)), programFolder);
}

void LayDemoBooks(const std::string& programFolder, platform::DateTime today) {
  // The demo unit's tables as the template makes them, sealed with the template's password.
  const core::UnitBooks books = BooksOf(programFolder, kTemplatePassword);
  ASSERT_TRUE(platform::CreateFolder(books.Folder()));
  for (const auto* def : {&core::VoucherTableDef(), &core::AccountBalanceTableDef(), &core::DetailBalanceTableDef()})
    ASSERT_TRUE(platform::TableCreate(books.Path(def->file), def->fields, kTemplatePassword));
  testsupport::WritePostingChart(books);
  std::string error;
  ASSERT_TRUE(datamgmt::WriteDemoBooks(books, datamgmt::kDemoBooksYear, datamgmt::kDemoBooksMonth, &error)) << error;
  platform::TableCloseAll();
  // Copied over a program folder: resealed and moved into the current period.
  ASSERT_TRUE(datamgmt::ResealTablesBelow(programFolder, kTemplatePassword, kTablePassword, &error)) << error;
  // An empty string is the success result here. The check is not fatal, so the layouts are still
  // installed after a failed shift and the test reports both.
  EXPECT_EQ(datamgmt::ShiftDemoDataDates(programFolder, kTablePassword, today), "");
  InstallStatementLayouts(programFolder);
}

}  // namespace demobooks
