/*
 * Packs the program folder's data into archives and puts it back, keeping a record of each backup
 * in the encrypted settings file. ManualBackup and AutoBackup hand PackArchive both the contents
 * and the layout from RestoreLayoutOf, the same layout RestoreFromRow later gives to
 * RestoreArchive, so packing and restoring agree on what a row holds. SourceOfRow turns a chosen
 * row into an archive path and a time, and RestoreFromRow takes that result. No setting is held in
 * memory between calls: each read or write goes to the file again.
 */
#include "datamgmt/backup.h"

#include <algorithm>

#include "datamgmt/data_archive.h"
#include "datamgmt/pack_staging.h"
#include "platform/fs/file_io.h"
#include "platform/fs/folders.h"
#include "platform/fs/fs_error.h"
#include "platform/ini/encrypted_ini.h"

namespace datamgmt {

namespace {

constexpr const char* kFolderSection = "备份目录";
constexpr const char* kAutoSection = "自动备份";
// The reason the last automatic backup of a kind failed ("失败1", "失败2"),
// or kNoAutoFailure once it is told or a backup of that kind is made (a
// settings value is never empty).
constexpr const char* kAutoFailureKey = "失败";
constexpr const char* kNoAutoFailure = "无";

}  // namespace

std::string EncryptedSettingsPath(const DataPlace& place) {
  return place.programFolder + "/" + SettingsFileName(place.stem);
}

std::string ReadDataSetting(const DataPlace& place, const std::string& section, const std::string& key,
                            const std::string& fallback) {
  // Calling an unset std::function throws, so a place without the callback goes on with an empty
  // password.
  const std::string password = place.settingsPassword ? place.settingsPassword() : std::string();
  return platform::ReadEncryptedIni(EncryptedSettingsPath(place), password, section, key, fallback);
}

bool WriteDataSetting(const DataPlace& place, const std::string& section, const std::string& key,
                      const std::string& value) {
  const std::string password = place.settingsPassword ? place.settingsPassword() : std::string();
  return platform::WriteEncryptedIni(EncryptedSettingsPath(place), password, section, key, value);
}

std::string AutoBackupFolder(const DataPlace& place) { return place.programFolder + "/zdbf"; }

// Kind 2 gives "<programFolder>/zdbf/main2.fg". The kind is not checked here; AutoBackup and
// SourceOfRow pass only 1 or 2.
std::string AutoBackupArchive(const DataPlace& place, int kind) {
  return AutoBackupFolder(place) + "/main" + std::to_string(kind) + ".fg";
}

bool ManualBackup(const DataPlace& place, const std::string& folder, const platform::DateTime& now,
                  std::string* timeText, std::string* error, const std::function<void()>& step,
                  std::vector<UndescribedBook>* leftOut) {
  if (folder.empty()) {
    if (error) *error = "没有备份路径，请选择路径";
    return false;
  }
  // The reason is taken from the last file error, so no other file call may come between the
  // failed creation and this text.
  if (!platform::IsDirectory(folder) && !platform::CreateFolder(folder)) {
    if (error)
      *error = "备份目录" + platform::FsErrorText(platform::FsLastReason(), platform::FsLastErrorFile(), folder);
    return false;
  }
  ArchiveContent content;
  content.folders = ModuleFolders();
  content.folders.push_back(SystemFolder(place.stem));
  content.files = {SettingsFileName(place.stem)};
  // Until a setting is first written there is no settings file to take along.
  if (!platform::FileExists(EncryptedSettingsPath(place))) content.files.clear();
  // The row's restore layout goes along with the contents, so the pack can be judged by what its
  // restore will expect.
  content.restoredAs = RestoreLayoutOf(place, kManualRow);
  if (!PackArchive(place.programFolder, content, folder, "bf", folder + "/main.fg", error, step, leftOut)) return false;
  // The folder and the time are recorded together and only for an archive that
  // was made: the row "上次手动备份" must never pair one backup's folder with
  // another's time.
  const std::string text = platform::DateTimeToText(now);
  // Read before it is overwritten, for the way back. If the folder goes from D:/a to E:/b and the
  // time then cannot be written, D:/a is put back beside its own old time.
  const std::string oldFolder = ReadDataSetting(place, kFolderSection, "路径");
  if (!WriteDataSetting(place, kFolderSection, "路径", folder)) {
    if (error) *error = "备份已完成，但备份记录无法保存";
    return false;
  }
  if (!WriteDataSetting(place, kFolderSection, "备份时间", text)) {
    if (!oldFolder.empty()) WriteDataSetting(place, kFolderSection, "路径", oldFolder);
    if (error) *error = "备份已完成，但备份时间无法记录";
    return false;
  }
  if (timeText) *timeText = text;
  return true;
}

// Any other kind is refused before anything is touched, and `error` is then left as it was.
bool AutoBackup(const DataPlace& place, int kind, const platform::DateTime& now, std::string* error) {
  if (kind != 1 && kind != 2) return false;
  ArchiveContent content;
  content.folders = ModuleFolders();
  // Kinds and rows are numbered differently: kind 1 is row 2 and kind 2 is row 3.
  content.restoredAs = RestoreLayoutOf(place, kind == 1 ? kStartOfDayRow : kShutdownRow);
  const std::string failureKey = kAutoFailureKey + std::to_string(kind);
  std::string why;
  if (!PackArchive(place.programFolder, content, AutoBackupFolder(place), "bf", AutoBackupArchive(place, kind), &why)) {
    // Noted for the next start, when nobody may be there to read it now; a
    // settings line holds no line break.
    std::string noted = why;
    std::replace(noted.begin(), noted.end(), '\n', ' ');
    WriteDataSetting(place, kAutoSection, failureKey, noted);
    if (error) *error = why;
    return false;
  }
  // A note that was never written stays absent. Clearing comes before the time is recorded, so a
  // failure to record the time leaves no old reason standing against an archive that was made.
  if (!ReadDataSetting(place, kAutoSection, failureKey).empty())
    WriteDataSetting(place, kAutoSection, failureKey, kNoAutoFailure);
  if (!WriteDataSetting(place, kAutoSection, "备份时间" + std::to_string(kind), platform::DateTimeToText(now))) {
    if (error) *error = "备份时间无法记录";
    return false;
  }
  return true;
}

std::string AutoBackupFailureNotice(const DataPlace& place, int kind) {
  if (kind != 1 && kind != 2) return {};
  const std::string failureKey = kAutoFailureKey + std::to_string(kind);
  const std::string why = ReadDataSetting(place, kAutoSection, failureKey);
  // Empty means no failure was ever noted, "无" that the last one is settled; neither leaves
  // anything to tell.
  if (why.empty() || why == kNoAutoFailure) return {};
  const std::string last = ReadDataSetting(place, kAutoSection, "备份时间" + std::to_string(kind));
  const std::string archive = "“zdbf/main" + std::to_string(kind) + ".fg”";
  // The recorded time decides the last sentence: with one, the older archive is named with its
  // date; without one, the user learns that there is nothing to restore yet.
  return std::string(kind == 1 ? "开机自动备份" : "关机自动备份") + "没有完成：\n" + why + "\n" +
         (last.empty() ? "还没有可以恢复的" + archive + "。" : archive + "仍是" + last + "的备份。");
}

void ForgetAutoBackupFailure(const DataPlace& place, int kind) {
  if (kind == 1 || kind == 2)
    WriteDataSetting(place, kAutoSection, kAutoFailureKey + std::to_string(kind), kNoAutoFailure);
}

void RemoveKilledBackupLeftovers(const DataPlace& place) {
  RemoveLeftPackStagingInNotedPlaces(place.programFolder);
  RemoveLeftPackStaging(AutoBackupFolder(place));
  // The setting is empty until a manual backup has been recorded, and then there is no folder to
  // search.
  if (const std::string folder = ReadDataSetting(place, kFolderSection, "路径"); !folder.empty())
    RemoveLeftPackStaging(folder);
}

RestoreSource SourceOfRow(const DataPlace& place, int row, const std::string& shownTime) {
  RestoreSource source;
  if (row == kManualRow) {
    const std::string folder = ReadDataSetting(place, kFolderSection, "路径");
    // Set ahead of the early return, because the caller needs the icon exactly when `archive` is
    // empty.
    source.missingIcon = 32;
    if (folder.empty()) return source;
    source.archive = folder + "/main.fg";
    source.timeText = ReadDataSetting(place, kFolderSection, "备份时间");
    return source;
  }
  source.missingIcon = row == kStartOfDayRow ? 0 : 32;
  if (shownTime.empty() || (row != kStartOfDayRow && row != kShutdownRow)) return source;
  // Back from row to kind: row 2 reads main1.fg and row 3 reads main2.fg.
  source.archive = AutoBackupArchive(place, row == kStartOfDayRow ? 1 : 2);
  source.timeText = shownTime;
  return source;
}

// ManualBackup lists the system folder and the settings file itself, so a change to what the
// manual row holds has to be made in both places.
RestoreLayout RestoreLayoutOf(const DataPlace& place, int row) {
  RestoreLayout layout;
  layout.folders = ModuleFolders();
  if (row == kManualRow) {
    layout.folders.push_back(SystemFolder(place.stem));
    layout.files.push_back(SettingsFileName(place.stem));
    layout.systemFolder = SystemFolder(place.stem);
  }
  layout.tablePassword = place.tablePassword ? place.tablePassword() : std::string();
  return layout;
}

bool RestoreFromRow(const DataPlace& place, int row, const RestoreSource& source, std::string* error,
                    std::vector<std::string>* keptUnits) {
  if (source.archive.empty()) {
    if (error) *error = "备份数据不存在";
    return false;
  }
  // Must be read before the restore, which can replace the settings file. A backup into E:/b is
  // packed while the settings still name the previous folder D:/a, so afterwards this value could
  // no longer be read from the file.
  const std::string folder = ReadDataSetting(place, kFolderSection, "路径");
  if (!RestoreArchive(source.archive, place.programFolder, RestoreLayoutOf(place, row), error, keptUnits)) return false;
  if (row == kManualRow && !folder.empty()) {
    // The results are not looked at: the data has been replaced by now, and the restore counts as
    // done either way.
    WriteDataSetting(place, kFolderSection, "路径", folder);
    WriteDataSetting(place, kFolderSection, "备份时间", source.timeText);
  }
  return true;
}

}  // namespace datamgmt
