/*
 * Builds the designer's window menu and runs the items that work on its grid. DesignerMenus and
 * the table in Commands() are tied together only by item names: a chosen name goes to
 * RunDesignerGridCommand, which finds the matching function and calls it with the form, the grid
 * and the hooks to other windows. The commands hold no state of their own; they read the current
 * cell or the selection from the grid at the moment they run. Functions that change rows or
 * columns and keep the numbering in column 0 call RenumberDesignerRows last, after the grid has
 * its new shape.
 */
#include "statements/designer_grid_commands.h"

#include <cmath>
#include <map>

#include "platform/forms/dialogs.h"
#include "platform/forms/printer.h"
#include "platform/grid/grid_operations.h"
#include "platform/text/number_text.h"
#include "platform/text/text_ops.h"

namespace statements {

using platform::forms::MenuDefinition;
using platform::grid::GridControl;

namespace {

constexpr int kNewColumnWidth = 60;
constexpr platform::grid::Colour kSelectedTextRed = 255;

MenuDefinition Item(const char* caption) { return MenuDefinition(caption, caption); }
// For an item whose caption is not its name. The picture item shown as 居中 is named 图片居中, since 居中
// is already the name of the alignment item and the command table is keyed by name.
MenuDefinition Named(const char* name, const char* caption) { return MenuDefinition(name, caption); }
MenuDefinition Separator() { return MenuDefinition("", "-"); }
MenuDefinition Group(const char* caption, std::vector<MenuDefinition> items) {
  return MenuDefinition(caption, caption, "", false, std::move(items));
}

// The column types by their menu items, 1 文本型 to 7 货币型.
const char* const kTypeItems[] = {"文本型", "数值型", "日期型", "列表型", "复选型", "图片型", "货币型"};

int CurrentRow(const GridControl& grid) { return platform::GridCurrentRow(grid); }
int CurrentColumn(const GridControl& grid) { return platform::GridCurrentColumn(grid); }

struct Selection {
  int top, left, bottom, right;
};
// Takes the four bounds in one go, so that a command making several range calls applies them all
// to the same block.
Selection SelectionOf(const GridControl& grid) {
  return {platform::GridSelectionStartRow(grid), platform::GridSelectionStartColumn(grid),
          platform::GridSelectionEndRow(grid), platform::GridSelectionEndColumn(grid)};
}

// A whole number typed into an input box; false when cancelled or not a number in range.
bool AskWholeNumber(const DesignerCommandTargets& t, const std::string& prompt, const std::string& title,
                    const std::string& initial, int low, int high, int* value) {
  // The typed text is trimmed before parsing, so blanks around the number do no harm. The callers
  // use *value only after a true result, and a cancelled box and an unusable number look the same
  // to them.
  std::string typed;
  if (!platform::forms::InputBox(prompt, title, initial, &typed, platform::forms::InputMode::Number, t.form->Window()))
    return false;
  return platform::ParseInteger(platform::Trim(typed), low, high, *value);
}

void Say(const DesignerCommandTargets& t, const std::string& text, int icon = 0) {
  platform::forms::RuntimeMessageBox(text, icon, "", t.form->Window());
}

// The tick of the column type that the current column has now.
void TickColumnType(const DesignerCommandTargets& t) {
  // A type outside 1 to 7 has no menu item, so the ticks stay as they are. Otherwise one item is
  // ticked and the other six are cleared: type 3 ticks index 2, 日期型.
  const int type = platform::GridGetColumnType(*t.grid, CurrentColumn(*t.grid));
  if (type < 1 || type > 7) return;
  for (int i = 0; i < 7; ++i) t.form->SetMenuChecked(kTypeItems[i], i + 1 == type);
}

// The tick is read back from the grid rather than taken from `type`, so the menu shows the type
// the column really has after the call.
void SetColumnType(const DesignerCommandTargets& t, int type) {
  platform::GridColumnType(*t.grid, CurrentColumn(*t.grid), type);
  TickColumnType(t);
}

void ListColumn(const DesignerCommandTargets& t) {
  // Emptying the list first keeps a repeated choice of 列表型 at three samples; without it a second
  // run would add them again and make six.
  platform::GridClearListItems(*t.grid);
  for (const char* sample : {"选项一", "选项二", "选项三"}) platform::GridAddListItem(*t.grid, sample);
  SetColumnType(t, platform::grid::kList);
}

void InsertRowBeforeCurrent(GridControl& grid) {
  platform::GridInsertRow(grid, "", CurrentRow(grid));
  RenumberDesignerRows(grid);
}

void InsertColumnBeforeCurrent(GridControl& grid) {
  // The index is kept from before the insertion, because the new column takes that very place and
  // is the one to be given the width. The numbering is written last, since a column inserted at 0
  // becomes the one that holds the row numbers.
  const int column = CurrentColumn(grid);
  platform::GridInsertColumn(grid, "", column);
  platform::GridSetColumnWidth(grid, column, kNewColumnWidth);
  RenumberDesignerRows(grid);
}

void AppendColumn(GridControl& grid) {
  platform::GridInsertColumn(grid, "", platform::kGridAppend);
  // The count is taken after the insertion, so count - 1 is the new column: a grid of 4 columns
  // grows to 5 and index 4 gets the width.
  platform::GridSetColumnWidth(grid, platform::GridColumnCount(grid) - 1, kNewColumnWidth);
  RenumberDesignerRows(grid);
}

void AddCellLine(const DesignerCommandTargets& t) {
  int line = 0;
  if (AskWholeNumber(t, "输入欲加线条的类型。1为斜线，2为双斜线，3为交叉线。", "输入...", "1", 1, 3, &line))
    platform::GridAddCellLine(*t.grid, CurrentRow(*t.grid), CurrentColumn(*t.grid), line);
}

void Merge(GridControl& grid) {
  const Selection s = SelectionOf(grid);
  platform::GridMergeRange(grid, s.top, s.left, s.bottom, s.right);
}

// The grid's own printout on the default printer (the print dialog without
// one), its preview offering 打印.
void PrintGrid(const DesignerCommandTargets& t) {
  platform::GridPrintPreviewButton(*t.grid, true);
  platform::GridPrintParameter(*t.grid, 8, 3);  // page number at the right
  platform::GridPrintParameter(*t.grid, 9, 3);  // title rows and columns on every page
  platform::GridPrint(*t.grid);
}

void PrintOnPrinter(const DesignerCommandTargets& t) {
  std::string error;
  platform::forms::PrintJobSettings settings;
  settings.documentName = "报表编辑";
  settings.owner = t.form->Window();
  std::unique_ptr<platform::forms::PrintJob> job = platform::forms::PrinterBeginJob(settings, &error);
  // No job with an empty error text ends quietly; only a real error text is shown. Nothing has
  // been started at this point, so PrinterEndJob is not needed.
  if (!job) {
    if (!error.empty()) Say(t, error, platform::forms::kIconError);
    return;
  }
  platform::forms::GridPrintOnPrinter(*t.grid, *job);
  platform::forms::PrinterEndJob(job);
}

// The current cell's font into the font dialog; the chosen one onto the
// selection, its colour onto the current cell alone.
void ChooseFont(const DesignerCommandTargets& t) {
  // Works in two halves around the dialog: first the current cell's font is gathered, with gaps
  // filled from the grid's settings, then the choice is written to the selection. Cancelling
  // returns between the two, before any cell is touched.
  GridControl& grid = *t.grid;
  const int row = CurrentRow(grid), column = CurrentColumn(grid);
  const platform::grid::GridSettings& settings = platform::GridGetSettings(grid);
  platform::forms::FontChoice font;
  font.name = platform::GridCellFontName(grid, row, column);
  if (font.name.empty()) font.name = settings.fontName;
  // A size of 0 or less means the cell gives no usable size, so the grid's font size is offered
  // instead, just as an empty name falls back to the grid's font name.
  const int size = platform::GridCellFontSize(grid, row, column);
  font.size = size > 0 ? size : settings.fontSize;
  const int style = platform::GridCellFontStyle(grid, row, column);
  // The test for style > 0 must come before the bit tests: a negative style such as -1 has all its
  // bits set and would otherwise switch on bold, italic, underline and strikeout together.
  font.bold = style > 0 && (style & platform::grid::kBold);
  font.italic = style > 0 && (style & platform::grid::kItalic);
  font.underline = style > 0 && (style & platform::grid::kUnderline);
  font.strikeout = style > 0 && (style & platform::grid::kStrikeOut);
  const platform::grid::Colour colour = platform::GridCellTextColour(grid, row, column);
  // A negative colour is no colour and would turn into a huge number in the unsigned cast, so the
  // dialog starts from 0 instead.
  font.colour = colour >= 0 ? static_cast<unsigned>(colour) : 0;
  if (!platform::forms::FontDialog(&font, t.form->Window())) return;
  const Selection s = SelectionOf(grid);
  const int flags = (font.bold ? platform::grid::kBold : 0) | (font.italic ? platform::grid::kItalic : 0) |
                    (font.underline ? platform::grid::kUnderline : 0) |
                    (font.strikeout ? platform::grid::kStrikeOut : 0);
  platform::GridRangeFontStyle(grid, s.top, s.left, s.bottom, s.right, flags);
  platform::GridRangeFontName(grid, s.top, s.left, s.bottom, s.right, font.name);
  // The grid takes whole points, so 10.5 becomes 11 and 10.4 becomes 10. A size that rounds to 0
  // or lies above kMaxFontPoints is skipped, while the chosen style, name and colour are still
  // applied.
  const double points = std::round(font.size);
  if (points >= 1 && points <= platform::grid::kMaxFontPoints)
    platform::GridRangeFontSize(grid, s.top, s.left, s.bottom, s.right, static_cast<int>(points));
  platform::GridRangeTextColour(grid, row, column, row, column, font.colour);
}

void Align(GridControl& grid, int alignment) {
  const Selection s = SelectionOf(grid);
  platform::GridRangeAlignment(grid, s.top, s.left, s.bottom, s.right, alignment);
}

void TellAlignment(const DesignerCommandTargets& t) {
  // Alignment codes other than the four listed fall to the default and show no message.
  switch (platform::GridCellAlignment(*t.grid, CurrentRow(*t.grid), CurrentColumn(*t.grid))) {
    case 1: return Say(t, "单元格左对齐");
    case 2: return Say(t, "单元格居中对齐");
    case 3: return Say(t, "单元格右对齐");
    case -1: return Say(t, "取单元格的对齐方式发生错误");
    default: return;
  }
}

void CustomCurrency(const DesignerCommandTargets& t) {
  std::string prefix;
  if (platform::forms::InputBox("请输入货币前缀:", "货币前缀设置", "$", &prefix, platform::forms::InputMode::Text,
                                t.form->Window()))
    platform::GridColumnCurrency(*t.grid, CurrentColumn(*t.grid), platform::grid::kCustomCurrency, prefix);
}

void SetDecimals(const DesignerCommandTargets& t) {
  // The box starts empty, so the column's present number of decimals is not shown. The column is
  // changed only when a number from the range 0 to 15 came back.
  int decimals = 0;
  if (AskWholeNumber(t, "输入数值型列的小数位数", "输入...", "", 0, 15, &decimals))
    platform::GridColumnDecimals(*t.grid, CurrentColumn(*t.grid), decimals);
}

void SetMargin(const DesignerCommandTargets& t) {
  const Selection s = SelectionOf(*t.grid);
  // Only the top left cell supplies the suggested margin, but the answer goes to the whole
  // selection: with margins 2 and 5 side by side the box offers 2, and typing 4 sets both to 4.
  const std::string current = platform::ToText(platform::GridCellMargin(*t.grid, s.top, s.left));
  int margin = 0;
  if (AskWholeNumber(t, "输入新边距：", "输入", current, 0, platform::grid::kMaxCellSize, &margin))
    platform::GridRangeMargin(*t.grid, s.top, s.left, s.bottom, s.right, margin);
}

void ToggleBlockSelection(const DesignerCommandTargets& t) {
  // The menu tick decides the direction, and the grid's own setting then decides the tick. Reading
  // it back keeps the two in step even if the grid did not take the change.
  platform::GridSetBlockSelection(*t.grid, !t.form->MenuChecked(kBlockSelectionItem));
  t.form->SetMenuChecked(kBlockSelectionItem, platform::GridGetSettings(*t.grid).blockSelection);
}

void RedSelectedText(GridControl& grid) {
  // Works on a copy of all the settings and writes it back whole, so the other settings keep their
  // values.
  platform::grid::GridSettings settings = platform::GridGetSettings(grid);
  settings.selectedTextColour = kSelectedTextRed;
  platform::GridSetSettings(grid, settings);
}

using Command = std::function<void(const DesignerCommandTargets&)>;

// A command on the current column with a fixed code.
Command ColumnCode(bool (*operation)(GridControl&, int, int), int code) {
  return [operation, code](const DesignerCommandTargets& t) { operation(*t.grid, CurrentColumn(*t.grid), code); };
}
// Gives GridColumnCurrency the three-argument shape that ColumnCode takes as a function pointer;
// CustomCurrency calls it with a prefix as a fourth argument.
bool Currency(GridControl& grid, int column, int code) { return platform::GridColumnCurrency(grid, column, code); }

// Takes a plain function pointer, so a lambda passed here must capture nothing.
Command OnGrid(void (*operation)(GridControl&)) {
  return [operation](const DesignerCommandTargets& t) { operation(*t.grid); };
}
// Holds a pointer to the member, not the hook itself, so each run uses the hook in the targets it
// is given. An empty hook is skipped, because calling an empty std::function throws; the item
// still counts as run.
Command Call(std::function<void()> DesignerCommandTargets::*hook) {
  return [hook](const DesignerCommandTargets& t) {
    if (t.*hook) (t.*hook)();
  };
}
// Keeps an item in the table without an action: RunDesignerGridCommand returns true for it and the
// grid stays as it is.
Command Nothing() {
  return [](const DesignerCommandTargets&) {};
}

const std::map<std::string, Command>& Commands() {
  // Built on the first call and shared by all later ones. The keys must match the item names in
  // DesignerMenus exactly, so a renamed item has to change in both places. They must also be
  // unique, because a map keeps just one entry for a repeated key.
  static const std::map<std::string, Command> commands = {
      {"删除行", OnGrid(DeleteCurrentRow)},
      {"删除列", OnGrid(DeleteCurrentColumn)},
      {"插入行", OnGrid(InsertRowBeforeCurrent)},
      {"插入列", OnGrid(InsertColumnBeforeCurrent)},
      {"添加行", OnGrid([](GridControl& g) { platform::GridInsertRow(g, "", platform::kGridAppend); })},
      {"添加列", OnGrid(AppendColumn)},
      {"合并", OnGrid(Merge)},
      {"拆分", OnGrid([](GridControl& g) { platform::GridSplitCell(g, CurrentRow(g), CurrentColumn(g)); })},
      {"加线条", AddCellLine},
      {"删线条", OnGrid([](GridControl& g) { platform::GridRemoveCellLine(g, CurrentRow(g), CurrentColumn(g)); })},
      {"选择", Call(&DesignerCommandTargets::selectRange)},
      {"全选", OnGrid([](GridControl& g) { platform::GridSelectAll(g); })},
      {"属性", Call(&DesignerCommandTargets::showTableProperties)},
      {"打印(&P)", PrintGrid},
      {"打印预览", OnGrid([](GridControl& g) { platform::GridPrintPreview(g); })},
      {"设置打印表头", Call(&DesignerCommandTargets::showPrintSetup)},
      {"打印到打印机", PrintOnPrinter},
      {"退出(&X)", Nothing()},
      {"横向计算", Nothing()},
      {"纵向累加", Nothing()},
      {"纵向相减", Nothing()},
      {"文本型", [](const DesignerCommandTargets& t) { SetColumnType(t, platform::grid::kText); }},
      {"数值型", [](const DesignerCommandTargets& t) { SetColumnType(t, platform::grid::kNumber); }},
      {"日期型", [](const DesignerCommandTargets& t) { SetColumnType(t, platform::grid::kDate); }},
      {"列表型", ListColumn},
      {"复选型", [](const DesignerCommandTargets& t) { SetColumnType(t, platform::grid::kCheck); }},
      {"图片型", [](const DesignerCommandTargets& t) { SetColumnType(t, platform::grid::kPicture); }},
      {"货币型", [](const DesignerCommandTargets& t) { SetColumnType(t, platform::grid::kCurrency); }},
      {"表格颜色", Call(&DesignerCommandTargets::showCellColours)},
      {"字体", ChooseFont},
      {"左对齐", OnGrid([](GridControl& g) { Align(g, platform::grid::kAlignLeft); })},
      {"居中", OnGrid([](GridControl& g) { Align(g, platform::grid::kAlignCentre); })},
      {"右对齐", OnGrid([](GridControl& g) { Align(g, platform::grid::kAlignRight); })},
      {"取对齐方式", TellAlignment},
      {"长日期格式", ColumnCode(platform::GridColumnDateFormat, 8)},
      {"短日期格式1", ColumnCode(platform::GridColumnDateFormat, 1)},
      {"短日期格式2", ColumnCode(platform::GridColumnDateFormat, 2)},
      {"短日期格式3", ColumnCode(platform::GridColumnDateFormat, 3)},
      {"美式格式1", ColumnCode(platform::GridColumnDateFormat, 4)},
      {"美式格式2", ColumnCode(platform::GridColumnDateFormat, 5)},
      {"美式格式3", ColumnCode(platform::GridColumnDateFormat, 6)},
      {"美式格式4", ColumnCode(platform::GridColumnDateFormat, 7)},
      {"人民币", ColumnCode(Currency, platform::grid::kRmb)},
      {"美元", ColumnCode(Currency, platform::grid::kUsd)},
      {"欧元", ColumnCode(Currency, platform::grid::kEur)},
      {"英镑", ColumnCode(Currency, platform::grid::kGbp)},
      {"自定义", CustomCurrency},
      {"平铺", ColumnCode(platform::GridColumnPictureMode, platform::grid::kTile)},
      {"拉伸", ColumnCode(platform::GridColumnPictureMode, platform::grid::kStretch)},
      {"图片居中", ColumnCode(platform::GridColumnPictureMode, platform::grid::kCentre)},
      {"左上角", ColumnCode(platform::GridColumnPictureMode, platform::grid::kTopLeft)},
      {"适合大小", ColumnCode(platform::GridColumnPictureMode, platform::grid::kFit)},
      {"置单元格小数位数", SetDecimals},
      {"边距", SetMargin},
      {kBlockSelectionItem, ToggleBlockSelection},
      {"选择区文字颜色", OnGrid(RedSelectedText)},
  };
  return commands;
}

}  // namespace

void RenumberDesignerRows(GridControl& grid) {
  for (int r = 0; r < platform::GridRowCount(grid); ++r) platform::GridSetCell(grid, r, 0, std::to_string(r));
}

void AddRowAfterCurrent(GridControl& grid) {
  const int row = CurrentRow(grid);
  // With 5 rows, current row 2 inserts at 3, while current row 4 gives 4 + 1 >= 5 and appends.
  // Having no current row also appends.
  const bool atEnd = row < 0 || row + 1 >= platform::GridRowCount(grid);
  platform::GridInsertRow(grid, "", atEnd ? platform::kGridAppend : row + 1);
  RenumberDesignerRows(grid);
}

void AddColumnAfterCurrent(GridControl& grid) {
  const int column = CurrentColumn(grid);
  const bool atEnd = column < 0 || column + 1 >= platform::GridColumnCount(grid);
  platform::GridInsertColumn(grid, "", atEnd ? platform::kGridAppend : column + 1);
  // The new column's index depends on the branch taken: with 4 columns, current column 1 puts it
  // at 2, while current column 3 appends it and the count, now 5, gives index 4.
  platform::GridSetColumnWidth(grid, atEnd ? platform::GridColumnCount(grid) - 1 : column + 1, kNewColumnWidth);
  RenumberDesignerRows(grid);
}

void DeleteCurrentRow(GridControl& grid) {
  // A negative index means there is no current row, and then neither the rows nor the numbers
  // change.
  if (CurrentRow(grid) < 0) return;
  platform::GridDeleteRow(grid, CurrentRow(grid));
  RenumberDesignerRows(grid);
}

void DeleteCurrentColumn(GridControl& grid) {
  if (CurrentColumn(grid) < 0) return;
  platform::GridDeleteColumn(grid, CurrentColumn(grid));
  RenumberDesignerRows(grid);
}

void ClearDesignerCells(GridControl& grid) {
  for (int r = 2; r < platform::GridRowCount(grid); ++r)
    for (int c = 1; c < platform::GridColumnCount(grid); ++c) platform::GridSetCell(grid, r, c, "");
}

std::vector<MenuDefinition> DesignerMenus() {
  // Made ahead of the tree because Item leaves `checkable` unset; ToggleBlockSelection ticks this
  // item later.
  MenuDefinition blockSelection = Item(kBlockSelectionItem);
  blockSelection.checkable = true;
  std::vector<MenuDefinition> types;
  // Uses the same name array as TickColumnType, so the items built here are the ones it ticks.
  for (const char* type : kTypeItems) {
    types.push_back(Item(type));
    types.back().checkable = true;
  }
  return {Group(
      kDesignerMenu,
      {Group(kFileMenu,
             {Item("新建"), Item("打开"), Item("保存"), Item("打开数据库"), Separator(),
              Group(kPrintMenu, {Item("打印(&P)"), Item("打印预览"), Item("设置打印表头"), Item("打印到打印机")}),
              Separator(), Item("退出(&X)")}),
       Group(kEditMenu,
             {Item("删除行"), Item("删除列"), Item("插入行"), Item("插入列"), Item("添加行"), Item("添加列"),
              Item("合并"), Item("拆分"), Item("加线条"), Item("删线条"), Item("选择"), Item("全选"), Separator()}),
       Group("表格属性", {Item("属性"), Separator()}),
       Group(kCellMenu,
             {Group("设置单元格类型", types), Item("表格颜色"), Item("字体"),
              Group("对齐方式", {Item("左对齐"), Item("居中"), Item("右对齐"), Separator(), Item("取对齐方式")}),
              Separator(),
              Group("日期格式",
                    {Item("长日期格式"), Named("短日期格式1", "短日期格式1( - 分隔)"),
                     Named("短日期格式2", "短日期格式2( / 分隔)"), Named("短日期格式3", "短日期格式3( . 分隔)"),
                     Item("美式格式1"), Item("美式格式2"), Item("美式格式3"), Item("美式格式4")}),
              Group("货币前缀", {Item("人民币"), Item("美元"), Item("欧元"), Item("英镑"), Item("自定义")}),
              Group("图片显示方式",
                    {Item("平铺"), Item("拉伸"), Named("图片居中", "居中"), Item("左上角"), Item("适合大小")}),
              Item("置单元格小数位数"), Item("边距"), blockSelection, Item("选择区文字颜色"), Separator()}),
       Group("行计算", {Item("横向计算"), Item("纵向累加"), Item("纵向相减")})})};
}

std::vector<std::string> DesignerGridCommandItems() {
  std::vector<std::string> items;
  // The names come in the map's key order, sorted by their bytes, not in the order of the menu.
  for (const auto& [name, command] : Commands()) items.push_back(name);
  return items;
}

bool RunDesignerGridCommand(const std::string& item, const DesignerCommandTargets& targets) {
  // Items such as 新建 or 保存 are in the menu but not in the table, so they give false and are left
  // to the caller. False also comes back when the grid or the form is null, even for a command
  // that would use just one of them. True says only that the command was started: a cancelled
  // dialog gives true as well.
  const auto it = Commands().find(item);
  if (it == Commands().end() || targets.grid == nullptr || targets.form == nullptr) return false;
  it->second(targets);
  return true;
}

}  // namespace statements
