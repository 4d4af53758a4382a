/*
 * Builds, loads and saves the two grids that make up a registration card: the card itself and a
 * reference page of the same shape holding a type code for each value cell. The default card is
 * laid out from a table of labels and written to disk when no card file exists. Loading goes
 * through local copies, so the caller's pages change only once both files are read and their
 * shapes agree. Rows and columns count from 1 here and are turned into the grid's 0-based indices
 * at the call.
 */
#include "personnel/card_page.h"

#include <array>
#include <filesystem>

#include "core/data_folders.h"
#include "personnel/card_shape.h"
#include "platform/grid/grid_file.h"

namespace personnel::editing {

namespace {

using platform::grid::CellRange;
using platform::grid::GridModel;

constexpr int kDefaultRows = 42;
constexpr int kDefaultColumns = 7;
constexpr std::array<int, kDefaultColumns> kDefaultWidths{263, 257, 254, 311, 257, 245, 303};

// The tests run upwards, so each needs only the last row of its band: row 25 fails the tests up to
// 11, passes `row <= 33` and gets 58.
int DefaultRowHeight(int row) {
  if (row == 1) return 141;
  if (row <= 9) return 60;
  if (row == 10) return 61;
  if (row == 11) return 60;
  if (row <= 33) return 58;
  if (row <= 39) return 59;
  return 57;
}

// One label of the default card: its block, and the block of its value with the
// reference page's type code ("" for the title and the photo).
struct DefaultLabel {
  // Blocks include both corners, and a valueTop of 0 means there is no value block. For "毕业学校" the
  // label is cell (8, 1), the value spans columns 2 to 4 of row 8, and its code "10" goes into
  // cell (8, 2) of the reference page.
  int top, left, bottom, right;
  const char* label;
  int valueTop, valueLeft, valueBottom, valueRight;
  const char* code;
};

// Each block is merged on both pages, so blocks must not overlap and must stay within 42 rows and
// 7 columns. The photo, for one, takes rows 2 to 6 of column 7, which is why values in those rows
// end at column 6.
constexpr DefaultLabel kDefaultLabels[] = {
    {1, 1, 1, 7, "人 事 档 案 卡", 0, 0, 0, 0, ""},
    {2, 1, 2, 1, "档案编号", 2, 2, 2, 2, "10"},
    {2, 3, 2, 3, "姓名", 2, 4, 2, 4, "10"},
    {2, 5, 2, 5, "性别", 2, 6, 2, 6, "10"},
    {2, 7, 6, 7, "照片", 0, 0, 0, 0, ""},
    {3, 1, 3, 1, "民族", 3, 2, 3, 2, "10"},
    {3, 3, 3, 3, "出生年月", 3, 4, 3, 4, "8"},
    {3, 5, 3, 5, "籍贯", 3, 6, 3, 6, "10"},
    {4, 1, 4, 1, "婚况", 4, 2, 4, 2, "10"},
    {4, 3, 4, 3, "部门", 4, 4, 4, 4, "12"},
    {4, 5, 4, 5, "身高", 4, 6, 4, 6, "10"},
    {5, 1, 5, 1, "在职职位", 5, 2, 5, 2, "10"},
    {5, 3, 5, 3, "入本单位时间", 5, 4, 5, 4, "8"},
    {5, 5, 5, 5, "体重", 5, 6, 5, 6, "10"},
    {6, 1, 6, 1, "文化程度", 6, 2, 6, 2, "10"},
    {6, 3, 6, 3, "所学专业", 6, 4, 6, 4, "10"},
    {6, 5, 6, 5, "职称", 6, 6, 6, 6, "10"},
    {7, 1, 7, 1, "手机号码", 7, 2, 7, 2, "10"},
    {7, 3, 7, 3, "住宅电话", 7, 4, 7, 4, "10"},
    {7, 5, 7, 5, "电子邮件", 7, 6, 7, 7, "10"},
    {8, 1, 8, 1, "毕业学校", 8, 2, 8, 4, "10"},
    {8, 5, 8, 5, "参加工作时间", 8, 6, 8, 7, "8"},
    {9, 1, 9, 1, "银行帐号", 9, 2, 9, 3, "10"},
    {9, 4, 9, 4, "养老保险帐号", 9, 5, 9, 7, "10"},
    {10, 1, 10, 1, "医疗保险帐号", 10, 2, 10, 3, "10"},
    {10, 4, 10, 4, "身份证号码", 10, 5, 10, 7, "10"},
    {11, 1, 11, 1, "家庭住址", 11, 2, 11, 3, "10"},
    {11, 4, 11, 4, "户口所在地", 11, 5, 11, 7, "10"},
    {12, 1, 21, 1, "个人简历", 12, 2, 21, 7, "12"},
    {22, 1, 28, 1, "家庭成员", 22, 2, 28, 7, "12"},
    {29, 1, 35, 1, "奖惩记录", 29, 2, 35, 7, "12"},
    {36, 1, 42, 1, "培训记录", 36, 2, 42, 7, "12"},
};

GridModel EmptyDefaultPage() {
  GridModel page;
  page.setRowCount(kDefaultRows);
  page.setColumnCount(kDefaultColumns);
  for (int r = 1; r <= kDefaultRows; ++r) page.setRowHeight(r - 1, DefaultRowHeight(r));
  for (int c = 1; c <= kDefaultColumns; ++c) page.setColumnWidth(c - 1, kDefaultWidths[c - 1]);
  page.updateSettings([](platform::grid::GridSettings& s) {
    s.fontName = "宋体";
    s.fontSize = 9;
  });
  return page;
}

void Merge(GridModel& page, int top, int left, int bottom, int right) {
  // A single cell needs no merging. The block (8, 2) to (8, 4) becomes the range {7, 1, 7, 3}.
  if (top != bottom || left != right) page.merge(CellRange{top - 1, left - 1, bottom - 1, right - 1});
}

bool SamePageShape(const GridModel& a, const GridModel& b) {
  return a.rowCount() == b.rowCount() && a.columnCount() == b.columnCount();
}

void Say(std::string* error, const std::string& text) {
  // Callers that do not want the reason may pass null.
  if (error) *error = text;
}

// A missing file reads as an empty page; any other failure keeps `page`.
bool LoadPage(const std::string& path, GridModel& page, std::string* error) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    page.assignContent(GridModel());
    return true;
  }
  // Read into a model of its own, so that a file that fails halfway cannot leave its remains in
  // `page`.
  GridModel loaded;
  if (!platform::grid::LoadGridFile(loaded, path)) {
    Say(error, platform::grid::GridFileLastError());
    return false;
  }
  page.assignContent(std::move(loaded));
  return true;
}

}  // namespace

std::string CellText(const GridModel& page, int row, int column) { return page.text(row - 1, column - 1); }

bool SetCellText(GridModel& page, int row, int column, const std::string& text) {
  return page.setText(row - 1, column - 1, text);
}

// The pages come back without the markers for use or design; the callers here run
// MarkCardCellsForUse before they save or return them.
CardPages DefaultCardPages() {
  CardPages pages{EmptyDefaultPage(), EmptyDefaultPage()};
  for (const DefaultLabel& l : kDefaultLabels) {
    // Both pages get the same merges and labels, which keeps a cell at the same place in each;
    // only the codes and the title's format differ.
    for (GridModel* page : {&pages.card, &pages.reference}) {
      Merge(*page, l.top, l.left, l.bottom, l.right);
      SetCellText(*page, l.top, l.left, l.label);
    }
    // The title and the photo have no value block, and thus no code to write.
    if (l.valueTop == 0) continue;
    for (GridModel* page : {&pages.card, &pages.reference})
      Merge(*page, l.valueTop, l.valueLeft, l.valueBottom, l.valueRight);
    SetCellText(pages.reference, l.valueTop, l.valueLeft, l.code);
  }
  // The title stands out in the middle of its row.
  pages.card.updateFormats(CellRange{0, 0, 0, 0}, [](platform::grid::CellFormat& f) {
    // The range is the top left cell of the merged title block, the one that holds its text. The
    // reference page keeps the plain format.
    f.alignment = platform::grid::kAlignCentre;
    f.fontSize = 16;
    f.fontStyle = platform::grid::kBold;
  });
  return pages;
}

std::string CardFilePath(const std::string& programFolder) { return programFolder + "/" + kCardFile; }
std::string ReferenceFilePath(const std::string& programFolder) { return programFolder + "/" + kReferenceFile; }

bool LoadCardPages(const std::string& programFolder, CardPages& pages, std::string* error) {
  GridModel card, reference;
  if (!LoadPage(CardFilePath(programFolder), card, error) ||
      !LoadPage(ReferenceFilePath(programFolder), reference, error))
    return false;
  // Both pages are read cell by cell in step: a reference page of another shape
  // would give value cells the markers of other cells.
  if (!SamePageShape(card, reference) && reference.rowCount() > 0) {
    // A reference page without rows is let through, so a card whose reference file is missing
    // still loads.
    Say(error, "卡片表与参照表格的行列数不同");
    return false;
  }
  pages.card.assignContent(std::move(card));
  pages.reference.assignContent(std::move(reference));
  return true;
}

bool SaveCardPages(const std::string& programFolder, const CardPages& pages, std::string* error) {
  std::error_code ec;
  // The error code is not examined: if the folder cannot be made, saving the first file fails and
  // gives the reason.
  std::filesystem::create_directories(core::DataSubfolder(programFolder, core::kPersonnelFolder), ec);
  const std::pair<const GridModel*, std::string> files[] = {{&pages.card, CardFilePath(programFolder)},
                                                            {&pages.reference, ReferenceFilePath(programFolder)}};
  for (const auto& [page, path] : files) {
    // The card is written first, and a failure there leaves the reference file untouched.
    if (!platform::grid::SaveGridFile(*page, path)) {
      Say(error, platform::grid::GridFileLastError());
      return false;
    }
  }
  return true;
}

// The card file alone decides. If it exists nothing is written, even when the reference file is
// missing; if it does not, both files are written and an existing reference file is replaced.
bool EnsureCardPages(const std::string& programFolder, std::string* error) {
  std::error_code ec;
  if (std::filesystem::exists(CardFilePath(programFolder), ec)) return true;
  CardPages pages = DefaultCardPages();
  MarkCardCellsForUse(pages);  // as the designer saves a card
  return SaveCardPages(programFolder, pages, error);
}

// The pages are usable whatever the result. False means that the default card stands in for the
// stored one and that `error`, if given, holds the reason followed by a line saying so.
bool LoadCardPagesOrDefault(const std::string& programFolder, CardPages& pages, std::string* error) {
  if (EnsureCardPages(programFolder, error) && LoadCardPages(programFolder, pages, error)) return true;
  // The failed steps may have left the caller's old pages in place, so they are replaced here,
  // with the same markers a loaded card would carry.
  pages = DefaultCardPages();
  MarkCardCellsForUse(pages);
  if (error) *error += "\n现显示默认的登记卡。";
  return false;
}

}  // namespace personnel::editing
