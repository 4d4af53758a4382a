#pragma once
// Typed work from the main window, shared by the tests of the questions a window
// asks before that work would be lost: the questions as the tests expect to meet
// them, and the steps that type the work.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/forms/modal.h"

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

class FormDriver;

inline constexpr const char* kVoucherQuestion = "是否保存当前凭证？";
inline constexpr const char* kPaySheetQuestion = "是否保存当前工资表？";
inline constexpr const char* kClaimQuestion = "是否保存当前差旅费报销单？";
inline constexpr const char* kDocumentQuestion = "是否保存当前单据？";
inline constexpr const char* kCardQuestion = "是否保存当前卡片？";

// A figure typed over the pay sheet's demo figures (none of them is this).
inline constexpr const char* kTypedPay = "135300.01";

// 工资管理 opened by its tile on the demo set's sheet of this month; its grid, or null.
platform::grid::GridControl* OpenDemoPaySheet(app::MainWindow& main);
// 工资管理's drawn command or set button with that caption (payroll::kPayrollCommands,
// kPayrollSetButtons), clicked by a hand; true once the window has taken the click in.
bool ClickPayrollButtonByHand(platform::forms::Form& payroll, const std::string& caption);
// Row `row` (from 0) of 工资管理's drawn list `list` (payroll::kPayrollSetList,
// kPayrollMonthList), clicked the same way.
bool ClickPayrollRowByHand(platform::forms::Form& payroll, const std::string& list, int row);
// 张明's 基本工资 cell (row, column) on the demo sheet; -1 where it is missing.
std::pair<int, int> BasePayCell(const platform::grid::GridControl& grid);
// 差旅专管 opened by its link, with claim 12 typed: its number, a purpose and one leg; null when it
// did not open.
platform::forms::Form* OpenTypedClaim(app::MainWindow& main);
// 财务单据's boxes and lists a receipt is drawn up with, and its buttons.
inline constexpr const char* kDocumentTypeList = "单据类型选择框";
inline constexpr const char* kDocumentAmountBox = "实际发生金额";
inline constexpr const char* kDocumentPartyBox = "单位名称框";
inline constexpr const char* kDocumentPurposeBox = "用途框";
inline constexpr const char* kDocumentFundList = "组合框6";
inline constexpr const char* kDocumentNumberBox = "单据编号框";
inline constexpr const char* kDocumentDrawUpButton = "按钮2";  // 开单

// A receipt drawn up (开单) in 财务单据 as a hand does it and not saved: 收货款 picked in the
// type list, `amount`, `party` and `purpose` typed into their boxes, 现金 picked, 开单
// clicked; true once the receipt's number shows. Each step is a real click or key at the
// place the window draws it, once the window has the keyboard; where the program shows on
// no X server, the form is filled and clicked through Qt instead. False, with a failure
// added, when a step is not taken.
[[nodiscard]] bool DrawUpReceipt(platform::forms::Form& documents, const std::string& amount = "300",
                                 const std::string& party = "华联商场", const std::string& purpose = "收回货款");

// While the handler lives, every box asking "是否保存…" is answered with `answer` and its
// text kept in `questions`; the first one's box is grabbed to `shot` (a PNG path) when one
// is given, and `whileAsked` runs as each comes. Every other box and window is left to
// `driver`.
platform::forms::ScopedModalHandler AnswerSaveQuestions(FormDriver& driver, std::vector<std::string>& questions,
                                                        int answer, const std::string& shot = "",
                                                        std::function<void()> whileAsked = {});
// The message box on display, of whichever window asked, saved as the PNG `path`.
void GrabActiveBox(const std::string& path);
// What a cell holds for the operator: its open editor's text, else the cell's.
std::string TextInCell(const platform::grid::GridControl& grid, int row, int column);

}  // namespace e2e
