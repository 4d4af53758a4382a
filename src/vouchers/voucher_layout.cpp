/*
 * Computes pixel positions from the window width and the grid rectangle alone, with no window
 * needed. The image buttons follow the window's right edge and the row of four buttons is fixed,
 * while the other parts are chained to the grid: attachments to its right, then the month list,
 * the number list and the find box below them. Changing the grid or an early part therefore shifts
 * those derived from it.
 */
#include "voucher_layout.h"

namespace vouchers {

namespace {

constexpr int kLabelWidth = 39;
constexpr int kLabelHeight = 22;
constexpr int kEditHeight = 22;
constexpr int kYearEditWidth = 80;
constexpr int kSmallEditWidth = 39;
constexpr int kAttachmentsEditWidth = 46;
constexpr int kMonthListWidth = 53;
constexpr int kNumberListWidth = 78;
constexpr int kTotalsHeight = 28;

}  // namespace

VoucherWindowLayout LayoutVoucherWindow(int windowWidth, const LayoutRect& grid) {
  VoucherWindowLayout l;
  // At width 1024 these run from 634 to 944 in steps of 62.
  for (int i = 0; i < 6; ++i) l.imageButtonX[i] = windowWidth - 390 + 62 * i;
  for (int i = 0; i < 4; ++i) l.buttonX[i] = 16 + 80 * i;

  const std::array<int, 6> widths{kYearEditWidth, kLabelWidth,     kSmallEditWidth,
                                  kLabelWidth,    kSmallEditWidth, kLabelWidth};
  int rowWidth = 0;
  for (int w : widths) rowWidth += w;
  // Centres the row between x 0 and the grid's right edge, not within the grid: the widths add up
  // to 275, so the default grid gives (808 - 275) / 2 = 266.
  int x = (grid.x + grid.width - rowWidth) / 2;
  for (int i = 0; i < 6; ++i) {
    l.dateRow[i] = {x, 110, widths[i], i % 2 == 0 ? kEditHeight : kLabelHeight};
    x += widths[i];
  }

  const int right = grid.x + grid.width;
  l.numberEdit = {right - kSmallEditWidth, 146, kSmallEditWidth, kEditHeight};
  l.numberLabel = {l.numberEdit.x - kLabelWidth, 146, kLabelWidth, kLabelHeight};

  // With the default grid the edit is at x 812, y 172 + 199 + 16 = 387, the labels at y 365 and
  // 409.
  l.attachmentsEdit = {right + 4, grid.y + grid.height / 2 + 16, kAttachmentsEditWidth, kEditHeight};
  l.attachmentsLabel = {l.attachmentsEdit.x - 2, l.attachmentsEdit.y - kLabelHeight, kAttachmentsEditWidth + 4,
                        kLabelHeight};
  l.sheetsLabel = {l.attachmentsLabel.x, l.attachmentsEdit.y + kEditHeight, l.attachmentsLabel.width, kLabelHeight};

  l.monthList = {l.attachmentsEdit.x + kAttachmentsEditWidth + 12, grid.y, kMonthListWidth, grid.height};
  l.numberList = {l.monthList.x + kMonthListWidth, grid.y, kNumberListWidth, grid.height};

  l.totalsGrid = {grid.x, grid.y + grid.height, grid.width, kTotalsHeight};
  l.findEdit = {l.monthList.x, l.totalsGrid.y, kMonthListWidth + kNumberListWidth, 22};
  l.findButton = {l.findEdit.x, l.findEdit.y + l.findEdit.height, l.findEdit.width, l.findEdit.height};
  return l;
}

// Each width is truncated on its own: a grid of 792 gives 205, 118, 205, 102 and 102, plus the
// fixed 32.
VoucherColumnLayout VoucherColumnWidths(int gridLeft, int gridWidth) {
  VoucherColumnLayout l;
  const double w = gridWidth;
  l.accountColumnWidth = 0.15 * w;
  l.detailColumnWidth = 0.26 * w;
  l.columns[kNarrationColumn] = static_cast<int>(0.26 * w);
  l.columns[kAccountColumn] = static_cast<int>(l.accountColumnWidth);
  l.columns[kDetailColumn] = static_cast<int>(l.detailColumnWidth);
  l.columns[kDebitColumn] = static_cast<int>(0.13 * w);
  l.columns[kCreditColumn] = static_cast<int>(0.13 * w);
  l.columns[kAllocationColumn] = 32;
  l.totals = {static_cast<int>(0.67 * w), static_cast<int>(0.13 * w), static_cast<int>(0.13 * w), 0};
  l.followBoxWidth = l.columns[kAccountColumn];
  // 0.41 is narration plus account, the account column's right edge; stepping back by the box
  // width gives 16 + 324.72 - 118, truncated to 222.
  l.followBoxX = static_cast<int>(gridLeft + 0.41 * w - l.followBoxWidth);
  return l;
}

}  // namespace vouchers
