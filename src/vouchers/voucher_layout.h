#pragma once
// Where the voucher window puts its parts for a window width, and the voucher
// grid's column widths for the grid's width: plain numbers, so the window and
// its tests share one computation.
#include <array>

namespace vouchers {

struct LayoutRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const LayoutRect&, const LayoutRect&) = default;
};

// The grid and the fixed sizes of the header parts as the form holds them.
inline constexpr LayoutRect kVoucherGridRect{16, 172, 792, 399};
inline constexpr int kVoucherWindowWidth = 1024;
inline constexpr int kVoucherWindowHeight = 670;

struct VoucherWindowLayout {
  std::array<int, 6> imageButtonX{};  // 保存 修改 删除 打印 连打 设置, y 32
  std::array<int, 4> buttonX{};       // 新建 插入行 删除行 合计, y 149
  // 年 edit, "年", 月 edit, "月", 日 edit, "日", side by side at y 110.
  std::array<LayoutRect, 6> dateRow{};
  LayoutRect numberEdit;
  LayoutRect numberLabel;  // "第号："
  LayoutRect attachmentsEdit;
  LayoutRect attachmentsLabel;  // "附件"
  LayoutRect sheetsLabel;       // "张"
  LayoutRect monthList;
  LayoutRect numberList;
  LayoutRect totalsGrid;
  LayoutRect findEdit;
  LayoutRect findButton;  // "凭证号查询"
};

VoucherWindowLayout LayoutVoucherWindow(int windowWidth, const LayoutRect& grid = kVoucherGridRect);

struct VoucherColumnLayout {
  std::array<int, 27> columns{};  // 0 wide for the hidden fields
  std::array<int, 4> totals{};    // under 摘要+科目, 借方, 贷方, and an empty one
  int followBoxWidth = 0;
  int followBoxX = 0;             // the left edge of the 总账科目 column
  double accountColumnWidth = 0;  // not truncated
  double detailColumnWidth = 0;
};

VoucherColumnLayout VoucherColumnWidths(int gridLeft, int gridWidth);

// Grid columns (field positions of a line, from 0) the window uses by name.
inline constexpr int kLineNoColumn = 4;
inline constexpr int kNarrationColumn = 6;
inline constexpr int kAccountColumn = 7;
inline constexpr int kDetailColumn = 9;
inline constexpr int kDebitColumn = 10;
inline constexpr int kCreditColumn = 11;
inline constexpr int kAllocationColumn = 26;

}  // namespace vouchers
