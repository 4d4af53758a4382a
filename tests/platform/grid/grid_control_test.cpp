// User actions on the grid window: events and their order, editors by column
// type, check toggles, refused edits, the data-entry order of Tab and Enter.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/grid/cell_text.h"
#include "platform/grid/grid_operations.h"
#include "platform/grid/grid_types.h"

using namespace platform;
using grid::GridControl;

namespace {

// Records every event the grid raises, as text.
struct EventLog {
  std::vector<std::string> entries;
  explicit EventLog(GridControl& g) {
    QObject::connect(&g, &GridControl::currentCellChanged, [this](int r, int c) { add("current", r, c); });
    QObject::connect(&g, &GridControl::cellEntered, [this](int r, int c) { add("entered", r, c); });
    QObject::connect(&g, &GridControl::cellValueChanged,
                     [this](int r, int c, const std::string& v) { add("value=" + v, r, c); });
    QObject::connect(&g, &GridControl::contentChanged, [this](int r, int c) { add("content", r, c); });
    QObject::connect(&g, &GridControl::doubleClicked, [this](int r, int c, int, int) { add("double", r, c); });
    QObject::connect(&g, &GridControl::gridEvent, [this](int code, int, int) {
      if (code == grid::kEventEditRefused || code == grid::kEventTitleCellClicked)
        add("event" + std::to_string(code), -9, -9);
    });
  }
  void add(const std::string& what, int r, int c) {
    entries.push_back(r == -9 ? what : what + "@" + std::to_string(r) + "," + std::to_string(c));
  }
};

class GridUser : public ::testing::Test {
 protected:
  void SetUp() override {
    GridSetColumnCount(g, 4);
    GridSetRowCount(g, 5);
    GridSetFixedRows(g, 1);
    g.resize(500, 300);
    g.show();
  }
  QPoint centre(int r, int c) { return g.cellRect(r, c).center(); }
  void click(int r, int c) {
    QMouseEvent press(QEvent::MouseButtonPress, centre(r, c), g.viewport()->mapToGlobal(centre(r, c)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(g.viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, centre(r, c), g.viewport()->mapToGlobal(centre(r, c)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(g.viewport(), &release);
  }
  void doubleClick(int r, int c) {
    click(r, c);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, centre(r, c), g.viewport()->mapToGlobal(centre(r, c)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(g.viewport(), &dbl);
  }
  // Sends a key to the editor when one is open, else to the grid.
  void key(int k, const QString& text = QString()) {
    QObject* target = g.isEditing() ? static_cast<QObject*>(g.editor()) : &g;
    if (auto* combo = qobject_cast<QComboBox*>(g.editor()); combo && combo->lineEdit()) target = combo->lineEdit();
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
  }
  void type(const QString& text) {
    for (QChar ch : text) key(0, QString(ch));
  }
  // Text typed (opening the editor) and a key after it, and the cell current then.
  struct EntryStep {
    QString typed;
    int key;
    int row, column;
  };
  void enterInTurn(const std::vector<EntryStep>& steps) {
    for (const EntryStep& step : steps) {
      SCOPED_TRACE(step.typed.toStdString() + " then key " + std::to_string(step.key));
      type(step.typed);
      key(step.key);
      EXPECT_FALSE(g.isEditing());
      EXPECT_EQ(GridCurrentRow(g), step.row);
      EXPECT_EQ(GridCurrentColumn(g), step.column);
    }
  }
  GridControl g;
};

}  // namespace

TEST_F(GridUser, EditEventsComeInOrder) {
  EventLog log(g);
  click(2, 1);
  type("AB");
  key(Qt::Key_Return);
  EXPECT_EQ(GridGetCell(g, 2, 1), "AB");
  EXPECT_EQ(log.entries, (std::vector<std::string>{"current@2,1", "entered@2,1", "value=AB@2,1", "content@2,1"}));
  EXPECT_FALSE(g.isEditing());
}

TEST_F(GridUser, UnchangedOrCancelledEditRaisesNoChange) {
  GridSetCell(g, 2, 1, "same");
  EventLog log(g);
  doubleClick(2, 1);
  ASSERT_TRUE(g.isEditing());
  key(Qt::Key_Return);
  doubleClick(2, 1);
  type("x");
  key(Qt::Key_Escape);
  EXPECT_EQ(GridGetCell(g, 2, 1), "same");
  for (const std::string& e : log.entries) EXPECT_EQ(e.find("value"), std::string::npos) << e;
}

// A list of 40 rows in a view of about ten: the page keys move the current row and the view
// follows it; they stop at the first and last rows and keep the column.
TEST_F(GridUser, PageKeysHomeAndEndMoveTheCurrentRow) {
  GridSetRowCount(g, 41);
  GridSetCurrentCell(g, 1, 2);
  const int rowsInView = (g.viewport()->height() - g.model().rowTop(1)) / g.model().rowHeight(1);
  ASSERT_GT(rowsInView, 2);
  ASSERT_LT(rowsInView, 40);
  struct Step {
    int key;
    int rowAfter;
  } steps[] = {{Qt::Key_End, 40},
               {Qt::Key_PageDown, 40},
               {Qt::Key_Home, 1},
               {Qt::Key_PageUp, 1},
               {Qt::Key_PageDown, 1 + rowsInView - 1},
               {Qt::Key_PageUp, 1}};
  for (const Step& step : steps) {
    SCOPED_TRACE("key " + std::to_string(step.key));
    key(step.key);
    EXPECT_EQ(GridCurrentRow(g), step.rowAfter);
    EXPECT_EQ(GridCurrentColumn(g), 2);
    const QRect cell = g.cellRect(step.rowAfter, 2);
    EXPECT_TRUE(g.viewport()->rect().contains(cell)) << "the current row is in view";
  }
}

TEST_F(GridUser, ArrowKeysMoveAndSkipMergedCells) {
  GridMergeRange(g, 2, 1, 3, 2);
  GridSetCurrentCell(g, 2, 0);
  key(Qt::Key_Right);
  EXPECT_EQ(GridCurrentColumn(g), 1);
  key(Qt::Key_Right);  // leaves the merge from its right side
  EXPECT_EQ(GridCurrentColumn(g), 3);
  key(Qt::Key_Left);
  key(Qt::Key_Down);  // from the merge's top-left cell, down past its last row
  EXPECT_EQ(GridCurrentRow(g), 4);
}

TEST_F(GridUser, CheckCellTogglesByClickAndSpace) {
  GridColumnType(g, 3, grid::kCheck);
  EventLog log(g);
  click(1, 3);
  EXPECT_TRUE(GridGetCheck(g, 1, 3));
  key(Qt::Key_Space);
  EXPECT_FALSE(GridGetCheck(g, 1, 3));
  EXPECT_EQ(GridGetCell(g, 1, 3), "0");
  EXPECT_EQ(log.entries,
            (std::vector<std::string>{"current@1,3", "value=1@1,3", "content@1,3", "value=0@1,3", "content@1,3"}));
  click(0, 3);  // a title cell is no check box
  EXPECT_EQ(GridGetCell(g, 0, 3), "");
}

TEST_F(GridUser, ListCellTakesAnItemOrTypedText) {
  GridColumnType(g, 2, grid::kList);
  GridColumnAddListItem(g, 2, "北京");
  GridColumnAddListItem(g, 2, "上海");
  doubleClick(1, 2);
  auto* combo = qobject_cast<QComboBox*>(g.editor());
  ASSERT_NE(combo, nullptr);
  EXPECT_TRUE(combo->isEditable());
  EXPECT_EQ(combo->count(), 2);
  combo->setCurrentIndex(1);
  emit combo->activated(1);  // the user picks an item
  EXPECT_EQ(GridGetCell(g, 1, 2), "上海");

  click(2, 2);
  type("深圳");  // typing opens the editor with the typed text
  key(Qt::Key_Return);
  EXPECT_EQ(GridGetCell(g, 2, 2), "深圳");
}

TEST_F(GridUser, FixedListOffersOnlyItsItems) {
  GridColumnType(g, 1, grid::kFixedList);
  GridAddListItem(g, "甲");  // the grid's own list serves columns without items
  GridAddListItem(g, "乙");
  doubleClick(1, 1);
  auto* combo = qobject_cast<QComboBox*>(g.editor());
  ASSERT_NE(combo, nullptr);
  EXPECT_FALSE(combo->isEditable());
  EXPECT_EQ(combo->itemText(1), "乙");
}

TEST_F(GridUser, NumberColumnRefusesText) {
  GridColumnType(g, 1, grid::kNumber);
  GridSetCell(g, 1, 1, "5");
  click(1, 1);
  type("abc");
  key(Qt::Key_Return);
  EXPECT_EQ(GridGetCell(g, 1, 1), "5");
  type("7.25");
  key(Qt::Key_Return);
  EXPECT_EQ(GridGetCell(g, 1, 1), "7.25");
}

// The refused text is handed to the caller, who may say why.
TEST_F(GridUser, RefusedTextIsReported) {
  std::vector<std::string> refused;
  QObject::connect(&g, &GridControl::entryRefused, [&](int r, int c, const std::string& text) {
    refused.push_back(std::to_string(r) + "," + std::to_string(c) + ":" + text);
  });
  GridColumnType(g, 1, grid::kNumber);
  click(1, 1);
  type("abc");
  key(Qt::Key_Return);
  type("12");
  key(Qt::Key_Return);
  EXPECT_EQ(refused, std::vector<std::string>{"1,1:abc"});
  EXPECT_EQ(GridGetCell(g, 1, 1), "12");
}

TEST_F(GridUser, ReadOnlyCellsAndEditingSwitch) {
  GridRangeReadOnly(g, 1, 0, 4, 0, true);
  EventLog log(g);
  click(1, 0);
  type("x");
  EXPECT_FALSE(g.isEditing());
  GridSetEditable(g, false);
  click(1, 1);
  type("y");
  EXPECT_FALSE(g.isEditing());
  EXPECT_EQ(GridGetCell(g, 1, 1), "");
  EXPECT_EQ(log.entries.back(), "event7");  // the designer switches editing on for it
}

TEST_F(GridUser, TitleClickAndDoubleClickEvents) {
  GridSetEditable(g, false);
  EventLog log(g);
  click(0, 2);
  EXPECT_EQ(log.entries, (std::vector<std::string>{"current@0,2", "event8"}));
  log.entries.clear();
  doubleClick(3, 1);
  EXPECT_EQ(log.entries, (std::vector<std::string>{"current@3,1", "double@3,1", "event7"}));
}

TEST_F(GridUser, ApiChangesRaiseNoEvents) {
  EventLog log(g);
  GridSetCurrentCell(g, 2, 2);
  GridSetCell(g, 2, 2, "x");
  GridInsertRow(g);
  EXPECT_TRUE(log.entries.empty());
}

TEST_F(GridUser, ShiftClickSelectsABlockOnlyWhenAllowed) {
  click(1, 0);
  QMouseEvent press(QEvent::MouseButtonPress, centre(3, 2), g.viewport()->mapToGlobal(centre(3, 2)), Qt::LeftButton,
                    Qt::LeftButton, Qt::ShiftModifier);
  QApplication::sendEvent(g.viewport(), &press);
  EXPECT_EQ(GridSelectionEndRow(g), 3);
  EXPECT_EQ(GridSelectionEndColumn(g), 2);
  EXPECT_EQ(GridCurrentRow(g), 1);
  GridSetBlockSelection(g, false);
  QApplication::sendEvent(g.viewport(), &press);
  EXPECT_EQ(GridSelectionStartRow(g), 3);  // a plain move
  EXPECT_EQ(GridSelectionEndRow(g), 3);
}

// A date cell takes its text as typed: a date in any usual form is kept as that
// date, a text that is none is refused and handed back to be mended.
TEST_F(GridUser, DateCellKeepsTheDateTypedAndRefusesAnyOtherText) {
  GridColumnType(g, 1, grid::kDate);
  GridColumnDateFormat(g, 1, 8);
  GridSetCell(g, 1, 1, "2026/3/5");
  std::vector<std::string> refused;
  QObject::connect(&g, &GridControl::entryRefused, [&](int, int, const std::string& text) { refused.push_back(text); });
  const struct {
    const char* typed;
    const char* kept;  // nullptr: refused, the cell as it was
  } cases[] = {
      {"1985-03-20", "1985-03-20"}, {"1985/3/20", "1985-03-20"}, {"1985.03.20", "1985-03-20"},
      {"19850320", "1985-03-20"},   {"1985-02-30", nullptr},     {"abc", nullptr},
  };
  for (const auto& c : cases) {
    GridSetCell(g, 1, 1, "2026-03-05");
    g.cancelEdit();
    GridSetCurrentCell(g, 1, 1);
    ASSERT_TRUE(g.beginEdit(QString::fromUtf8(c.typed)));
    ASSERT_NE(qobject_cast<QLineEdit*>(g.editor()), nullptr);
    refused.clear();
    key(Qt::Key_Return);
    EXPECT_EQ(GridGetCell(g, 1, 1), c.kept ? c.kept : "2026-03-05") << c.typed;
    EXPECT_EQ(refused, c.kept ? std::vector<std::string>{} : std::vector<std::string>{c.typed}) << c.typed;
  }
  g.cancelEdit();
  GridSetCell(g, 1, 1, "2026-12-31");
  EXPECT_EQ(grid::DisplayText(g.model().columnFormat(1), GridGetCell(g, 1, 1)), "2026年12月31日");
}

TEST_F(GridUser, ClosingTheGridWhileEditingIsSafe) {
  auto* other = new GridControl;
  GridSetColumnCount(*other, 2);
  GridSetRowCount(*other, 2);
  other->show();
  GridSetCurrentCell(*other, 1, 1);
  ASSERT_TRUE(other->beginEdit("x"));
  delete other;  // the open editor goes with it, nothing is stored or raised
  SUCCEED();
}

TEST_F(GridUser, DraggingATitleBorderResizesTheColumnWhenAllowed) {
  int sizeEvents = 0;
  QObject::connect(&g, &GridControl::gridEvent, [&](int code, int, int c) {
    if (code == grid::kEventSizeChanged && c == 1) ++sizeEvents;
  });
  auto drag = [&](int dx) {
    const QPoint from(g.model().columnLeft(2), 5), to(from.x() + dx, 5);
    QMouseEvent press(QEvent::MouseButtonPress, from, g.viewport()->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent move(QEvent::MouseMove, to, g.viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, to, g.viewport()->mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(g.viewport(), &press);
    QApplication::sendEvent(g.viewport(), &move);
    QApplication::sendEvent(g.viewport(), &release);
  };
  drag(30);
  EXPECT_EQ(GridColumnWidth(g, 1), 110);
  EXPECT_EQ(sizeEvents, 1);
  auto s = GridGetSettings(g);
  s.columnResizable = false;
  GridSetSettings(g, s);
  drag(30);
  EXPECT_EQ(GridColumnWidth(g, 1), 110);
}

TEST_F(GridUser, EnterIsReportedAndDoesNotMove) {
  std::vector<int> keys;
  QObject::connect(&g, &GridControl::keyPressed, [&](int k) { keys.push_back(k); });
  GridRangeReadOnly(g, 2, 1, 2, 1, true);
  GridSetCurrentCell(g, 2, 1);
  key(Qt::Key_Return);
  key(Qt::Key_F2);
  g.cancelEdit();
  EXPECT_EQ(keys, (std::vector<int>{13, 113})) << "Windows key codes";
  EXPECT_EQ(GridCurrentRow(g), 2);
  EXPECT_FALSE(g.isEditing());
}

TEST_F(GridUser, TabMovesToTheNextCell) {
  GridSetCurrentCell(g, 1, 0);
  key(Qt::Key_Tab);
  EXPECT_EQ(GridCurrentColumn(g), 1);
}

// In a data-entry grid Tab passes over a computed (formula) column to the next cell, across rows,
// and Shift+Tab (Backtab) goes back the same way, from the editor too; elsewhere Shift+Tab moves
// one column left.
TEST_F(GridUser, TabAndShiftTabPassOverAComputedColumnWhenTypingIsOn) {
  g.setDataEntry({.on = true});
  GridColumnFormula(g, 2, 0, 1, 1);
  const std::vector<EntryStep> steps = {
      {"a", Qt::Key_Tab, 1, 1},    {"b", Qt::Key_Tab, 1, 3},    {"c", Qt::Key_Tab, 2, 0},
      {"", Qt::Key_Backtab, 1, 3}, {"", Qt::Key_Backtab, 1, 1}, {"B", Qt::Key_Backtab, 1, 0},
      {"", Qt::Key_Backtab, 1, 0},  // the first cell: stays
  };
  GridSetCurrentCell(g, 1, 0);
  enterInTurn(steps);
  EXPECT_EQ(GridGetCell(g, 1, 0), "a");
  EXPECT_EQ(GridGetCell(g, 1, 1), "B");
  EXPECT_EQ(GridGetCell(g, 1, 3), "c");
  EXPECT_EQ(GridGetCell(g, 2, 0), "");

  g.setDataEntry({});
  GridSetCurrentCell(g, 3, 3);
  key(Qt::Key_Backtab);
  EXPECT_EQ(GridCurrentColumn(g), 2);
  EXPECT_EQ(GridCurrentRow(g), 3);
}

// A row of figures typed with Tab and Return, as on a pay sheet: the names column before the
// first figure column, the read-only total column and totals row are passed over both ways.
TEST_F(GridUser, DataEntryPassesOverNamesAndReadOnlyTotals) {
  g.setDataEntry({.on = true, .firstColumn = 1});
  GridRangeReadOnly(g, 1, 3, 4, 3, true);  // each row's total
  GridRangeReadOnly(g, 4, 0, 4, 3, true);  // the totals row
  const std::vector<EntryStep> steps = {
      {"3000", Qt::Key_Tab, 1, 2}, {"500", Qt::Key_Return, 2, 1}, {"200", Qt::Key_Tab, 2, 2},
      {"", Qt::Key_Backtab, 2, 1}, {"", Qt::Key_Backtab, 1, 2},   {"", Qt::Key_Return, 2, 1},
      {"", Qt::Key_Tab, 2, 2},     {"", Qt::Key_Tab, 3, 1},       {"", Qt::Key_Tab, 3, 2},
      {"9", Qt::Key_Return, 3, 2},  // the last figure cell: the totals row below is no place to type
  };
  GridSetCurrentCell(g, 1, 1);
  enterInTurn(steps);
  EXPECT_EQ(GridGetCell(g, 1, 1), "3000");
  EXPECT_EQ(GridGetCell(g, 1, 2), "500");
  EXPECT_EQ(GridGetCell(g, 2, 1), "200");
  EXPECT_EQ(GridGetCell(g, 3, 2), "9");
  EXPECT_EQ(GridGetCell(g, 2, 0), "") << "no figure in a name";

  // A grid whose window types into read-only cells through an editor of its own keeps them.
  g.setDataEntry({.on = true, .firstColumn = 1, .passReadOnly = false});
  GridSetCurrentCell(g, 1, 2);
  key(Qt::Key_Tab);
  EXPECT_EQ(GridCurrentColumn(g), 3);
}

// A page whose blank cells are spacing names the cells that take a value: Tab, Return and
// Shift+Tab stop only there, across rows, from a cell and from the editor alike.
TEST_F(GridUser, DataEntryStopsOnlyAtTheCellsTheWindowSaysTakeAValue) {
  const std::set<std::pair<int, int>> values = {{1, 1}, {1, 3}, {3, 0}};
  g.setDataEntry({.on = true, .takesValue = [&](int row, int column) { return values.count({row, column}) > 0; }});
  const std::vector<EntryStep> steps = {
      {"1", Qt::Key_Tab, 1, 3},    {"2", Qt::Key_Tab, 3, 0},    {"3", Qt::Key_Return, 3, 0},  // the last: stays
      {"", Qt::Key_Backtab, 1, 3}, {"", Qt::Key_Backtab, 1, 1},
  };
  GridSetCurrentCell(g, 1, 1);
  enterInTurn(steps);
  EXPECT_EQ(GridGetCell(g, 1, 1), "1");
  EXPECT_EQ(GridGetCell(g, 1, 3), "2");
  EXPECT_EQ(GridGetCell(g, 3, 0), "3");
  EXPECT_EQ(GridGetCell(g, 1, 2), "") << "a spacing cell is passed over";

  // An editor of the window's own moves on through the same order.
  g.stepToNextCell();
  EXPECT_EQ(GridCurrentColumn(g), 3);
  g.stepToNextCell(false);
  EXPECT_EQ(GridCurrentColumn(g), 1);
}

// Outside data entry Tab stores the editor's text and moves one column, as it does on a cell;
// Return stores it and stays.
TEST_F(GridUser, TabFromTheEditorStoresAndMovesOn) {
  GridSetCurrentCell(g, 1, 0);
  for (const char* typed : {"1", "2"}) {
    type(typed);
    key(Qt::Key_Tab);
  }
  type("3");
  key(Qt::Key_Return);
  EXPECT_EQ(GridCurrentColumn(g), 2);
  type("4");
  key(Qt::Key_Backtab);
  EXPECT_FALSE(g.isEditing());
  EXPECT_EQ(GridCurrentRow(g), 1);
  EXPECT_EQ(GridCurrentColumn(g), 1);
  std::vector<std::string> row;
  for (int c = 0; c < 3; ++c) row.push_back(GridGetCell(g, 1, c));
  EXPECT_EQ(row, (std::vector<std::string>{"1", "2", "4"}));
}

// A window that stores typed text its own way: what it refuses leaves the cell as it was and
// current, so Tab does not carry on; what it takes is stored as it says, and Tab moves on.
TEST_F(GridUser, AStoreHookDecidesWhetherTheEntryMovesOn) {
  g.setDataEntry({.on = true});
  std::vector<std::string> offered;
  g.storeHook = [&](int row, int column, const std::string& text) {
    offered.push_back(text);
    if (text == "bad") return false;
    GridSetCell(g, row, column, text + ".00");
    return true;
  };
  GridSetCell(g, 1, 0, "old");
  GridSetCurrentCell(g, 1, 0);
  type("bad");
  key(Qt::Key_Tab);
  EXPECT_EQ(GridGetCell(g, 1, 0), "old");
  EXPECT_EQ(GridCurrentColumn(g), 0);
  type("7");
  key(Qt::Key_Tab);
  EXPECT_EQ(GridGetCell(g, 1, 0), "7.00");
  EXPECT_EQ(GridCurrentColumn(g), 1);
  EXPECT_EQ(offered, (std::vector<std::string>{"bad", "7"}));
}

// A refused text is not lost: once the refusal is over (the window said why), the cell's
// editor opens again holding it, to be mended, whether the number column's type refused it
// (a grid without a store hook) or the window's store hook did. A store hook is offered
// every text, also those the column's type would refuse ("1,234" is the window's to read).
TEST_F(GridUser, ARefusedTextComesBackInItsEditorToBeMended) {
  const struct {
    const char* what;
    bool hook;
    const char* typed;
    bool refused;
    const char* cell;  // afterwards
  } cases[] = {
      {"the column's type", false, "abc", true, "5"},
      {"the column's type, grouped", false, "1,234", true, "5"},
      {"the store hook", true, "abc", true, "5"},
      {"the store hook reads a grouped figure", true, "1,234", false, "1234"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GridControl sheet;
    GridSetColumnCount(sheet, 3);
    GridSetRowCount(sheet, 3);
    GridSetFixedRows(sheet, 1);
    GridColumnType(sheet, 1, grid::kNumber);
    GridSetCell(sheet, 1, 1, "5");
    sheet.setDataEntry({.on = true});
    std::vector<std::string> offered, reported;
    if (c.hook)
      sheet.storeHook = [&](int row, int column, const std::string& text) {
        offered.push_back(text);
        if (text != "1,234") return false;
        GridSetCell(sheet, row, column, "1234");
        return true;
      };
    QObject::connect(&sheet, &GridControl::entryRefused,
                     [&](int, int, const std::string& text) { reported.push_back(text); });
    sheet.resize(300, 200);
    sheet.show();
    GridSetCurrentCell(sheet, 1, 1);
    ASSERT_TRUE(sheet.beginEdit(c.typed));
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(sheet.editor(), &tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(GridGetCell(sheet, 1, 1), c.cell);
    EXPECT_EQ(offered, c.hook ? std::vector<std::string>{c.typed} : std::vector<std::string>{});
    EXPECT_EQ(reported, !c.hook ? std::vector<std::string>{c.typed} : std::vector<std::string>{});
    if (c.refused) {
      const std::optional<grid::EditorText> open = sheet.editorText();
      ASSERT_TRUE(open);
      EXPECT_EQ(open->row, 1);
      EXPECT_EQ(open->column, 1);
      EXPECT_EQ(open->text, c.typed);
    } else {
      EXPECT_FALSE(sheet.isEditing());
      EXPECT_EQ(GridCurrentColumn(sheet), 2);
    }
  }
}

TEST_F(GridUser, RowsAddedDuringAnEditEndItWithoutStoring) {
  GridSetCurrentCell(g, 2, 1);
  ASSERT_TRUE(g.beginEdit("typed"));
  GridSetColumnWidth(g, 1, 120);  // a resize keeps the editor over its cell
  EXPECT_TRUE(g.isEditing());
  GridInsertRow(g, "", 0);  // the edited cell moved down: the edit is given up
  EXPECT_FALSE(g.isEditing());
  EXPECT_EQ(GridGetCell(g, 3, 1), "");
  EXPECT_EQ(GridGetCell(g, 2, 1), "");
}

// With Enter moving on, Enter and Tab store the edit and go to the next visible cell, past
// zero-width columns and on to the next row; a refused text stays where it was typed.
TEST_F(GridUser, EnterAndTabGoOnToTheNextVisibleCellWhenAsked) {
  g.setDataEntry({.on = true});
  GridSetColumnWidth(g, 1, 0);
  GridColumnType(g, 3, grid::kNumber);
  GridSetCurrentCell(g, 1, 0);
  type("a");
  key(Qt::Key_Return);
  EXPECT_EQ(GridGetCell(g, 1, 0), "a");
  EXPECT_EQ(GridCurrentColumn(g), 2);
  key(Qt::Key_Tab);  // no edit open
  EXPECT_EQ(GridCurrentColumn(g), 3);
  type("x");
  key(Qt::Key_Tab);
  EXPECT_EQ(GridCurrentColumn(g), 3);  // refused: not moved
  type("4");
  key(Qt::Key_Tab);
  EXPECT_EQ(GridGetCell(g, 1, 3), "4");
  EXPECT_EQ(GridCurrentRow(g), 2);
  EXPECT_EQ(GridCurrentColumn(g), 0);
  GridSetCurrentCell(g, 4, 3);
  key(Qt::Key_Return);  // the last cell: stays
  EXPECT_EQ(GridCurrentRow(g), 4);
  EXPECT_EQ(GridCurrentColumn(g), 3);
  EXPECT_FALSE(g.isEditing());
}

namespace {

// A grid between two text boxes of one window, for where Tab takes the keyboard.
class GridAmongControls : public ::testing::Test {
 protected:
  void SetUp() override {
    window.resize(520, 380);
    before = new QLineEdit(&window);
    before->setGeometry(10, 10, 100, 24);
    g = new GridControl(&window);
    g->setGeometry(10, 40, 500, 300);
    after = new QLineEdit(&window);
    after->setGeometry(10, 345, 100, 24);
    GridSetColumnCount(*g, 4);
    GridSetRowCount(*g, 5);
    GridSetFixedRows(*g, 1);
    window.show();
    window.activateWindow();
    g->setFocus();
    QApplication::processEvents();
  }
  // A key as the keyboard gives it: to the widget that has the focus.
  void press(int k, Qt::KeyboardModifiers modifiers, const QString& text = QString()) {
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QKeyEvent event(QEvent::KeyPress, k, modifiers, text);
    QApplication::sendEvent(target, &event);
    QApplication::processEvents();
  }
  std::string focused() const {
    QWidget* focus = QApplication::focusWidget();
    if (focus == before) return "before";
    if (focus == after) return "after";
    return focus && (focus == g || g->isAncestorOf(focus)) ? "grid" : "elsewhere";
  }

  QWidget window;
  QLineEdit* before = nullptr;
  GridControl* g = nullptr;
  QLineEdit* after = nullptr;
};

enum class GridUse { Shows, Edits, TakesFigures };

struct TabCase {
  const char* what;
  GridUse use;
  int row, column;  // the current cell when the key comes
  QString typed;    // typed first into the cell's editor, when not empty
  int key;
  Qt::KeyboardModifiers modifiers;
  std::string focus;  // where the keyboard is then
  int rowThen, columnThen;
};

TEST_F(GridAmongControls, TabLeavesTheGridFromItsLastStopAndCtrlTabAlways) {
  if (!g->hasFocus()) GTEST_SKIP() << "the window could not take the focus here";
  const Qt::KeyboardModifiers none = Qt::NoModifier, shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier;
  const std::vector<TabCase> cases = {
      {"figures: Tab inside the order moves a cell", GridUse::TakesFigures, 1, 0, "", Qt::Key_Tab, none, "grid", 1, 1},
      {"figures: Tab on the last cell leaves", GridUse::TakesFigures, 4, 3, "", Qt::Key_Tab, none, "after", 4, 3},
      {"figures: Tab from the last cell's editor stores and leaves", GridUse::TakesFigures, 4, 3, "9", Qt::Key_Tab,
       none, "after", 4, 3},
      {"figures: Shift+Tab on the first cell leaves backwards", GridUse::TakesFigures, 1, 0, "", Qt::Key_Backtab, shift,
       "before", 1, 0},
      {"figures: Ctrl+Tab leaves from the middle", GridUse::TakesFigures, 2, 1, "", Qt::Key_Tab, ctrl, "after", 2, 1},
      {"figures: Ctrl+Shift+Tab leaves backwards", GridUse::TakesFigures, 2, 1, "", Qt::Key_Backtab, ctrl | shift,
       "before", 2, 1},
      {"figures: Ctrl+Tab from an editor stores and leaves", GridUse::TakesFigures, 2, 1, "7", Qt::Key_Tab, ctrl,
       "after", 2, 1},
      {"display: Tab passes on", GridUse::Shows, 2, 1, "", Qt::Key_Tab, none, "after", 2, 1},
      {"display: Shift+Tab passes back", GridUse::Shows, 2, 1, "", Qt::Key_Backtab, shift, "before", 2, 1},
      {"editable: Tab moves a column", GridUse::Edits, 1, 1, "", Qt::Key_Tab, none, "grid", 1, 2},
      {"editable: Tab on the row's last column leaves", GridUse::Edits, 1, 3, "", Qt::Key_Tab, none, "after", 1, 3},
  };
  for (const TabCase& c : cases) {
    SCOPED_TRACE(c.what);
    GridSetEditable(*g, c.use != GridUse::Shows);
    g->setDataEntry({.on = c.use == GridUse::TakesFigures});
    g->setFocus();
    QApplication::processEvents();
    GridSetCurrentCell(*g, c.row, c.column);
    if (!c.typed.isEmpty()) {
      ASSERT_TRUE(g->beginEdit(c.typed));
    }
    press(c.key, c.modifiers);
    EXPECT_EQ(focused(), c.focus);
    EXPECT_EQ(GridCurrentRow(*g), c.rowThen);
    EXPECT_EQ(GridCurrentColumn(*g), c.columnThen);
    EXPECT_FALSE(g->isEditing());
    if (!c.typed.isEmpty()) {
      EXPECT_EQ(GridGetCell(*g, c.row, c.column), c.typed.toStdString()) << "the typed figure is kept";
    }
  }
}

// A figure typed into a cell, then the keyboard put in another box of the window (a click
// there): the box keeps the keyboard and takes the keys typed next, the cell keeps the figure.
// Ended from the grid's own keys, the edit leaves the keyboard with the grid.
TEST_F(GridAmongControls, AnEditEndedByAnotherBoxLeavesTheKeyboardThere) {
  if (!g->hasFocus()) GTEST_SKIP() << "the window could not take the focus here";
  struct Case {
    const char* what;
    std::function<void()> end;
    std::string focus;
  };
  const std::vector<Case> cases = {
      {"a click on the box below", [&] { after->setFocus(Qt::MouseFocusReason); }, "after"},
      {"a click on the box above", [&] { before->setFocus(Qt::MouseFocusReason); }, "before"},
      {"Return in the editor", [&] { press(Qt::Key_Return, Qt::NoModifier); }, "grid"},
  };
  GridSetEditable(*g, true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    before->clear();
    after->clear();
    GridSetCell(*g, 2, 1, "");
    g->setFocus();
    GridSetCurrentCell(*g, 2, 1);
    ASSERT_TRUE(g->beginEdit("300"));
    c.end();
    QApplication::processEvents();
    EXPECT_FALSE(g->isEditing());
    EXPECT_EQ(GridGetCell(*g, 2, 1), "300") << "the cell lost its figure";
    EXPECT_EQ(focused(), c.focus);
    if (c.focus == "grid") continue;
    press(Qt::Key_2, Qt::NoModifier, "2");
    EXPECT_EQ((c.focus == "after" ? after : before)->text(), "2") << "the key went elsewhere";
    EXPECT_EQ(GridGetCell(*g, 2, 1), "300");
  }
}

}  // namespace

// A card grid: a label left of each field. A move keeps the label in sight with the field
// where both fit, shows the left end of a field wider than the view, and where the label
// and the field's first column cannot both be seen, shows the field alone.
TEST_F(GridUser, AMoveKeepsTheCellsTheWindowNamesInSightWhereTheyFit) {
  struct Case {
    const char* what;
    std::vector<int> widths;  // of columns 0..
    int mergeTo;              // the field (1, 1) spans columns 1..mergeTo
    bool labelShown;
  };
  const std::vector<Case> cases = {
      {"label and field fit", {150, 150, 150, 150, 150, 150}, 1, true},
      {"a field wider than the view", {150, 150, 150, 150, 150, 150}, 5, true},
      {"a label too wide to sit beside the field", {400, 300, 150, 150, 150, 150}, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GridClear(g);
    GridSetColumnCount(g, int(c.widths.size()));
    GridSetFixedRows(g, 1);
    for (int column = 0; column < int(c.widths.size()); ++column)
      GridSetColumnWidth(g, column, c.widths[std::size_t(column)]);
    if (c.mergeTo > 1) GridMergeRange(g, 1, 1, 1, c.mergeTo);
    g.keptInView = [&](int row, int column) {
      const grid::CellRange field = g.model().spanAt(row, column);
      return grid::CellRange{field.top, std::max(0, field.left - 1), field.bottom, field.right};
    };
    const int lastColumn = int(c.widths.size()) - 1;
    g.setDataEntry({.on = true, .takesValue = [lastColumn](int row, int column) {
                      return (row == 1 && column == 1) || (row == 2 && column == lastColumn);
                    }});
    GridSetCurrentCell(g, 2, lastColumn);  // scrolled to the right end
    ASSERT_GT(g.horizontalScrollBar()->value(), 0);
    key(Qt::Key_Backtab);
    ASSERT_EQ(GridCurrentRow(g), 1);
    ASSERT_EQ(GridCurrentColumn(g), 1);
    const QRect view = g.viewport()->rect();
    EXPECT_TRUE(view.intersects(g.cellRect(1, 1)));
    EXPECT_EQ(view.contains(g.cellRect(1, 0)), c.labelShown);
    if (!c.labelShown) {
      EXPECT_TRUE(view.contains(g.cellRect(1, 1)));
    }
  }
  g.keptInView = nullptr;
}
