#pragma once
// One line of a voucher as the voucher grid holds it and "pz.edb" stores it,
// with the grid's amount colour beside it; conversions to and from records.
#include <cstdint>
#include <string>
#include <vector>

#include "core/money.h"
#include "platform/table/record.h"
#include "platform/table/table_types.h"

namespace vouchers {

// Kinds of line (颜色).
inline constexpr const char* kOrdinaryLine = "假";
inline constexpr const char* kAccountLine = "真";
inline constexpr const char* kAllocationLine = "真假";

// Text colours of the two amount cells by kind of line.
inline constexpr std::uint32_t kOrdinaryColour = 0;
inline constexpr std::uint32_t kAccountLineColour = 0xFF0000;
inline constexpr std::uint32_t kAllocationColour = 0xFF0090;

struct VoucherLine {
  int year = 0;
  int month = 0;
  int day = 0;
  int number = 0;
  int lineNo = 0;             // 行次
  std::string kind;           // 颜色
  std::string narration;      // 摘要
  std::string account;        // 总账科目; empty on a detail line
  std::string bookedAccount;  // 核算科目
  std::string detailAccount;  // 明细科目
  core::Money debit;
  core::Money credit;
  std::string direction;  // 方向 "真"/"假"; empty: the row is no line
  core::Money spare1;
  core::Money spare2;
  int attachments = 0;
  std::string chief;
  std::string cashier;
  std::string reviewer;
  std::string maker;
  core::Money balance;
  std::string reconciliation;                    // 对账信息
  std::string documentNumber;                    // 单据编号
  std::string payrollSet;                        // 工资结构
  bool generated = false;                        // 自动生成
  std::uint32_t amountColour = kOrdinaryColour;  // grid only, not stored
  bool fromStore = false;                        // read from the tables, not picked since (grid only)
  // A text typed into the 借方 or 贷方 cell that is no amount to store (grid
  // only): the cell shows it, its amount above is 0 (left out of the sums), and
  // the voucher is not written until the cell is mended.
  std::string refusedDebit;
  std::string refusedCredit;

  bool IsLine() const { return !direction.empty(); }
};

using VoucherLines = std::vector<VoucherLine>;

// The amount colour a stored line is shown with.
std::uint32_t ColourOfKind(const std::string& kind);

// The record's 25 values in field order, and back. Amounts that are no valid
// money read as 0.
std::vector<platform::FieldValue> LineToValues(const VoucherLine& line);
VoucherLine LineFromRecord(const platform::Record& record);

}  // namespace vouchers
