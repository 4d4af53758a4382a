#include "platform/grid/grid_control.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <algorithm>

#include "platform/colour/colour.h"
#include "platform/grid/cell_text.h"
#include "platform/grid/grid_painter.h"
#include "platform/win/keyboard_place.h"
#include "platform/win/win.h"

namespace platform::grid {

namespace {

// The row PageUp/PageDown (a view's height of rows, `room` pixels) or Home/End (the first or
// last row) moves the current cell to, as in a list; -1 when the grid has no such row.
int RowAfterPageKey(const GridModel& model, int key, int room) {
  const int first = model.fixedRows(), last = model.rowCount() - 1;
  if (last < first) return -1;
  const int from = std::max(model.currentRow(), first);
  int page = 0;  // the rows from the current one that fit the view
  for (int row = from; row <= last; ++row) {
    room -= model.rowHeight(row);
    if (room < 0) break;
    ++page;
  }
  page = std::max(1, page - 1);  // the last row of a page is the first of the next
  switch (key) {
    case Qt::Key_PageDown: return std::min(last, from + page);
    case Qt::Key_PageUp: return std::max(first, from - page);
    case Qt::Key_Home: return first;
    default: return last;
  }
}

constexpr int kResizeGrip = 3;  // pixels either side of a border that start a resize

// Shift+Tab, which most keyboards deliver as Backtab.
bool IsBackTab(const QKeyEvent& key) {
  return key.key() == Qt::Key_Backtab || (key.key() == Qt::Key_Tab && (key.modifiers() & Qt::ShiftModifier));
}
}  // namespace

int GridEventNumber(GridEventScheme scheme, int code) {
  switch (scheme) {
    case GridEventScheme::PaySheet: return code == kEventContentChanged ? 2 : -1;
    case GridEventScheme::Standard: break;
  }
  return code;
}

GridEventScheme GridEventSchemeNamed(const std::string& name) {
  return name == "paysheet" ? GridEventScheme::PaySheet : GridEventScheme::Standard;
}

void GridControl::setCellCursor(const QCursor& cursor) {
  cellCursor_ = cursor;
  viewport()->setCursor(cursor);
}

GridControl::GridControl(QWidget* parent) : QAbstractScrollArea(parent) {
  model_.onChanged = [this](bool geometry) { modelChanged(geometry); };
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setMouseTracking(true);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  horizontalScrollBar()->setSingleStep(20);
  verticalScrollBar()->setSingleStep(20);
}

GridControl::~GridControl() {
  model_.onChanged = nullptr;
  if (editor_) editor_->removeEventFilter(this);
}

void GridControl::modelChanged(bool geometry) {
  if (geometry) updateScrollBars();
  if (editor_ && !committing_) {
    // Rows or columns added or removed may have moved the edited cell: the edit is given up.
    if (model_.rowCount() != editRowCount_ || model_.columnCount() != editColumnCount_)
      cancelEdit();
    else
      placeEditor();
  }
  viewport()->update();
}

int GridControl::fixedWidth() const { return model_.columnLeft(std::min(model_.fixedColumns(), model_.columnCount())); }
int GridControl::fixedHeight() const { return model_.rowTop(std::min(model_.fixedRows(), model_.rowCount())); }

QPoint GridControl::scrollOffset() const {
  return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void GridControl::updateScrollBars() {
  const QSize view = viewport()->size();
  horizontalScrollBar()->setRange(0, std::max(0, model_.totalWidth() - view.width()));
  horizontalScrollBar()->setPageStep(std::max(1, view.width() - fixedWidth()));
  verticalScrollBar()->setRange(0, std::max(0, model_.totalHeight() - view.height()));
  verticalScrollBar()->setPageStep(std::max(1, view.height() - fixedHeight()));
}

void GridControl::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  updateScrollBars();
}

void GridControl::scrollContentsBy(int, int) {
  if (editor_) placeEditor();
  viewport()->update();
}

// ---- painting ----

void GridControl::paintEvent(QPaintEvent* event) {
  QPainter p(viewport());
  const QRect area = event->rect();
  p.fillRect(area, platform::BgrToQColor(model_.settings().backColour));
  if (model_.rowCount() == 0 || model_.columnCount() == 0) return;

  const QPoint off = scrollOffset();
  const int fw = fixedWidth(), fh = fixedHeight();
  const QSize view = viewport()->size();
  const int lastRow = model_.rowCount() - 1, lastColumn = model_.columnCount() - 1;
  auto rowIndex = [&](int y) {
    int r = model_.rowAt(y);
    return r < 0 ? lastRow : r;
  };
  auto columnIndex = [&](int x) {
    int c = model_.columnAt(x);
    return c < 0 ? lastColumn : c;
  };

  // Only the rows and columns that reach into the window are visited.
  const int firstBodyRow = std::min(model_.fixedRows(), model_.rowCount());
  const int firstBodyColumn = std::min(model_.fixedColumns(), model_.columnCount());
  const int topRow = rowIndex(fh + off.y()), bottomRow = rowIndex(off.y() + view.height() - 1);
  const int leftColumn = columnIndex(fw + off.x()), rightColumn = columnIndex(off.x() + view.width() - 1);
  const PaintOptions options;

  const QRect body(fw, fh, view.width() - fw, view.height() - fh);
  if (firstBodyRow <= lastRow && firstBodyColumn <= lastColumn)
    PaintBlock(p, model_,
               CellRange{std::max(topRow, firstBodyRow), std::max(leftColumn, firstBodyColumn), bottomRow, rightColumn},
               QPoint(-off.x(), -off.y()), body.intersected(area), options);
  if (firstBodyRow > 0 && firstBodyColumn <= lastColumn)
    PaintBlock(p, model_, CellRange{0, std::max(leftColumn, firstBodyColumn), firstBodyRow - 1, rightColumn},
               QPoint(-off.x(), 0), QRect(fw, 0, view.width() - fw, fh).intersected(area), options);
  if (firstBodyColumn > 0 && firstBodyRow <= lastRow)
    PaintBlock(p, model_, CellRange{std::max(topRow, firstBodyRow), 0, bottomRow, firstBodyColumn - 1},
               QPoint(0, -off.y()), QRect(0, fh, fw, view.height() - fh).intersected(area), options);
  if (firstBodyRow > 0 && firstBodyColumn > 0)
    PaintBlock(p, model_, CellRange{0, 0, firstBodyRow - 1, firstBodyColumn - 1}, QPoint(0, 0),
               QRect(0, 0, fw, fh).intersected(area), options);
  // The keyboard's mark: a dotted frame round the cells while the grid has the keyboard.
  if (hasFocus()) {
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(viewport()->rect().adjusted(0, 0, -1, -1));
  }
}

// Reached by Tab a grid without a current cell takes its first body cell (Shift+Tab: its
// last), so that the keys that follow have a cell to act on.
void GridControl::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  const bool byTab = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
  if (byTab && model_.currentRow() < 0 && model_.rowCount() > model_.fixedRows() &&
      model_.columnCount() > model_.fixedColumns()) {
    if (event->reason() == Qt::TabFocusReason)
      moveCurrent(model_.fixedRows(), model_.fixedColumns(), false);
    else
      moveCurrent(model_.rowCount() - 1, model_.columnCount() - 1, false);
  }
  viewport()->update();
}

void GridControl::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  viewport()->update();
}

// ---- geometry ----

std::pair<int, int> GridControl::cellAt(QPoint pt) const {
  const QPoint off = scrollOffset();
  const int x = pt.x() < fixedWidth() ? pt.x() : pt.x() + off.x();
  const int y = pt.y() < fixedHeight() ? pt.y() : pt.y() + off.y();
  const int r = model_.rowAt(y), c = model_.columnAt(x);
  if (r < 0 || c < 0) return {-1, -1};
  const CellRange span = model_.spanAt(r, c);
  return {span.top, span.left};
}

QRect GridControl::cellRect(int row, int column) const {
  if (!model_.isValid(row, column)) return {};
  const CellRange s = model_.spanAt(row, column);
  const QPoint off = scrollOffset();
  const int x = model_.columnLeft(s.left) - (s.left < model_.fixedColumns() ? 0 : off.x());
  const int y = model_.rowTop(s.top) - (s.top < model_.fixedRows() ? 0 : off.y());
  return QRect(x, y, model_.columnLeft(s.right + 1) - model_.columnLeft(s.left),
               model_.rowTop(s.bottom + 1) - model_.rowTop(s.top));
}

void GridControl::scrollToCell(int row, int column) {
  if (model_.isValid(row, column)) scrollToRange(CellRange{row, column, row, column});
}

void GridControl::scrollToRange(const CellRange& range) {
  const QSize view = viewport()->size();
  if (range.bottom >= model_.fixedRows()) {
    const int top = model_.rowTop(std::max(range.top, model_.fixedRows())) - fixedHeight();
    const int bottom = model_.rowTop(range.bottom + 1) - view.height();
    QScrollBar* v = verticalScrollBar();
    if (v->value() > top)
      v->setValue(top);
    else if (v->value() < bottom)
      v->setValue(std::min(bottom, top));
  }
  if (range.right >= model_.fixedColumns()) {
    const int left = model_.columnLeft(std::max(range.left, model_.fixedColumns())) - fixedWidth();
    const int right = model_.columnLeft(range.right + 1) - view.width();
    QScrollBar* h = horizontalScrollBar();
    if (h->value() > left)
      h->setValue(left);
    else if (h->value() < right)
      h->setValue(std::min(right, left));
  }
}

void GridControl::scrollToCurrent(int row, int column) {
  if (!model_.isValid(row, column)) return;
  if (keptInView) {
    const CellRange wide = keptInView(row, column);
    const QSize view = viewport()->size();
    // A range larger than the view shows its top left end: the cell must fit beside it.
    const bool fits = model_.isValid(wide.top, wide.left) && model_.isValid(wide.bottom, wide.right) &&
                      wide.contains(row, column) &&
                      model_.columnLeft(column + 1) - model_.columnLeft(wide.left) <= view.width() - fixedWidth() &&
                      model_.rowTop(row + 1) - model_.rowTop(wide.top) <= view.height() - fixedHeight();
    if (fits) return scrollToRange(wide);
  }
  scrollToCell(row, column);
}

GridControl::Resize GridControl::resizeHandleAt(QPoint pt) const {
  Resize none;
  const QPoint off = scrollOffset();
  const GridSettings& s = model_.settings();
  // Columns are resized on the title rows (or the first row when there are none),
  // rows on the title columns (or the first column).
  const int titleHeight = std::max(fixedHeight(), model_.rowHeight(0));
  const int titleWidth = std::max(fixedWidth(), model_.columnWidth(0));
  if (s.columnResizable && pt.y() < titleHeight) {
    const int x = pt.x() < fixedWidth() ? pt.x() : pt.x() + off.x();
    for (int c = 0; c < model_.columnCount(); ++c) {
      const int border = model_.columnLeft(c + 1);
      if (std::abs(border - x) <= kResizeGrip && model_.columnWidth(c) > 0)
        return Resize{true, c, pt.x(), model_.columnWidth(c)};
      if (border > x + kResizeGrip) break;
    }
  }
  if (s.rowResizable && pt.x() < titleWidth) {
    const int y = pt.y() < fixedHeight() ? pt.y() : pt.y() + off.y();
    const int r = model_.rowAt(y - kResizeGrip);
    for (int i : {r, r + 1}) {
      if (i < 0 || i >= model_.rowCount()) continue;
      if (std::abs(model_.rowTop(i + 1) - y) <= kResizeGrip && model_.rowHeight(i) > 0)
        return Resize{false, i, pt.y(), model_.rowHeight(i)};
    }
  }
  return none;
}

// ---- mouse ----

void GridControl::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  if (editor_) commitEdit();
  setFocus(Qt::MouseFocusReason);
  const QPoint pt = event->position().toPoint();
  resize_ = resizeHandleAt(pt);
  if (resize_.index >= 0) return;
  const auto [r, c] = cellAt(pt);
  if (r < 0) return;
  const bool extend = (event->modifiers() & Qt::ShiftModifier) != 0;
  moveCurrent(r, c, extend);
  if (r < model_.fixedRows())
    emit gridEvent(kEventTitleCellClicked, r, c);
  else if (!extend && model_.columnFormat(c).type == kCheck)
    toggleCheck(r, c);
  emit cellClicked(r, c);
  emit gridEvent(kEventCellClicked, r, c);
}

void GridControl::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pt = event->position().toPoint();
  if (resize_.index >= 0) {
    const int delta = (resize_.columns ? pt.x() : pt.y()) - resize_.startPosition;
    const int size = std::max(0, resize_.startSize + delta);
    if (resize_.columns)
      model_.setColumnWidth(resize_.index, size);
    else
      model_.setRowHeight(resize_.index, size);
    return;
  }
  if (!(event->buttons() & Qt::LeftButton)) {
    const Resize handle = resizeHandleAt(pt);
    if (handle.index < 0)
      viewport()->setCursor(cellCursor_);
    else
      viewport()->setCursor(handle.columns ? Qt::SplitHCursor : Qt::SplitVCursor);
    return;
  }
  const auto [r, c] = cellAt(pt);
  if (r >= 0) moveCurrent(r, c, true);
}

void GridControl::mouseReleaseEvent(QMouseEvent*) {
  if (resize_.index >= 0) {
    const int index = resize_.index;
    const bool columns = resize_.columns;
    resize_ = Resize{};
    emit gridEvent(kEventSizeChanged, columns ? -1 : index, columns ? index : -1);
  }
}

void GridControl::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint pt = event->position().toPoint();
  const auto [r, c] = cellAt(pt);
  emit doubleClicked(r, c, pt.x(), pt.y());
  emit gridEvent(kEventDoubleClick, r, c);
  if (r >= 0 && r == model_.currentRow() && c == model_.currentColumn() && model_.columnFormat(c).type != kCheck)
    beginEdit();
}

// ---- keyboard ----

void GridControl::step(int rows, int columns, bool extend) {
  const int r = model_.currentRow(), c = model_.currentColumn();
  if (r < 0) {
    moveCurrent(model_.fixedRows(), model_.fixedColumns(), false);
    return;
  }
  const CellRange s = model_.spanAt(r, c);
  const int nr = rows > 0 ? s.bottom + 1 : rows < 0 ? r - 1 : r;
  const int nc = columns > 0 ? s.right + 1 : columns < 0 ? c - 1 : c;
  if (model_.isValid(nr, nc)) moveCurrent(nr, nc, extend);
}

void GridControl::keyPressEvent(QKeyEvent* event) {
  if (const int virtualKey = platform::win::VirtualKeyFromQtKey(event->key())) emit keyPressed(virtualKey);
  const int r = model_.currentRow(), c = model_.currentColumn();
  const bool extend = (event->modifiers() & Qt::ShiftModifier) != 0;
  switch (event->key()) {
    case Qt::Key_Up: step(-1, 0, extend); return;
    case Qt::Key_Down: step(1, 0, extend); return;
    case Qt::Key_Left: step(0, -1, extend); return;
    case Qt::Key_Right: step(0, 1, extend); return;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End: {
      const int target = RowAfterPageKey(model_, event->key(), viewport()->height() - fixedHeight());
      if (target >= 0) moveCurrent(target, std::max(c, model_.fixedColumns()), extend);
      return;
    }
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      // Plain Tab comes through focusNextPrevChild; Ctrl+Tab always leaves the grid.
      if (!tabWithinGrid(!IsBackTab(*event), event->modifiers()))
        QAbstractScrollArea::focusNextPrevChild(!IsBackTab(*event));
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:  // a window's key handler may take it first (an account picker, say)
      if (dataEntry_.on)
        stepToNextCell();
      else
        beginEdit();
      return;
    case Qt::Key_F2: beginEdit(); return;
    case Qt::Key_Space:
      if (r >= model_.fixedRows() && model_.columnFormat(c).type == kCheck) {
        toggleCheck(r, c);
        return;
      }
      break;
    case Qt::Key_Delete:
      if (cellEditable(r, c) && model_.cellType(r, c) != kPicture) storeUserValue(r, c, "");
      return;
    default: break;
  }
  const QString typed = event->text();
  if (!typed.isEmpty() && typed.at(0).isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    beginEdit(typed);
    return;
  }
  QAbstractScrollArea::keyPressEvent(event);
}

// Tab moves between cells while there is a next one; from the last cell of the order, and
// in a grid that only shows, it goes on to the window's next control.
bool GridControl::focusNextPrevChild(bool next) {
  // Qt also asks here when the grid with the keyboard hides or is disabled: it leaves then.
  if (isVisible() && isEnabled() && tabWithinGrid(next, Qt::NoModifier)) return true;
  return QAbstractScrollArea::focusNextPrevChild(next);
}

bool GridControl::tabWithinGrid(bool forwards, Qt::KeyboardModifiers modifiers) {
  if (modifiers & Qt::ControlModifier) return false;
  if (dataEntry_.on) return stepToNextCell(forwards);
  if (!model_.settings().editable) return false;
  const int r = model_.currentRow(), c = model_.currentColumn();
  step(0, forwards ? 1 : -1, false);
  return model_.currentRow() != r || model_.currentColumn() != c;
}

// ---- hover ----

// A figure too wide for its cell even at the smallest face is drawn as "###": the pointer
// resting on it shows the figure whole.
bool GridControl::viewportEvent(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return QAbstractScrollArea::viewportEvent(event);
  auto* help = static_cast<QHelpEvent*>(event);
  const auto [r, c] = cellAt(help->pos());
  if (r >= 0) {
    const CellRange span = model_.spanAt(r, c);
    if (!CellTextAsDrawn(model_, span.top, span.left, cellRect(r, c)).whole) {
      QToolTip::showText(help->globalPos(), QString::fromStdString(model_.shownText(span.top, span.left)), viewport());
      return true;
    }
  }
  QToolTip::hideText();
  event->ignore();
  return true;
}

// ---- current cell ----

void GridControl::moveCurrent(int row, int column, bool extend) {
  const int oldRow = model_.currentRow(), oldColumn = model_.currentColumn();
  const CellRange oldSelection = model_.selection();
  if (extend && model_.settings().blockSelection && anchorRow_ >= 0 && model_.isValid(anchorRow_, anchorColumn_)) {
    model_.select(CellRange{anchorRow_, anchorColumn_, row, column});
  } else {
    model_.setCurrent(row, column);
    anchorRow_ = model_.currentRow();
    anchorColumn_ = model_.currentColumn();
  }
  scrollToCurrent(row, column);
  if (model_.currentRow() != oldRow || model_.currentColumn() != oldColumn) {
    emit currentCellChanged(model_.currentRow(), model_.currentColumn());
    emit gridEvent(kEventCurrentCellChanged, model_.currentRow(), model_.currentColumn());
  }
  if (!(model_.selection() == oldSelection))
    emit gridEvent(kEventSelectionChanged, model_.currentRow(), model_.currentColumn());
}

// ---- editing ----

bool GridControl::cellEditable(int row, int column) const {
  return model_.isValid(row, column) && model_.settings().editable && !model_.isReadOnly(row, column);
}

void GridControl::storeUserValue(int row, int column, const std::string& value) {
  if (model_.text(row, column) == value) return;
  model_.setText(row, column, value);
  emit cellValueChanged(row, column, value);
  emit gridEvent(kEventCellValueChanged, row, column);
  emit contentChanged(row, column);
  emit gridEvent(kEventContentChanged, row, column);
}

void GridControl::toggleCheck(int row, int column) {
  if (!cellEditable(row, column)) {
    if (!model_.settings().editable) emit gridEvent(kEventEditRefused, row, column);
    return;
  }
  storeUserValue(row, column, IsTicked(model_.text(row, column)) ? "0" : "1");
}

bool GridControl::beginEdit(const QString& typed) {
  const int r = model_.currentRow(), c = model_.currentColumn();
  if (!model_.isValid(r, c) || editor_) return false;
  if (!model_.settings().editable) {
    emit gridEvent(kEventEditRefused, r, c);
    return false;
  }
  const ColumnFormat& column = model_.columnFormat(c);
  const bool formatted = r >= model_.fixedRows();  // title cells edit as plain text
  const int cellType = model_.cellType(r, c);
  if (model_.isReadOnly(r, c) || (formatted && (cellType == kPicture || column.type == kCheck))) return false;
  if (editHook && editHook(r, c, cellRect(r, c), typed)) return false;

  const QString current = QString::fromStdString(model_.text(r, c));
  const int type = formatted ? column.type : kText;
  QWidget* w = nullptr;
  if (type == kList || type == kFixedList) {
    auto* combo = new QComboBox(viewport());
    combo->setEditable(type == kList);
    for (const std::string& item : model_.listItems(c)) combo->addItem(QString::fromStdString(item));
    if (type == kList)
      combo->setEditText(typed.isEmpty() ? current : typed);
    else
      combo->setCurrentIndex(combo->findText(current));
    connect(combo, &QComboBox::activated, this, [this] { commitEdit(); });
    if (combo->lineEdit()) combo->lineEdit()->installEventFilter(this);
    w = combo;
  } else {
    // A date cell takes its text as typed too: the cell reads it as the date typed or refuses it.
    auto* line = new QLineEdit(viewport());
    line->setText(typed.isEmpty() ? current : typed);
    line->setFrame(false);
    w = line;
  }
  w->setFont(CellFont(model_, r, c));
  w->installEventFilter(this);
  editor_ = w;
  ++edits_;
  editRow_ = r;
  editColumn_ = c;
  editRowCount_ = model_.rowCount();
  editColumnCount_ = model_.columnCount();
  placeEditor();
  w->show();
  w->setFocus(Qt::OtherFocusReason);
  emit cellEntered(r, c);
  emit gridEvent(kEventCellEntered, r, c);
  return true;
}

void GridControl::placeEditor() {
  if (editor_) editor_->setGeometry(cellRect(editRow_, editColumn_).adjusted(1, 1, -1, -1));
}

std::optional<EditorText> GridControl::editorText() const {
  if (!editor_) return std::nullopt;
  EditorText open{editRow_, editColumn_, {}};
  if (auto* combo = qobject_cast<QComboBox*>(editor_.data()))
    open.text = combo->currentText().toStdString();
  else if (auto* line = qobject_cast<QLineEdit*>(editor_.data()))
    open.text = line->text().toStdString();
  return open;
}

bool GridControl::commitEdit() {
  if (!editor_ || committing_) return false;
  committing_ = true;
  const std::string value = editorText()->text;
  QWidget* w = editor_;
  editor_.clear();
  w->removeEventFilter(this);
  // The grid takes the keyboard on, unless the user put it in another box of the window (a
  // click, a shortcut): the edit ended there. Taken before the editor hides: a focused widget
  // that hides hands the keyboard on as Tab would, and here that would step a cell.
  const platform::win::KeyboardHandOver keyboard(w, this);
  w->hide();
  w->deleteLater();
  const int r = editRow_, c = editColumn_;
  const bool plain = r < model_.fixedRows();
  // A window with a store hook reads its figures its own way ("1,234"), so it sees every text.
  const bool typeTakes = plain || storeHook || AcceptsText(model_.columnFormat(c), value);
  bool stored = false;
  if (model_.isValid(r, c) && typeTakes) {
    if (storeHook) {
      stored = storeHook(r, c, value);
    } else {
      // A date cell keeps the date typed in the one form, whatever form it was typed in.
      const std::string date = !plain && model_.columnFormat(c).type == kDate ? NormalizedDate(value) : std::string();
      storeUserValue(r, c, date.empty() ? value : date);
      stored = true;
    }
  }
  committing_ = false;
  keyboard.Finish();
  if (model_.isValid(r, c) && !stored) {
    if (!typeTakes) emit entryRefused(r, c, value);
    // Told (by the hook or the owner) and handed back: the text is mended where it was typed.
    reopenForCorrection(r, c, value);
  }
  return stored;
}

void GridControl::reopenForCorrection(int row, int column, const std::string& text) {
  QPointer<GridControl> self(this);
  // An edit begun or given up meanwhile (the operator typed elsewhere, the window put the
  // sheet away) has the say.
  QTimer::singleShot(0, this, [self, row, column, text, edits = edits_] {
    if (!self || self->isEditing() || self->edits_ != edits || !self->model_.isValid(row, column)) return;
    self->model_.setCurrent(row, column);
    self->setFocus(Qt::OtherFocusReason);
    self->beginEdit(QString::fromStdString(text));
  });
}

bool GridControl::inEntryOrder(int row, int column) const {
  const CellRange span = model_.spanAt(row, column);
  return column >= dataEntry_.firstColumn && model_.columnWidth(column) > 0 &&
         model_.columnFormat(column).formula.op == 0 && !(dataEntry_.passReadOnly && model_.isReadOnly(row, column)) &&
         span.top == row && span.left == column && (!dataEntry_.takesValue || dataEntry_.takesValue(row, column));
}

bool GridControl::stepToNextCell(bool forwards) {
  const int r = model_.currentRow(), c = model_.currentColumn();
  if (r < 0) return false;
  const int first = model_.fixedColumns(), last = model_.columnCount() - 1;
  int column = forwards ? model_.spanAt(r, c).right + 1 : c - 1;
  for (int row = r; row >= model_.fixedRows() && row < model_.rowCount(); row += forwards ? 1 : -1) {
    for (; column >= first && column <= last; column += forwards ? 1 : -1)
      if (inEntryOrder(row, column)) {
        moveCurrent(row, column, false);
        return true;
      }
    column = forwards ? first : last;
  }
  return false;
}

void GridControl::cancelEdit() {
  ++edits_;  // a refused text waiting to come back is given up with the edit
  if (!editor_) return;
  QWidget* w = editor_;
  editor_.clear();
  w->removeEventFilter(this);
  const platform::win::KeyboardHandOver keyboard(w, this);  // as in commitEdit
  w->hide();
  w->deleteLater();
  keyboard.Finish();
}

bool GridControl::eventFilter(QObject* watched, QEvent* event) {
  if (editor_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        if (commitEdit() && dataEntry_.on) stepToNextCell();
        return true;
      // A refused text keeps the cell, so that it is mended where it was typed.
      case Qt::Key_Tab:
      case Qt::Key_Backtab:
        if (!commitEdit()) return true;
        if (!tabWithinGrid(!IsBackTab(*key), key->modifiers()))
          QAbstractScrollArea::focusNextPrevChild(!IsBackTab(*key));
        return true;
      case Qt::Key_Escape: cancelEdit(); return true;
      default: break;
    }
  }
  if (editor_ && event->type() == QEvent::FocusOut && watched == editor_.data()) {
    // A drop-down list taking the focus is still part of the edit.
    auto* combo = qobject_cast<QComboBox*>(editor_.data());
    if (!(combo && combo->view() && combo->view()->isVisible())) commitEdit();
  }
  return QAbstractScrollArea::eventFilter(watched, event);
}

}  // namespace platform::grid
