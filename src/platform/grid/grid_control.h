#pragma once
// The grid control: a scrolling window over a GridModel that draws only the
// visible cells, keeps the title rows and columns in place, and edits cells in
// place with the editor of the column's type (line edit, date box, combo box
// with or without typed text, check toggle).
//
// Events report what the user did; changes made through the model or the
// Grid* operations raise none, so a handler may change cells freely.
#include <QAbstractScrollArea>
#include <QCursor>
#include <QPointer>
#include <functional>
#include <optional>
#include <string>

#include "platform/grid/grid_model.h"
#include "platform/grid/grid_types.h"

namespace platform::grid {

// The text an open editor holds and the cell it edits: typed, not yet stored.
struct EditorText {
  int row = -1;
  int column = -1;
  std::string text;
};

// Numbers of the events, also handed to gridEvent. These are the numbers the
// table designer's handlers use (0 current cell, 3 selection, 4 size, 7 edit
// refused, 8 title click).
enum GridEventCode : int {
  kEventCurrentCellChanged = 0,
  kEventCellValueChanged = 1,
  kEventCellEntered = 2,  // an in-place editor opened on the cell
  kEventSelectionChanged = 3,
  kEventSizeChanged = 4,     // the user resized a row or column
  kEventContentChanged = 5,  // after cellValueChanged, once the edit is stored
  kEventDoubleClick = 6,
  kEventEditRefused = 7,       // the user tried to type while editing is switched off
  kEventTitleCellClicked = 8,  // a click on a cell of the fixed title rows
  kEventCellClicked = 9,       // any click on a cell, after the current cell moved there
};

// Callers that number the events their own way. A form hands its handlers the
// number of the scheme named by the grid's "events" property:
//   Standard  every GridEventCode as it is (the table designer).
//   PaySheet  the pay sheet and the travel claim: 2 = content changed, once the
//             user's edit is stored; no other event is numbered.
enum class GridEventScheme { Standard, PaySheet };
// The caller's number for an event, -1 when that caller has none for it.
int GridEventNumber(GridEventScheme scheme, int code);
// "paysheet" names PaySheet; anything else is Standard.
GridEventScheme GridEventSchemeNamed(const std::string& name);

class GridControl : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit GridControl(QWidget* parent = nullptr);
  ~GridControl() override;

  GridModel& model() { return model_; }
  const GridModel& model() const { return model_; }

  // Cell at a point of the viewport, (-1, -1) outside the cells.
  std::pair<int, int> cellAt(QPoint viewportPoint) const;
  // The cell's rectangle in viewport coordinates (merged ranges whole).
  QRect cellRect(int row, int column) const;
  void scrollToCell(int row, int column);

  // Where set, the cells to keep in sight with a cell that becomes the current one (say the
  // label beside a field); the grid then scrolls to show them all when they fit in the view,
  // else their top left end when the cell fits beside it, else only the cell. Rows and
  // columns from 0.
  std::function<CellRange(int row, int column)> keptInView;

  // Opens the editor on the current cell, as a double click or typing does;
  // false when the cell cannot be edited.
  bool beginEdit(const QString& typed = QString());
  bool isEditing() const { return !editor_.isNull(); }
  QWidget* editor() const { return editor_; }
  // What the open editor holds now; nothing while no editor is open.
  std::optional<EditorText> editorText() const;
  // Stores the editor's text; false when the column's type or the store hook refused it.
  // A refused text comes back in the cell's editor once the event under way is done (after the
  // window said why), so that it is mended, never lost.
  bool commitEdit();
  // Opens the cell's editor again holding `text`, once the event under way is done (the edit
  // that brought the text may still be closing); nothing once another edit began or
  // cancelEdit gave it up meanwhile.
  void reopenForCorrection(int row, int column, const std::string& text);
  void cancelEdit();

  // Called when an edit of a cell begins, with the cell's rectangle in viewport
  // coordinates and the typed text that began it; returning true means the caller
  // edits the cell with an editor of its own, and the grid opens none.
  std::function<bool(int row, int column, const QRect& cell, const QString& typed)> editHook;

  // Called when an edit's text is to be stored, instead of the grid storing it: the caller
  // reads every text its own way (the column's type does not refuse it first) and stores it
  // (in its books, then in the cells). False refuses the text, once the caller has said why:
  // the cell stays the current one, so that Tab and Enter do not move on, and its editor opens
  // again holding the text.
  std::function<bool(int row, int column, const std::string& text)> storeHook;

  // How Enter and Tab move through a grid that takes typed figures, set per grid.
  struct DataEntry {
    // On: Enter and Tab, in the editor or on a cell, store the edit and go on to the next cell
    // one can type into (rightwards, then on the rows below) and Shift+Tab back to the one
    // before. Passed over: hidden columns, the cells a column formula computes, read-only
    // cells (totals; see passReadOnly), the inner cells of merged ranges and the columns left
    // of firstColumn.
    // Off: Enter opens the editor (in the editor it stores the edit and stays) and Tab
    // (Shift+Tab) moves one column right (left), from the editor too.
    // Tab leaves the grid for the window's next control (Shift+Tab the one before) from the
    // last (first) cell it stops at, at once in a grid that cannot be edited, and Ctrl+Tab
    // always.
    bool on = false;
    int firstColumn = 0;  // the columns before it hold names, not figures
    // False where the window types into read-only cells through its own editor (an account
    // picked from a list): they stay in the order.
    bool passReadOnly = true;
    // Where set, only the cells it takes are in the order: a page whose blank cells are
    // spacing, not values (row and column from 0).
    std::function<bool(int row, int column)> takesValue;
  };
  void setDataEntry(const DataEntry& entry) { dataEntry_ = entry; }
  const DataEntry& dataEntry() const { return dataEntry_; }
  // Whether the cell is one Tab and Enter stop at in data entry.
  bool inEntryOrder(int row, int column) const;
  // Goes on to the next (or, backwards, the previous) cell of the data-entry order, as Tab
  // does; for an editor of the caller's own (editHook) once it has stored its text. False
  // when the current cell is the last (first) of the order: nothing moved.
  bool stepToNextCell(bool forwards = true);

  // The mouse pointer over the cells (the resize arrows still show over borders).
  void setCellCursor(const QCursor& cursor);

 signals:
  void currentCellChanged(int row, int column);
  void cellValueChanged(int row, int column, const std::string& value);
  // An edit whose text the column's type does not take (letters in a number
  // column) in a grid without a store hook: the cell keeps its value, the owner
  // says why, and the text comes back in the cell's editor.
  void entryRefused(int row, int column, const std::string& text);
  void cellEntered(int row, int column);
  void contentChanged(int row, int column);
  void doubleClicked(int row, int column, int x, int y);
  void keyPressed(int virtualKey);  // Windows key code: Enter 13, arrows 37-40, Delete 46, F1 112, ...
  void cellClicked(int row, int column);
  void gridEvent(int code, int row, int column);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  bool viewportEvent(QEvent* event) override;

 private:
  struct Resize {
    bool columns = true;
    int index = -1;
    int startPosition = 0;
    int startSize = 0;
  };

  void modelChanged(bool geometry);
  void updateScrollBars();
  QPoint scrollOffset() const;
  int fixedWidth() const;
  int fixedHeight() const;
  Resize resizeHandleAt(QPoint viewportPoint) const;
  void moveCurrent(int row, int column, bool extend);
  // Brings the cell that became the current one into view (with keptInView's cells).
  void scrollToCurrent(int row, int column);
  // Scrolls the least that brings the range's rows and columns into view (the top left end
  // of a range larger than the view); fixed rows and columns never scroll.
  void scrollToRange(const CellRange& range);
  void storeUserValue(int row, int column, const std::string& value);
  void toggleCheck(int row, int column);
  bool cellEditable(int row, int column) const;
  void placeEditor();
  // Tab's move inside the grid; false when Tab leaves it: Ctrl held, a grid that only shows,
  // or no cell left that way (the end of the data-entry order, the row's end otherwise).
  bool tabWithinGrid(bool forwards, Qt::KeyboardModifiers modifiers);
  // A step of the arrow keys (and of Tab outside data entry): from the current cell by one
  // row or column, leaving a merged range from its far side.
  void step(int rows, int columns, bool extend);

  GridModel model_;
  QPointer<QWidget> editor_;
  int editRow_ = -1;
  int editColumn_ = -1;
  int editRowCount_ = 0;
  int editColumnCount_ = 0;
  bool committing_ = false;
  int edits_ = 0;  // edits begun or given up so far: a reopen asked before a later one is dropped
  DataEntry dataEntry_;
  int anchorRow_ = -1;
  int anchorColumn_ = -1;
  Resize resize_;
  QCursor cellCursor_{Qt::ArrowCursor};
};

}  // namespace platform::grid
