#pragma once
// Typed work from the main window, shared by the tests of the questions a window
// asks before that work would be lost: the questions as the tests expect to meet
// them, and the steps that type the work.
#include <utility>

namespace app {
class MainWindow;
}
namespace platform::forms {
class Form;
}
namespace platform::grid {
class GridControl;
}

namespace e2e {

inline constexpr const char* kVoucherQuestion = "是否保存当前凭证？";
inline constexpr const char* kPaySheetQuestion = "是否保存当前工资表？";
inline constexpr const char* kClaimQuestion = "是否保存当前差旅费报销单？";
inline constexpr const char* kDocumentQuestion = "是否保存当前单据？";
inline constexpr const char* kCardQuestion = "是否保存当前卡片？";

// A figure typed over the pay sheet's demo figures (none of them is this).
inline constexpr const char* kTypedPay = "135300.01";

// 工资管理 opened by its tile on the demo set's sheet of this month; its grid, or null.
platform::grid::GridControl* OpenDemoPaySheet(app::MainWindow& main);
// 张明's 基本工资 cell (row, column) on the demo sheet; -1 where it is missing.
std::pair<int, int> BasePayCell(const platform::grid::GridControl& grid);
// 差旅专管 opened by its link, with claim 12 typed: its number, a purpose and one leg.
platform::forms::Form* OpenTypedClaim(app::MainWindow& main);

}  // namespace e2e
