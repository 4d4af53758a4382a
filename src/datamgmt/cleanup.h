#pragma once
// The clean-up operations of the data: the blank database ("空白数据库"), the
// demo data ("演示数据库"), the swap with the saved copy ("清理库恢复") and the
// voucher clean-up of the current unit. Each destructive operation asks first
// (only "是", or "确认" for the swap, goes on; closing the box cancels),
// copies and checks what it will change, and leaves the data as it was when a
// step fails. The reset, the demo load and the swap are made in a staging
// folder and swapped in as a restore is (SwapStagedData): a crash leaves the
// data as it was or done, and the next start settles it.
#include <functional>
#include <optional>
#include <string>

#include "core/module_table.h"
#include "datamgmt/demo_sources.h"
#include "platform/text/date_time.h"

namespace datamgmt {

// Codes of the answer of a question box.
inline constexpr int kAnswerConfirm = 0;
inline constexpr int kAnswerYes = 5;
// Question button sets: "否"/"是" and "取消"/"确认".
inline constexpr int kNoYesButtons = 4;
inline constexpr int kCancelConfirmButtons = 1;
// Message icons.
inline constexpr int kIconError = 16;
inline constexpr int kIconWarning = 48;
inline constexpr int kIconInformation = 64;

struct CleanupContext {
  std::string programFolder;
  std::string tablePassword;
  // The same as the modules hold it: the voucher clean-up keeps the voucher
  // window's copies of the unit's lines in step with it (unset: they are made
  // anew at the window's next open).
  std::optional<core::ModuleTablePassword> unitTablePassword;
  // The password the template set "ys" is sealed with (InstalledTemplatePassword);
  // unset: the table password. The demo load reseals its copy of the template.
  std::optional<std::string> templatePassword;
  std::string unitCode;  // the voucher clean-up's unit, a folder below "hsk"
  int editionCode = 21;
  // (text, button set) -> the answer's code; closing the box gives 1.
  std::function<int(const std::string&, int)> ask;
  // (text, icon) for the messages.
  std::function<void(const std::string&, int)> tell;
  // The status line of the demo load ("加载正在运行中", "加载完成").
  std::function<void(const std::string&)> status;
  // Runs between folders of a long copy (the window passes its event pump).
  std::function<void()> onStep;
  DemoSources sources = PlatformDemoSources();
};

// The reset empties the tables directly inside these folders (not the unit
// folders below "hsk").
inline constexpr const char* kResetFolders = "gzk,hsk,rsk,spk";

// The table password of the template set the demo load copies: the one of the
// installation settings in the folder that holds "ys".
std::string InstalledTemplatePassword(const std::string& programFolder);

void ResetDatabases(const CleanupContext& context);
void LoadDemoData(const CleanupContext& context);
void RestoreCleanupBackup(const CleanupContext& context);

enum class VoucherCleanup { None, DateRange, ByAccount, All };
// The accounts of a clean-up by account: the general account, and optionally
// one of its detail accounts.
struct VoucherAccount {
  std::string account;
  std::string detail;  // empty: every line of the general account
};
// By account, whole vouchers go: every line of each voucher (年, 月, 号) that
// has a line on the account (and on the detail account when one is given),
// so that no voucher is left unbalanced. An empty account is refused.
void ClearVouchers(const CleanupContext& context, VoucherCleanup kind, const platform::DateTime& from,
                   const platform::DateTime& to, const VoucherAccount& account = {});

// Whether a voucher line's 年/月/日 lie from `from` to `to`, both days included.
bool VoucherInDateRange(int year, int month, int day, const platform::DateTime& from, const platform::DateTime& to);

}  // namespace datamgmt
