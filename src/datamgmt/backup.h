#pragma once
// Backups of the program folder's data: by hand into a folder the user picks
// ("main.fg"), automatically at the first start of a day ("zdbf/main1.fg") and
// at shutdown ("zdbf/main2.fg"), and the restore of any of them. The switches
// and the times of the last backups live in the encrypted settings file
// "<stem>.ini" of the program folder.
#include <functional>
#include <string>
#include <vector>

#include "datamgmt/staged_data_check.h"
#include "platform/text/date_time.h"

namespace datamgmt {

// Where the data is and how the encrypted settings file is opened.
struct DataPlace {
  std::string programFolder;
  std::string stem = "cdk";                       // "cdk": the system folder and "cdk.ini"
  std::function<std::string()> settingsPassword;  // deciphered right before each access
  // The installation's table password: a restore or an import opens the tables
  // it brings with it before they replace the data.
  std::function<std::string()> tablePassword;
};

std::string EncryptedSettingsPath(const DataPlace& place);
std::string ReadDataSetting(const DataPlace& place, const std::string& section, const std::string& key,
                            const std::string& fallback = {});
bool WriteDataSetting(const DataPlace& place, const std::string& section, const std::string& key,
                      const std::string& value);

// The automatic backups' folder "zdbf" and the archive of kind 1 or 2.
std::string AutoBackupFolder(const DataPlace& place);
std::string AutoBackupArchive(const DataPlace& place, int kind);

// The manual backup into `folder`: the module folders, "<stem>.ini" and the
// folder "<stem>" are packed into `folder`/"main.fg", and only then are the
// folder and the time recorded ("备份目录"/"路径", "备份时间") and the time
// handed back in `timeText`. False with the reason when any step failed: no
// archive is then claimed and the record of the last good backup stays.
// `leftOut` names what the data folder holds beside its books (PackArchive).
bool ManualBackup(const DataPlace& place, const std::string& folder, const platform::DateTime& now,
                  std::string* timeText, std::string* error, const std::function<void()>& step = {},
                  std::vector<UndescribedBook>* leftOut = nullptr);

// The automatic backup of kind 1 (start of day) or 2 (shutdown): the module
// folders into "zdbf/main1.fg" or "zdbf/main2.fg"; the time ("自动备份"/
// "备份时间1" or "备份时间2") is recorded only when the archive was made. A
// backup its restore would refuse leaves the older archive as it was; its
// failure is noted in the settings file ("自动备份"/"失败1" or "失败2") until a
// backup of that kind is made, for AutoBackupFailureNotice to tell.
bool AutoBackup(const DataPlace& place, int kind, const platform::DateTime& now, std::string* error);

// What the user is told of an automatic backup of that kind that failed and
// has not been made since, naming the reason and the archive kept; empty when
// none. Once it is told, ForgetAutoBackupFailure clears the note.
std::string AutoBackupFailureNotice(const DataPlace& place, int kind);
void ForgetAutoBackupFailure(const DataPlace& place, int kind);

// Removes what backups and exports killed part-way left (their staging
// folders) in "zdbf", in the last manual backup's folder and in every folder a
// pack was noted as staging in (NotedPackPlace); the program runs it at start.
void RemoveKilledBackupLeftovers(const DataPlace& place);

// The three rows of the restore choice.
enum RestoreRow { kManualRow = 1, kStartOfDayRow = 2, kShutdownRow = 3 };
inline constexpr const char* kRestoreRowTitles[] = {"上次手动备份", "今天首次登陆自动备份", "上次退出自动备份"};

// The archive a row restores from and the time it was made, or why there is none.
struct RestoreSource {
  std::string archive;  // empty: none
  std::string timeText;
  int missingIcon = 0;  // the icon of "备份数据不存在" when there is none
};
// `shownTime` is the time the window shows in that row (the automatic rows take
// theirs from there, the manual row from the settings file).
RestoreSource SourceOfRow(const DataPlace& place, int row, const std::string& shownTime);

// What an archive of that row holds: the module folders, and for the manual
// backup also the system folder and "<stem>.ini".
RestoreLayout RestoreLayoutOf(const DataPlace& place, int row);

// Puts the archive of `source` (row `row`) in place of the data (RestoreArchive).
// The manual archive brings its own "cdk.ini", made before its time was
// recorded: the record of that backup (folder and time) is written again, as
// the archive is still there. `keptUnits` as for RestoreArchive.
bool RestoreFromRow(const DataPlace& place, int row, const RestoreSource& source, std::string* error,
                    std::vector<std::string>* keptUnits = nullptr);

}  // namespace datamgmt
