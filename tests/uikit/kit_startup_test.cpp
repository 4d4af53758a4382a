// Kit start-up per instance, images, and the program lifetime of the seven instances.
#include <QBuffer>
#include <QImage>
#include <QPainter>

#include "core/program_lifetime.h"
#include "kit_fixture.h"
#include "support/test_support.h"
#include "uikit/caption_sprite.h"
#include "uikit/draw_primitives.h"
#include "uikit/dui_image.h"

using namespace platform::win;
using namespace platform::gdip;
using namespace uikit;
using namespace kittest;

class KitStartupTest : public KitTest {};

TEST_F(KitStartupTest, StartupSetsFontTimerSpriteAndClass) {
  EXPECT_EQ(kit->KitTimerInterval, 80);
  ASSERT_NE(kit->DefaultKitFont, nullptr);
  REAL size = 0;
  GdipGetFontSize(kit->DefaultKitFont, &size);
  EXPECT_FLOAT_EQ(size, 12.0f);
  Unit unit = UnitWorld;
  GdipGetFontUnit(kit->DefaultKitFont, &unit);
  EXPECT_EQ(unit, UnitPixel);
  EXPECT_FALSE(GetFontFamilyName(kit->DefaultKitFont).empty());

  EXPECT_EQ(kit->KitSkinSprite.Width(), 729);
  EXPECT_EQ(kit->KitSkinSprite.Height(), 20);
  EXPECT_EQ(kit->KitSkinSprite.GetPixel(10, 0) >> 24, 0u);  // row 0 is transparent
  // Hover cell of close is red, of the others sky blue; pressed cells are opaque.
  const std::uint32_t closeHover = kit->KitSkinSprite.GetPixel(42, 2);
  EXPECT_GT((closeHover >> 16) & 0xFF, (closeHover & 0xFF));
  const std::uint32_t maxHover = kit->KitSkinSprite.GetPixel(151, 2);
  EXPECT_GT(maxHover & 0xFF, (maxHover >> 16) & 0xFF);
  EXPECT_EQ(kit->KitSkinSprite.GetPixel(82, 10) >> 24, 255u);

  // "DuiHost" is registered once for the whole process: a later start-up's registration fails quietly.
  EXPECT_FALSE(RegisterKitWindowClass(&KitDefWindowProc, "DuiHost"));
  HWND box = CreateWindowEx(0, "DuiHost", "", WS_POPUP, 0, 0, 100, 50, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(GetClassName(box), "DuiHost");
  DestroyWindow(box);
}

TEST_F(KitStartupTest, FontByNameFallsBackToTheDefaultTypeface) {
  GpFont* font = CreateFontByName(*kit, "NoSuchFace Tavrin", 20.0f, FontStyleBold);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(GetFontFamilyName(font), GetFontFamilyName(kit->DefaultKitFont));
  REAL size = 0;
  INT style = 0;
  GdipGetFontSize(font, &size);
  GdipGetFontStyle(font, &style);
  EXPECT_FLOAT_EQ(size, 20.0f);
  EXPECT_EQ(style, FontStyleBold);
  GdipDeleteFont(font);

  KitInstance bare("bare");  // never started: no default font to fall back to
  EXPECT_EQ(CreateFontByName(bare, "NoSuchFace Tavrin", 12.0f, 0), nullptr);
}

TEST_F(KitStartupTest, ImagesLoadReloadAndDispose) {
  DuiImage image;
  image.Dispose();  // empty: nothing
  EXPECT_EQ(image.LoadFromMemory({'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'}), nullptr);
  EXPECT_EQ(image.GetHandle(), nullptr);
  EXPECT_TRUE(image.MemoryBlock().empty());
  EXPECT_EQ(image.Width(), 0);
  EXPECT_EQ(image.GetPixel(0, 0), 0u);

  ASSERT_NE(image.LoadFromMemory(SolidBytes(30, 20, Qt::red)), nullptr);
  EXPECT_EQ(image.Width(), 30);
  EXPECT_EQ(image.GetPixel(5, 5), 0xFFFF0000u);
  ASSERT_NE(image.LoadFromMemory(SolidBytes(8, 9, Qt::blue)), nullptr);  // the first image is released
  EXPECT_EQ(image.Width(), 8);
  EXPECT_EQ(image.GetPixel(1, 1), 0xFF0000FFu);
  std::vector<std::int32_t> delays;
  EXPECT_FALSE(image.FrameDelays(delays));  // a still picture has no frame delays
  image.Dispose();
  image.Dispose();
  EXPECT_EQ(image.GetHandle(), nullptr);
  EXPECT_TRUE(image.MemoryBlock().empty());

  EXPECT_TRUE(image.CreateBitmap(4, 3));
  EXPECT_EQ(image.Height(), 3);

  QImage pixels(5, 4, QImage::Format_ARGB32_Premultiplied);
  pixels.fill(QColor(0, 255, 0));
  HBITMAP bitmap = CreateBitmapFromImage(pixels);
  ASSERT_NE(image.FromHBitmap(bitmap), nullptr);
  EXPECT_EQ(image.Width(), 5);
  EXPECT_EQ(image.GetPixel(2, 2), 0xFF00FF00u);
  DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));

  QImage icon(16, 16, QImage::Format_ARGB32);
  icon.fill(QColor(255, 0, 0, 128));  // half transparent: the alpha is kept
  HICON hicon = CreateIconFromImage(icon);
  ASSERT_NE(image.FromIcon(hicon), nullptr);
  EXPECT_EQ(image.GetPixel(3, 3) >> 24, 128u);
  DestroyIcon(hicon);
}

TEST_F(KitStartupTest, AnimatedGifAnswersFramesAndDelays) {
  DuiImage gif;
  const std::string path = testsupport::DataFolder() + "/uikit/two_frames.gif";
  ASSERT_NE(gif.LoadFromFile(path), nullptr) << path;
  EXPECT_EQ(gif.FrameCount(), 2);
  std::vector<std::int32_t> delays;
  ASSERT_TRUE(gif.FrameDelays(delays));
  EXPECT_EQ(delays, (std::vector<std::int32_t>{10, 50}));
  EXPECT_TRUE(gif.SelectFrame(1));
  EXPECT_FALSE(gif.SelectFrame(5));
}

TEST(ProgramLifetime, SevenInstancesStartInTheirOrderAndFinaliseOnce) {
  core::InitializeAll();
  ASSERT_TRUE(core::GlobalsExist());
  // Before the start-ups every instance exists but is not started.
  EXPECT_EQ(core::Kit(core::KitGroup::Travel).KitTimerInterval, 0);
  const auto order = core::StartKitInstances();
  EXPECT_EQ(order,
            (std::vector<core::KitGroup>{core::KitGroup::Travel, core::KitGroup::MainWindow, core::KitGroup::Ledger,
                                         core::KitGroup::Documents, core::KitGroup::Payroll, core::KitGroup::Personnel,
                                         core::KitGroup::System}));
  for (int i = 0; i < core::kKitGroupCount; ++i) {
    const KitInstance& instance = core::Kit(static_cast<core::KitGroup>(i));
    EXPECT_EQ(instance.KitTimerInterval, 80);
    EXPECT_EQ(instance.KitSkinSprite.Width(), 729);
    EXPECT_EQ(instance.Registry.Count(), 0);
  }
  // The documents group registered its message-box class as well.
  EXPECT_FALSE(RegisterKitWindowClass(&KitDefWindowProc, "DuiHost_MsgBox"));
  // Instances keep separate registries: a window attached through one is unknown to the others.
  HWND hwnd =
      CreateWindowEx(0, "KitTestHost", "", WS_POPUP | WS_SYSMENU, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
  core::Globals().MainDuiWindow->Attach(hwnd, {});
  EXPECT_EQ(core::Kit(core::KitGroup::MainWindow).Registry.Count(), 1);
  EXPECT_EQ(core::Kit(core::KitGroup::System).Registry.WindowIndexByHandle(hwnd), 0);

  core::FinalizeAll();  // with a window still attached
  EXPECT_FALSE(core::GlobalsExist());
  core::FinalizeAll();  // only the first call does anything
  DestroyWindow(hwnd);

  // Closing right after the start (as at the single-instance test): nothing attached, nothing started.
  core::InitializeAll();
  core::FinalizeAll();
  EXPECT_FALSE(core::GlobalsExist());
}

TEST_F(KitStartupTest, MeasuringTextAndStringFormats) {
  QImage canvas(10, 10, QImage::Format_ARGB32_Premultiplied);
  GpGraphics* g = nullptr;
  GdipCreateFromQImage(&canvas, &g);
  KitRect one, two;
  ASSERT_TRUE(MeasureString(g, "财务", kit->DefaultKitFont, nullptr, KitRect{}, one));
  ASSERT_TRUE(MeasureString(g, "财务财务", kit->DefaultKitFont, nullptr, KitRect{}, two));
  EXPECT_GT(one.width, 10);
  EXPECT_GT(two.width, one.width * 1.5);  // no wrapping width: one line
  EXPECT_NEAR(two.height, one.height, 1);
  GdipDeleteGraphics(g);

  DuiStringFormat format;
  EXPECT_FALSE(format.SetAlign(StringAlignmentCenter));  // nothing to set yet
  format.CreateGenericTypographic();
  EXPECT_TRUE(format.SetAlign(StringAlignmentFar));
  EXPECT_EQ(format.GetAlign(), StringAlignmentFar);
  EXPECT_TRUE(format.SetFlags(StringFormatFlagsNoWrap));
  format.Delete();
  EXPECT_EQ(format.Handle(), nullptr);
}
