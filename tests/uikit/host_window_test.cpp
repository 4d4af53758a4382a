// Attaching and detaching host windows, the registry and the control list.
#include <QWidget>

#include "kit_fixture.h"
#include "support/test_support.h"
#include "uikit/caption_button.h"
#include "uikit/dui_picture.h"
#include "uikit/program_icon.h"

using namespace platform::win;
using namespace uikit;
using namespace kittest;

// Follows host windows from attaching to detaching and checks three things against each other: the
// DuiWindow object, its record in the registry and the Win32 window. Tests get windows from
// AttachedWindow, add controls and then change or remove something. Window and control indices
// count from 1 with 0 for none, while the Controls vector counts from 0, so index 4 is
// Controls[3]. A removal shifts the later indices, which is why many tests look at every place
// that stores one. Controls write to a shared log, which is cleared just before the step under
// test.
class HostWindowTest : public KitTest {};

TEST_F(HostWindowTest, AttachBuildsRecordBuffersAndCaptionParts) {
  DuiWindow& window = AttachedWindow(400, 300);
  ASSERT_TRUE(window.IsAttached());
  EXPECT_EQ(window.WindowIndex, 1);
  DuiWindowRecord* record = window.Record();
  ASSERT_NE(record, nullptr);
  // The property leads from a window handle back to its DuiWindow. It and the replaced window
  // procedure belong together: detaching has to undo both.
  EXPECT_EQ(GetProp(record->Hwnd, "addr_wnd"), static_cast<HANDLE>(&window));
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtr(record->Hwnd, GWLP_WNDPROC)), &KitWindowProc);
  EXPECT_EQ(window.Width, 400);
  EXPECT_EQ(window.Height, 300);
  // Default caption flags: icon, title, close, plus maximise and minimise from the style.
  EXPECT_EQ(window.CaptionFlags, 1 | 2 | 4 | 8 | 16);
  // An ASSERT, because the loop below indexes the vector and would read past its end if a button
  // were missing.
  ASSERT_EQ(window.CaptionButtons.size(), 3u);
  // Close at width - 47, the others 28 further left each, all at y = 6.
  const int expected[3][3] = {{4, 353, 39}, {8, 325, 28}, {16, 297, 28}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(window.CaptionButtons[i]->Style(), expected[i][0]);
    EXPECT_EQ(window.CaptionButtons[i]->GetRect(), MakeRect(expected[i][1], 6, expected[i][2], 19)) << i;
  }
  ASSERT_TRUE(window.Icon);
  EXPECT_EQ(window.Icon->GetRect(), MakeRect(11, 11, 16, 16));
  // The list opens with the caption buttons, then the icon.
  ASSERT_EQ(record->Controls.size(), 4u);
  EXPECT_EQ(record->Controls[0].Kind, KindCaptionButton);
  EXPECT_EQ(record->Controls[3].Kind, KindPicture);
  EXPECT_FALSE(record->IsLayered());
  EXPECT_EQ(record->LayerDC, nullptr);
  EXPECT_EQ(GetWindowLongPtr(record->Hwnd, GWL_EXSTYLE) & WS_EX_LAYERED, 0);
  // The back buffer has the window's size, but the frame buffer is as wide as the largest size the
  // system lets a window be dragged to. Its width must not be taken for the window's.
  EXPECT_EQ(DCImage(record->BackDC)->size(), QSize(400, 300));
  EXPECT_EQ(DCImage(record->FrameDC)->width(), GetSystemMetrics(SM_CXMAXTRACK));
  EXPECT_NE(window.TooltipWindow, nullptr);
}

TEST_F(HostWindowTest, CaptionFlagVariants) {
  AttachOptions none;
  none.CaptionFlags = 0;
  DuiWindow& bare = AttachedWindow(300, 200, none);
  EXPECT_TRUE(bare.CaptionButtons.empty());
  // The icon object may be absent or merely not created; both count as no icon.
  EXPECT_FALSE(bare.Icon && bare.Icon->IsCreated());
  EXPECT_TRUE(bare.Record()->Controls.empty());

  AttachOptions defaults;
  // 1024 has none of the low five bits, yet all five are set afterwards: they are worked out from
  // the window style. Flags such as 4 | 32 | 64 below are used as given.
  defaults.CaptionFlags = 1024;
  DuiWindow& byStyle = AttachedWindow(300, 200, defaults);
  EXPECT_EQ(byStyle.CaptionFlags & 31, 31);
  EXPECT_EQ(byStyle.CaptionButtons.size(), 3u);

  AttachOptions extra;
  extra.CaptionFlags = 4 | 32 | 64;
  DuiWindow& custom = AttachedWindow(300, 200, extra);
  ASSERT_EQ(custom.CaptionButtons.size(), 3u);
  EXPECT_EQ(custom.CaptionButtons[1]->Style(), 32);
  EXPECT_EQ(custom.CaptionButtons[2]->Style(), 64);
  // A button's place follows from its position in the row, not from its flag. The third is two
  // steps of 28 left of the close button, at 300 - 47 - 56 = 197, although maximise and minimise
  // are absent.
  EXPECT_EQ(custom.CaptionButtons[2]->GetRect().x, 300 - 47 - 56);
}

TEST_F(HostWindowTest, FixedSizeRemovesTheSizingFrame) {
  AttachOptions fixed;
  fixed.FixedSize = true;
  DuiWindow& window = AttachedWindow(300, 200, fixed);
  EXPECT_EQ(GetWindowLongPtr(window.Record()->Hwnd, GWL_STYLE) & WS_THICKFRAME, 0);
  // This field also switches HandleSizingBorder off, so the window style and the field have to
  // agree.
  EXPECT_EQ(window.FixedSize, 1);
}

TEST_F(HostWindowTest, AnyAlphaButMinusOneMakesTheWindowLayered) {
  // 255 and 0 must not be read as "no alpha": an opaque window and an invisible one are layered
  // too. The case without a layer is in the first test.
  for (int alpha : {170, 255, 0}) {
    AttachOptions options;
    options.Alpha = alpha;
    DuiWindow& window = AttachedWindow(200, 150, options);
    EXPECT_TRUE(window.Record()->IsLayered()) << alpha;
    EXPECT_NE(window.Record()->LayerDC, nullptr);
    EXPECT_NE(GetWindowLongPtr(window.Record()->Hwnd, GWL_EXSTYLE) & WS_EX_LAYERED, 0) << alpha;
  }
}

// A given theme colour does not outlast the set-up of a window with a skin:
// the window composes in the skin's colour from the start, as after a skin
// switch; only a window without a skin keeps the colour it was given.
TEST_F(HostWindowTest, ThemeColourComesFromTheSkinAt85PercentGivenOrNot) {
  const auto skin = SkinBytes(300, 200, "JPG");
  DuiWindow& sampled = AttachedWindow(400, 300, {}, skin);
  // The bottom-right quarter of the skin is red (JPEG keeps it close).
  const ColorRef theme = sampled.ThemeColour;
  EXPECT_NEAR(int(theme & 0xFF), 200, 12);
  EXPECT_NEAR(int((theme >> 8) & 0xFF), 30, 12);
  EXPECT_NEAR(int((theme >> 16) & 0xFF), 30, 12);
  // The sample point is 85 percent of each side: 300 * 0.85 = 255 and 200 * 0.85 = 170. This
  // comparison can be exact because both sides come from the decoded picture; only the comparison
  // with the drawn colour needs a tolerance.
  EXPECT_EQ(theme, ArgbToColorRef(sampled.Skin.GetPixel(255, 170)));

  AttachOptions given;
  // As a ColorRef this is red 0, green 0x88 and blue 0xFF, so the blue channel tells it apart from
  // the red of the skin.
  given.ThemeColour = 0x00FF8800;  // blue
  DuiWindow& overSkin = AttachedWindow(400, 300, given, skin);
  EXPECT_EQ(overSkin.ThemeColour, theme);
  EXPECT_EQ(Send(overSkin, KitMsgGetThemeColour, 0, 0), LRESULT(theme));  // what a message box borrows
  // Beyond the unstretched 300 x 200 skin the window shows its theme fill: red, not the given blue.
  const QRgb fill = BackImage(overSkin).pixel(380, 280);
  EXPECT_NEAR(qRed(fill), 200, 14);
  EXPECT_LT(qBlue(fill), 60);

  DuiWindow& givenAlone = AttachedWindow(400, 300, given);
  EXPECT_EQ(givenAlone.ThemeColour, 0x00FF8800u);  // no skin: the given colour holds
  DuiWindow& empty = AttachedWindow(400, 300);
  EXPECT_EQ(empty.ThemeColour, 0u);  // no skin, nothing given: black
}

TEST_F(HostWindowTest, NineGridCentreIsKeptOnlyForFrameStyleOne) {
  AttachOptions grid;
  grid.FrameStyle = 1;
  grid.GridCentre = RECT{10, 10, 90, 30};
  DuiWindow& nine = AttachedWindow(300, 200, grid);
  EXPECT_EQ(nine.GridMargins.right, 90);

  AttachOptions rounded;
  rounded.GridCentre = RECT{10, 10, 90, 30};
  DuiWindow& five = AttachedWindow(300, 200, rounded);
  EXPECT_EQ(five.GridMargins.right, 0);
}

TEST_F(HostWindowTest, ControlIdsAreTheFirstFreeNumber) {
  AttachOptions none;
  none.CaptionFlags = 0;
  // Without caption parts the list starts empty, so the test's own controls get the ids from 1.
  DuiWindow& window = AttachedWindow(300, 200, none);
  TestControl& a = AddControl(window, "A", 10, 40, 50, 20);
  TestControl& b = AddControl(window, "B", 70, 40, 50, 20);
  TestControl& c = AddControl(window, "C", 130, 40, 50, 20);
  EXPECT_EQ(a.GetId(), 1);
  EXPECT_EQ(b.GetId(), 2);
  EXPECT_EQ(c.GetId(), 3);
  EXPECT_TRUE(b.Remove());
  EXPECT_FALSE(b.IsCreated());
  EXPECT_EQ(kit->Registry.ControlIndexById(window.WindowIndex, 2), 0);
  // Ids and places part ways here. C moves up to place 2 but keeps its id, while D takes the freed
  // id 2 and goes to place 3. An id remembered after a removal can therefore come to name another
  // control.
  TestControl& d = AddControl(window, "D", 10, 80, 50, 20);
  EXPECT_EQ(d.GetId(), 2);
  EXPECT_EQ(window.Record()->Controls.back().Object, &d);  // new controls go on top
  EXPECT_TRUE(b.Remove());                                 // a removed control answers true again
}

TEST_F(HostWindowTest, ControlOfAnotherInstanceStaysUnattached) {
  DuiWindow& window = AttachedWindow(300, 200);
  KitInstance other("other");
  other.DuiModuleInit();
  TestControl stranger(other, "S", log);
  // The handle is valid, but the window is attached in kit and not in other, so the control gets
  // neither a window index nor an id.
  stranger.Create(window.Record()->Hwnd, 10, 40, 50, 20);
  EXPECT_EQ(stranger.GetWindowIndex(), 0);
  EXPECT_EQ(stranger.GetId(), 0);
  EXPECT_FALSE(stranger.IsCreated());
}

TEST_F(HostWindowTest, SetZOrderPlaceZeroLandsAfterTheCaptionButtons) {
  DuiWindow& window = AttachedWindow(400, 300);  // close, maximise, minimise, icon
  TestControl& a = AddControl(window, "A", 10, 40, 50, 20);
  TestControl& b = AddControl(window, "B", 30, 50, 50, 20);
  b.SetZOrder(0);
  const auto& list = window.Record()->Controls;
  // B becomes number 4, behind the three caption buttons, and pushes the icon from Controls[3] to
  // Controls[4].
  EXPECT_EQ(kit->Registry.ControlIndexById(window.WindowIndex, b.GetId()), 4);
  EXPECT_EQ(list[4].Object, window.Icon.get());
  // Without an argument the control goes to the end of the list, which is the top of the stack.
  b.SetZOrder();
  EXPECT_EQ(list.back().Object, &b);
  a.SetZOrder(1, false);
  EXPECT_EQ(list.back().Object, &a);
}

TEST_F(HostWindowTest, AdjustControlReferenceKeepsNamingTheSameControl) {
  struct Case {
    int value, removed, expected;
  };
  // 0 means no control and stays 0. A reference to the removed control becomes 0, a smaller one
  // stays, and a larger one drops by one, so 5 becomes 4 when 3 goes.
  const Case cases[] = {{0, 3, 0}, {3, 3, 0}, {2, 3, 2}, {5, 3, 4}};
  for (const Case& c : cases) EXPECT_EQ(AdjustControlReference(c.value, c.removed), c.expected) << c.value;
}

TEST_F(HostWindowTest, RemovingControlsKeepsFocusHoverAndPressOnTheirControls) {
  AttachOptions none;
  none.CaptionFlags = 0;
  DuiWindow& window = AttachedWindow(300, 200, none);
  TestControl& a = AddControl(window, "A", 10, 40, 50, 20);
  TestControl& b = AddControl(window, "B", 70, 40, 50, 20);
  TestControl& c = AddControl(window, "C", 130, 40, 50, 20);
  window.FocusIndex = 3;  // C
  window.HoverIndex = 2;  // B
  // With A gone every later control moves down one place: C from 3 to 2 and B from 2 to 1. Were
  // the indices left alone, the focus would point past the end of the list and the hover at C.
  a.Remove();
  EXPECT_EQ(window.FocusIndex, 2);
  EXPECT_EQ(window.HoverIndex, 1);
  b.Remove();
  EXPECT_EQ(window.HoverIndex, 0);
  EXPECT_EQ(window.FocusIndex, 1);
  EXPECT_TRUE(c.HasFocus());

  // A removal during a press ends the press but keeps pointing at the pressed control.
  TestControl& d = AddControl(window, "D", 10, 80, 50, 20);
  Send(window, WM_LBUTTONDOWN, MK_LBUTTON, Point(15, 85));
  EXPECT_EQ(window.Capturing, 1);
  // The list is now C, D, so the pressed D is number 2, and it becomes 1 when C goes.
  EXPECT_EQ(window.PressedIndex, 2);
  c.Remove();
  EXPECT_EQ(window.Capturing, 0);
  EXPECT_EQ(window.PressedIndex, 1);
  EXPECT_TRUE(d.IsCreated());
}

TEST_F(HostWindowTest, RemoveControlSendsDestroyOnlyToEnabledVisibleControls) {
  AttachOptions none;
  none.CaptionFlags = 0;
  DuiWindow& window = AttachedWindow(300, 200, none);
  TestControl& shown = AddControl(window, "A", 10, 40, 50, 20);
  TestControl& hidden = AddControl(window, "B", 70, 40, 50, 20);
  TestControl& disabled = AddControl(window, "C", 130, 40, 50, 20);
  hidden.Hide();
  disabled.Enabled(0);
  // Hiding and disabling may write to the log themselves, so it is cleared after them.
  log.clear();
  EXPECT_TRUE(shown.Remove());
  EXPECT_TRUE(hidden.Remove());
  EXPECT_TRUE(disabled.Remove());
  // All three removals succeed; only the message is withheld. A control cannot count on it for its
  // clean-up.
  EXPECT_EQ(Filtered({"A:destroy", "B:destroy", "C:destroy"}), (EventLog{"A:destroy"}));
  // An id the window does not have answers false, whereas Remove on a control object that is
  // already gone answers true.
  EXPECT_FALSE(RemoveControl(*kit, window.WindowIndex, 99));
}

TEST_F(HostWindowTest, DetachingTheFirstOfThreeWindowsRenumbersTheOthers) {
  DuiWindow& first = AttachedWindow(300, 200);
  DuiWindow& second = AttachedWindow(300, 200);
  DuiWindow& third = AttachedWindow(300, 200);
  TestControl& a = AddControl(second, "A", 10, 40, 50, 20);
  TestControl& b = AddControl(third, "B", 10, 40, 50, 20);
  ASSERT_EQ(third.WindowIndex, 3);
  // The handle is read now, because the window has no record to ask once it is detached.
  const HWND firstHwnd = first.Record()->Hwnd;
  log.clear();
  DestroyWindow(firstHwnd);  // WM_DESTROY detaches
  EXPECT_FALSE(first.IsAttached());
  EXPECT_EQ(kit->Registry.Count(), 2);
  EXPECT_EQ(second.WindowIndex, 1);
  EXPECT_EQ(third.WindowIndex, 2);
  EXPECT_EQ(a.GetWindowIndex(), 1);
  EXPECT_EQ(b.GetWindowIndex(), 2);
  // Each control stores the index of its window, so the renumbering has to reach the caption
  // buttons and icons as well as A and B. One that was missed would act on a different window or
  // on none.
  for (const DuiWindow* window : {&second, &third})
    for (const DuiControlRecord& control : window->Record()->Controls)
      EXPECT_EQ(control.Object->GetWindowIndex(), window->WindowIndex);
  EXPECT_EQ(kit->Registry.At(2)->Owner, &third);
  // The detached window's object keeps no index that would reach another window.
  EXPECT_EQ(first.WindowIndex, 0);
  // The three button objects outlive the detach, but as controls that are not created.
  EXPECT_TRUE(first.CaptionButtons.size() == 3 && !first.CaptionButtons[0]->IsCreated());
  // Controls still work through their new indices.
  EXPECT_TRUE(a.Remove());
  // Three caption buttons and the icon remain once A is gone.
  EXPECT_EQ(second.Record()->Controls.size(), 4u);
}

TEST_F(HostWindowTest, DetachRestoresTheProcedureAndFreesTheRecord) {
  DuiWindow& window = AttachedWindow(300, 200);
  TestControl& a = AddControl(window, "A", 10, 40, 50, 20);
  const HWND hwnd = window.Record()->Hwnd;
  window.SetMnemonic(a.GetId(), 'a');
  log.clear();
  window.DetachNow();
  EXPECT_FALSE(window.IsAttached());
  EXPECT_EQ(kit->Registry.Count(), 0);
  EXPECT_EQ(GetProp(hwnd, "addr_wnd"), nullptr);
  // It is enough that the kit's procedure is no longer installed; which one took its place is left
  // open.
  EXPECT_NE(reinterpret_cast<WNDPROC>(GetWindowLongPtr(hwnd, GWLP_WNDPROC)), &KitWindowProc);
  EXPECT_TRUE(window.Mnemonics.empty());
  EXPECT_FALSE(a.IsCreated());
  EXPECT_EQ(Filtered({"A:destroy"}), (EventLog{"A:destroy"}));
  window.DetachNow();  // not attached: nothing

  // The same object attaches again with a fresh record.
  window.Attach(hwnd, {});
  EXPECT_EQ(window.WindowIndex, 1);
  // The four are the default caption parts. A was removed by the detach and does not come back.
  EXPECT_EQ(window.Record()->Controls.size(), 4u);
}

TEST_F(HostWindowTest, PrivateMessagesAnswerSkinAndThemeColour) {
  AttachOptions options;
  options.ThemeColour = 0x00123456;
  DuiWindow& window = AttachedWindow(300, 200, options, SolidBytes(40, 40, Qt::green));
  EXPECT_EQ(Send(window, KitMsgGetThemeColour, 0, 0), 0x00FF00);  // the skin's colour
  // The answer is the very handle the window holds, not a copy of the picture.
  EXPECT_EQ(Send(window, KitMsgGetSkinImage, 0, 0), reinterpret_cast<LRESULT>(window.Skin.GetHandle()));
  EXPECT_NE(window.Skin.GetHandle(), nullptr);
}

TEST_F(HostWindowTest, MinimumTrackingSizeAndMaximisedArea) {
  DuiWindow& window = AttachedWindow(400, 300);
  MINMAXINFO info;
  EXPECT_EQ(Send(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info)), 0);
  // The same 135 x 40 that MinimumTrackSize gives for three buttons and all five caption flags.
  EXPECT_EQ(info.ptMinTrackSize.x, 135);
  EXPECT_EQ(info.ptMinTrackSize.y, 40);
  RECT work{};
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  // A maximised window fills the work area, not the whole screen, and so leaves the taskbar free.
  EXPECT_EQ(info.ptMaxSize.x, work.right - work.left);
  EXPECT_EQ(info.ptMaxPosition.y, work.top);
}

// Every kit window shows an icon in its caption: its own when it has one,
// else the program's, which the kit's window class also carries.
TEST_F(HostWindowTest, TheCaptionShowsTheWindowsOwnIconElseTheProgramIcon) {
  HICON classIcon = GetClassIcon("DuiHost", true);
  ASSERT_NE(classIcon, nullptr);
  EXPECT_EQ(IconImage(classIcon).size(), QSize(16, 16));
  ProgramIconImage(48).save(QString::fromStdString(testsupport::OutputFolder("uikit") + "/program_icon_48.png"));

  QImage red(16, 16, QImage::Format_ARGB32);
  red.fill(QColor(220, 0, 0));
  HICON own = CreateIconFromImage(red);
  const struct {
    HICON icon;
    QColor expected;
  } cases[] = {{nullptr, QColor(0, 96, 190)}, {own, QColor(220, 0, 0)}};
  for (const auto& c : cases) {
    DuiWindow& window = AttachedWindow(300, 200, {}, SolidBytes(300, 200, QColor(235, 235, 235)));
    const HWND hwnd = window.Record()->Hwnd;
    if (c.icon) {
      SendMessage(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(c.icon));
      // Composes the window again, so that the frame read below shows the icon just set.
      ASSERT_TRUE(window.Compose());
    }
    const QImage frame = FrameImage(window);
    const std::string shot = testsupport::OutputFolder("uikit") + "/caption_icon.png";
    if (!c.icon) frame.copy(0, 0, 120, 40).save(QString::fromStdString(shot));
    // Lower left of the 16 x 16 icon at (11, 11): no longer the skin's grey.
    const QColor seen = frame.pixelColor(14, 23);
    // With a tolerance of 60 the skin's grey of 235 would pass for a blue of 190 or a red of 220.
    // The channel expected to be 0 is the one that rules the grey out: red for the program icon,
    // blue for the window's own.
    EXPECT_NEAR(seen.red(), c.expected.red(), 60) << seen.name().toStdString();
    EXPECT_NEAR(seen.blue(), c.expected.blue(), 60) << seen.name().toStdString();
  }
  DestroyIcon(own);
}
