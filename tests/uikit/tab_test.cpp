// The tab control: geometry, overflow bar, selection paths, pages.
#include "control_input.h"
#include "kit_fixture.h"
#include "support/test_support.h"
#include "uikit/dui_edit.h"
#include "uikit/dui_tab.h"

using namespace platform::win;
using namespace uikit;
using namespace kittest;

namespace {

// The control first loses one pixel on each side, which leaves {11, 21, 198, 98}, and the strip
// then takes its thickness of 21 from one edge. For placement 2 the page keeps 98 - 21 = 77 rows
// and the strip starts at 21 + 77 = 98. For placement 4 the page is 198 - 21 = 177 wide and the
// strip starts at 11 + 177 = 188. Placement 0 has an empty strip and gives the page everything.
TEST(TabLayout, StripAndPageAreasPerPlacement) {
  const KitRect control{10, 20, 200, 100};
  struct Case {
    int placement;
    KitRect strip, page;
  };
  const Case cases[] = {
      {1, {11, 21, 198, 21}, {11, 42, 198, 77}}, {2, {11, 98, 198, 21}, {11, 21, 198, 77}},
      {3, {11, 21, 21, 98}, {32, 21, 177, 98}},  {4, {188, 21, 21, 98}, {11, 21, 177, 98}},
      {0, {11, 21, 0, 0}, {11, 21, 198, 98}},
  };
  for (const Case& c : cases) {
    const TabAreas areas = LayOutTabAreas(control, c.placement, 21);
    EXPECT_EQ(areas.Strip, c.strip) << c.placement;
    EXPECT_EQ(areas.Page, c.page) << c.placement;
  }
}

TEST(TabLayout, ItemsFollowEachOtherWithTheSpacing) {
  // The length is the text width plus 10, plus the 18 when the flag is set, with the fraction
  // dropped: 40.7 + 10 + 18 = 68.7 becomes 68.
  EXPECT_EQ(TabItemLength(40.0f, false, 18), 50);
  EXPECT_EQ(TabItemLength(40.7f, true, 18), 68);
  struct Case {
    std::vector<int> lengths;
    int spacing;
    bool horizontal;
    std::vector<float> starts;
    int total;
  };
  // Spacing counts between items but not after the last one: 50 + 1 + 60 + 1 = 112 is the third
  // start, and adding 70 gives the total of 182.
  const Case cases[] = {
      {{50, 60, 70}, 1, true, {0, 51, 112}, 182},
      {{50, 60, 70}, 0, true, {0, 50, 110}, 180},
      {{22, 22}, 1, false, {0, 23}, 45},
      {{}, 1, true, {}, -1},  // no items: nothing but the spacing taken off
  };
  for (const Case& c : cases) {
    const TabItemBoxes laid = LayOutTabItems(c.lengths, c.spacing, 21, c.horizontal);
    ASSERT_EQ(laid.Boxes.size(), c.starts.size());
    for (std::size_t i = 0; i < c.starts.size(); ++i) {
      const KitRect& box = laid.Boxes[i];
      // Lengths run along x for a horizontal strip and along y for a vertical one; the other
      // dimension is the strip's thickness.
      EXPECT_FLOAT_EQ(c.horizontal ? box.x : box.y, c.starts[i]);
      EXPECT_FLOAT_EQ(c.horizontal ? box.width : box.height, float(c.lengths[i]));
      EXPECT_FLOAT_EQ(c.horizontal ? box.height : box.width, 21.0f);
    }
    EXPECT_EQ(laid.TotalLength, c.total);
  }
}

class TabTest : public KitTest {
 protected:
  // The changed routine is set after Create, so the vector records only what happens to a finished
  // tab. Control animation is switched off for this window.
  void SetUp() override {
    KitTest::SetUp();
    AttachOptions options;
    options.CaptionFlags = 0;
    options.ThemeColour = 0x00806030;
    window = &AttachedWindow(400, 300, options);
    window->Record()->AnimateControls = 0;
    tab = std::make_unique<DuiTab>(*kit);
    tab->Create(Host(), 20, 20, 200, 150);
    tab->SetOnChanged([this](int item) { changed.push_back(item); });
  }
  // The tab was built on *kit, so it is destroyed before the base fixture is torn down.
  void TearDown() override {
    tab.reset();
    KitTest::TearDown();
  }
  HWND Host() const { return window->Record()->Hwnd; }
  // Item numbers start at 1 and the boxes at index 0. A box is relative to the strip and ignores
  // scrolling, so the strip's origin is added and the scroll offset taken off to reach the middle
  // of the item in window coordinates. The offset is applied to x alone, so this suits horizontal
  // strips.
  void ClickItem(int item) {
    const KitRect box = tab->ItemRects()[std::size_t(item - 1)];
    const KitRect strip = tab->StripRect();
    ClickAt(Host(), int(strip.x + box.x - float(tab->ScrollOffset()) + box.width / 2), int(strip.y + box.height / 2));
  }
  // Reads the flag from the control's record in the registry, found by its id, so the tests see
  // the state the kit holds and not a value reported by the tab.
  bool Enabled(const DuiControl& control) const {
    const int index = kit->Registry.ControlIndexById(window->WindowIndex, control.GetId());
    return kit->Registry.ControlAt(window->WindowIndex, index)->Enabled != 0;
  }

  DuiWindow* window = nullptr;
  std::unique_ptr<DuiTab> tab;
  std::vector<int> changed;
};

TEST_F(TabTest, AfterCreate) {
  // The selection starts at 1 although there are no items yet. Deleting the last item later leaves
  // 0 instead.
  EXPECT_EQ(tab->Selected(), 1);
  EXPECT_EQ(tab->ItemCount(), 0);
  EXPECT_EQ(tab->Placement(), 1);
  EXPECT_EQ(tab->CornerSize(), 7);  // the host has a rounded frame
  float fontHeight = 0;
  platform::gdip::GdipGetFontHeight(kit->DefaultKitFont, window->Record()->FrameGraphics, &fontHeight);
  EXPECT_EQ(tab->Thickness(), int(fontHeight + 8));
  EXPECT_EQ(tab->StripRect(), (KitRect{21, 21, 198, float(tab->Thickness())}));
  // Nothing to select yet: no routine runs.
  EXPECT_EQ(tab->SelectByProgram(1), 1);
  DispatchControlMessage(*kit, window->WindowIndex, 1, Host(), KitNotifyNextPage, 0, 0, 1);
  EXPECT_TRUE(changed.empty());
}

TEST_F(TabTest, ItemsThatOverflowGetAScrollBarThatGoesWhenTheyFitAgain) {
  for (const char* text : {"凭证录入", "科目设置", "总分类账"}) tab->AddItem(text);
  ASSERT_EQ(tab->Overflow(), 0) << tab->TotalLength();
  EXPECT_EQ(tab->ScrollBar().GetId(), 0);
  const std::vector<KitRect> boxes = tab->ItemRects();
  // The 1 is the spacing between neighbouring items.
  EXPECT_FLOAT_EQ(boxes[1].x, boxes[0].width + 1);
  EXPECT_EQ(tab->TotalLength(), int(boxes[2].x + boxes[2].width));

  // The counter numbers the labels and ends as the item count, which is checked against the
  // selection below. The limit of 20 ends the loop even if the strip never overflows, and the
  // assertion after it then reports that.
  int added = 3;
  while (tab->Overflow() == 0 && added < 20) tab->AddItem("报表" + std::to_string(++added));
  ASSERT_EQ(tab->Overflow(), 1);
  // This reference is used for the rest of the test, also after the bar has gone and come back. An
  // id of 0 means that the window holds no bar at the moment.
  DuiScrollBar& bar = tab->ScrollBar();
  ASSERT_NE(bar.GetId(), 0);
  const KitRect strip = tab->StripRect();
  // With the strip at x 21 and 198 wide, the bar starts at 21 + 198 - 30 = 189 and ends two pixels
  // before the strip does.
  EXPECT_EQ(bar.GetRect(), (KitRect{strip.x + strip.width - 30, strip.y + 4, 28, 14}));
  EXPECT_EQ(bar.Step(), int(strip.width / 5));
  EXPECT_EQ(bar.Maximum(), tab->TotalLength());
  EXPECT_FALSE(bar.ThumbRect().has_value());
  // The new item is scrolled into view at the end of the strip.
  EXPECT_EQ(tab->ScrollOffset(), int(float(tab->TotalLength()) - strip.width));
  EXPECT_EQ(bar.Position(), tab->TotalLength());
  EXPECT_EQ(tab->Selected(), added);

  const float length = float(tab->TotalLength());
  // Setting the position does not scroll the tab by itself; NotifyScroll passes it on. The bar
  // runs over the full length but the offset only over the hidden part. With a length of 260 and a
  // strip of 198, position 130 would give 130 / 260 * 62 = 31.
  bar.Position(tab->TotalLength() / 2);
  bar.NotifyScroll();
  EXPECT_EQ(tab->ScrollOffset(), int(float(tab->TotalLength() / 2) / length * (length - strip.width)));
  bar.Position(0);
  bar.NotifyScroll();
  EXPECT_EQ(tab->ScrollOffset(), 0);

  while (tab->Overflow() != 0) ASSERT_TRUE(tab->DeleteItem(tab->ItemCount()));
  // Once the items fit again the offset must fall back to 0 as well, or the first items would stay
  // out of view with no bar to reach them.
  EXPECT_EQ(bar.GetId(), 0);
  EXPECT_EQ(tab->ScrollOffset(), 0);
  tab->AddItem("再一个很长的报表名称");
  tab->AddItem("又一个很长的报表名称");
  EXPECT_NE(bar.GetId(), 0);  // a later overflow makes a new bar
}

TEST_F(TabTest, SelectionByPressByProgramAndByCtrlTab) {
  for (const char* text : {"一", "二", "三"}) tab->AddItem(text);
  EXPECT_EQ(changed, (std::vector<int>{1, 2, 3}));  // AddItem selects the new item
  changed.clear();

  ClickItem(1);
  EXPECT_EQ(tab->Selected(), 1);
  ClickItem(1);  // the selected item: nothing
  EXPECT_EQ(changed, (std::vector<int>{1}));
  EXPECT_EQ(tab->SelectByProgram(2), 2);
  EXPECT_EQ(tab->SelectByProgram(2), 2);  // runs again on the selected item
  // A number past the last item changes nothing: the current selection is returned and the routine
  // does not run, so the list below holds one entry from the click and two from the calls with 2.
  EXPECT_EQ(tab->SelectByProgram(9), 2);
  EXPECT_EQ(changed, (std::vector<int>{1, 2, 2}));

  // Ctrl+Tab on the focused tab goes to the next item, after the last to the first.
  TapKey(Host(), Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(tab->Selected(), 3);
  TapKey(Host(), Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(tab->Selected(), 1);
}

TEST_F(TabTest, TheChangingRoutineRefusesPressesAndProgramChangesByOppositeResults) {
  for (const char* text : {"一", "二", "三"}) tab->AddItem(text);
  changed.clear();
  struct Case {
    int answer;
    bool pressGoesThrough, programGoesThrough;
  };
  // The same answer means opposite things on the two paths. With 1 a press is refused and a
  // program change goes through; with 0 it is the other way round.
  for (const Case c : {Case{1, false, true}, Case{0, true, false}}) {
    SCOPED_TRACE(c.answer);
    // The routine is removed before each return to item 3, since a refusal would spoil the
    // starting point. It also has to go before the next selection because it refers to the c of
    // the round that set it.
    tab->SetOnChanging({});
    tab->SelectByProgram(3);
    tab->SetOnChanging([&] { return c.answer; });
    ClickItem(1);
    EXPECT_EQ(tab->Selected(), c.pressGoesThrough ? 1 : 3);
    tab->SetOnChanging({});
    tab->SelectByProgram(3);
    tab->SetOnChanging([&] { return c.answer; });
    tab->SelectByProgram(2);
    EXPECT_EQ(tab->Selected(), c.programGoesThrough ? 2 : 3);
  }
  // A refusing routine does not stop AddItem from selecting the new item.
  tab->SetOnChanging([] { return 0; });
  tab->AddItem("四");
  EXPECT_EQ(tab->Selected(), 4);
}

TEST_F(TabTest, PagesAreTurnedOnAndOffWithTheirItem) {
  tab->AddItem("控件");
  tab->AddItem("窗口");
  TestControl& first = AddControl(*window, "P1", 40, 80, 60, 30);
  HWND pageWindow = NewHostWindow(120, 80, WS_POPUP);
  ShowWindow(pageWindow, SW_SHOW);
  // The return value tells only whether the item exists, as the refused item 3 below shows.
  // Attaching also brings the page into line with the selection at once.
  EXPECT_TRUE(tab->AttachControl(1, first.GetId()));  // item 2 is selected: the control goes off
  EXPECT_FALSE(Enabled(first));
  EXPECT_TRUE(tab->AttachWindow(2, pageWindow));  // the selected item: left as it is
  EXPECT_TRUE(IsWindowVisible(pageWindow));
  EXPECT_FALSE(tab->AttachWindow(3, pageWindow));

  log.clear();
  tab->SelectByProgram(1);
  EXPECT_TRUE(Enabled(first));
  EXPECT_FALSE(IsWindowVisible(pageWindow));
  // Only the order matters here: the control is enabled before it paints, so it is not drawn in
  // its disabled state first.
  EXPECT_EQ(Filtered({"P1:enabled", "P1:paint"}).front(), "P1:enabled");
  log.clear();
  tab->SelectByProgram(2);
  EXPECT_FALSE(Enabled(first));
  EXPECT_TRUE(IsWindowVisible(pageWindow));
  EXPECT_EQ(Filtered({"P1:"}).front(), "P1:disabled");

  // A disabled tab turns off the pages of its selected item.
  tab->Enabled(0);
  EXPECT_FALSE(IsWindowVisible(pageWindow));
  tab->Enabled(1);
  EXPECT_TRUE(IsWindowVisible(pageWindow));
}

TEST_F(TabTest, DeleteItemReleasesOrDestroysItsPages) {
  for (const char* text : {"一", "二", "三"}) tab->AddItem(text);
  TestControl& kept = AddControl(*window, "K", 40, 80, 60, 30);
  TestControl& removed = AddControl(*window, "R", 120, 80, 60, 30);
  HWND keptWindow = NewHostWindow(100, 60, WS_POPUP);
  HWND destroyedWindow = NewHostWindow(100, 60, WS_POPUP);
  tab->AttachControl(1, kept.GetId());
  tab->AttachWindow(1, keptWindow);
  tab->AttachControl(2, removed.GetId());
  tab->AttachWindow(2, destroyedWindow);
  // Selecting item 2 turns the pages of item 1 off. The checks after the first deletion therefore
  // show that releasing a page turns it on again.
  tab->SelectByProgram(2);
  changed.clear();

  // Item 1 goes without destroy: its pages return to their owner.
  ASSERT_TRUE(tab->DeleteItem(1));
  EXPECT_TRUE(Enabled(kept));
  EXPECT_TRUE(IsWindowVisible(keptWindow));
  // Deleting an item before the selected one does not move the number along. Since the number is
  // unchanged, the changed routine stays silent although another item is now selected.
  EXPECT_EQ(tab->Selected(), 2);  // the number stays: now the former third item
  EXPECT_EQ(tab->ItemText(2), "三");
  EXPECT_TRUE(changed.empty());

  // Item 1 (the former second) goes with destroy.
  ASSERT_TRUE(tab->DeleteItem(1, true));
  EXPECT_EQ(removed.GetId(), 0);
  EXPECT_FALSE(IsWindow(destroyedWindow));
  // One item is left, so the selection of 2 is brought down to the last valid number.
  EXPECT_EQ(tab->Selected(), 1);
  EXPECT_FALSE(tab->DeleteItem(5));
  ASSERT_TRUE(tab->DeleteItem(1));
  EXPECT_EQ(tab->Selected(), 0);
  EXPECT_EQ(tab->ItemCount(), 0);
}

TEST_F(TabTest, HoverPaintsOneItemAndScreenshot) {
  for (const char* text : {"常规", "高级设置", "关于"}) tab->AddItem(text);
  DuiEdit edit(*kit);
  edit.Create(Host(), "页面上的文本框", 40, 80, 150, 24);
  tab->AttachControl(1, edit.GetId());
  // Adding left item 3 selected. Going to item 1 turns the edit on for the screenshot and leaves
  // item 2 unselected, ready to show the hover state.
  tab->SelectByProgram(1);
  // A deep copy, so that painting the hover state cannot alter the picture it is compared with.
  const QImage before = FrameImage(*window).copy();
  const KitRect strip = tab->StripRect();
  const KitRect second = tab->ItemRects()[1];
  const int x = int(strip.x + second.x + 3), y = int(strip.y + 4);
  MoveMouse(Host(), x, y);
  EXPECT_EQ(tab->Hovered(), 2);
  EXPECT_NE(FrameImage(*window).pixel(x, y), before.pixel(x, y));
  ASSERT_TRUE(FrameImage(*window)
                  .copy(0, 0, 400, 300)
                  .save(QString::fromStdString(testsupport::OutputFolder("uikit") + "/tab.png")));

  // The four placements, each a screenshot of its own.
  for (int placement : {2, 3, 4}) {
    DuiTab other(*kit);
    TabStyle style;
    style.Placement = placement;
    // The vertical strips get a fixed thickness of 60. An empty optional leaves the choice to the
    // tab, which is why the check below asks for other.Thickness() and does not use a constant.
    style.Thickness = placement >= 3 ? 60 : std::optional<int>();
    other.Create(Host(), 240, 20, 150, 150);
    other.SetStyle(style);
    for (const char* text : {"甲方", "乙方"}) other.AddItem(text);
    EXPECT_EQ(other.StripRect(), LayOutTabAreas(other.GetRect(), placement, other.Thickness()).Strip);
    ASSERT_TRUE(FrameImage(*window)
                    .copy(0, 0, 400, 300)
                    .save(QString::fromStdString(testsupport::OutputFolder("uikit") + "/tab_placement_" +
                                                 std::to_string(placement) + ".png")));
    // Each tab is removed before the next is created at the same place, so the screenshots do not
    // show two placements on top of each other.
    other.Remove();
  }
}

}  // namespace
