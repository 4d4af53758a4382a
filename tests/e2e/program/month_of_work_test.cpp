// An accountant's month through the real program: the built `tavrin` started
// in a fresh program folder on the run's X server, driven by real mouse and key
// events from outside, photographed at every step.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "printed_text.h"
#include "program_run.h"
#include "screen_driver.h"
#include "support/event_waits.h"
#include "support/test_support.h"
#include "x_session.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

// Window titles, as the program sets them.
constexpr const char* kLoginTitle = "操作员登录";
constexpr const char* kMainTitle = "Tavrin财务综合管理系统8.65.0.0";

// Where the windows' layouts put the controls the month needs, in window
// coordinates (each the middle of the control's rectangle in the window's code).
namespace at {
// The login window (490x286): its first combo box 分组 (128x22 at (312, 112));
// Tab goes on through 姓名, 核算单位, the drawn password box and 登录.
constexpr Spot kLoginGroup{372, 123};
// A form's window without a window manager: its own title bar, 26 px high, above the controls.
constexpr int kFormCaption = 26;
// 操作员权限设置 (700x516): the first name of the name grid (230 wide at
// (230, 56), a heading row, then rows of 22 px), the drawn buttons 导入单位,
// 核算单位设置 and 保存.
constexpr Spot kRightsFirstName{280, 56 + 22 + 11};
constexpr Spot kRightsImportUnits{346, 443};
constexpr Spot kRightsUnitSetup{425, 443};
constexpr Spot kRightsSave{636, 488};
// 导入可核算单位 (260x320): the first unit of its tick list (at (14, 14)), the button 导入.
constexpr Spot kImportFirstUnit{74, kFormCaption + 14 + 9};
constexpr Spot kImportButton{130, kFormCaption + 280};
// 科目设置 (800x590, a drawn window): the button 导入 (140x28 at (644, 538)). 会计设置导入
// (280x330): its unit list (at (16, 34), rows of about 20 px in the units'
// order), the button 开始导入 (100x28 at (90, 276)).
constexpr Spot kChartImport{714, 552};
constexpr Spot kChartImportFirstUnit{140, kFormCaption + 34 + 10};
constexpr Spot kChartImportStart{140, kFormCaption + 290};
// 设置核算单位 (660x490): the boxes 单位编号 and 单位名称, the button 保存.
constexpr Spot kUnitCode{209, 322};
constexpr Spot kUnitName{519, 322};
constexpr Spot kUnitSave{240, 445};

// The voucher window (1024x670): the buttons 新建 and 插入行 (80x25 at y 149,
// from x 16, 80 apart), the image button 保存 (62x30 at y 32, 390 px from the
// right edge), and the grid at (16, 172): two heading rows, then a row of 22
// px per line; 摘要 is its first shown column, 205 px wide.
constexpr Spot kVoucherNew{56, 161};
constexpr Spot kVoucherInsertLine{136, 161};
Spot VoucherSave(const TopWindow& window) { return {window.width - 390 + 31, 47}; }
Spot VoucherPrint(const TopWindow& window) { return {window.width - 390 + 3 * 62 + 31, 47}; }
// The report's print preview (900x700): its tool bar's first action 打印 and its last, 关闭.
constexpr Spot kReportPreviewPrint{24, 16};
constexpr Spot kReportPreviewClose{448, 16};
// The grid's print preview (900x700): the buttons 打印 first and 关闭 last in the row on top.
constexpr Spot kGridPreviewPrint{50, 26};
constexpr Spot kGridPreviewClose{850, 26};

// 科目汇总表 (maximised): the drawn boxes 从第, 到第 and 汇 (50x22 at y 96, from
// x 60, 100 apart), the image buttons (68x52 at y 68, 60 apart from w - 460):
// 打印 the first, 保存 the fifth, 汇总 the sixth.
constexpr Spot kSummaryFrom{285, 107};
constexpr Spot kSummaryTo{385, 107};
constexpr Spot kSummaryNumber{485, 107};
auto SummaryButton(int n) {
  return [n](const TopWindow& window) { return Spot{window.width - 460 + 60 * (n - 1) + 30, 94}; };
}

// 报表管理 (maximised): the drawn statement list (158 wide, 8 px from the
// right edge, from y 138: a title row, then rows of 22 px), the image button
// 彩色打印 (the first of three, 80 apart from w - 290, from y 32).
auto StatementRow(int row) {
  return [row](const TopWindow& window) { return Spot{window.width - 166 + 60, 138 + 22 * (row + 1) + 11}; };
}
Spot StatementColourPrint(const TopWindow& window) { return {window.width - 290 + 38, 62}; }
Spot VoucherNarration(int line) { return {119, 172 + 1 + 44 + 11 + 22 * line}; }

// 数据备份与恢复 (654x340): the folder box, the restore table (rows of 22 px
// under a heading row; the tick column 从中恢复 after columns of 153 and 270
// px, the first row the backup by hand), the buttons 备份 and 恢复.
constexpr Spot kBackupFolder{320, 82};
constexpr Spot kBackupTickByHand{110 + 1 + 153 + 270 + 38, 106 + 1 + 22 + 11};
constexpr Spot kBackupButton{160, 285};
constexpr Spot kRestoreButton{325, 285};
// The main window's caption button that opens the tools menu: the fourth from
// the right (the close button 39 px, the others 28 px wide).
Spot ToolsMenuButton(const TopWindow& main) { return {main.width - 3 - 39 - 28 * 2 - 14, 10}; }

// The ledger windows (1100x700, maximised or not): the account list (160 wide,
// or 150 in the three-column ledger, 8 px from the right edge, from y 138:
// a title row, then rows of 22 px in the chart's order), the tool buttons
// (62x60 at y 32, or y 60 in the three-column ledger, from w - 60n - 20 for n buttons).
auto LedgerAccountRow(int listWidth, int row) {
  return [=](const TopWindow& window) {
    return Spot{window.width - listWidth - 8 + listWidth / 2, 138 + 22 * (row + 1) + 11};
  };
}
auto LedgerButton(int buttons, int index, int top) {
  return [=](const TopWindow& window) { return Spot{window.width - 60 * buttons - 20 + 62 * index + 31, top + 30}; };
}
// The chart's order: 库存现金 first, 银行存款 second.
constexpr int kBankAccountRow = 1;
constexpr int kCashAccountRow = 0;

// 差旅费专项管理 (1000 wide): its claim panel (820 wide) centred, 10 px under
// the drawn title (y 22, 30 high); on it the boxes 编号 (120 wide, 32 px
// from the panel's right edge) and 姓名 (at x 252) and 出差事由 (at x 76);
// 保存 (80x32) 530 px into the panel, 6 px under the panel's 340 px.
constexpr int kTravelPanelTop = 22 + 30 + 10;
auto TravelPanelSpot(int x, int y) {
  return [=](const TopWindow& window) { return Spot{(window.width - 820) / 2 + x, kTravelPanelTop + y}; };
}
const auto kTravelNumber = TravelPanelSpot(820 - 120 - 32 + 60, 12 + 12);
const auto kTravelName = TravelPanelSpot(252 + 40, 44 + 12);
const auto kTravelPurpose = TravelPanelSpot(76 + 300, 108 + 12);
const auto kTravelSave = TravelPanelSpot(530 + 40, 340 + 6 + 16);
// Under the panel, 插入行 (80x26) 10 px in, 打印 the last of the three 80 px
// apart from 530; the claim grid (800 wide at (10, 140)): two title rows,
// then a leg per row of 22 px, the columns sharing the width in fixed parts.
const auto kTravelInsertLeg = TravelPanelSpot(10 + 40, 340 + 13);
const auto kTravelPrint = TravelPanelSpot(530 + 2 * 80 + 40, 340 + 6 + 16);
auto TravelLegCell(int leg, int column) {
  static constexpr int kWidths[] = {40, 40, 80, 80, 64, 64, 64, 40, 48, 56, 40, 48, 56, 64};
  int left = 10 + 1;
  for (int c = 0; c < column; ++c) left += kWidths[c];
  return TravelPanelSpot(left + kWidths[column] / 2, 140 + 1 + 22 * (2 + leg) + 11);
}

// The tiles 人事管理, 工资管理 and 单据中心 (4 to 6, 120x100) 180 px under the
// tile 会计凭证, 120 px apart from (w - 580) / 2 + 120.
auto ModuleTile(int tile) {
  return [tile](const TopWindow& main) {
    return Spot{static_cast<int>((main.width - 580) / 2.0 + (tile - 3) * 120) + 60,
                static_cast<int>((main.height - 280) / 2.0) + 180 + 50};
  };
}

// 财务单据 (maximised, its controls where the form places them): the type box
// (150x22 at (96, 84)), the amount box (at (96, 132)), the party box (210 wide
// at (338, 132)), the fund type box (90 wide at (630, 132)), 用途 (300 wide at
// (64, 440)), and the buttons 开单 and 制作凭证 (84x32 at y 508, 92 apart from x 640).
constexpr Spot kDocumentType{171, 95};
constexpr Spot kDocumentAmount{156, 143};
constexpr Spot kDocumentParty{420, 143};
constexpr Spot kDocumentFund{670, 143};
constexpr Spot kDocumentPurpose{214, 451};
constexpr Spot kDocumentDrawUp{682, 524};
constexpr Spot kDocumentSave{958, 524};

// Tavrin工资管理 (maximised): the image button 帐套管理 (94x80 at (w - 290,
// 32)), the drawn set list (150 wide, 8 px from the right edge, from y 138: a
// title row, then rows of 22 px), the command 保存 (the fifth of 88x22 at y 110
// from x 16), the pay sheet at (8, 138): two title rows, rows of 22 px,
// 姓名 and then the items in columns of 80 px.
Spot PayrollSetDesign(const TopWindow& window) { return {window.width - 290 + 47, 72}; }
auto PayrollSetRow(int row) {
  return [row](const TopWindow& window) { return Spot{window.width - 158 + 75, 138 + 22 * (row + 1) + 11}; };
}
constexpr Spot kPayrollSave{16 + 4 * 88 + 44, 121};
constexpr Spot PayCell(int row, int column) { return {8 + 1 + 80 * column + 40, 138 + 1 + 22 * (2 + row) + 11}; }
// 帐套设计 (760x470 under its title bar): 新建帐套, the boxes and buttons 添加
// of the earning and deduction items, the two account boxes, 编辑 under the
// staff, 保存帐套.
constexpr Spot kSetNew{545 + 49, kFormCaption + 354 + 13};
constexpr Spot kSetEarningBox{195 + 80, kFormCaption + 290 + 11};
constexpr Spot kSetAddEarning{195 + 38, kFormCaption + 318 + 13};
constexpr Spot kSetDeductionBox{370 + 80, kFormCaption + 290 + 11};
constexpr Spot kSetAddDeduction{370 + 38, kFormCaption + 318 + 13};
constexpr Spot kSetAccount{345 + 80, kFormCaption + 354 + 11};
constexpr Spot kSetDetailAccount{345 + 80, kFormCaption + 382 + 11};
constexpr Spot kSetEditStaff{555 + 92, kFormCaption + 308 + 13};
constexpr Spot kSetSave{652 + 49, kFormCaption + 354 + 13};
// 职工筛选器 (600x430): 全部显示, the first name of the offered tick list (150
// wide at (200, 48)), 添加, 确定.
constexpr Spot kPickerShowAll{362 + 44, kFormCaption + 210 + 14};
constexpr Spot kPickerFirstName{200 + 100, kFormCaption + 48 + 9};
constexpr Spot kPickerAdd{362 + 44, kFormCaption + 90 + 14};
constexpr Spot kPickerConfirm{462 + 60, kFormCaption + 382 + 15};

// The main window places its controls by its size (w x h): the links 会计设置,
// 凭证汇总, 差旅专管 and 单位权限 (7 to 10) in a row 160 px above the bottom,
// 80 px apart from (w - 320) / 2, each 100x28.
auto MainLink(int link) {
  return [link](const TopWindow& main) {
    return Spot{static_cast<int>((main.width - 320) / 2.0 + (link - 7) * 80) + 50, main.height - 160 + 14};
  };
}
// The links 总分类账 and 三栏明细账 (100x32) one under the other from
// ((w - 300) / 2 + 120, (h - 339) / 2 + 46).
auto LedgerLink(int link) {
  return [link](const TopWindow& main) {
    return Spot{static_cast<int>((main.width - 300) / 2.0 + 120) + 50,
                static_cast<int>((main.height - 339) / 2.0 + 46) + 32 * (link - 1) + 16};
  };
}
// The link 会计报表 (the fourth, 100x32) under the tile 会计报表 (160x50 at
// ((w - 539) / 2 + 360, (h - 339) / 2)), at its right edge.
Spot StatementsLink(const TopWindow& main) {
  return {static_cast<int>((main.width - 539) / 2.0 + 360) + 160 - 50,
          static_cast<int>((main.height - 339) / 2.0) + 50 + 16};
}
// The button 锁定 (70x32) at ((w - 420) / 2 + 350, h - 100).
Spot LockButton(const TopWindow& main) {
  return {static_cast<int>((main.width - 420) / 2.0 + 350) + 35, main.height - 100 + 16};
}
// The tile 会计凭证 (139x100) at ((w - 539) / 2, (h - 280) / 2).
Spot VoucherTile(const TopWindow& main) {
  return {static_cast<int>((main.width - 539) / 2.0) + 70, static_cast<int>((main.height - 280) / 2.0) + 50};
}
}  // namespace at

// The controls of the chart's new accounts, the opening balances, the
// allocation and the multi-column ledger.
namespace at {
// 科目设置 (a drawn window, so no caption above its controls): the search box
// 科目全称 and 查找, the detail name box 编辑框8 and its 保存, the column name
// box 编辑框2 with 添加 and the structure's 保存.
constexpr Spot kChartFindName{151, 552};
constexpr Spot kChartFind{441, 552};
constexpr Spot kChartDetailName{560, 384};
constexpr Spot kChartDetailSave{512, 418};
constexpr Spot kChartColumnName{714, 384};
constexpr Spot kChartColumnAdd{678, 418};
constexpr Spot kChartStructureSave{750, 418};
// 一级科目编辑 (330x300, a form beside the chart): 编号框, 快捷框, 名称框, the
// radio buttons 资产类 and 多栏, the button 保存.
constexpr Spot kEditorNumber{210, kFormCaption + 32};
constexpr Spot kEditorShortcut{210, kFormCaption + 66};
constexpr Spot kEditorName{210, kFormCaption + 100};
constexpr Spot kEditorAssets{132, kFormCaption + 138};
constexpr Spot kEditorMultiColumn{212, kFormCaption + 184};
constexpr Spot kEditorSave{52, kFormCaption + 245};

// 上年初始化 (1000x660): the tab box at (8, 8); the controls of its first
// page, whose top is under the tab bar: the radio button 上年结转数, 打开,
// the grid (at (10, 46): a heading row and rows of 22 px), and per half (484
// px apart) the boxes 借方 and 贷方 (92 px wide at y 502, 96 apart) and 添加.
constexpr int kOpeningPageLeft = 8 + 1;
constexpr int kOpeningPageTop = kFormCaption + 8 + 29;
constexpr Spot OpeningSpot(int x, int y) { return {kOpeningPageLeft + x, kOpeningPageTop + y}; }
constexpr Spot kOpeningLastYear = OpeningSpot(20, 24);
constexpr Spot kOpeningOpen = OpeningSpot(555, 24);
constexpr Spot OpeningGridRow(int row) { return OpeningSpot(60, 46 + 1 + 22 * row + 11); }
constexpr Spot OpeningAmountBox(bool liability, bool credit) {
  return OpeningSpot(10 + 484 * liability + 96 * credit + 46, 514);
}
constexpr Spot OpeningSave(bool liability) { return OpeningSpot(10 + 484 * liability + 292 + 28, 514); }

// The voucher grid's column 分摊 (32 px wide, after 摘要, 总账科目, 明细科目,
// 借方金额 and 贷方金额).
Spot VoucherAllocationCell(int line) { return {765, VoucherNarration(line).y}; }
// 多栏账簿费用分摊 (640x220): the grid at (16, 56) shows the account's columns
// (90 px wide) on its second row; the button 保存.
Spot AllocationColumnCell(int column) { return {16 + 1 + 90 * column + 45, kFormCaption + 56 + 1 + 22 + 11}; }
constexpr Spot kAllocationSave{150, kFormCaption + 184};

// The main window's link 多栏科目账簿, the third under 总分类账; the
// multi-column ledger's account list (160 wide, from y 128) and its first
// tool button 打印 of three.
const auto kMultiColumnLedgerLink = LedgerLink(3);
Spot MultiColumnLedgerAccountRow(const TopWindow& window) { return {window.width - 160 - 8 + 80, 128 + 22 + 11}; }
const auto kMultiColumnLedgerPrint = LedgerButton(3, 0, 32);
}  // namespace at

// The month is worked in a unit of its own, set up by the test: its books
// start empty (the demo unit 1001 comes with books of its own) and it takes
// over the demo unit's chart. It is the second of the operator's units.
constexpr const char* kMonthUnit = "1002";
constexpr int kMonthUnitPlace = 1;

constexpr const char* kRightsTitle = "操作员权限设置";
constexpr const char* kUnitTitle = "设置核算单位";
constexpr const char* kUnitImportTitle = "导入可核算单位";
constexpr const char* kChartTitle = "科目设置";
constexpr const char* kChartImportTitle = "会计设置导入";
constexpr const char* kVoucherTitle = "Tavrin软件电子凭证";
constexpr const char* kPreviewTitle = "打印预览";
constexpr const char* kPrintDialogTitle = "打印";  // Qt's print dialog, in Chinese as the program loads it
constexpr const char* kSummaryTitle = "科目汇总表";
constexpr const char* kStatementsTitle = "报表管理";
constexpr const char* kBackupTitle = "数据备份与恢复";
constexpr const char* kGeneralLedgerTitle = "总分类账";
constexpr const char* kTravelTitle = "差旅费专项管理";
constexpr const char* kThreeColumnLedgerTitle = "三栏明细账";
constexpr const char* kDocumentsTitle = "财务单据";
constexpr const char* kPayrollTitle = "Tavrin工资管理";
constexpr const char* kSetDesignTitle = "帐套设计";
constexpr const char* kNewSetTitle = "新建工资帐套";
constexpr const char* kStaffPickerTitle = "职工筛选器";
constexpr const char* kPayrollSaveQuestionTitle = "请认真核对时间";
constexpr const char* kAccountEditorTitle = "一级科目编辑";
constexpr const char* kOpeningBalancesTitle = "上年初始化";
constexpr const char* kAllocationTitle = "多栏账簿费用分摊";
constexpr const char* kMultiColumnLedgerTitle = "多栏帐薄打印";

// One line of a voucher as typed: 摘要, the general account (what the figures
// are summed under) and its shortcut (快捷方式; none on a detail line, which
// belongs to the account line above it), the place of its detail account in
// the drop-down list (none: -1), the amounts in yuan (0: the cell stays empty).
struct TypedLine {
  std::string narration;
  std::string account;
  std::string shortcut;
  int detail = -1;
  long debit = 0;
  long credit = 0;
};
using TypedVoucher = std::vector<TypedLine>;

// The month: twelve vouchers of different kinds. The eighth and the eleventh
// have an account line with detail lines under it, the tenth is allocated over
// the columns of the multi-column account, the last closes the income accounts
// (the multi-column one through its columns).
const std::vector<TypedVoucher>& MonthVouchers() {
  static const std::vector<TypedVoucher> vouchers{
      {{"提取现金", "库存现金", "kcxj", -1, 1000, 0}, {"提取现金", "银行存款", "yhck", -1, 0, 1000}},
      {{"股东投资", "银行存款", "yhck", -1, 200000, 0}, {"股东投资", "实收资本", "sszb", -1, 0, 200000}},
      {{"购入商品", "库存商品", "kcsp", -1, 50000, 0}, {"购入商品", "应付账款", "yfzk", -1, 0, 50000}},
      {{"销售商品", "应收账款", "yszk", -1, 80000, 0}, {"销售商品", "主营业务收入", "zyywsr", -1, 0, 80000}},
      {{"结转销售成本", "主营业务成本", "zyywcb", -1, 30000, 0}, {"结转销售成本", "库存商品", "kcsp", -1, 0, 30000}},
      {{"收回货款", "银行存款", "yhck", -1, 60000, 0}, {"收回货款", "应收账款", "yszk", -1, 0, 60000}},
      {{"支付货款", "应付账款", "yfzk", -1, 20000, 0}, {"支付货款", "银行存款", "yhck", -1, 0, 20000}},
      {{"计提工资", "管理费用", "glfy", -1, 9000, 0},
       {"计提工资", "应付职工薪酬", "yfzgxc", -1, 0, 0},
       {"工资", "应付职工薪酬", "", 0, 0, 8000},
       {"职工福利", "应付职工薪酬", "", 1, 0, 1000}},
      {{"支付办公费", "管理费用", "glfy", -1, 500, 0}, {"支付办公费", "库存现金", "kcxj", -1, 0, 500}},
      {{"支付研发费", "研发费用", "yffy", -1, 6000, 0}, {"支付研发费", "银行存款", "yhck", -1, 0, 6000}},
      {{"计提非货币性福利", "管理费用", "glfy", -1, 1200, 0},
       {"计提非货币性福利", "应付职工薪酬", "yfzgxc", -1, 0, 0},
       {"非货币性福利", "应付职工薪酬", "", 6, 0, 1200}},
      {{"结转收入", "主营业务收入", "zyywsr", -1, 80000, 0},
       {"结转收入", "本年利润", "bnlr", -1, 0, 80000},
       {"结转费用", "本年利润", "bnlr", -1, 46700, 0},
       {"结转费用", "主营业务成本", "zyywcb", -1, 0, 30000},
       {"结转费用", "管理费用", "glfy", -1, 0, 10700},
       {"结转研发费用", "研发费用", "yffy", -1, 0, 0},
       {"结转人工费", "研发费用", "", 0, 0, 4000},
       {"结转材料费", "研发费用", "", 1, 0, 2000}},
  };
  return vouchers;
}

// The travel claim's legs: per leg the amounts typed into its columns
// (飞机车船费 4, 住宿费 5, 杂费 6, 途中补助 天数 7 and 标准 8), and the claim's total.
const std::vector<std::vector<std::pair<int, long>>>& TravelLegs() {
  static const std::vector<std::vector<std::pair<int, long>>> legs{{{4, 680}, {5, 300}, {6, 45}},
                                                                   {{4, 520}, {7, 3}, {8, 50}}};
  return legs;
}
constexpr long kTravelClaimTotal = 680 + 300 + 45 + 520 + 3 * 50;

// What the modules post in the month, numbered after the typed vouchers, as
// the modules make them: the financial document (a customer's payment
// received in cash) and the payroll month (the set's net pay, posted to the
// set's account 应付职工薪酬 and paid in cash).
constexpr long kReceivedFromCustomer = 15000;
// Per employee, as typed: 基本工资, 个人所得税. The first's figures lie above
// 131,072 yuan, where single precision drops cents (its net 3000.01 came out
// 3000.02); the nets' cents add up to whole yuan, which the books below count in.
const std::vector<std::vector<std::string>>& PayOfMonth() {
  static const std::vector<std::vector<std::string>> pay{{"136815.01", "133815"}, {"2800.99", "15"}, {"2250", "5"}};
  return pay;
}
long long Cents(const std::string& amount) { return std::llround(std::stod(amount) * 100); }
long NetPayOfMonth() {
  long long cents = 0;
  for (const std::vector<std::string>& employee : PayOfMonth()) cents += Cents(employee[0]) - Cents(employee[1]);
  return static_cast<long>(cents / 100);
}
const std::vector<TypedVoucher>& ModuleVouchers() {
  static const std::vector<TypedVoucher> vouchers{
      {{"收货款", "库存现金", "", -1, kReceivedFromCustomer, 0},
       {"收货款", "应收账款", "", -1, 0, kReceivedFromCustomer}},
      {{"发放本月工资", "应付职工薪酬", "", -1, NetPayOfMonth(), 0},
       {"发放本月工资", "库存现金", "", -1, 0, NetPayOfMonth()}},
  };
  return vouchers;
}

// Every voucher of the month in the order of its number.
std::vector<TypedVoucher> PostedVouchers() {
  std::vector<TypedVoucher> vouchers = MonthVouchers();
  vouchers.insert(vouchers.end(), ModuleVouchers().begin(), ModuleVouchers().end());
  return vouchers;
}

// The month's figures computed here from the vouchers above, independently of
// the program: each general account's balance (debit less credit, from its
// opening balance below) and the month's debit and credit totals.
struct MonthFigures {
  std::map<std::string, long> balances;
  std::map<std::string, std::pair<long, long>> movements;  // debit and credit
  long debit = 0;
  long credit = 0;
};

// The opening balances typed into 上年初始化 as last year's closing figures:
// the account, its row in its half of the grid (the chart's order), the half
// (liabilities and equity, or assets) and the amount on the account's side.
struct TypedOpening {
  std::string account;
  int row = 0;
  bool liability = false;
  long amount = 0;
};

const std::vector<TypedOpening>& OpeningBalances() {
  static const std::vector<TypedOpening> openings{
      {"库存现金", 1, false, 5000}, {"库存商品", 15, false, 20000}, {"实收资本", 16, true, 25000}};
  return openings;
}

// The books before the month: the opening balances alone.
MonthFigures OpeningFigures() {
  MonthFigures figures;
  for (const TypedOpening& opening : OpeningBalances())
    figures.balances[opening.account] += opening.liability ? -opening.amount : opening.amount;
  return figures;
}

MonthFigures ExpectedFigures() {
  MonthFigures figures = OpeningFigures();
  for (const TypedVoucher& voucher : PostedVouchers())
    for (const TypedLine& line : voucher) {
      figures.balances[line.account] += line.debit - line.credit;
      figures.movements[line.account].first += line.debit;
      figures.movements[line.account].second += line.credit;
      figures.debit += line.debit;
      figures.credit += line.credit;
    }
  return figures;
}

// A printed line: a label it holds and the amounts (in yuan) it shows, left to right.
struct PrintedLine {
  std::string label;
  std::vector<long> amounts;
};

// The voucher summary: each account's debit and credit movement (the
// non-zero ones), and the month's totals, which must agree.
std::vector<PrintedLine> ExpectedSummaryLines(const MonthFigures& figures) {
  std::vector<PrintedLine> lines;
  for (const auto& [account, movement] : figures.movements) {
    PrintedLine line{account, {}};
    for (long amount : {movement.first, movement.second})
      if (amount != 0) line.amounts.push_back(amount);
    lines.push_back(line);
  }
  lines.push_back({"合     计", {figures.debit, figures.credit}});
  return lines;
}

// The balance sheet's lines that the month touches, from the balances: assets
// are debit balances, liabilities and equity credit ones; the year's profit
// shows as 未分配利润. Both totals are the sum of the debit balances.
std::vector<PrintedLine> ExpectedBalanceSheetLines(const MonthFigures& figures) {
  const auto balance = [&](const std::string& account) {
    const auto it = figures.balances.find(account);
    return it == figures.balances.end() ? 0L : it->second;
  };
  long assets = 0;
  for (const auto& [account, amount] : figures.balances) assets += amount > 0 ? amount : 0;
  return {
      {"货币资金", {balance("库存现金") + balance("银行存款")}},
      {"应收账款", {balance("应收账款")}},
      {"存货", {balance("库存商品")}},
      {"应付账款", {-balance("应付账款")}},
      {"应付职工薪酬", {-balance("应付职工薪酬")}},
      {"实收资本", {-balance("实收资本")}},
      {"未分配利润", {-balance("本年利润")}},
      {"资产总计", {assets, assets}},
  };
}

// The balance sheet prints per side 期末余额 then 年初余额 (last year's
// closing balances); an amount of 0 prints empty.
std::vector<PrintedLine> WithOpeningColumn(const std::vector<PrintedLine>& closing,
                                           const std::vector<PrintedLine>& opening) {
  std::vector<PrintedLine> lines;
  for (std::size_t i = 0; i < closing.size(); ++i) {
    PrintedLine line{closing[i].label, {}};
    for (std::size_t k = 0; k < closing[i].amounts.size(); ++k)
      for (long amount : {closing[i].amounts[k], opening[i].amounts[k]})
        if (amount != 0) line.amounts.push_back(amount);
    lines.push_back(line);
  }
  return lines;
}

// The general account the month adds to the chart, a multi-column one (an
// expense account, on the debit side), and its columns in the order added.
struct NewGeneralAccount {
  std::string number, shortcut, name;
  std::vector<std::string> columns;
};
const NewGeneralAccount kMultiColumnAccount{"5604", "yffy", "研发费用", {"人工费", "材料费"}};
// The detail account the month adds under an existing account.
constexpr const char* kDetailOwner = "应付职工薪酬";
constexpr const char* kNewDetail = "非货币性福利";

// A line of the multi-column account allocated over its columns in the
// allocation window: the line's 摘要 and the amount typed per column.
struct TypedAllocation {
  std::string narration;
  std::vector<long> shares;
};

const std::vector<TypedAllocation>& MonthAllocations() {
  static const std::vector<TypedAllocation> allocations{{"支付研发费", {4000, 2000}}};
  return allocations;
}

const TypedAllocation* AllocationOf(const TypedLine& line) {
  if (line.account != kMultiColumnAccount.name || line.shortcut.empty()) return nullptr;
  for (const TypedAllocation& allocation : MonthAllocations())
    if (allocation.narration == line.narration) return &allocation;
  return nullptr;
}

// The multi-column ledger of the month: a row per allocated line (its columns
// as allocated) and per detail line (the whole amount in its column, a credit
// negative on this debit-side account), with the running balance; then the
// month's totals. Amounts of 0 print empty.
std::vector<PrintedLine> ExpectedMultiColumnLines() {
  const std::size_t columns = kMultiColumnAccount.columns.size();
  std::vector<PrintedLine> lines;
  long debit = 0, credit = 0, balance = 0;
  std::vector<long> totals(columns);
  for (const TypedVoucher& voucher : MonthVouchers())
    for (const TypedLine& line : voucher) {
      if (line.account != kMultiColumnAccount.name) continue;
      std::vector<long> shares(columns);
      if (const TypedAllocation* allocation = AllocationOf(line))
        shares = allocation->shares;
      else if (line.detail >= 0)
        shares[line.detail] = line.debit - line.credit;
      else
        continue;  // the account line above detail lines
      debit += line.debit;
      credit += line.credit;
      balance += line.debit - line.credit;
      PrintedLine printed{line.narration, {}};
      for (long amount : {line.debit, line.credit, balance})
        if (amount != 0) printed.amounts.push_back(amount);
      for (std::size_t k = 0; k < columns; ++k) {
        totals[k] += shares[k];
        if (shares[k] != 0) printed.amounts.push_back(shares[k]);
      }
      lines.push_back(printed);
    }
  PrintedLine month{"本月合计", {debit, credit}};
  if (balance != 0) month.amounts.push_back(balance);
  month.amounts.insert(month.amounts.end(), totals.begin(), totals.end());
  lines.push_back(month);
  return lines;
}

// The close button of a kit window's caption: 39x19 at the right end, 3 px in
// (5 px more while the window is not maximised).
Spot CaptionClose(const TopWindow& window) { return {window.width - 25, 10}; }

bool OnOwnXServer() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  return std::getenv("DISPLAY") != nullptr && platform != nullptr && std::string(platform) == "xcb";
}

class MonthOfWork : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!OnOwnXServer())
      GTEST_SKIP() << "drives the real program by X input: run it on an X server of its own "
                      "(scripts/test.sh does, under xvfb-run with QT_QPA_PLATFORM=xcb)";
    ASSERT_TRUE(x_.IsOpen()) << "no X server with the XTEST extension at $DISPLAY";
    output_ = testsupport::OutputFolder("e2e_month_of_work");
    // Last run's pictures and printouts go; this run's replace them.
    for (const auto& entry : std::filesystem::directory_iterator(output_)) std::filesystem::remove_all(entry.path());
    home_ = output_ + "/home";
    std::filesystem::create_directories(home_);
  }

  // The program started on the test's program folder.
  void Start() {
    program_ = std::make_unique<ProgramRun>(TAVRIN_BIN_DIR "/tavrin", folder_.path(), home_, output_ + "/program.log");
    ASSERT_TRUE(program_->Started());
    screen_ = std::make_unique<ScreenDriver>(x_, *program_, output_);
  }

  // The login window answered by keyboard as a new user would: the first
  // group and name chosen with the arrow key, the unit in the given place of
  // the name's units, the password typed, Enter.
  void SignIn(const std::string& password, int unitPlace) {
    const std::optional<TopWindow> login = screen_->Await(kLoginTitle);  // the first run lays down the data first
    ASSERT_TRUE(login);
    screen_->Settle();
    screen_->Shot("login");
    screen_->Click(*login, at::kLoginGroup);
    for (int downs : {1, 1, unitPlace + 1}) {
      for (int k = 0; k < downs; ++k) screen_->Key(XK_Down);
      screen_->Key(XK_Tab);
    }
    screen_->Type(password);
    screen_->Settle();
    screen_->Shot("login_filled");
    screen_->Key(XK_Return);
    ASSERT_TRUE(screen_->AwaitGone(kLoginTitle));
    ASSERT_TRUE(screen_->Await(kMainTitle));
    screen_->Settle();
    screen_->Shot("main_window");
  }

  // The program closed through its caption's close button and the question 是否关闭程序? answered 是.
  void Close() {
    const std::optional<TopWindow> main = screen_->Await(kMainTitle);
    ASSERT_TRUE(main);
    screen_->Click(*main, CaptionClose);
    const std::optional<TopWindow> question = screen_->AwaitMessageBox();
    ASSERT_TRUE(question);
    screen_->Settle();
    screen_->Shot("close_question");
    screen_->ClickMessageBoxButton(*question, 1);  // 是 (否 is the rightmost)
    EXPECT_EQ(program_->WaitForExit(testsupport::kWaitGuard), 0);
  }

  // 锁定, and the login it opens answered for the unit in that place.
  void SignInAnew(int unitPlace) {
    const std::optional<TopWindow> main = screen_->Await(kMainTitle);
    ASSERT_TRUE(main);
    screen_->Click(*main, at::LockButton);
    ASSERT_NO_FATAL_FAILURE(SignIn("168", unitPlace));
  }

  // The chart of accounts of the demo unit (the first) taken over by the
  // signed-in unit, whose chart starts empty: 会计设置 → 科目设置, 导入, the
  // unit chosen, 开始导入.
  void TakeOverDemoChart() {
    const std::optional<TopWindow> main = screen_->Await(kMainTitle);
    ASSERT_TRUE(main);
    screen_->Click(*main, at::MainLink(7));
    screen_->Settle();
    for (unsigned long key : {XK_Down, XK_Return}) screen_->Key(key);
    const std::optional<TopWindow> chart = screen_->Await(kChartTitle);
    ASSERT_TRUE(chart);
    screen_->Settle();
    screen_->Shot("chart_empty");
    screen_->Click(*chart, at::kChartImport);
    const std::optional<TopWindow> import = screen_->Await(kChartImportTitle);
    ASSERT_TRUE(import);
    screen_->Click(*import, at::kChartImportFirstUnit);
    screen_->Settle();
    screen_->Shot("chart_import");
    screen_->Click(*import, at::kChartImportStart);
    ASSERT_NO_FATAL_FAILURE(ConfirmMessage("chart_imported"));
    screen_->Key(XK_Escape);  // closes the form as its caption's close button would
    ASSERT_TRUE(screen_->AwaitGone(kChartImportTitle));
    screen_->Settle();
    screen_->Shot("chart_taken_over");
    screen_->Click(*chart, CaptionClose);
    ASSERT_TRUE(screen_->AwaitGone(kChartTitle));
  }

  // A second unit set up through 单位权限 → 核算单位设置: code and name typed,
  // 保存; then given to the signed-in operator (the first name): 导入单位 with
  // the new unit (the second in the list) ticked, 保存.
  void SetUpSecondUnit(const std::string& code, const std::string& name) {
    const std::optional<TopWindow> rights = OpenFromMain(at::MainLink(10), kRightsTitle);
    ASSERT_TRUE(rights);
    screen_->Shot("rights");
    screen_->Click(*rights, at::kRightsUnitSetup);
    const std::optional<TopWindow> units = screen_->Await(kUnitTitle);
    ASSERT_TRUE(units);
    screen_->Click(*units, at::kUnitCode);
    screen_->Type(code);
    screen_->Click(*units, at::kUnitName);
    screen_->Type(name);
    screen_->Settle();
    screen_->Shot("unit_typed");
    screen_->Click(*units, at::kUnitSave);
    screen_->Settle();
    screen_->Shot("unit_saved");
    ASSERT_TRUE(screen_->Await(kUnitTitle));  // no message box came up meanwhile
    screen_->Click(*units, CaptionClose);
    ASSERT_TRUE(screen_->AwaitGone(kUnitTitle));

    screen_->Click(*rights, at::kRightsFirstName);
    screen_->Click(*rights, at::kRightsImportUnits);
    const std::optional<TopWindow> import = screen_->Await(kUnitImportTitle);
    ASSERT_TRUE(import);
    screen_->Click(*import, at::kImportFirstUnit);
    screen_->Key(XK_Down);
    screen_->Key(XK_space);  // ticks the second unit
    screen_->Settle();
    screen_->Shot("unit_import");
    screen_->Click(*import, at::kImportButton);
    ASSERT_TRUE(screen_->AwaitGone(kUnitImportTitle));
    screen_->Settle();
    screen_->Shot("rights_units");
    screen_->Click(*rights, at::kRightsSave);
    ASSERT_NO_FATAL_FAILURE(ConfirmMessage("rights_saved"));
    screen_->Click(*rights, CaptionClose);
    ASSERT_TRUE(screen_->AwaitGone(kRightsTitle));
    EXPECT_TRUE(std::filesystem::is_directory(folder_ / ("hsk/" + code))) << "the unit's books were not laid down";
  }

  // A voucher typed into the voucher window: 新建, then per line 插入行 and its
  // cells by keyboard (the account through the follow box and its list, the
  // detail account from its drop-down list), 保存, the answer 保存成功 confirmed.
  void EnterVoucher(const TopWindow& window, const TypedVoucher& lines) {
    screen_->Click(window, at::kVoucherNew);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const TypedLine& line = lines[i];
      screen_->Click(window, at::kVoucherInsertLine);
      screen_->Click(window, at::VoucherNarration(static_cast<int>(i)));
      screen_->Type(line.narration);
      screen_->Key(XK_Tab);
      if (!line.shortcut.empty()) {
        screen_->Key(XK_Return);  // the follow box
        screen_->Type(line.shortcut);
        screen_->Key(XK_Return);  // into the list of matching accounts
        screen_->Key(XK_Return);  // its first entry
      }
      screen_->Key(XK_Tab);
      if (line.detail >= 0) {
        screen_->Key(XK_Return);  // the detail accounts of the account above
        for (int k = 0; k < line.detail; ++k) screen_->Key(XK_Down);
        screen_->Key(XK_Return);
      }
      screen_->Key(XK_Tab);
      if (line.debit != 0) screen_->Type(std::to_string(line.debit));
      screen_->Key(XK_Tab);
      if (line.credit != 0) screen_->Type(std::to_string(line.credit));
      screen_->Key(XK_Tab);
      if (const TypedAllocation* allocation = AllocationOf(line)) {
        ASSERT_NO_FATAL_FAILURE(Allocate(window, static_cast<int>(i), *allocation));
      }
    }
    screen_->Settle();
    screen_->Shot("voucher_typed");
    screen_->Click(window, at::VoucherSave);
    const std::optional<TopWindow> saved = screen_->AwaitMessageBox();
    ASSERT_TRUE(saved);
    screen_->Settle();
    screen_->Shot("voucher_saved");
    screen_->ClickMessageBoxButton(*saved, 0);
    ASSERT_TRUE(screen_->AwaitGone(saved->title));
  }

  // Vouchers entered; the last one printed to "<printout>.pdf" unless that is empty.
  void EnterVouchers(const std::vector<TypedVoucher>& vouchers, const std::string& printout) {
    const std::optional<TopWindow> window = OpenFromMain(at::VoucherTile, kVoucherTitle);
    ASSERT_TRUE(window);
    screen_->Shot("voucher_window");
    for (const TypedVoucher& voucher : vouchers) ASSERT_NO_FATAL_FAILURE(EnterVoucher(*window, voucher));
    if (!printout.empty()) {
      screen_->Click(*window, at::VoucherPrint);
      ASSERT_NO_FATAL_FAILURE(PrintPreviewToPdf(printout, at::kReportPreviewPrint, at::kReportPreviewClose));
    }
    screen_->Click(*window, CaptionClose);
    ASSERT_TRUE(screen_->AwaitGone(kVoucherTitle));
  }

  // The open print preview's 打印, the print dialog answered with Enter (its
  // printer "Print to File (PDF)", the only one on a machine without printers,
  // and the file it proposes in the program's home folder), the preview closed;
  // the PDF kept as build/test-output/.../<name>.pdf.
  void PrintPreviewToPdf(const std::string& name, Spot print, Spot close) {
    const std::optional<TopWindow> preview = screen_->Await(kPreviewTitle);
    ASSERT_TRUE(preview);
    screen_->Settle();
    screen_->Shot(name + "_preview");
    screen_->Click(*preview, print);
    const std::optional<TopWindow> dialog = screen_->Await(kPrintDialogTitle);
    ASSERT_TRUE(dialog);
    screen_->Settle();
    screen_->Shot(name + "_print_dialog");
    screen_->Key(XK_Return);
    ASSERT_TRUE(screen_->AwaitGone(kPrintDialogTitle));
    const std::optional<std::filesystem::path> pdf = AwaitPdf();
    ASSERT_TRUE(pdf) << "no PDF file was written into " << home_;
    std::filesystem::rename(*pdf, output_ + "/" + name + ".pdf");
    screen_->Click(*preview, close);
    ASSERT_TRUE(screen_->AwaitGone(kPreviewTitle));
  }

  // A window opened by a click on the main window (a link, a tile), awaited
  // and let settle; empty when it did not come.
  std::optional<TopWindow> OpenFromMain(const std::function<Spot(const TopWindow&)>& spotOf, const std::string& title) {
    const std::optional<TopWindow> main = screen_->Await(kMainTitle);
    if (!main) {
      ADD_FAILURE() << "the main window is not there";
      return std::nullopt;
    }
    screen_->Click(*main, spotOf);
    std::optional<TopWindow> window = screen_->Await(title);
    if (window) screen_->Settle();
    return window;
  }

  // A drawn box given a new value: the editor laid over it on a click, its text replaced.
  void TypeIntoBox(const TopWindow& window, Spot box, const std::string& text) {
    screen_->Click(window, box);
    screen_->Key(XK_a, false, true);
    screen_->Type(text);
  }

  // Confirms the message box the last command showed (its only button 确认).
  void ConfirmMessage(const std::string& shot) {
    const std::optional<TopWindow> box = screen_->AwaitMessageBox();
    ASSERT_TRUE(box);
    screen_->Settle();
    screen_->Shot(shot);
    screen_->ClickMessageBoxButton(*box, 0);
    ASSERT_TRUE(screen_->AwaitGone(box->title));
  }

  // The month's vouchers summarised (all of them, from number 1, as summary 1) and the summary kept.
  void SummariseMonth() {
    const std::optional<TopWindow> window = OpenFromMain(at::MainLink(8), kSummaryTitle);
    ASSERT_TRUE(window);
    TypeIntoBox(*window, at::kSummaryFrom, "1");
    TypeIntoBox(*window, at::kSummaryTo, std::to_string(PostedVouchers().size()));
    TypeIntoBox(*window, at::kSummaryNumber, "1");
    screen_->Click(*window, at::SummaryButton(6));
    screen_->Settle();
    screen_->Shot("summary");
    screen_->Click(*window, at::SummaryButton(5));
    ASSERT_NO_FATAL_FAILURE(ConfirmMessage("summary_saved"));
    screen_->Click(*window, at::SummaryButton(1));
    ASSERT_NO_FATAL_FAILURE(PrintPreviewToPdf("voucher_summary", at::kReportPreviewPrint, at::kReportPreviewClose));
    screen_->Click(*window, CaptionClose);
    ASSERT_TRUE(screen_->AwaitGone(kSummaryTitle));
  }

  // The balance sheet and the income statement computed for the month; the
  // balance sheet printed to a PDF file.
  void ComputeStatements() {
    const std::optional<TopWindow> window = OpenFromMain(at::StatementsLink, kStatementsTitle);
    ASSERT_TRUE(window);
    screen_->Shot("statements");
    screen_->Click(*window, at::StatementRow(2));
    screen_->Settle();
    screen_->Shot("income_statement");
    screen_->Click(*window, at::StatementRow(0));
    screen_->Settle();
    screen_->Shot("balance_sheet");
    screen_->Click(*window, at::StatementColourPrint);
    ASSERT_NO_FATAL_FAILURE(PrintPreviewToPdf("balance_sheet", at::kGridPreviewPrint, at::kGridPreviewClose));
    screen_->Click(*window, CaptionClose);
    ASSERT_TRUE(screen_->AwaitGone(kStatementsTitle));
  }

  // The PDF file the print wrote into the home folder, once it is whole (its
  // last line the end-of-file mark); the shared guard at the most.
  std::optional<std::filesystem::path> AwaitPdf() {
    const auto end = std::chrono::steady_clock::now() + testsupport::kWaitGuard;
    while (std::chrono::steady_clock::now() < end) {
      for (const auto& entry : std::filesystem::directory_iterator(home_)) {
        if (entry.path().extension() == ".pdf" && IsWholePdf(entry.path())) return entry.path();
      }
      std::this_thread::sleep_for(200ms);
    }
    return std::nullopt;
  }

  static bool IsWholePdf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    while (!bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r')) bytes.pop_back();
    return bytes.size() >= 5 && bytes.compare(bytes.size() - 5, 5, "%%EOF") == 0;
  }

  // The general ledger of the bank account shown and printed to a PDF file
  // through its preview; the three-column ledger of the same account shown.
  void LookAtLedgers() {
    const std::optional<TopWindow> main = screen_->Await(kMainTitle);
    ASSERT_TRUE(main);
    ASSERT_NO_FATAL_FAILURE(PrintGeneralLedger(at::kBankAccountRow, "general_ledger"));

    screen_->Click(*main, at::LedgerLink(2));
    std::optional<TopWindow> window = screen_->Await(kThreeColumnLedgerTitle);
    ASSERT_TRUE(window);
    screen_->Settle();
    screen_->Click(*window, at::LedgerAccountRow(150, at::kBankAccountRow));
    screen_->Settle();
    screen_->Shot("three_column_ledger");
    screen_->Click(*window, CaptionClose);
    ASSERT_TRUE(screen_->AwaitGone(kThreeColumnLedgerTitle));
  }

  // A travel claim drawn up in 差旅专管: its number, traveller and purpose, 保存.
  void DrawUpTravelClaim() {
    const std::optional<TopWindow> window = OpenFromMain(at::MainLink(9), kTravelTitle);
    ASSERT_TRUE(window);
    screen_->Click(*window, at::kTravelNumber);
    screen_->Type("1");
    screen_->Click(*window, at::kTravelName);
    screen_->Type("张三");
    screen_->Click(*window, at::kTravelPurpose);
    screen_->Type("拜访客户");
    ASSERT_NO_FATAL_FAILURE(TypeTravelLegs(*window));
    screen_->Settle();
    screen_->Shot("travel_claim");
    screen_->Click(*window, at::kTravelSave);
    ASSERT_NO_FATAL_FAILURE(ConfirmMessage("travel_claim_saved"));
    screen_->Click(*window, at::kTravelPrint);
    ASSERT_NO_FATAL_FAILURE(PrintPreviewToPdf("travel_claim", at::kReportPreviewPrint, at::kReportPreviewClose));
    screen_->Click(*window, CaptionClose);
    ASSERT_TRUE(screen_->AwaitGone(kTravelTitle));
  }

  // The claim's legs: per leg 插入行, then its amounts typed cell by cell
  // (a key opens a cell's editor, Tab keeps what was typed).
  void TypeTravelLegs(const TopWindow& window) {
    for (std::size_t leg = 0; leg < TravelLegs().size(); ++leg) {
      screen_->Click(window, at::kTravelInsertLeg);
      screen_->Settle();
      for (const auto& [column, amount] : TravelLegs()[leg]) {
        screen_->Click(window, at::TravelLegCell(static_cast<int>(leg), column));
        screen_->Type(std::to_string(amount));
        screen_->Key(XK_Tab);
      }
    }
  }

  // 收货款 drawn up in 财务单据 (opened by its tile): the type chosen from its
  // list, the amount, the customer and 用途 typed, the fund 现金 chosen, 开单;
  // 制作凭证 posts it and answers 保存完成.
  void DrawUpDocument() {
    const std::optional<TopWindow> window = OpenFromMain(at::ModuleTile(6), kDocumentsTitle);
    ASSERT_TRUE(window);
    screen_->Shot("documents");
    ChooseFirstItem(*window, at::kDocumentType);  // 收货款
    screen_->Click(*window, at::kDocumentAmount);
    screen_->Type(std::to_string(kReceivedFromCustomer));
    screen_->Click(*window, at::kDocumentParty);
    screen_->Type("安达公司");
    ChooseFirstItem(*window, at::kDocumentFund);  // 现金
    screen_->Click(*window, at::kDocumentPurpose);
    screen_->Type("收回货款");
    screen_->Click(*window, at::kDocumentDrawUp);
    screen_->Settle();
    screen_->Shot("document_drawn_up");
    screen_->Click(*window, at::kDocumentSave);
    ASSERT_NO_FATAL_FAILURE(ConfirmMessage("document_saved"));
    screen_->Click(*window, CaptionClose);
    ASSERT_TRUE(screen_->AwaitGone(kDocumentsTitle));
  }

  // A drop-down list opened by a click and its first item taken by keyboard
  // (Home: the list may open with any item under the pointer).
  void ChooseFirstItem(const TopWindow& window, Spot box) {
    screen_->Click(window, box);
    screen_->Settle();
    screen_->Key(XK_Home);
    screen_->Key(XK_Return);
  }

  // The month's pay in 工资管理: a set of the branch's own made in 帐套设计
  // (its items, three staff picked from the roster, the account the pay is
  // posted to), chosen, the pay typed into its sheet, 保存 answered 确认.
  void PayMonth() {
    const std::optional<TopWindow> window = OpenFromMain(at::ModuleTile(5), kPayrollTitle);
    ASSERT_TRUE(window);
    screen_->Shot("payroll");
    screen_->Click(*window, at::PayrollSetDesign);
    ASSERT_NO_FATAL_FAILURE(DesignPayrollSet());
    screen_->Click(*window, at::PayrollSetRow(1));
    screen_->Settle();
    for (std::size_t employee = 0; employee < PayOfMonth().size(); ++employee)
      for (std::size_t item = 0; item < PayOfMonth()[employee].size(); ++item) {
        screen_->Click(*window, at::PayCell(static_cast<int>(employee), static_cast<int>(item) + 1));
        screen_->Type(PayOfMonth()[employee][item]);
        screen_->Key(XK_Tab);
      }
    screen_->Settle();
    screen_->Shot("pay_typed");
    screen_->Click(*window, at::kPayrollSave);
    const std::optional<TopWindow> question = screen_->Await(kPayrollSaveQuestionTitle);
    ASSERT_TRUE(question);
    screen_->Settle();
    screen_->Shot("pay_save_question");
    screen_->ClickMessageBoxButton(*question, 1);  // 确认 (取消 is the rightmost)
    ASSERT_TRUE(screen_->AwaitGone(kPayrollSaveQuestionTitle));
    ASSERT_NO_FATAL_FAILURE(ConfirmMessage("pay_saved"));
    screen_->Click(*window, CaptionClose);
    ASSERT_TRUE(screen_->AwaitGone(kPayrollTitle));
  }

  // 帐套设计: 新建帐套 named, the items 基本工资 and 个人所得税 added, the
  // first three of the roster picked through 编辑, the accounts typed, 保存帐套.
  void DesignPayrollSet() {
    const std::optional<TopWindow> design = screen_->Await(kSetDesignTitle);
    ASSERT_TRUE(design);
    screen_->Settle();
    screen_->Click(*design, at::kSetNew);
    ASSERT_TRUE(screen_->Await(kNewSetTitle));
    screen_->Settle();
    screen_->Type("分店人员");
    screen_->Key(XK_Return);
    ASSERT_TRUE(screen_->AwaitGone(kNewSetTitle));
    screen_->Click(*design, at::kSetEarningBox);
    screen_->Type("基本工资");
    screen_->Click(*design, at::kSetAddEarning);
    screen_->Click(*design, at::kSetDeductionBox);
    screen_->Type("个人所得税");
    screen_->Click(*design, at::kSetAddDeduction);
    TypeIntoBox(*design, at::kSetAccount, "应付职工薪酬");
    TypeIntoBox(*design, at::kSetDetailAccount, "工资");

    screen_->Click(*design, at::kSetEditStaff);
    const std::optional<TopWindow> picker = screen_->Await(kStaffPickerTitle);
    ASSERT_TRUE(picker);
    screen_->Settle();
    screen_->Click(*picker, at::kPickerShowAll);
    screen_->Settle();
    screen_->Click(*picker, at::kPickerFirstName);
    for (std::size_t employee = 0; employee < PayOfMonth().size(); ++employee) {
      if (employee > 0) screen_->Key(XK_Down);
      screen_->Key(XK_space);
    }
    screen_->Click(*picker, at::kPickerAdd);
    screen_->Settle();
    screen_->Shot("staff_picked");
    screen_->Click(*picker, at::kPickerConfirm);
    ASSERT_TRUE(screen_->AwaitGone(kStaffPickerTitle));
    screen_->Settle();
    screen_->Shot("payroll_set");
    screen_->Click(*design, at::kSetSave);
    ASSERT_NO_FATAL_FAILURE(ConfirmMessage("payroll_set_saved"));
    screen_->Key(XK_Escape);
    ASSERT_TRUE(screen_->AwaitGone(kSetDesignTitle));
  }

  // The general ledger of the account in that row of its list shown and
  // printed to "<name>.pdf" through its preview.
  void PrintGeneralLedger(int accountRow, const std::string& name) {
    const std::optional<TopWindow> window = OpenFromMain(at::LedgerLink(1), kGeneralLedgerTitle);
    ASSERT_TRUE(window);
    screen_->Click(*window, at::LedgerAccountRow(160, accountRow));
    screen_->Settle();
    screen_->Shot(name);
    screen_->Click(*window, at::LedgerButton(4, 1, 32));  // 预览
    ASSERT_NO_FATAL_FAILURE(PrintPreviewToPdf(name, at::kReportPreviewPrint, at::kReportPreviewClose));
    screen_->Click(*window, CaptionClose);
    ASSERT_TRUE(screen_->AwaitGone(kGeneralLedgerTitle));
  }

  // 数据备份与恢复 opened from the tools menu: 数据管理 → 数据备份.
  std::optional<TopWindow> OpenBackupWindow() {
    const std::optional<TopWindow> main = screen_->Await(kMainTitle);
    if (!main) return std::nullopt;
    screen_->Click(*main, at::ToolsMenuButton);
    screen_->Settle();
    for (unsigned long key : {XK_Down, XK_Down, XK_Right, XK_Return}) screen_->Key(key);
    return screen_->Await(kBackupTitle);
  }

  // The books backed up by hand into a folder of the test's; the unit's
  // voucher table and summaries as they were then, kept for the comparison
  // after the restore.
  void BackUp() {
    const std::optional<TopWindow> window = OpenBackupWindow();
    ASSERT_TRUE(window);
    const std::string folder = output_ + "/backup";
    std::filesystem::create_directories(folder);
    screen_->Click(*window, at::kBackupFolder);
    screen_->Key(XK_a, false, true);
    screen_->Type(folder);
    screen_->Click(*window, at::kBackupButton);
    ASSERT_NO_FATAL_FAILURE(ConfirmMessage("backup_done"));
    backedUp_ = UnitBooksNow();
    screen_->Click(*window, CaptionClose);
    ASSERT_TRUE(screen_->AwaitGone(kBackupTitle));
  }

  // The restore of the backup by hand: its row ticked, 恢复, the question
  // answered 确认, 恢复成功 confirmed, then the new sign-in the restore asks for.
  void Restore() {
    const std::optional<TopWindow> window = OpenBackupWindow();
    ASSERT_TRUE(window);
    screen_->Settle();
    screen_->Click(*window, at::kBackupTickByHand);
    screen_->Settle();
    screen_->Shot("restore_chosen");
    screen_->Click(*window, at::kRestoreButton);
    const std::optional<TopWindow> question = screen_->AwaitMessageBox();
    ASSERT_TRUE(question);
    screen_->Settle();
    screen_->Shot("restore_question");
    screen_->ClickMessageBoxButton(*question, 1);  // 确认 (取消 is the rightmost)
    ASSERT_TRUE(screen_->AwaitGone(question->title));
    ASSERT_NO_FATAL_FAILURE(ConfirmMessage("restore_done"));
    ASSERT_NO_FATAL_FAILURE(SignIn("168", kMonthUnitPlace));
  }

  // The month's unit's voucher lines and voucher summaries, byte for byte.
  std::map<std::string, std::string> UnitBooksNow() const {
    std::map<std::string, std::string> files;
    for (const char* name : {"pz.edb", "zzk.edb"}) {
      std::ifstream in(folder_ / ("hsk/" + std::string(kMonthUnit) + "/" + name), std::ios::binary);
      files[name] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
  }

  // A printout's lines against what the month's figures say they must show.
  void CheckPrintout(const std::string& name, const std::vector<PrintedLine>& expected) {
    const std::optional<std::vector<std::string>> lines = PrintedLines(output_ + "/" + name + ".pdf");
    ASSERT_TRUE(lines) << name << ".pdf could not be read";
    for (const PrintedLine& line : expected) {
      std::vector<long long> cents;
      for (long amount : line.amounts) cents.push_back(amount * 100LL);
      EXPECT_EQ(AmountsOnLine(*lines, line.label), std::optional(cents)) << name << ": " << line.label;
    }
  }

  // An entry of the main window's 会计设置 menu (the given number of Down
  // presses) and the window it opens.
  std::optional<TopWindow> OpenSettingsWindow(int downs, const std::string& title) {
    const std::optional<TopWindow> main = screen_->Await(kMainTitle);
    if (!main) return std::nullopt;
    screen_->Click(*main, at::MainLink(7));
    screen_->Settle();
    for (int k = 0; k < downs; ++k) screen_->Key(XK_Down);
    screen_->Key(XK_Return);
    return screen_->Await(title);
  }

  // The chart taken over grows as a user adds to it in 科目设置: a new
  // general account in the editor beside the chart, made multi-column there
  // and given its columns (添加 each, then the structure's 保存); a new
  // detail account under an existing account found by its full name.
  void AddToChart() {
    const std::optional<TopWindow> chart = OpenSettingsWindow(1, kChartTitle);
    ASSERT_TRUE(chart);
    const std::optional<TopWindow> editor = screen_->Await(kAccountEditorTitle);
    ASSERT_TRUE(editor);
    screen_->Settle();
    screen_->Click(*editor, at::kEditorNumber);
    screen_->Type(kMultiColumnAccount.number);
    screen_->Click(*editor, at::kEditorShortcut);
    screen_->Type(kMultiColumnAccount.shortcut);
    screen_->Click(*editor, at::kEditorName);
    screen_->Type(kMultiColumnAccount.name);
    screen_->Click(*editor, at::kEditorAssets);
    screen_->Click(*editor, at::kEditorMultiColumn);
    screen_->Settle();
    screen_->Shot("general_account_typed");
    screen_->Click(*editor, at::kEditorSave);
    screen_->Settle();
    screen_->Shot("general_account_added");
    ASSERT_TRUE(screen_->Await(kChartTitle));  // no message box came up meanwhile
    for (const std::string& column : kMultiColumnAccount.columns) {
      TypeIntoBox(*chart, at::kChartColumnName, column);
      screen_->Click(*chart, at::kChartColumnAdd);
    }
    screen_->Settle();
    screen_->Shot("columns_added");
    screen_->Click(*chart, at::kChartStructureSave);
    ASSERT_NO_FATAL_FAILURE(ConfirmMessage("multi_column_account_made"));

    TypeIntoBox(*chart, at::kChartFindName, kDetailOwner);
    screen_->Click(*chart, at::kChartFind);
    TypeIntoBox(*chart, at::kChartDetailName, kNewDetail);
    screen_->Click(*chart, at::kChartDetailSave);
    screen_->Settle();
    screen_->Shot("detail_account_added");
    ASSERT_TRUE(screen_->Await(kChartTitle));
    screen_->Click(*chart, CaptionClose);
    ASSERT_TRUE(screen_->AwaitGone(kChartTitle));
    ASSERT_TRUE(screen_->AwaitGone(kAccountEditorTitle));
  }

  // Last year's closing balances typed into 上年初始化 (会计设置 → 余额初始化):
  // 上年结转数, 打开, then per account its grid row clicked, the amount typed
  // on its side of its half and that half's 添加.
  void EnterOpeningBalances() {
    const std::optional<TopWindow> window = OpenSettingsWindow(2, kOpeningBalancesTitle);
    ASSERT_TRUE(window);
    screen_->Settle();
    screen_->Click(*window, at::kOpeningLastYear);
    screen_->Click(*window, at::kOpeningOpen);
    screen_->Settle();
    screen_->Shot("opening_balances");
    for (const TypedOpening& opening : OpeningBalances()) {
      screen_->Click(*window, at::OpeningGridRow(opening.row));
      TypeIntoBox(*window, at::OpeningAmountBox(opening.liability, opening.liability), std::to_string(opening.amount));
      screen_->Click(*window, at::OpeningSave(opening.liability));
      screen_->Settle();
      ASSERT_TRUE(screen_->Await(kOpeningBalancesTitle));
    }
    screen_->Settle();
    screen_->Shot("opening_balances_entered");
    screen_->Key(XK_Escape);
    ASSERT_TRUE(screen_->AwaitGone(kOpeningBalancesTitle));
  }

  // The allocation of a voucher line: Enter on its 分摊 cell opens the
  // allocation window, the amount per column typed, 保存.
  void Allocate(const TopWindow& voucherWindow, int line, const TypedAllocation& allocation) {
    screen_->Click(voucherWindow, at::VoucherAllocationCell(line));
    screen_->Key(XK_Return);
    const std::optional<TopWindow> window = screen_->Await(kAllocationTitle);
    ASSERT_TRUE(window);
    screen_->Settle();
    screen_->Shot("allocation");
    for (std::size_t k = 0; k < allocation.shares.size(); ++k) {
      screen_->Click(*window, at::AllocationColumnCell(static_cast<int>(k)));
      screen_->Type(std::to_string(allocation.shares[k]));
      screen_->Key(XK_Return);
    }
    screen_->Settle();
    screen_->Shot("allocation_typed");
    screen_->Click(*window, at::kAllocationSave);
    ASSERT_TRUE(screen_->AwaitGone(kAllocationTitle));
  }

  // The multi-column ledger (多栏科目账簿) of the multi-column account, the
  // first of its list, built for this month and printed to a PDF file.
  void LookAtMultiColumnLedger() {
    const std::optional<TopWindow> window = OpenFromMain(at::kMultiColumnLedgerLink, kMultiColumnLedgerTitle);
    ASSERT_TRUE(window);
    screen_->Click(*window, at::MultiColumnLedgerAccountRow);
    screen_->Settle();
    screen_->Shot("multi_column_ledger");
    screen_->Click(*window, at::kMultiColumnLedgerPrint);
    ASSERT_NO_FATAL_FAILURE(PrintPreviewToPdf("multi_column_ledger", at::kReportPreviewPrint, at::kReportPreviewClose));
    screen_->Click(*window, CaptionClose);
    ASSERT_TRUE(screen_->AwaitGone(kMultiColumnLedgerTitle));
  }

  XSession x_;
  testsupport::ScopedProgramFolder folder_;
  std::string output_;
  std::string home_;
  std::map<std::string, std::string> backedUp_;
  std::unique_ptr<ProgramRun> program_;
  std::unique_ptr<ScreenDriver> screen_;
};

TEST_F(MonthOfWork, ANewUsersMonthThroughTheRealWindows) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(SignIn("168", 0));
  ASSERT_NO_FATAL_FAILURE(SetUpSecondUnit(kMonthUnit, "分店"));
  ASSERT_NO_FATAL_FAILURE(SignInAnew(kMonthUnitPlace));
  ASSERT_NO_FATAL_FAILURE(TakeOverDemoChart());
  ASSERT_NO_FATAL_FAILURE(AddToChart());
  ASSERT_NO_FATAL_FAILURE(EnterOpeningBalances());
  ASSERT_NO_FATAL_FAILURE(EnterVouchers(MonthVouchers(), "voucher"));
  ASSERT_NO_FATAL_FAILURE(DrawUpDocument());
  ASSERT_NO_FATAL_FAILURE(PayMonth());
  ASSERT_NO_FATAL_FAILURE(SummariseMonth());
  // The cash account's general ledger, which the document and the payroll month post to.
  ASSERT_NO_FATAL_FAILURE(PrintGeneralLedger(at::kCashAccountRow, "cash_general_ledger"));
  ASSERT_NO_FATAL_FAILURE(DrawUpTravelClaim());
  ASSERT_NO_FATAL_FAILURE(LookAtLedgers());
  ASSERT_NO_FATAL_FAILURE(LookAtMultiColumnLedger());
  ASSERT_NO_FATAL_FAILURE(ComputeStatements());
  ASSERT_NO_FATAL_FAILURE(BackUp());
  ASSERT_NO_FATAL_FAILURE(
      EnterVouchers({{{"备用金", "库存现金", "kcxj", -1, 300, 0}, {"备用金", "银行存款", "yhck", -1, 0, 300}}}, ""));
  EXPECT_NE(UnitBooksNow(), backedUp_) << "the voucher after the backup changed nothing";
  ASSERT_NO_FATAL_FAILURE(Restore());
  ASSERT_NO_FATAL_FAILURE(Close());

  const MonthFigures figures = ExpectedFigures();
  ASSERT_EQ(figures.debit, figures.credit) << "the test's own vouchers must balance";
  long closingTotal = 0;
  for (const TypedLine& line : MonthVouchers().back()) closingTotal += line.debit;
  CheckPrintout("voucher", {{"合     计", {closingTotal, closingTotal}}});
  CheckPrintout("voucher_summary", ExpectedSummaryLines(figures));
  const auto [bankDebit, bankCredit] = figures.movements.at("银行存款");
  CheckPrintout("general_ledger", {{"本月合计", {bankDebit, bankCredit, figures.balances.at("银行存款")}},
                                   {"累 计", {bankDebit, bankCredit, figures.balances.at("银行存款")}}});
  CheckPrintout("balance_sheet",
                WithOpeningColumn(ExpectedBalanceSheetLines(figures), ExpectedBalanceSheetLines(OpeningFigures())));
  CheckPrintout("multi_column_ledger", ExpectedMultiColumnLines());
  const auto [cashDebit, cashCredit] = figures.movements.at("库存现金");
  CheckPrintout("cash_general_ledger", {{"本月合计", {cashDebit, cashCredit, figures.balances.at("库存现金")}}});
  CheckPrintout("travel_claim", {{"总计金额", {kTravelClaimTotal}}, {"应退", {-kTravelClaimTotal}}});
  EXPECT_EQ(UnitBooksNow(), backedUp_) << "the restored books are not the ones backed up";
}

}  // namespace
}  // namespace e2e
