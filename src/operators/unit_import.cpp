/*
 * Builds an operator's unit list in memory and copies another unit's account files on disk. The
 * import first makes the refusals that need no writing, then backs up the current chart to the
 * scratch folder, and only then overwrites the unit's files.
 */
#include "unit_import.h"

#include <algorithm>
#include <filesystem>

#include "core/data_folders.h"
#include "operators/units.h"
#include "platform/fs/file_io.h"
#include "platform/fs/file_ops.h"
#include "platform/fs/folders.h"

namespace operators {

std::vector<UnitChoice> MergeUnitsByName(const std::vector<UnitChoice>& listed, const std::vector<UnitChoice>& ticked) {
  std::vector<UnitChoice> out = listed;
  for (const auto& unit : ticked) {
    // Searches `out`, not `listed`, so a name ticked twice is added once; on a clash the listed
    // unit keeps its code.
    const bool known = std::any_of(out.begin(), out.end(), [&](const UnitChoice& u) { return u.name == unit.name; });
    if (!known) out.push_back(unit);
  }
  return out;
}

// Units A with code 01 and B with code 02 give "A!01&B!02"; nothing is escaped, so the fields must
// not contain the separators.
std::string UnitListText(const std::vector<UnitChoice>& units) {
  std::string out;
  for (std::size_t i = 0; i < units.size(); ++i) out += (i ? "&" : "") + units[i].name + "!" + units[i].code;
  return out;
}

ChartImportResult ImportAccountSettings(const std::string& programFolder, const std::string& unitFolder,
                                        const std::string& code) {
  if (code.empty()) return {false, "请选择一个被导入单位", false};
  const std::string root = core::DataSubfolder(programFolder, core::kUnitsFolder);
  const std::string source = root + "/" + code;
  // Checked before `source` is used, because `code` becomes part of a path.
  if (!IsPlainUnitCode(code) || !platform::IsInsideFolder(source, root)) return {false, "导入失败", true};
  // Canonical paths let two spellings of one folder compare equal.
  std::error_code ec;
  if (std::filesystem::weakly_canonical(source, ec) == std::filesystem::weakly_canonical(unitFolder, ec))
    return {false, "不能从当前单位导入自己的设置", false};
  const std::string backup = core::DataSubfolder(programFolder, core::kScratchFolder) + "/kmdr_zzkm.edb";
  platform::CreateFolder(core::DataSubfolder(programFolder, core::kScratchFolder));
  const bool hadChart = platform::FileExists(unitFolder + "/zzkm.edb");
  // The backup must precede the overwrite; if it fails, the unit's files have not been touched
  // yet.
  if (hadChart && !platform::CopyFileTo(unitFolder + "/zzkm.edb", backup)) return {false, "导入失败", true};
  if (!platform::CopyFileTo(source + "/zzkm.edb", unitFolder + "/zzkm.edb")) return {false, "导入失败", true};
  if (!platform::CopyFileTo(source + "/slkm.edb", unitFolder + "/slkm.edb")) {
    // Put the general accounts back so the chart does not mix two units.
    if (hadChart) platform::CopyFileTo(backup, unitFolder + "/zzkm.edb");
    return {false, "导入失败", true};
  }
  return {true, "导入成功", false};
}

}  // namespace operators
