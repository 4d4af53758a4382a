#pragma once
// The window "科目汇总表": the vouchers of one month summarised per general
// account over a range of voucher numbers, kept under a summary number in
// "zzk.edb" (保存, 修改, 删除), the month's stored summaries listed and shown,
// the summary printed (打印, 打印设置), and the year-end carry-forward opened.
#include <functional>
#include <string>
#include <vector>

#include "vouchers/voucher_tables.h"

namespace core {
class KitFormSurface;
class KitImageButtonRow;
class KitPeriodBoxes;
}  // namespace core
namespace uikit {
class DuiLabel;
}  // namespace uikit

namespace vouchers {

inline constexpr const char* kSummaryWindowName = "科目汇总表";

// Control names the tests reach.
inline constexpr const char* kSummaryBoxes[5] = {"年度框", "月份框", "首号框", "尾号框", "汇总号框"};
inline constexpr const char* kSummarySigners[4] = {"电子主管框", "电子出纳框", "电子审核框", "电子制单框"};
inline constexpr const char* kSummaryCountLabel = "凭证张数";
// The count line over a month whose voucher lines cannot be read whole; the
// notice strip (kSummaryNotice) then says why.
inline constexpr const char* kUncountedMonth = "无法读取凭证表";
inline constexpr const char* kMonthPicker = "列表框1";
inline constexpr const char* kSummaryList = "列表框2";
inline constexpr const char* kSummaryViewer = "查询显示器1";
inline constexpr const char* kSummaryNotice = "汇总不符提示";  // above a stored summary its vouchers no longer give
inline constexpr const char* kSummaryButtons[7] = {"打印", "打印设置", "修改", "删除", "保存", "汇总", "年末结转"};
inline constexpr const char* kSummaryEditor = "编辑框1";  // the in-place editor of the drawn boxes

inline constexpr const char* kNoVouchersMessage = "尚未创建本年凭证，因此也不能汇总";
inline constexpr const char* kSummaryListHint = "    双击查看汇总记录";

struct SummaryWindowContext {
  core::UnitBooks books;             // the unit's vouchers and summaries; its name printed after "核算单位："
  int year = 0, month = 0, day = 0;  // today
};

// 年末结转 opens the year-end carry-forward, which another module owns: the
// program wires it here (books, today's year and month). Without it the
// button does nothing.
void SetYearEndCarryForward(std::function<void(const core::UnitBooks& books, int year, int month)> open);

// Opens the window modally; returns when it is closed. Without "pz.edb" it
// says so and does not open.
void OpenSummaryWindow(const SummaryWindowContext& context);

// The drawn surface of the window open now, for tests; null members when none is open or no kit runs.
struct SummarySurface {
  core::KitFormSurface* kit = nullptr;
  core::KitPeriodBoxes* boxes = nullptr;  // the five boxes of kSummaryBoxes
  const core::KitImageButtonRow* buttons = nullptr;
  uikit::DuiLabel* title = nullptr;
  uikit::DuiLabel* count = nullptr;
  uikit::DuiLabel* notice = nullptr;
  std::vector<uikit::DuiLabel*> prompts;  // 年度 .. 号
  std::vector<uikit::DuiLabel*> signers;  // 会计主管 .. 制单
};
SummarySurface OpenSummarySurface();

}  // namespace vouchers
