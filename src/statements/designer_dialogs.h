#pragma once
// The statement designer's helper windows. Each works on the designer's grid
// (row 0 the column titles, column 0 the row numbers the designer keeps) and
// is owned by the designer window.
#include <memory>
#include <string>

#include "core/unit_books.h"

class QWidget;
namespace platform::grid {
class GridControl;
}

namespace statements {

// The formula window of the grid's current cell: shows the cell's text in the
// editor of its kind, composes it and writes it back into that cell on 保存.
// Not modal; one at a time. Says "请将光标放置对应单元格中" when the grid has
// no current cell.
void OpenItemProperties(QWidget* designerWindow, platform::grid::GridControl& designerGrid,
                        const core::UnitBooks& books);

// 表格属性: loaded once with the designer, hidden until shown; Show fills it
// from the grid. Closing it only hides it.
class TablePropertiesWindow {
 public:
  TablePropertiesWindow(QWidget* designerWindow, platform::grid::GridControl& designerGrid);
  ~TablePropertiesWindow();
  void Show();
  QWidget* widget() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// 单元格颜色: loaded once, hidden until shown; Show fills it from the grid's
// selection. Closing it only hides it.
class CellColourWindow {
 public:
  CellColourWindow(QWidget* designerWindow, platform::grid::GridControl& designerGrid);
  ~CellColourWindow();
  void Show();
  QWidget* widget() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// 选择: the range window over the grid (modal).
void OpenRangeSelection(QWidget* designerWindow, platform::grid::GridControl& designerGrid);

// The new-statement window (modal): asks for the name, refuses a name the
// unit lists already ("名称存在，请修改") or one that cannot name a layout
// file, and adds the statement's row to "bbzt.edb". True with the new name in
// *createdName when a statement was added.
bool OpenNewStatementWindow(QWidget* designerWindow, const core::UnitBooks& books, std::string* createdName);

}  // namespace statements
