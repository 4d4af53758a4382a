// The drawn list: columns, rows, metrics, selection by mouse, scroll bars.
#include <optional>
#include <string>

#include "control_input.h"
#include "kit_fixture.h"
#include "support/test_support.h"
#include "uikit/dui_list.h"

using namespace platform::win;
using namespace uikit;
using namespace kittest;

namespace {

constexpr int kListX = 20, kListY = 30, kListW = 300, kListH = 200;

class ListTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    AttachOptions options;
    options.CaptionFlags = 0;
    options.ThemeColour = 0x00905020;
    window = &AttachedWindow(400, 300, options);
    window->Record()->AnimateControls = 0;
    list = std::make_unique<DuiList>(*kit);
    list->Create(Host(), kListX, kListY, kListW, kListH);
    list->SetOnRowClick([this](int row) { clicks.push_back(row); });
    list->SetOnRowRightClick([this](int row) { rightClicks.push_back(row); });
  }
  void TearDown() override {
    list.reset();
    KitTest::TearDown();
  }
  HWND Host() const { return window->Record()->Hwnd; }
  int Index() const { return kit->Registry.ControlIndexById(window->WindowIndex, list->GetId()); }
  void AddRows(int count) {
    if (list->ColumnCount() == 0) {
      list->InsertColumn({}, "编号", 80);
      list->InsertColumn({}, "名称", 100);
    }
    for (int i = 1; i <= count; ++i) {
      const int row = list->InsertRow({}, std::to_string(1000 + i));
      list->CellText(row, 2, "科目" + std::to_string(i));
    }
  }
  int RowY(int row) const {
    return kListY + list->HeaderHeight() + (row - list->FirstVisibleRow()) * list->RowHeight() + list->RowHeight() / 2;
  }
  void ClickRow(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    ClickAt(Host(), kListX + 40, RowY(row), modifiers);
  }
  float FontHeight() const {
    float height = 0;
    platform::gdip::GdipGetFontHeight(kit->DefaultKitFont, window->Record()->FrameGraphics, &height);
    return height;
  }

  DuiWindow* window = nullptr;
  std::unique_ptr<DuiList> list;
  std::vector<int> clicks, rightClicks;
};

TEST_F(ListTest, HeaderAndRowHeightFollowTheFont) {
  AddRows(3);
  const int f = int(FontHeight());
  EXPECT_EQ(list->HeaderHeight(), f + 6);
  EXPECT_EQ(list->RowHeight(), f + 5);  // drawn rows f + 4 high plus a one-pixel gap
  EXPECT_EQ(list->ContentHeight(), list->RowHeight() * 4);
  EXPECT_EQ(list->FirstVisibleRow(), 1);
  EXPECT_EQ(list->LastVisibleRow(), 3);

  list->SetStyle(ListStyle{.HeaderHidden = 1});
  EXPECT_EQ(list->HeaderHeight(), 0);
}

TEST_F(ListTest, ContentWidthAndTheHorizontalBar) {
  struct Case {
    int first, second;  // column widths
    float contentWidth;
    bool needHorizontal;
  };
  const Case cases[] = {
      {80, 100, 298, false},  // 182 is narrower than the inner width
      {195, 99, 296, true},   // 296: one pixel per column counts, below the inner 298 all the same
      {200, 300, 502, true},
      {80, 100, 298, false},  // fits again: the bar goes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first + c.second);
    while (list->ColumnCount() > 0) list->DeleteColumn(1);
    list->InsertColumn({}, "甲", c.first);
    list->InsertColumn({}, "乙", c.second);
    EXPECT_FLOAT_EQ(list->ContentRect().width, c.contentWidth);
    EXPECT_EQ(list->NeedHorizontal(), c.needHorizontal);
    EXPECT_EQ(list->HorizontalBar().GetId() != 0, c.needHorizontal);
  }
  // The bar runs along the bottom and scrolls the content sideways.
  list->ColumnWidth(2, 300);
  DuiScrollBar& bar = list->HorizontalBar();
  EXPECT_EQ(bar.GetRect(), (KitRect{21, 215, 298, 14}));
  EXPECT_EQ(bar.Maximum(), 382);  // 81 + 301
  bar.Position(191);
  bar.NotifyScroll();
  EXPECT_EQ(list->ScrollX(), int(191.0f / 382.0f * (382.0f - 298.0f)));
}

TEST_F(ListTest, GridLinesSeparateRowsUnlessSwitchedOff) {
  AddRows(3);
  const int x = kListX + 250;  // right of the columns: no text, no column line
  const int lineY = kListY + list->HeaderHeight() + list->RowHeight();
  const int middleY = lineY - list->RowHeight() / 2;
  QImage frame = FrameImage(*window);
  EXPECT_NE(frame.pixel(x, lineY), frame.pixel(x, middleY));
  list->SetStyle(ListStyle{.GridLines = 0});
  frame = FrameImage(*window);
  EXPECT_EQ(frame.pixel(x, lineY), frame.pixel(x, middleY));
}

TEST_F(ListTest, ColumnsAndRowsAsTheOperationsSay) {
  EXPECT_EQ(list->InsertRow({}, "x"), 0);  // no columns: nothing
  EXPECT_EQ(list->InsertColumn({}, "a"), 1);
  EXPECT_EQ(list->ColumnWidth(1), 50);
  EXPECT_EQ(list->InsertColumn({}, "b", 60, 1), 2);
  EXPECT_EQ(list->Column(2)->Alignment, 4);
  EXPECT_EQ(list->InsertColumn(9, "c", 60, 5), 9);  // outside 1..3: nothing inserted
  EXPECT_EQ(list->ColumnCount(), 2);
  EXPECT_EQ(list->InsertColumn(1, "c", 60, 5), 1);
  EXPECT_EQ(list->Column(1)->Alignment, 5);
  EXPECT_EQ(list->ColumnTitle(2), "a");
  list->DeleteColumn(1);

  for (int i = 1; i <= 5; ++i) list->InsertRow({}, "r" + std::to_string(i), {}, {}, i * 10);
  EXPECT_EQ(list->InsertRow(7, "no"), 7);
  EXPECT_EQ(list->RowCount(), 5);
  EXPECT_EQ(list->InsertRow(6, "r6"), 6);
  EXPECT_EQ(list->RowCount(), 6);
  EXPECT_EQ(list->CellText(6, 1), "r6");
  EXPECT_EQ(list->CellText(7, 1), "");
  EXPECT_EQ(list->CellText(1, 3), "");

  // A column added to a list with rows gives every row an empty cell.
  EXPECT_EQ(list->InsertColumn({}, "new"), 3);
  EXPECT_EQ(list->CellText(2, 3, "filled"), "filled");
  EXPECT_EQ(list->CellText(1, 3), "");

  list->CellText(3, 2, "1002");
  EXPECT_EQ(list->FindRowByText("10", 1, false, 2), 3);
  EXPECT_EQ(list->FindRowByText("10", 1, true, 2), 0);
  EXPECT_EQ(list->FindRowByText("filled", 1, true, -1), 2);
  EXPECT_EQ(list->FindRowByText("r4"), 4);
  EXPECT_EQ(list->FindRowByText("r4", 5), 0);
  EXPECT_EQ(list->FindRowByData(30), 3);
  EXPECT_EQ(list->FindRowByData(30, 4), 0);
  EXPECT_EQ(list->RowData(9), 0);
}

TEST_F(ListTest, SingleSelectionByClickAndBelowTheLastRow) {
  AddRows(4);
  ClickRow(2);
  EXPECT_EQ(list->SelectedRow(), 2);
  EXPECT_EQ(list->IsRowSelected(2), 1);
  ClickRow(3);
  EXPECT_EQ(list->SelectedRow(), 3);
  EXPECT_EQ(list->IsRowSelected(2), 0);
  EXPECT_EQ(list->SelectedRows(), (std::vector<int>{3}));
  ClickAt(Host(), kListX + 40, kListY + kListH - 20);  // below the last row
  EXPECT_EQ(list->IsRowSelected(3), 0);
  EXPECT_EQ(list->SelectedRow(), 0);
  EXPECT_EQ(clicks, (std::vector<int>{2, 3, 0}));

  EXPECT_FALSE(list->SelectRow(1));  // single selection
  EXPECT_EQ(list->SelectedRow(3), 3);
  EXPECT_EQ(list->InsertRow({}, "5"), 5);  // a new row clears the selection
  EXPECT_EQ(list->SelectionCount(), 0);
  EXPECT_EQ(list->SelectedRow(), 0);
  EXPECT_EQ(list->IsRowSelected(3), 0);
}

TEST_F(ListTest, MultipleSelectionWithShiftAndCtrl) {
  AddRows(8);
  list->SingleSelect(0);
  ClickRow(3);
  ClickRow(6, Qt::ShiftModifier);
  EXPECT_EQ(list->SelectedRows(), (std::vector<int>{3, 4, 5, 6}));
  ClickRow(1, Qt::ShiftModifier);
  EXPECT_EQ(list->SelectedRows(), (std::vector<int>{3, 2, 1}));
  for (int row : {4, 5, 6}) EXPECT_EQ(list->IsRowSelected(row), 0) << row;
  ClickRow(2, Qt::ControlModifier);  // taken out, no callback
  EXPECT_EQ(list->SelectedRows(), (std::vector<int>{3, 1}));
  EXPECT_EQ(list->IsRowSelected(2), 0);
  EXPECT_EQ(clicks, (std::vector<int>{3, 6, 1}));
  ClickRow(5, Qt::ControlModifier);  // Ctrl on an unselected row adds it
  EXPECT_EQ(list->SelectedRows(), (std::vector<int>{3, 1, 5}));

  // A right press on a selected row keeps the selection.
  MoveMouse(Host(), kListX + 40, RowY(3));
  RightPressAt(Host(), kListX + 40, RowY(3));
  EXPECT_EQ(rightClicks, (std::vector<int>{3}));
  EXPECT_EQ(list->SelectedRows(), (std::vector<int>{3, 1, 5}));

  ClickRow(7);  // a plain click starts again
  EXPECT_EQ(list->SelectedRows(), (std::vector<int>{7}));
  EXPECT_EQ(list->IsRowSelected(3), 0);
  EXPECT_TRUE(list->SelectRow(2));
  EXPECT_TRUE(list->SelectRow(2));
  EXPECT_EQ(list->SelectedRows(), (std::vector<int>{7, 2}));
  EXPECT_TRUE(list->DeselectRow(7));
  EXPECT_FALSE(list->DeselectRow(99));
  EXPECT_EQ(list->SelectedRows(), (std::vector<int>{2}));
  // Setting the selected row forgets the whole multiple selection.
  EXPECT_EQ(list->SelectedRow(4), 4);
  EXPECT_EQ(list->IsRowSelected(2), 0);
  EXPECT_EQ(list->SelectedRows(), (std::vector<int>{4}));
}

TEST_F(ListTest, DeletingARowKeepsTheSelectionOnItsRow) {
  AddRows(6);
  list->SelectedRow(5);
  ASSERT_TRUE(list->DeleteRow(2));
  EXPECT_EQ(list->SelectedRow(), 4);
  EXPECT_EQ(list->CellText(4, 1), "1005");
  EXPECT_EQ(list->IsRowSelected(4), 1);
  EXPECT_EQ(list->SelectedRows(), (std::vector<int>{4}));
  ASSERT_TRUE(list->DeleteRow(4));  // the selected row itself
  EXPECT_EQ(list->SelectedRow(), 0);
  EXPECT_EQ(list->SelectionCount(), 0);
  EXPECT_FALSE(list->DeleteRow(9));

  list->SingleSelect(0);
  list->SelectRow(1);
  list->SelectRow(3);
  ASSERT_TRUE(list->DeleteRow(2));
  EXPECT_EQ(list->SelectedRows(), (std::vector<int>{1, 2}));
  EXPECT_EQ(list->CellText(2, 1), "1004");
  // A click afterwards finds the row it names.
  ClickRow(3, Qt::ControlModifier);
  EXPECT_EQ(list->SelectedRows(), (std::vector<int>{1, 2, 3}));
}

TEST_F(ListTest, TheVerticalBarComesAndGoesAndTheWheelScrolls) {
  AddRows(3);
  EXPECT_EQ(list->VerticalBar().GetId(), 0);
  DispatchControlMessage(*kit, window->WindowIndex, Index(), Host(), WM_MOUSEWHEEL, WPARAM(MakeLong(0, -120)), 0, 0);
  EXPECT_EQ(list->ScrollY(), 0);  // no bar: the wheel does nothing

  AddRows(20);
  DuiScrollBar& bar = list->VerticalBar();
  ASSERT_NE(bar.GetId(), 0);
  EXPECT_TRUE(list->NeedVertical());
  EXPECT_EQ(bar.GetRect(),
            (KitRect{305, float(kListY + list->HeaderHeight() + 1), 14, float(kListH - 2 - list->HeaderHeight())}));
  EXPECT_EQ(bar.Maximum(), list->ContentHeight());
  EXPECT_EQ(bar.Step(), list->RowHeight());
  bar.Position(0);
  for (int i = 0; i < 3; ++i)
    DispatchControlMessage(*kit, window->WindowIndex, Index(), Host(), WM_MOUSEWHEEL, WPARAM(MakeLong(0, -120)), 0, 0);
  EXPECT_EQ(bar.Position(), 3 * list->RowHeight());
  EXPECT_GT(list->ScrollY(), 0);
  EXPECT_GT(list->FirstVisibleRow(), 1);
  // A click lands on the row drawn under the mouse.
  const int first = list->FirstVisibleRow();
  ClickRow(first + 1);
  EXPECT_EQ(list->SelectedRow(), first + 1);

  EXPECT_TRUE(list->EnsureRowVisible(23));
  EXPECT_GE(list->LastVisibleRow(), 23);

  list->DeleteAllRows();
  EXPECT_EQ(bar.GetId(), 0);
  EXPECT_EQ(list->RowCount(), 0);
  EXPECT_EQ(list->ScrollY(), 0);
}

// The bars stand inside the list wherever it is laid out: the vertical one down its right
// edge under the header, the horizontal one along its bottom beside it. A thumb dragged by
// the mouse to the track's end shows the last row whole, above the horizontal bar; a list
// that grows until its rows fit shows them from the first again.
TEST_F(ListTest, TheBarsMoveWithTheListAndTheThumbReachesTheLastRow) {
  AddRows(1);
  // As many rows as a list as high as the window shows, more than the places below show.
  AddRows((300 - 2 - list->HeaderHeight()) / list->RowHeight() - 2);
  list->InsertColumn({}, "备注", 200);  // wider than the list: a horizontal bar too
  struct Place {
    int x, y, width, height;
  };
  const Place places[] = {
      {kListX, kListY, kListW, kListH},
      {60, 10, 250, 150},  // moved and made smaller, as a restored window lays it out
      {10, 40, 380, 250},  // larger
  };
  for (const Place& p : places) {
    SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y) + " " + std::to_string(p.width) + "x" +
                 std::to_string(p.height));
    list->Move(p.x, p.y, p.width, p.height);
    DuiScrollBar& vertical = list->VerticalBar();
    DuiScrollBar& horizontal = list->HorizontalBar();
    ASSERT_NE(vertical.GetId(), 0);
    ASSERT_NE(horizontal.GetId(), 0);
    const float right = float(p.x + p.width), bottom = float(p.y + p.height);
    EXPECT_EQ(vertical.GetRect(), (KitRect{right - 15, float(p.y + list->HeaderHeight() + 1), 14,
                                           float(p.height - 2 - list->HeaderHeight())}));
    EXPECT_EQ(horizontal.GetRect(), (KitRect{float(p.x + 1), bottom - 15, float(p.width - 18), 14}));

    const std::optional<KitRect> thumb = vertical.ThumbRect();
    ASSERT_TRUE(thumb);
    const int barX = int(vertical.GetRect().x + 7);
    const KitRect track = vertical.TrackRect();
    PressMouse(Host(), barX, int(thumb->y + thumb->height / 2));
    MoveMouse(Host(), barX, int(track.y + track.height + 20));
    ReleaseMouse(Host(), barX, int(track.y + track.height + 20));
    EXPECT_EQ(vertical.Position(), vertical.Maximum());
    EXPECT_EQ(list->LastVisibleRow(), list->RowCount());
    KitRect last;
    ASSERT_TRUE(list->RowRect(list->RowCount(), last));
    EXPECT_LE(last.y + last.height, horizontal.GetRect().y) << "the last row lies under the horizontal bar";

    PressMouse(Host(), barX, int(vertical.ThumbRect()->y + 5));
    MoveMouse(Host(), barX, int(track.y - 20));
    ReleaseMouse(Host(), barX, int(track.y - 20));
    EXPECT_EQ(list->FirstVisibleRow(), 1);
    // Scrolled halfway for the next place: its rows keep to the bar.
    vertical.Position(vertical.Maximum() / 2);
    vertical.NotifyScroll();
  }
  list->Move(kListX, 0, kListW, 300);
  EXPECT_EQ(list->VerticalBar().GetId(), 0);
  EXPECT_EQ(list->FirstVisibleRow(), 1);
  EXPECT_EQ(list->ScrollY(), 0);
}

TEST_F(ListTest, HoverAndPressPaintOneRowAndHiddenContentSelectsNothing) {
  AddRows(4);
  const QImage before = FrameImage(*window).copy();
  MoveMouse(Host(), kListX + 40, RowY(2));
  EXPECT_EQ(list->HoverRow(), 2);
  const QImage hovered = FrameImage(*window).copy();
  EXPECT_NE(hovered.pixel(kListX + 150, RowY(2)), before.pixel(kListX + 150, RowY(2)));
  EXPECT_EQ(hovered.pixel(kListX + 150, RowY(3)), before.pixel(kListX + 150, RowY(3)));
  MoveMouse(Host(), kListX + 40, RowY(3));
  EXPECT_EQ(list->HoverRow(), 3);
  EXPECT_EQ(FrameImage(*window).pixel(kListX + 150, RowY(2)), before.pixel(kListX + 150, RowY(2)));
  PressMouse(Host(), kListX + 40, RowY(3));
  const QImage pressed = FrameImage(*window).copy();
  EXPECT_NE(pressed.pixel(kListX + 150, RowY(3) - 3), hovered.pixel(kListX + 150, RowY(3) - 3));
  ReleaseMouse(Host(), kListX + 40, RowY(3));
  EXPECT_EQ(list->SelectedRow(), 3);

  list->SetStyle(ListStyle{.ContentHidden = 1});
  ClickRow(2);
  EXPECT_EQ(clicks.back(), 0);
  EXPECT_EQ(list->SelectedRow(), 3);
}

TEST_F(ListTest, AlternateShadingAndScreenshot) {
  list.reset();
  ListOptions options;
  options.AlternateColour = 0x30FFFFFF;
  options.BackColour = 0x40000000;
  list = std::make_unique<DuiList>(*kit);
  list->Create(Host(), kListX, kListY, kListW, kListH, options);
  list->InsertColumn({}, "科目编码", 90);
  list->InsertColumn({}, "科目名称", 120, 1);
  list->InsertColumn({}, "方向", 120, 2);
  const char* names[] = {"现金",     "银行存款", "应收账款", "其他应收款", "原材料",   "库存商品", "固定资产",
                         "累计折旧", "短期借款", "应付账款", "应交税费",   "实收资本", "本年利润", "主营业务收入"};
  int code = 1001;
  for (const char* name : names) {
    const int row = list->InsertRow({}, std::to_string(code++));
    list->CellText(row, 2, name);
    list->CellText(row, 3, row % 3 ? "借" : "贷");
  }
  list->SelectedRow(2);
  ASSERT_NE(list->VerticalBar().GetId(), 0);
  ASSERT_NE(list->HorizontalBar().GetId(), 0);
  const QImage shot = FrameImage(*window).copy(0, 0, 400, 300);
  ASSERT_TRUE(shot.save(QString::fromStdString(testsupport::OutputFolder("uikit") + "/list.png")));
  // Odd and even row bands differ where no text is drawn.
  const int x = kListX + 88;
  EXPECT_NE(shot.pixel(x, RowY(3)), shot.pixel(x, RowY(4)));
  EXPECT_EQ(shot.pixel(x, RowY(4)), shot.pixel(x, RowY(6)));
}

}  // namespace

TEST_F(ListTest, AHiddenListPaintsNoRowHighlights) {
  AddRows(4);
  list->Visible(0);
  const QImage before = FrameImage(*window).copy();
  list->SetRowState(2, DuiList::RowSelected, true);
  list->SetRowState(3, DuiList::RowHover, true);
  EXPECT_EQ(FrameImage(*window), before);
  EXPECT_EQ(list->IsRowSelected(2), 1) << "the state is still kept";
}
