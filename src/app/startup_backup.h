#pragma once
// Whether the automatic backups are due, from the encrypted settings file
// "cdk.ini" of the program folder. The backups themselves are data management's.
#include <string>
#include <string_view>

#include "core/password_store.h"
#include "platform/text/date_time.h"

namespace app {

// The start-of-day backup is due when [是否开机备份] 1 is "0" and the last one
// (备份时间1) is empty or from a day before `now`.
bool StartupBackupDue(std::string_view switchValue, std::string_view lastBackup, const platform::DateTime& now);
// The shutdown backup runs when [是否关机备份] 1 is "0".
bool ShutdownBackupDue(std::string_view switchValue);

// Makes sure the backup folder "bfk" of a set-up data folder exists and
// answers StartupBackupDue from the settings file. A folder the first run is
// still to set up is left untouched: a refused first run leaves it as it was,
// and one that succeeds makes "bfk" itself.
bool StartupBackupCheck(const std::string& programFolder, const core::PasswordStore& passwords,
                        const platform::DateTime& now);
bool ShutdownBackupCheck(const std::string& programFolder, const core::PasswordStore& passwords);

}  // namespace app
