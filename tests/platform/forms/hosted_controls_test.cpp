// Grids and report viewers placed on a form: reached by name as what they are,
// and reporting the form's mouse, wheel, key and focus events like any control.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include "platform/forms/form.h"
#include "platform/grid/grid_operations.h"
#include "platform/report/report_api.h"
#include "platform/report/sheet_canvas.h"

using namespace platform::forms;
using platform::grid::GridControl;

namespace {

// Puts two grids, a report viewer and a label on one form and checks what the form's handlers hear
// from them. The fixture builds the form, fills both grids to 30 rows and shows the window; the
// tests then send Qt events straight to a grid, its viewport or the viewer's surfaces. Handlers
// added with On collect the results, many through Record, which writes each event into the shared
// log as one line, so order and duplicates both count. This template feeds the viewer test.
const char kList[] = R"(Report 清单
  Field 名称
  DetailGrid
    RowHeight = 1
    Column 名称
      Width = 6
)";

// The two grids differ in their events property: 工资表 asks for the paysheet numbering and 会计设置表
// keeps the default, so one form can show both numberings side by side.
FormDefinition HostDefinition() {
  FormDefinition d;
  d.name = "宿主";
  d.width = 640;
  d.height = 480;
  d.controls = {
      {"工资表", ControlKind::Grid, 10, 10, 300, 200, {{"events", "paysheet"}}},
      {"会计设置表", ControlKind::Grid, 320, 10, 300, 200},
      {"查询显示器1", ControlKind::ReportViewer, 10, 220, 600, 240},
      {"标签1", ControlKind::Label, 320, 215, 80, 20, {{"text", "行："}}},
  };
  return d;
}

// The held buttons follow Qt's rule: a press or double click includes the button itself, a release
// no longer does.
void SendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
  QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button,
                type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

// The delta is in Qt's wheel units, 120 to a notch, and a negative one scrolls towards the end.
void SendWheel(QWidget* w, int delta) {
  QWheelEvent e(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                Qt::NoScrollPhase, false);
  QApplication::sendEvent(w, &e);
}

// Sends the press only. Text stays empty for keys that type nothing; a Char handler needs it to be
// given.
void SendKeyTo(QWidget* w, int key, const QString& text = {}) {
  QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(w, &e);
}

class HostedControls : public ::testing::Test {
 protected:
  Form form{HostDefinition()};
  std::vector<std::string> log;

  // Thirty rows are more than a grid 200 pixels high can show, which gives the wheel test a range
  // to scroll. Row 0 is fixed, so the tests edit and click in row 2.
  void SetUp() override {
    for (const char* name : {"工资表", "会计设置表"}) {
      GridControl* g = form.Grid(name);
      ASSERT_NE(g, nullptr);
      platform::GridSetRowCount(*g, 30);
      platform::GridSetColumnCount(*g, 4);
      platform::GridSetFixedRows(*g, 1);
    }
    form.Window()->show();
  }

  void Record(const std::string& control, EventKind kind, const std::string& tag) {
    // The tag is captured by value because the handler lives on in the form after Record has
    // returned. A line reads tag, index, then row and column, with -1 where the event has no such
    // value.
    form.On(control, kind, [this, tag](Event& e) {
      log.push_back(tag + " " + std::to_string(e.index) + " " + std::to_string(e.row) + "," + std::to_string(e.column));
    });
  }
};

TEST_F(HostedControls, GridsAndViewersAreReachedAsWhatTheyAre) {
  EXPECT_EQ(form.Grid("工资表"), form.Control("工资表"));
  // A control of another kind and an unknown name both give a null pointer, so a caller can use
  // the lookup as a test of kind.
  EXPECT_EQ(form.Grid("查询显示器1"), nullptr);
  EXPECT_EQ(form.Grid("标签1"), nullptr);
  EXPECT_EQ(form.Grid("没有"), nullptr);
  ASSERT_NE(form.ReportViewer("查询显示器1"), nullptr);
  EXPECT_EQ(form.ReportViewer("工资表"), nullptr);
  EXPECT_EQ(form.Geometry("工资表"), QRect(10, 10, 300, 200));
  // Form operations work on them as on any control.
  form.SetEnabled("工资表", false);
  EXPECT_FALSE(form.Enabled("工资表"));
  form.SetVisible("查询显示器1", false);
  EXPECT_FALSE(form.Visible("查询显示器1"));
}

TEST_F(HostedControls, MouseOnAGridReachesTheFormOnceWithTheCell) {
  GridControl* g = form.Grid("会计设置表");
  std::vector<std::string> mouse;
  for (auto [kind, tag] : {std::pair{EventKind::MouseDown, "down"}, std::pair{EventKind::MouseUp, "up"},
                           std::pair{EventKind::DoubleClick, "double"}}) {
    form.On("会计设置表", kind, [&mouse, tag = std::string(tag)](Event& e) {
      mouse.push_back(tag + " b" + std::to_string(e.button) + " " + std::to_string(e.row) + "," +
                      std::to_string(e.column) + " @" + std::to_string(e.x) + "," + std::to_string(e.y));
    });
  }
  const QRect cell = g->cellRect(2, 1);
  const QPoint inViewport = cell.center();
  // Positions are in the client area (inside the frame), where cellRect counts too.
  const std::string where = " 2,1 @" + std::to_string(inViewport.x()) + "," + std::to_string(inViewport.y());
  SendMouse(g->viewport(), QEvent::MouseButtonPress, inViewport);
  SendMouse(g->viewport(), QEvent::MouseButtonRelease, inViewport);
  SendMouse(g->viewport(), QEvent::MouseButtonDblClick, inViewport);
  SendMouse(g->viewport(), QEvent::MouseButtonPress, inViewport, Qt::RightButton);
  // The list is compared whole: four events sent, four expected. An event passed on by both the
  // viewport and the grid would show up as an extra entry.
  EXPECT_EQ(mouse,
            (std::vector<std::string>{"down b1" + where, "up b1" + where, "double b1" + where, "down b2" + where}));
  EXPECT_EQ(platform::GridCurrentRow(*g), 2) << "the grid still does its own work";
}

TEST_F(HostedControls, WheelOnAGridScrollsUnlessTheHandlerTakesIt) {
  GridControl* g = form.Grid("工资表");
  std::vector<int> steps;
  bool take = false;
  form.On("工资表", EventKind::Wheel, [&](Event& e) {
    steps.push_back(e.delta);
    e.handled = take;
  });
  QScrollBar* bar = g->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0);
  SendWheel(g->viewport(), -120);
  EXPECT_EQ(steps, std::vector<int>{-1});
  EXPECT_GT(bar->value(), 0) << "not taken: the grid scrolled";
  const int scrolled = bar->value();
  take = true;
  SendWheel(g->viewport(), -240);
  // A delta of -240 is two notches and arrives as two events of -1, not as one of -2; with the
  // first scroll that makes three.
  EXPECT_EQ(steps, (std::vector<int>{-1, -1, -1}));
  EXPECT_EQ(bar->value(), scrolled) << "taken: the grid stayed";
}

TEST_F(HostedControls, KeysOnAGridUseWindowsCodesAndCanBeConsumed) {
  GridControl* g = form.Grid("工资表");
  platform::GridSetCurrentCell(*g, 2, 1);
  std::vector<int> keys;
  bool consumeEnter = true;
  form.On("工资表", EventKind::KeyDown, [&](Event& e) {
    keys.push_back(e.key);
    if (e.key == 13) e.handled = consumeEnter;
  });
  struct Case {
    int qtKey;
    int windowsKey;
  } cases[] = {{Qt::Key_Return, 13}, {Qt::Key_Escape, 27}, {Qt::Key_Left, 37}, {Qt::Key_Up, 38},  {Qt::Key_Right, 39},
               {Qt::Key_Down, 40},   {Qt::Key_Delete, 46}, {Qt::Key_F1, 112},  {Qt::Key_F12, 123}};
  for (const Case& c : cases) {
    keys.clear();
    SendKeyTo(g, c.qtKey);
    EXPECT_EQ(keys, std::vector<int>{c.windowsKey}) << c.qtKey;
    // Keys other than Enter are not consumed and reach the grid, so any edit one of them starts is
    // dropped before the next key is sent.
    g->cancelEdit();
  }
  // The arrow keys above may have moved the current cell, so it is set again before Enter is
  // tried.
  platform::GridSetCurrentCell(*g, 2, 1);
  SendKeyTo(g, Qt::Key_Return);
  EXPECT_FALSE(g->isEditing()) << "a consumed Enter does not reach the grid";
  consumeEnter = false;
  SendKeyTo(g, Qt::Key_Return);
  EXPECT_TRUE(g->isEditing());
  g->cancelEdit();

  // A character the form's handler drops does not start an edit.
  form.On("工资表", EventKind::Char, [](Event& e) { e.handled = e.text == "x"; });
  SendKeyTo(g, Qt::Key_X, "x");
  EXPECT_FALSE(g->isEditing());
  SendKeyTo(g, Qt::Key_Y, "y");
  EXPECT_TRUE(g->isEditing());
  g->cancelEdit();
}

TEST_F(HostedControls, FocusEventsOnAGrid) {
  Record("工资表", EventKind::FocusIn, "in");
  Record("工资表", EventKind::FocusOut, "out");
  // Focus events sent by hand do not need an active window, so this half of the test runs even
  // where the second half is skipped.
  QFocusEvent in(QEvent::FocusIn);
  QApplication::sendEvent(form.Grid("工资表"), &in);
  QFocusEvent out(QEvent::FocusOut);
  QApplication::sendEvent(form.Grid("工资表"), &out);
  EXPECT_EQ(log, (std::vector<std::string>{"in -1 -1,-1", "out -1 -1,-1"}));

  // The grid's own cell editor taking the focus and giving it back is no focus change.
  GridControl* g = form.Grid("工资表");
  form.Window()->activateWindow();
  g->setFocus();
  QApplication::processEvents();
  if (!g->hasFocus()) GTEST_SKIP() << "the window could not take the focus here";
  log.clear();
  platform::GridSetCurrentCell(*g, 2, 1);
  ASSERT_TRUE(g->beginEdit("5"));
  SendKeyTo(g->editor(), Qt::Key_Return);
  QApplication::processEvents();
  // The streamed message is evaluated only when the check fails, which means the log has an entry,
  // so front() is not called on an empty one.
  EXPECT_TRUE(log.empty()) << log.front();
  // A label does not accept the focus by default; with this policy it can take it from the grid,
  // which then reports a single focus loss.
  form.Control("标签1")->setFocusPolicy(Qt::StrongFocus);
  form.Focus("标签1");
  EXPECT_EQ(log, std::vector<std::string>{"out -1 -1,-1"});
}

// A user's edit of cell (2, 1): typed, then Enter.
void UserEdit(GridControl* g, const QString& text) {
  platform::GridSetCurrentCell(*g, 2, 1);
  // A failing ASSERT leaves this helper only; the calling test goes on to its own checks.
  ASSERT_TRUE(g->beginEdit(text));
  SendKeyTo(g->editor(), Qt::Key_Return);
}

TEST_F(HostedControls, EachGridNumbersItsEventsForItsCaller) {
  Record("工资表", EventKind::GridEvent, "pay");
  Record("工资表", EventKind::Change, "pay-change");
  Record("会计设置表", EventKind::GridEvent, "design");
  UserEdit(form.Grid("工资表"), "12");
  // The pay sheet knows only its content-changed event, as number 2.
  EXPECT_EQ(log, (std::vector<std::string>{"pay-change -1 2,1", "pay 2 2,1"}));
  EXPECT_EQ(platform::GridGetCell(*form.Grid("工资表"), 2, 1), "12");

  log.clear();
  UserEdit(form.Grid("会计设置表"), "x");
  // The same edit gives this grid three numbered events, 2, 1 and 5 in that order, where the pay
  // sheet gave one. No Change line appears because Change was recorded for the pay sheet alone.
  EXPECT_EQ(log, (std::vector<std::string>{"design 2 2,1", "design 1 2,1", "design 5 2,1"}));

  log.clear();
  platform::GridSetEditable(*form.Grid("会计设置表"), false);
  form.Grid("会计设置表")->beginEdit("y");
  EXPECT_EQ(log, std::vector<std::string>{"design 7 2,1"}) << "the designer turns editing on at event 7";
  // An event outside a scheme maps to -1: the pay sheet's numbering has no number for entering a
  // cell.
  EXPECT_EQ(
      platform::grid::GridEventNumber(platform::grid::GridEventScheme::PaySheet, platform::grid::kEventCellEntered),
      -1);
}

TEST_F(HostedControls, ViewerRowsAndMouseReachTheForm) {
  int rows = 20;
  auto report = std::make_shared<platform::report::Report>();
  ASSERT_TRUE(platform::LoadReportTemplate(*report, kList)) << report->LastError();
  platform::Report* r = report.get();
  // The callback keeps a plain pointer to the report. A shared_ptr stored in the report's own
  // callback would make it own itself and never be freed.
  platform::ReportBindEvents(*report, {nullptr, [r, &rows] {
                                         for (int i = 1; i <= rows; ++i) {
                                           platform::ReportAppendRecord(*r);
                                           platform::ReportFieldValue(*r, 1, std::to_string(i));
                                           platform::ReportPostRecord(*r);
                                         }
                                       }});
  platform::ReportViewer* viewer = form.ReportViewer("查询显示器1");
  platform::ReportViewerSetReport(*viewer, report);
  ASSERT_TRUE(platform::ReportViewerStart(*viewer));
  Record("查询显示器1", EventKind::Change, "row");
  Record("查询显示器1", EventKind::DoubleClick, "double");
  Record("查询显示器1", EventKind::MouseDown, "down");
  // Selecting a row from code reports Change just as a click does, which is the first line of the
  // expected log.
  viewer->SelectRow(3);
  QWidget* surface = viewer->MouseSurface();
  SendMouse(surface, QEvent::MouseButtonPress, QPoint(1, 1));  // on the desk
  auto* canvas = static_cast<platform::report::SheetCanvas*>(surface);
  // The double click falls on record 5 while row 3 is selected, so the selection moves first: "row
  // 5" comes before "double 5". The press on the desk hit no record and carries -1.
  SendMouse(surface, QEvent::MouseButtonDblClick, canvas->RecordRect(5).center());
  EXPECT_EQ(log, (std::vector<std::string>{"row 3 -1,-1", "down -1 -1,-1", "row 5 -1,-1", "double 5 -1,-1"}));

  // Keys and focus reach the form once, as the viewer's.
  log.clear();
  std::vector<int> keys;
  form.On("查询显示器1", EventKind::KeyDown, [&](Event& e) { keys.push_back(e.key); });
  Record("查询显示器1", EventKind::FocusIn, "in");
  QFocusEvent in(QEvent::FocusIn);
  QApplication::sendEvent(viewer->FocusSurface(), &in);
  SendKeyTo(viewer->FocusSurface(), Qt::Key_Down);
  SendKeyTo(viewer->FocusSurface(), Qt::Key_F5);
  EXPECT_EQ(keys, (std::vector<int>{40, 116}));
  // Change is still being recorded, so a log with the focus line alone also says that Down did not
  // change the selected row.
  EXPECT_EQ(log, std::vector<std::string>{"in -1 -1,-1"});
}

}  // namespace
