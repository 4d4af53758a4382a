/*
 * Checks the kit's push buttons and picture buttons in two ways: pure functions for colours and
 * layout are compared with tables, and controls created on a fixture window are driven by messages
 * sent to that window. After each message the tests read back what the control recorded, such as
 * its last look, last message, fade alpha and layout. A control has to be created on the attached
 * window before its id or rectangle is used. The last test puts labels, buttons and tiles together
 * and saves a screenshot.
 */
#include <gtest/gtest.h>

#include <QPixmap>
#include <QWidget>

#include "kit_fixture.h"
#include "support/test_support.h"
#include "uikit/dui_button.h"
#include "uikit/dui_image_button.h"
#include "uikit/dui_label.h"

using namespace platform::win;
using namespace uikit;

namespace kittest {
namespace {

class ButtonsTest : public KitTest {
 protected:
  // Packs the point as mouse messages carry it, x in the low word and y in the high: a button at
  // 40, 80 of 80 by 24 gives (80, 92).
  LPARAM Centre(DuiControl& control) {
    const KitRect r = control.GetRect();
    return MAKELPARAM(int(r.x + r.width / 2), int(r.y + r.height / 2));
  }
  // Returns 0 both when the control has no entry and when its entry holds no character, so a test
  // that expects 0 accepts either.
  int MnemonicOf(DuiWindow& window, int controlId) {
    for (const MnemonicEntry& entry : window.Mnemonics)
      if (entry.ControlId == controlId) return entry.Character;
    return 0;
  }
};

// Hover and Focused are close neighbours: they differ only in the third and fifth values, so a
// mix-up of the two shows there alone. Each field is compared on its own so that a failure names
// it.
TEST(ButtonFaces, ColoursOfTheFiveLooks) {
  const struct {
    ButtonLook look;
    ButtonFaceColours colours;
  } cases[] = {
      {ButtonLook::Normal, {0xAAFFFFFF, 0xB4FFFFFF, 0x3C000000, 0x50000000, 0x3CFFFFFF}},
      {ButtonLook::Hover, {0xAAFFFFFF, 0xB4FFFFFF, 0x6E0088FF, 0x6E0060C0, 0x1EFFFFFF}},
      {ButtonLook::Pressed, {0xAAFFFFFF, 0x3C000000, 0x00FFFFFF, 0x50000000, 0x3CFFFFFF}},
      {ButtonLook::Focused, {0xAAFFFFFF, 0xB4FFFFFF, 0x5A0088FF, 0x6E0060C0, 0x3CFFFFFF}},
      {ButtonLook::Greyed, {0x3C606060, 0x00000000, 0x00000000, 0x32000000, 0x28FFFFFF}},
  };
  for (const auto& c : cases) {
    const ButtonFaceColours got = FaceColours(c.look);
    EXPECT_EQ(got.Fill, c.colours.Fill);
    EXPECT_EQ(got.GradientTop, c.colours.GradientTop);
    EXPECT_EQ(got.GradientBottom, c.colours.GradientBottom);
    EXPECT_EQ(got.OuterFrame, c.colours.OuterFrame);
    EXPECT_EQ(got.InnerFrame, c.colours.InnerFrame);
  }
}

TEST_F(ButtonsTest, AccessKeysFollowTheAmpersand) {
  DuiWindow& window = AttachedWindow();
  const HWND hwnd = window.Record()->Hwnd;
  DuiButton button(*kit);
  button.Create(hwnd, "保存(&S)", 40, 80, 80, 24);
  EXPECT_EQ(MnemonicOf(window, button.GetId()), 'S');
  // The captions are set one after another on the same button, so the order counts: the caption
  // without "&" keeps the 'O' of the row before it, not the 'S' from creation. An "&" with nothing
  // after it clears the key to 0.
  const struct {
    const char* caption;
    int key;
  } changes[] = {{"打开(&O)", 'O'}, {"没有键", 'O'} /* no "&": the key stays */, {"末尾&", 0}};
  for (const auto& change : changes) {
    button.Text(std::string(change.caption));
    EXPECT_EQ(MnemonicOf(window, button.GetId()), change.key) << change.caption;
  }
  DuiImageButton tile(*kit);
  tile.Create(hwnd, "&Open", 150, 80, 80, 60);
  EXPECT_EQ(MnemonicOf(window, tile.GetId()), 'O');
  // The caption has a valid key, so the refusal is due to the control id 0.
  EXPECT_FALSE(RegisterMnemonic(hwnd, 0, "&X"));
}

TEST_F(ButtonsTest, AltAndTheAccessKeyClickTheButton) {
  DuiWindow& window = AttachedWindow();
  const HWND hwnd = window.Record()->Hwnd;
  DuiButton save(*kit), open(*kit);
  save.Create(hwnd, "保存(&S)", 40, 80, 80, 24);
  open.Create(hwnd, "打开(&O)", 140, 80, 80, 24);
  std::vector<int> clicks;
  window.SetOnClick([&](const KitControlEvent& event) {
    EXPECT_EQ(event.Kind, KindButton);
    clicks.push_back(event.ControlId);
  });
  // The focus is on one button while the first key belongs to the other, which shows that an
  // access key reaches a button without focus.
  window.SetFocusControl(save.GetId());
  Send(window, WM_SYSKEYDOWN, 'O', 0);
  // Lower case on purpose: the key registered from the caption is 'S', and the match must ignore
  // case.
  Send(window, WM_SYSKEYDOWN, 's', 0);
  EXPECT_EQ(clicks, (std::vector<int>{open.GetId(), save.GetId()}));
}

// Follows one button through enter, press, release, leave and greying; each step starts from the
// state the step before left, so the order cannot be changed.
TEST_F(ButtonsTest, LooksFollowTheMouseOncePerChange) {
  DuiWindow& window = AttachedWindow();
  DuiButton button(*kit);
  button.Create(window.Record()->Hwnd, "确定", 40, 80, 80, 24);
  const LPARAM at = Centre(button);
  EXPECT_EQ(button.LastLook(), ButtonLook::Normal);
  Send(window, WM_MOUSEMOVE, 0, at);
  EXPECT_EQ(button.LastLook(), ButtonLook::Hover);
  EXPECT_EQ(button.FadeAlpha(), 153);
  // The tick is sent by hand, so the alpha does not depend on the clock: one tick adds 51 and
  // takes 153 to 204.
  button.HandleMessage(window.Record()->Hwnd, WM_TIMER, button.TimerId(), 0, window.WindowIndex, 1, 1);
  EXPECT_EQ(button.FadeAlpha(), 204);
  // A repaint for the same look would start the fade again at 153, so an alpha still at 204 shows
  // that none took place.
  Send(window, WM_MOUSEMOVE, 0, at);
  EXPECT_EQ(button.FadeAlpha(), 204) << "a second move does not repaint";
  Send(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
  EXPECT_EQ(button.LastLook(), ButtonLook::Pressed);
  // The point (45, 85) is still inside the button, which covers 40 to 120 across and 80 to 104
  // down, so this is a move while held and not a leave.
  Send(window, WM_MOUSEMOVE, 0, MAKELPARAM(45, 85));
  EXPECT_EQ(button.LastMessage(), UINT(WM_LBUTTONDOWN)) << "moves while held change nothing";
  Send(window, WM_LBUTTONUP, 0, at);
  EXPECT_EQ(button.LastLook(), ButtonLook::Pressed) << "the release keeps the pressed look";
  EXPECT_TRUE(button.HasFocus());
  Send(window, WM_MOUSEMOVE, 0, MAKELPARAM(300, 250));  // leaves: the host repaints it
  // The click gave the button the focus, so on leaving it falls back to Focused and not to Normal.
  EXPECT_EQ(button.LastLook(), ButtonLook::Focused);

  // Setting the user data to 1 greys the button and repaints it at once, without a call to redraw.
  button.UserData(1);
  EXPECT_EQ(button.LastLook(), ButtonLook::Greyed);
  Send(window, WM_MOUSEMOVE, 0, at);
  // The last message is still the paint from the greying, so the move never got as far as being
  // recorded.
  EXPECT_EQ(button.LastMessage(), UINT(WM_PAINT)) << "a greyed button ignores the mouse";
}

// Here the timer is not sent by hand: the test counts the ticks that arrive by themselves while
// events are pumped, and a fade that had started would deliver some.
TEST_F(ButtonsTest, WithoutAnimationEveryLookShowsAtOnce) {
  DuiWindow& window = AttachedWindow();
  // Set before the button is created, so its first drawing already goes without a fade.
  window.AnimateControls(0);
  DuiButton button(*kit);
  button.Create(window.Record()->Hwnd, "确定", 40, 80, 80, 24);
  Send(window, WM_MOUSEMOVE, 0, Centre(button));
  int ticks = 0;
  button.SetMessageCallback(WM_TIMER, [&](int, int, WPARAM, LPARAM, int) { ++ticks; });
  Pump(200);
  EXPECT_EQ(ticks, 0);
}

// The same button without options comes out square on the square window and rounded on the default
// one, so the default follows the window and the Rounded option overrides it.
TEST_F(ButtonsTest, SquareOnSquareWindowsUnlessAskedAndCaptionsNeverWrap) {
  AttachOptions square;
  square.FrameStyle = 0;
  DuiWindow& window = AttachedWindow(400, 300, square);
  const HWND hwnd = window.Record()->Hwnd;
  DuiButton plain(*kit), rounded(*kit);
  plain.Create(hwnd, "确定", 40, 80, 80, 24);
  ButtonOptions options;
  options.Rounded = true;
  rounded.Create(hwnd, "确定", 140, 80, 80, 24, options);
  EXPECT_FALSE(plain.Rounded());
  EXPECT_TRUE(rounded.Rounded());
  DuiWindow& roundWindow = AttachedWindow();
  DuiButton onRound(*kit);
  onRound.Create(roundWindow.Record()->Hwnd, "确定", 40, 80, 80, 24);
  EXPECT_TRUE(onRound.Rounded());

  // A long caption stays on one line: nothing is drawn in the lower half.
  window.AnimateControls(0);
  DuiButton tall(*kit);
  tall.Create(hwnd, "一个非常非常非常非常长的按钮标题", 40, 150, 80, 60);
  // The button covers 150 to 210 down. The area counted below, 45 to 114 across and 190 to 204
  // down, lies inside its frame, so dark pixels there could only come from a second line of text.
  const QImage frame = FrameImage(window);
  int dark = 0;
  for (int y = 190; y < 205; ++y)
    for (int x = 45; x < 115; ++x) dark += qGray(frame.pixel(x, y)) < 60;
  EXPECT_EQ(dark, 0);
}

// The button's rectangle is first inset by 4 on each side, to {14, 24, 92, 72}. With the picture
// above, that ends at 24 + 32 = 56, and a gap of 2 puts the caption at 58 with 38 left. Beside it,
// the picture ends at 14 + 32 = 46, so the caption starts at 48 with a width of 58.
TEST(ImageButtonLayout, PictureAboveBesideOrNone) {
  const KitRect r{10, 20, 100, 80};
  const struct {
    bool picture, above;
    KitRect p, t;
  } cases[] = {
      {false, false, r, KitRect{14, 24, 92, 72}},
      {true, true, KitRect{14, 24, 92, 32}, KitRect{14, 58, 92, 38}},
      {true, false, KitRect{14, 24, 32, 72}, KitRect{48, 24, 58, 72}},
  };
  for (const auto& c : cases) {
    const ImageButtonLayout layout = LayOutImageButton(r, c.picture, c.above, 32, 32);
    // Without a picture only the caption's rectangle is checked, so the first row's picture
    // rectangle has no effect.
    if (c.picture) {
      EXPECT_EQ(layout.Picture, c.p);
    }
    EXPECT_EQ(layout.Caption, c.t);
  }
}

// Hover and Pressed share the outer line and the fade start, but the stronger of the two face
// colours moves from the top to the bottom when pressed. Resting differs from RestingFramed in
// having an alpha of 0 in all four colours.
TEST(ImageButtonLayout, LookValues) {
  const struct {
    ImageButtonLook look;
    ImageButtonLookValues values;
  } cases[] = {
      {ImageButtonLook::Selected, {0x14000000, 0x32FFFFFF, 0x64ECECEC, 0x64ECECEC, 204}},
      {ImageButtonLook::RestingFramed, {0x50000000, 0x78FFFFFF, 0x50FFFFFF, 0x14FFFFFF, 51}},
      {ImageButtonLook::Resting, {0x00000000, 0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF, 51}},
      {ImageButtonLook::Hover, {0x50000000, 0x78FFFFFF, 0x64FFFFFF, 0x0AFFFFFF, 153}},
      {ImageButtonLook::Pressed, {0x50000000, 0x50FFFFFF, 0x0AFFFFFF, 0x78FFFFFF, 153}},
  };
  for (const auto& c : cases) {
    const ImageButtonLookValues v = LookValues(c.look);
    EXPECT_EQ(v.OuterLine, c.values.OuterLine);
    EXPECT_EQ(v.InnerLine, c.values.InnerLine);
    EXPECT_EQ(v.FaceTop, c.values.FaceTop);
    EXPECT_EQ(v.FaceBottom, c.values.FaceBottom);
    EXPECT_EQ(v.FadeStart, c.values.FadeStart);
  }
}

TEST_F(ButtonsTest, ImageButtonLooksNudgeAndSelection) {
  DuiWindow& window = AttachedWindow();
  DuiImageButton tile(*kit);
  ImageButtonOptions options;
  options.Image = SolidBytes(32, 32, QColor(200, 60, 60));
  options.ImageAbove = true;
  tile.Create(window.Record()->Hwnd, "凭证", 40, 80, 90, 70, options);
  // Kept as a copy, because LastLayout changes with each drawing and the pressed layout is
  // compared with this one.
  const ImageButtonLayout resting = tile.LastLayout();
  EXPECT_EQ(tile.LastLook(), ImageButtonLook::Resting);
  // The tile is at 40, 80 and 90 wide: inset by 4, the picture's area starts at 44, 84 and is 82
  // wide, while its height stays the picture's 32.
  EXPECT_EQ(resting.Picture, (KitRect{44, 84, 82, 32}));
  Send(window, WM_MOUSEMOVE, 0, Centre(tile));
  EXPECT_EQ(tile.LastLook(), ImageButtonLook::Hover);
  EXPECT_EQ(tile.FadeAlpha(), 153);
  Send(window, WM_LBUTTONDOWN, MK_LBUTTON, Centre(tile));
  EXPECT_EQ(tile.LastLook(), ImageButtonLook::Pressed);
  EXPECT_EQ(tile.LastLayout().Picture, (KitRect{45, 85, 82, 32})) << "pressed: a pixel right and down";
  EXPECT_EQ(tile.LastLayout().Caption.x, resting.Caption.x + 1);
  Send(window, WM_LBUTTONUP, 0, Centre(tile));
  tile.Framed(1);
  // Framing redraws the tile as resting although the last mouse message was over it.
  EXPECT_EQ(tile.LastLook(), ImageButtonLook::RestingFramed);

  tile.UserData(1);
  EXPECT_EQ(tile.LastLook(), ImageButtonLook::Selected);
  // The mouse leaves, enters again and presses, so each change that would give an unselected tile
  // another look is tried before the check.
  Send(window, WM_MOUSEMOVE, 0, MAKELPARAM(300, 250));
  Send(window, WM_MOUSEMOVE, 0, Centre(tile));
  Send(window, WM_LBUTTONDOWN, MK_LBUTTON, Centre(tile));
  EXPECT_EQ(tile.LastLook(), ImageButtonLook::Selected) << "a selected button ignores the mouse";
}

TEST_F(ButtonsTest, ImageButtonFontsAutoContrastAndImageSize) {
  // The skin is almost black, so that automatic contrast has to choose white.
  DuiWindow& window = AttachedWindow(300, 200, {}, SolidBytes(300, 200, QColor(15, 15, 25)));
  const HWND hwnd = window.Record()->Hwnd;
  DuiImageButton shared(*kit), own(*kit);
  shared.Create(hwnd, "默认字体", 20, 40, 100, 30);
  ImageButtonOptions sized;
  // Asking for a size is what gives this button a font of its own; the other, without font
  // options, shares the kit's default font and must not own it.
  sized.Font.Size = 16;
  sized.TextColour = 0x7F102030;
  own.Create(hwnd, "大字", 140, 40, 100, 30, sized);
  EXPECT_EQ(shared.Font(), kit->DefaultKitFont);
  EXPECT_FALSE(shared.OwnsFont());
  EXPECT_TRUE(own.OwnsFont());
  own.AutoContrast(1);
  EXPECT_EQ(own.TextColour(), 0x7F102030u) << "setting does not redraw";
  own.Redraw();
  // Only the colour part changes, from 102030 to FFFFFF; the leading 7F is the alpha.
  EXPECT_EQ(own.TextColour(), 0x7FFFFFFFu) << "white over the dark skin, alpha kept";
  own.Remove();
  EXPECT_FALSE(own.OwnsFont());

  // A new picture keeps the size measured at creation.
  DuiImageButton tile(*kit);
  ImageButtonOptions picture;
  picture.Image = SolidBytes(16, 16, Qt::red);
  tile.Create(hwnd, "图", 20, 100, 120, 40, picture);
  // The new picture is twice as large, so a layout that measured it again would give a width of
  // 32.
  tile.LoadImage(SolidBytes(32, 32, Qt::blue));
  EXPECT_EQ(tile.LastLayout().Picture.width, 16);
}

// The picture is not compared with anything: the test fails only if the file cannot be saved, and
// the image itself is for looking at.
TEST_F(ButtonsTest, ScreenshotOfAWindowWithLabelsButtonsAndTiles) {
  DuiWindow& window = AttachedWindow(520, 340, {}, SkinBytes(520, 340));
  const HWND hwnd = window.Record()->Hwnd;
  SetWindowText(hwnd, "Tavrin财务综合管理系统");
  window.AnimateControls(0);
  // Holds every control until the test ends, since each must still exist when the window is
  // grabbed at the end.
  std::vector<std::unique_ptr<DuiControl>> keep;
  auto label = std::make_unique<DuiLabel>(*kit);
  LabelOptions title;
  title.TextColour = 0xFFFFFFFF;
  title.Font.Size = 18;
  title.TextEffect = 3;
  label->Create(hwnd, "会计核算", 24, 44, 200, 30, title);
  keep.push_back(std::move(label));
  auto banner = std::make_unique<DuiLabel>(*kit);
  LabelOptions gradient;
  gradient.GradientMode = 0;
  gradient.GradientStart = 0xC0FFFFFF;
  gradient.GradientEnd = 0x00FFFFFF;
  gradient.BorderStyle = 3;
  banner->Create(hwnd, "渐变标签与边框", 24, 80, 220, 26, gradient);
  keep.push_back(std::move(banner));
  const char* captions[3] = {"保存(&S)", "打开(&O)", "取消"};
  for (int i = 0; i < 3; ++i) {
    auto button = std::make_unique<DuiButton>(*kit);
    button->Create(hwnd, captions[i], 24 + 90 * i, 120, 80, 26);
    keep.push_back(std::move(button));
  }
  const QColor colours[3] = {QColor(220, 80, 60), QColor(60, 150, 220), QColor(80, 180, 90)};
  for (int i = 0; i < 3; ++i) {
    auto tile = std::make_unique<DuiImageButton>(*kit);
    ImageButtonOptions options;
    options.Image = SolidBytes(32, 32, colours[i]);
    // The three tiles differ on purpose: the first has its picture above, the second also has a
    // frame, and the third has the picture at the left.
    options.ImageAbove = i != 2;
    options.Framed = i == 1;
    options.TextColour = 0xFFFFFFFF;
    tile->Create(hwnd, i == 2 ? "图片在左" : "图片在上", 24 + 110 * i, 170, 100, 70, options);
    keep.push_back(std::move(tile));
  }
  // The cast holds because the last control added was a tile; the move over it puts its hover look
  // into the screenshot.
  auto* tile = static_cast<DuiImageButton*>(keep.back().get());
  Send(window, WM_MOUSEMOVE, 0, Centre(*tile));
  ShowWindow(hwnd, SW_SHOW);
  Pump(30);
  const QPixmap shot = WidgetFromWindow(hwnd)->grab();
  EXPECT_TRUE(shot.save(QString::fromStdString(testsupport::OutputFolder("uikit") + "/controls_window.png")));
}

}  // namespace
}  // namespace kittest
