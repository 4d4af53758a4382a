#include "datamgmt/demo_books.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "core/data_folders.h"
#include "core/error_out.h"
#include "core/money.h"
#include "core/table_transaction.h"
#include "core/typed_reading.h"
#include "documents/document_draw_up.h"
#include "documents/document_save.h"
#include "documents/document_types.h"
#include "ledgers/balance_tables.h"
#include "payroll/pay_sheet.h"
#include "payroll/payroll_save.h"
#include "platform/fs/file_io.h"
#include "platform/fs/file_ops.h"
#include "platform/fs/folders.h"
#include "platform/fs/fs_error.h"
#include "platform/grid/grid_operations.h"
#include "vouchers/summary_tables.h"
#include "vouchers/voucher_commands.h"
#include "vouchers/voucher_summary.h"

namespace datamgmt {

namespace {

using core::Money;
using vouchers::VoucherLine;
using vouchers::VoucherLines;

// The demo vouchers' maker: the administrator every installation starts with,
// so the demo vouchers can be changed by the first operator who signs in.
constexpr const char* kMaker = "yyy";
constexpr int kVoucherDay = 15;

using core::Fail;

// A line on a general account; side "真" debit-side account, "假" credit-side.
VoucherLine Line(const std::string& narration, const std::string& account, Money debit, Money credit,
                 const std::string& side = "真") {
  VoucherLine l;
  l.kind = vouchers::kOrdinaryLine;
  l.narration = narration;
  l.account = l.bookedAccount = account;
  l.direction = side;
  l.debit = debit;
  l.credit = credit;
  return l;
}

// An account line over its detail lines, as the voucher window paints it (its
// amounts are the details' sum, filled in by the save).
VoucherLine AccountOverDetails(const std::string& narration, const std::string& account, const std::string& side) {
  VoucherLine l = Line(narration, account, Money(), Money(), side);
  l.kind = vouchers::kAccountLine;
  l.amountColour = vouchers::kAccountLineColour;
  return l;
}

VoucherLine Detail(const std::string& narration, const std::string& account, const std::string& detail, Money debit,
                   Money credit) {
  VoucherLine l = Line(narration, "", debit, credit, "假");
  l.bookedAccount = account;
  l.detailAccount = detail;
  return l;
}

ledgers::BalanceRow Balance(int year, const std::string& account, const std::string& detail, Money debit, Money credit,
                            const std::string& side) {
  return {year, 12, account, detail, debit, credit, ledgers::BalanceBySide(debit, credit, side), side};
}

// Last December's closing balances: a small trading company, assets equal to
// capital, a loan and the retained profit.
bool WriteBalances(const core::UnitBooks& unit, int year, std::string* error) {
  const int last = year - 1;
  const std::vector<ledgers::BalanceRow> general{Balance(last, "库存现金", "", Money::Yuan(12000), Money(), "真"),
                                                 Balance(last, "银行存款", "", Money::Yuan(688000), Money(), "真"),
                                                 Balance(last, "应收账款", "", Money::Yuan(150000), Money(), "真"),
                                                 Balance(last, "库存商品", "", Money::Yuan(300000), Money(), "真"),
                                                 Balance(last, "固定资产", "", Money::Yuan(600000), Money(), "真"),
                                                 Balance(last, "累计折旧", "", Money(), Money::Yuan(120000), "假"),
                                                 Balance(last, "短期借款", "", Money(), Money::Yuan(200000), "假"),
                                                 Balance(last, "应付账款", "", Money(), Money::Yuan(130000), "假"),
                                                 Balance(last, "实收资本", "", Money(), Money::Yuan(1000000), "假"),
                                                 Balance(last, "利润分配", "", Money(), Money::Yuan(300000), "假")};
  const std::vector<ledgers::BalanceRow> details{
      Balance(last, "利润分配", "未分配利润", Money(), Money::Yuan(300000), "假")};
  core::TableTransaction save;
  if (!save.Began()) return Fail(error, "无法开始保存：" + save.Error());
  bool ok;
  {
    core::ScopedTable bb = unit.Open(unit.AccountBalances());
    core::ScopedTable mxbb = unit.Open(unit.DetailBalances());
    ok = bb && mxbb && ledgers::AppendBalanceRows(*bb, general) && ledgers::AppendBalanceRows(*mxbb, details) &&
         bb.Close() && mxbb.Close();
  }
  if (!ok) {
    const std::string why = platform::TableLastError();
    save.Rollback();
    return Fail(error, unit.AccountBalances() + "：" + why);
  }
  return save.Commit() || Fail(error, save.Error());
}

// The month's business: a sale with its output tax and its cost, money
// received and drawn, an expense paid and the depreciation.
std::vector<VoucherLines> DemoVouchers() {
  return {
      {Line("销售商品", "应收账款", Money::Yuan(113000), Money()),
       Line("销售商品", "主营业务收入", Money(), Money::Yuan(100000), "假"),
       AccountOverDetails("销售商品", "应交税费", "假"),
       Detail("销项税额", "应交税费", "应交增值税", Money(), Money::Yuan(13000))},
      {Line("结转销售成本", "主营业务成本", Money::Yuan(60000), Money()),
       Line("结转销售成本", "库存商品", Money(), Money::Yuan(60000))},
      {Line("收到货款", "银行存款", Money::Yuan(80000), Money()),
       Line("收到货款", "应收账款", Money(), Money::Yuan(80000))},
      {Line("支付水电费", "管理费用", Money::Cents(325050), Money()),
       Line("支付水电费", "银行存款", Money(), Money::Cents(325050))},
      {Line("提取备用金", "库存现金", Money::Yuan(20000), Money()),
       Line("提取备用金", "银行存款", Money(), Money::Yuan(20000))},
      {Line("计提折旧", "管理费用", Money::Yuan(5000), Money()),
       Line("计提折旧", "累计折旧", Money(), Money::Yuan(5000), "假")},
  };
}

bool WriteVouchers(const core::UnitBooks& unit, int year, int month, std::string* error) {
  if (!platform::CreateFolder(unit.AllocationWorkFolder())) return Fail(error, platform::FsLastError());
  if (!vouchers::BuildMonthTable(unit, year, month))
    return Fail(error, platform::TableErrorText(platform::TableLastReason(), unit.VoucherLines()));
  int number = 0;
  for (VoucherLines lines : DemoVouchers()) {
    for (std::size_t i = 0; i < lines.size(); ++i) lines[i].lineNo = static_cast<int>(i + 1);
    const vouchers::VoucherHeaderBoxes header{std::to_string(year),
                                              std::to_string(month),
                                              std::to_string(kVoucherDay),
                                              std::to_string(++number),
                                              "1",
                                              "",
                                              "",
                                              "",
                                              kMaker};
    const vouchers::VoucherCommandResult saved = vouchers::SaveVoucher(unit, header, lines, kMaker);
    if (!saved.done) return Fail(error, "演示凭证无法保存：" + (saved.messages.empty() ? "" : saved.messages.back()));
  }
  return true;
}

// The payroll set and its sheet of the month, saved as the payroll window
// saves it (the month's record and its voucher).
bool WritePayroll(const core::UnitBooks& unit, int year, int month, std::string* error) {
  const payroll::PayrollPlace place{unit, core::DataSubfolder(unit.ProgramFolder(), core::kPayrollFolder)};
  const payroll::PayrollSet set{kDemoPayrollSet,
                                kDemoStaff,
                                "基本工资!岗位津贴!奖金",
                                "养老保险!个人所得税",
                                "",
                                payroll::kDefaultAccount,
                                payroll::kDefaultDetailAccount};
  if (!platform::CreateFolder(place.payrollFolder)) return Fail(error, platform::FsLastError());
  std::string setError;
  if (!payroll::SavePayrollSet(place, set, &setError)) return Fail(error, setError);
  const std::vector<std::vector<const char*>> pay{{"5000", "1200", "800", "400", "85"},
                                                  {"4200", "1000", "600", "336", "42"},
                                                  {"3800", "800", "500", "304", "19.5"},
                                                  {"3500", "800", "300", "280", "0"},
                                                  {"3200", "600", "300", "256", "0"}};
  const payroll::PaySheetLayout layout = payroll::LayoutOfSet(set);
  platform::grid::GridControl grid;
  payroll::LayPaySheet(grid, layout, nullptr);
  payroll::ProtectPaySheet(grid);
  for (std::size_t r = 0; r < pay.size(); ++r) {
    const int row = payroll::kHeaderRows + static_cast<int>(r);
    for (std::size_t c = 0; c < pay[r].size(); ++c)
      platform::GridSetCell(grid, row, 1 + static_cast<int>(c), pay[r][c]);
    payroll::RecomputePayrollRow(grid, row, layout.EarningCount());
  }
  const payroll::PayrollSaveResult saved = payroll::SavePayrollMonth(
      place, {std::to_string(year), month, 1, &grid, layout.EarningCount(), kMaker, kVoucherDay});
  if (!saved.saved) return Fail(error, "演示工资无法保存：" + (saved.messages.empty() ? "" : saved.messages.back()));
  return true;
}

// A document of the month as the documents window fills it in: numbered as
// the window numbers the first of its kind that day, paid in or out in cash.
documents::DocumentEntry DemoDocument(const char* type, int year, int month, const std::string& party,
                                      const std::string& handler, const char* amount, const char* purpose) {
  const documents::DocumentType* kind = documents::DocumentTypeNamed(type);
  documents::DocumentEntry e;
  e.typeText = type;
  e.typeIndex = kind->index;
  e.yearText = std::to_string(year);
  e.monthText = std::to_string(month);
  e.dayText = std::to_string(kVoucherDay);
  e.number = documents::DocumentNumber(kind->prefix, e.yearText, e.monthText, e.dayText, 1);
  e.date = platform::MakeDateTime(year, month, kVoucherDay);
  e.amountText = amount;
  e.fundIndex = 0;  // 现金
  e.party = party;
  e.handler = handler;
  e.purpose = purpose;
  e.maker = kMaker;
  return e;
}

// A customer's payment in cash, a staff loan and an expense claim (its party
// is the expense's detail account), handled by the payroll set's staff and
// saved as the documents window saves them: each its record of the year and
// its voucher.
bool WriteDocuments(const core::UnitBooks& unit, int year, int month, std::string* error) {
  const documents::DocumentPlace place{unit, core::DataSubfolder(unit.ProgramFolder(), core::kCustomersFolder)};
  documents::DocumentEntry receipt = DemoDocument("收货款", year, month, "华联商场", "张明", "5000", "收回货款");
  receipt.reconciliation = "今收到华联商场交来货款";
  const std::vector<documents::DocumentEntry> entries{
      receipt, DemoDocument("职工借款", year, month, "李华", "李华", "2000", "出差借款"),
      DemoDocument("日常报销", year, month, "办公费", "王芳", "860", "购买办公用品")};
  for (const documents::DocumentEntry& e : entries) {
    const documents::DocumentSaveResult saved =
        documents::SaveDocument(place, e, kMaker, documents::VoucherMakingMode::Plain);
    if (!saved.done) return Fail(error, "演示单据无法保存：" + (saved.messages.empty() ? "" : saved.messages.front()));
  }
  return true;
}

// The month's vouchers summarised into "zzk.edb", which the general ledger reads.
bool WriteSummary(const core::UnitBooks& unit, int year, int month, std::string* error) {
  const core::Reading<vouchers::SummaryLines> lines = vouchers::ReadMonthLines(unit, year, month);
  if (!lines) return Fail(error, lines.Refusal());
  int last = 0;
  for (const vouchers::SummaryLine& line : *lines) last = std::max(last, line.number);
  const vouchers::SummaryResult summary = vouchers::SummariseVouchers(
      {std::to_string(year), std::to_string(month), "1", std::to_string(last), "1", {"", "", "", kMaker}}, *lines,
      kVoucherDay);
  if (!summary.message.empty()) return Fail(error, summary.message);
  return vouchers::SaveSummary(unit, summary.postings) == vouchers::SummarySave::Saved ||
         Fail(error, platform::TableErrorText(platform::TableLastReason(), unit.Summaries()));
}

}  // namespace

bool WriteDemoBooks(const core::UnitBooks& unit, int year, int month, std::string* error) {
  const bool hadWorkFolder = platform::IsDirectory(unit.AllocationWorkFolder());
  if (!WriteBalances(unit, year, error) || !WriteVouchers(unit, year, month, error) ||
      !WritePayroll(unit, year, month, error) || !WriteDocuments(unit, year, month, error) ||
      !WriteSummary(unit, year, month, error))
    return false;
  // The voucher window's work copy is made afresh from the voucher lines
  // wherever the books are opened; they are no part of the books.
  const std::string work = unit.VoucherMonthTable();
  if (platform::FileExists(work) && !platform::DeleteFileAt(work)) return Fail(error, platform::FsLastError());
  if (!hadWorkFolder && !platform::RemoveFolderTree(unit.AllocationWorkFolder(), unit.ProgramFolder()))
    return Fail(error, platform::FsLastError());
  return true;
}

}  // namespace datamgmt
