/*
 * Builds the template data folder from a chart text and finds an installed template with its table
 * password. MakeTemplateFolder writes the chart file first, then recreates the empty tables, and
 * last fills the demo unit, because each stage uses what the one before it wrote. A failure ends
 * the work at once and leaves the stages already written in place.
 */
#include "app/template_folder.h"

#include "accounts/account_tables.h"
#include "accounts/default_chart.h"
#include "core/error_out.h"
#include "core/installation_settings.h"
#include "core/password_store.h"
#include "datamgmt/data_folder_tables.h"
#include "datamgmt/demo_books.h"
#include "operators/operator_store.h"
#include "platform/fs/file_io.h"
#include "platform/fs/folders.h"
#include "platform/fs/fs_error.h"
#include "platform/fs/program_folder.h"
#include "platform/table/table.h"
#include "platform/text/gbk.h"

namespace app {

namespace {

using core::Fail;

// "a/ys" gives "a", and a path without a slash gives an empty string. A trailing slash would only
// be cut off, so callers pass paths without one.
std::string ParentOf(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

std::string InstalledTemplateFolder(const std::string& programFolder) {
  return platform::InstalledPath(programFolder, "ys");
}

std::string TemplatePasswordOf(const std::string& templateFolder) {
  // The settings are read from the folder that holds the template folder, not from the template
  // itself.
  return core::LoadInstallationSettings(ParentOf(templateFolder)).tablePassword;
}

bool MakeTemplateFolder(const std::string& outputFolder, const std::string& chartSourcePath,
                        const std::string& tablePassword, std::string* error) {
  std::string source;
  std::string gbk;
  if (!platform::ReadFileBytes(chartSourcePath, source)) return Fail(error, platform::FsLastError());
  // Converted before anything is written, so an unreadable source or a character outside GBK
  // leaves the output folder untouched.
  if (!platform::Utf8ToGbk(source, gbk))
    return Fail(error, platform::QuotedPlace(chartSourcePath) + "中有不能用 GBK 写出的字");
  const std::string chartPath = outputFolder + "/cspz.ini";
  if (!platform::CreateFolder(outputFolder) || !platform::WriteFileBytes(chartPath, gbk))
    return Fail(error, platform::FsLastError());

  const std::string root = outputFolder + "/ys";
  // Tables of an earlier run go first, so none that has left the table list stays behind in the
  // template.
  if (!platform::RemoveFolderTree(root, outputFolder)) return Fail(error, platform::FsLastError());
  for (const auto& def : datamgmt::TemplateTables()) {
    const std::string path = root + "/" + def.file;
    if (!platform::CreateFolder(ParentOf(path))) return Fail(error, platform::FsLastError());
    if (!platform::TableCreate(path, def.fields, tablePassword))
      return Fail(error, platform::TableErrorText(platform::TableLastReason(), path));
  }
  // The demo unit's books get the same password the tables were just created with, wrapped in a
  // password store because UnitBooks takes it in that form.
  core::InstallationSettings sealing;
  sealing.tablePassword = tablePassword;
  const core::UnitBooks demoUnit(accounts::UnitFolderOf(root, operators::kDemoUnitCode), operators::kDemoUnitName,
                                 operators::kDemoUnitCode, core::CopyTablePassword(core::BuildPasswordStore(sealing)),
                                 root);
  std::string chartError;
  if (!accounts::WriteChartTables(demoUnit, accounts::ReadDefaultChart(chartPath), &chartError))
    return Fail(error, chartError);
  std::string booksError;
  if (!datamgmt::WriteDemoBooks(demoUnit, datamgmt::kDemoBooksYear, datamgmt::kDemoBooksMonth, &booksError))
    return Fail(error, booksError);
  return true;
}

}  // namespace app
