// Fonts, string formats, and measuring and drawing text.

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QGuiApplication>
#include <cmath>
#include <vector>

#include "drawing_fixtures.h"

using namespace platform::gdip;
using namespace gdiptest;

namespace {

constexpr ARGB kTextBlack = 0xFF000000;

// Each test gets its own fixture object, so flags, alignment or ranges set on typographic_ do not
// carry over to the next test. Measure works on the small scratch image, while Draw makes a new
// canvas on every call.
class GdipText : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite, ahead of the fonts and graphics that the
  // fixture's members create.
  static void SetUpTestSuite() {
    std::uintptr_t token = 0;
    GdiplusStartupInput input;
    ASSERT_EQ(GdiplusStartup(&token, &input, nullptr), Ok);
  }

  // An empty layout rectangle sets no limit on width or height, and a length of -1 takes the whole
  // text. A failed call is reported but does not stop the test, so the box is returned either way.
  RectF Measure(const std::string& text, const RectF& layout, GpStringFormat* format, INT* fitted = nullptr,
                INT* lines = nullptr, INT length = -1) {
    RectF box;
    EXPECT_EQ(GdipMeasureString(graphics_, text, length, font_.get(), &layout, format, &box, fitted, lines), Ok);
    return box;
  }

  // Pixels painted by drawing `text` on a fresh canvas.
  QRect Draw(const std::string& text, const RectF& layout, GpStringFormat* format) {
    // Replaces the canvas of any earlier call, so canvas_ holds only the latest drawing.
    canvas_ = Canvas(200, 100);
    Graphics g(&canvas_);
    GdipSetTextRenderingHint(g, TextRenderingHintAntiAliasGridFit);
    EXPECT_EQ(GdipDrawString(g, text, -1, font_.get(), &layout, format, MakeBrush(kTextBlack).get()), Ok);
    // Starts as a null rectangle, which a union ignores, so the result is the tight box of the
    // painted pixels. Its right() and bottom() are the last painted column and row, not one past
    // them.
    QRect painted;
    // The canvas starts transparent, so alpha alone tells text from background; the threshold of
    // 40 leaves out the faintest antialiased edges.
    for (int y = 0; y < canvas_.height(); ++y)
      for (int x = 0; x < canvas_.width(); ++x)
        if (qAlpha(canvas_.pixel(x, y)) > 40) painted |= QRect(x, y, 1, 1);
    return painted;
  }

  // Asked of the font rather than written as a number, since it depends on the installed face that
  // stands in for the Windows one.
  float LineSpacing() {
    REAL height = 0;
    GdipGetFontHeight(font_.get(), graphics_, &height);
    return height;
  }

  // Has to be declared before graphics_, which is constructed on its address.
  QImage scratch_ = Canvas(8, 8);
  Graphics graphics_{&scratch_};
  // The expected widths below rest on this size: a Chinese character is one em, 12 px, wide.
  Font font_ = MakeFont("宋体", 12);
  Format typographic_ = MakeTypographic();
  QImage canvas_;
};

struct FaceCase {
  const char* windowsName;
  const char* expectedPart;  // of the installed family
};

// GoogleTest finds this by argument lookup and names the face in its output instead of dumping the
// struct's bytes.
void PrintTo(const FaceCase& c, std::ostream* os) { *os << c.windowsName; }

class GdipFaces : public ::testing::TestWithParam<FaceCase> {
 protected:
  static void SetUpTestSuite() { InstallFontSubstitutes(); }
};

// Checks the mapping by three routes: the substitute table, a Qt font naming the face, and a font
// family created by name. The family must still report the name the caller asked for, not that of
// the substitute.
TEST_P(GdipFaces, WindowsFaceMapsToAnInstalledChineseFace) {
  const FaceCase& c = GetParam();
  EXPECT_NE(SubstituteFaceName(c.windowsName).find(c.expectedPart), std::string::npos)
      << SubstituteFaceName(c.windowsName);
  // Qt widgets naming the face get the same one.
  const QFontInfo info(QFont(QString::fromUtf8(c.windowsName)));
  EXPECT_TRUE(info.family().contains(c.expectedPart)) << info.family().toStdString();
  GpFontFamily* family = nullptr;
  ASSERT_EQ(GdipCreateFontFamilyFromName(c.windowsName, nullptr, &family), Ok);
  std::string name;
  GdipGetFamilyName(family, &name, 0);
  EXPECT_EQ(name, c.windowsName);
  GdipDeleteFontFamily(family);
}

// The last two faces ask only for "CJK", so either a serif or a sans substitute passes.
INSTANTIATE_TEST_SUITE_P(Faces, GdipFaces,
                         ::testing::Values(FaceCase{"宋体", "Serif CJK"}, FaceCase{"SimSun", "Serif CJK"},
                                           FaceCase{"Tahoma", "Sans CJK"}, FaceCase{"微软雅黑", "Sans CJK"},
                                           FaceCase{"黑体", "Sans CJK"}, FaceCase{"仿宋", "CJK"},
                                           FaceCase{"楷体", "CJK"}));

TEST(GdipFonts, UnknownFaceIsNotFoundAndApplicationFontShowsChinese) {
  InstallFontSubstitutes();
  GpFontFamily* family = nullptr;
  // An unknown name gets an error and no family, not a silent fallback face.
  EXPECT_EQ(GdipCreateFontFamilyFromName("No Such Face 42", nullptr, &family), FontFamilyNotFound);
  EXPECT_EQ(family, nullptr);
  EXPECT_TRUE(QFontInfo(QGuiApplication::font()).family().contains("CJK"));
}

TEST(GdipFonts, FontKeepsSizeStyleAndFamily) {
  Font font = MakeFont("黑体", 22, FontStyleBold | FontStyleUnderline);
  ASSERT_TRUE(font);
  REAL size = 0;
  INT style = 0;
  GdipGetFontSize(font.get(), &size);
  GdipGetFontStyle(font.get(), &style);
  EXPECT_EQ(size, 22.0f);
  EXPECT_EQ(style, FontStyleBold | FontStyleUnderline);
  // GdipGetFamily hands out a family that the caller deletes, which is done before the variable is
  // used again below.
  GpFontFamily* family = nullptr;
  ASSERT_EQ(GdipGetFamily(font.get(), &family), Ok);
  std::string name;
  GdipGetFamilyName(family, &name, 0);
  EXPECT_EQ(name, "黑体");
  GdipDeleteFontFamily(family);
  GpFont* bad = nullptr;
  GdipCreateFontFamilyFromName("宋体", nullptr, &family);
  // A size of 0 is refused even though the family is valid.
  EXPECT_EQ(GdipCreateFont(family, 0, 0, UnitPixel, &bad), InvalidParameter);
  GdipDeleteFontFamily(family);
}

TEST_F(GdipText, FourChineseCharactersMeasureFourEmsOnOneLine) {
  INT fitted = 0, lines = 0;
  const RectF box = Measure("会计凭证", RectF{}, typographic_.get(), &fitted, &lines);
  // Four characters of 12 px make 48; the tolerance allows for the metrics of the substitute face.
  EXPECT_NEAR(box.Width, 48, 4);
  EXPECT_FLOAT_EQ(box.Height, LineSpacing());
  EXPECT_GT(LineSpacing(), 12);
  EXPECT_LT(LineSpacing(), 20);
  // Counts characters, not bytes: the same text is 12 bytes long in UTF-8.
  EXPECT_EQ(fitted, 4);
  EXPECT_EQ(lines, 1);
  // The length argument counts characters of the text.
  EXPECT_NEAR(Measure("会计凭证", RectF{}, typographic_.get(), nullptr, nullptr, 2).Width, 24, 2);
}

TEST_F(GdipText, GenericDefaultFormatPadsBothSides) {
  GpStringFormat* standard = nullptr;
  GdipCreateStringFormat(0, 0, &standard);
  const float plain = Measure("会计凭证", RectF{}, typographic_.get()).Width;
  // The default format adds about 2 px on each side at this size, 4 in all, which the typographic
  // format leaves out.
  EXPECT_NEAR(Measure("会计凭证", RectF{}, standard).Width - plain, 4, 0.5);
  GdipDeleteStringFormat(standard);
}

TEST_F(GdipText, AlignmentPlacesTheTextInTheRectangle) {
  const RectF layout{20, 10, 160, 60};
  struct Case {
    StringAlignment align, lineAlign;
    int expectedCentreX, expectedCentreY;
  };
  // The text is about 48 px wide and the layout spans x 20 to 180, so the centres fall at 20 + 24
  // = 44, at 100 and at 180 - 24 = 156. With a line of about 16 px, the vertical centres in y 10
  // to 70 are 18, 40 and 62. The tolerances are there because the ink does not fill its line box
  // evenly.
  for (const Case& c : {Case{StringAlignmentNear, StringAlignmentNear, 44, 18},
                        Case{StringAlignmentCenter, StringAlignmentCenter, 100, 40},
                        Case{StringAlignmentFar, StringAlignmentFar, 156, 62}}) {
    GdipSetStringFormatAlign(typographic_.get(), c.align);
    GdipSetStringFormatLineAlign(typographic_.get(), c.lineAlign);
    const QRect painted = Draw("会计凭证", layout, typographic_.get());
    EXPECT_NEAR(painted.center().x(), c.expectedCentreX, 4) << c.align;
    EXPECT_NEAR(painted.center().y(), c.expectedCentreY, 5) << c.lineAlign;
  }
}

TEST_F(GdipText, SetFlagsReplacesEveryFlagSoTheTextIsClippedAgain) {
  INT flags = 0;
  GdipGetStringFormatFlags(typographic_.get(), &flags);
  EXPECT_EQ(flags, StringFormatFlagsNoClip | StringFormatFlagsLineLimit | StringFormatFlagsNoFitBlackBox);
  // Eight characters need about 96 px, so from x 10 the text runs to about 106, far beyond the
  // box's right edge at 40.
  const RectF narrow{10, 10, 30, 20};
  // NoWrap keeps the text on one line; wrapped, it would stay within the width and show nothing
  // about clipping.
  GdipSetStringFormatFlags(typographic_.get(), StringFormatFlagsNoWrap | StringFormatFlagsNoClip);
  EXPECT_GT(Draw("会计凭证会计凭证", narrow, typographic_.get()).right(), 60);
  GdipSetStringFormatFlags(typographic_.get(), StringFormatFlagsNoWrap);
  GdipGetStringFormatFlags(typographic_.get(), &flags);
  EXPECT_EQ(flags, StringFormatFlagsNoWrap);
  EXPECT_LE(Draw("会计凭证会计凭证", narrow, typographic_.get()).right(), 40);
}

// Boxes sized for a Windows face are often shorter than one line of the CJK
// face that stands in for it; the one line that always shows keeps its glyph
// bottoms, while a box of more than one line still cuts at its edge.
TEST_F(GdipText, ABoxShorterThanOneLineKeepsThatLineWhole) {
  const float line = LineSpacing();
  // With a line spacing of 16, for example, the box is 11 px high and ends above the bottoms of
  // the glyphs.
  const RectF shortBox{10, 10, 180, std::floor(line * 0.7f)};
  GdipSetStringFormatFlags(typographic_.get(), StringFormatFlagsNoWrap | StringFormatFlagsNoClip);
  const QRect unclipped = Draw("注册单位", shortBox, typographic_.get());
  GdipSetStringFormatFlags(typographic_.get(), StringFormatFlagsNoWrap);
  const QRect clipped = Draw("注册单位", shortBox, typographic_.get());
  // Guards the comparison below, which would prove nothing if the glyphs fitted into the box
  // anyway.
  EXPECT_GT(unclipped.bottom(), shortBox.Y + shortBox.Height) << "the fixture needs glyphs below the box";
  EXPECT_EQ(clipped, unclipped);

  // Room for one and a half lines: the second line begins inside the box and has to be cut at its
  // bottom edge.
  const RectF twoLineBox{10, 10, 180, std::floor(line * 1.5f)};
  EXPECT_LT(Draw("注册\n单位", twoLineBox, typographic_.get()).bottom(), twoLineBox.Y + twoLineBox.Height);
}

// The text box clips to its text area and draws a scrolled layout rectangle
// that is wider than it.
TEST_F(GdipText, TextStaysInsideTheGraphicsClip) {
  // Draw cannot be used here, because it makes its own graphics object and leaves no chance to set
  // a clip.
  canvas_ = Canvas(200, 100);
  Graphics g(&canvas_);
  GdipSetClipRect(g, 10, 0, 30, 40, CombineModeReplace);
  GdipSetStringFormatFlags(typographic_.get(), StringFormatFlagsNoWrap);
  const RectF layout{0, 10, 150, 20};
  GdipDrawString(g, "会计凭证会计凭证", -1, font_.get(), &layout, typographic_.get(), MakeBrush(kTextBlack).get());
  QRect painted;
  // Counts any alpha above zero, stricter than Draw, so even a faint edge pixel outside the clip
  // fails the test.
  for (int y = 0; y < canvas_.height(); ++y)
    for (int x = 0; x < canvas_.width(); ++x)
      if (qAlpha(canvas_.pixel(x, y))) painted |= QRect(x, y, 1, 1);
  EXPECT_GE(painted.left(), 10);
  // The clip covers x 10 up to but not including 40, so 39 is the last column that may be painted.
  EXPECT_LE(painted.right(), 39);
  // Rules out an empty result, which could otherwise meet the upper limit without any text drawn.
  EXPECT_GT(painted.width(), 20);
}

TEST_F(GdipText, WrappingBreaksIntoLinesOfTheLineSpacing) {
  INT lines = 0, fitted = 0;
  // Four characters, 48 px, fit into a width of 50, so twelve characters take three lines. The
  // zero height sets no limit.
  const RectF box = Measure("会计凭证会计凭证会计凭证", RectF{0, 0, 50, 0}, typographic_.get(), &fitted, &lines);
  EXPECT_EQ(lines, 3);
  EXPECT_EQ(fitted, 12);
  EXPECT_NEAR(box.Height, 3 * LineSpacing(), 0.01);
  EXPECT_LE(box.Width, 50);
  // A height for one and a half lines: LineLimit keeps only whole lines.
  const RectF shortBox{0, 0, 50, LineSpacing() * 1.5f};
  Measure("会计凭证会计凭证会计凭证", shortBox, typographic_.get(), &fitted, &lines);
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(fitted, 4);
  // Clearing the flags drops LineLimit, so the second line counts although only half of it fits.
  GdipSetStringFormatFlags(typographic_.get(), 0);
  Measure("会计凭证会计凭证会计凭证", shortBox, typographic_.get(), &fitted, &lines);
  EXPECT_EQ(lines, 2) << "without LineLimit a partly visible line shows";
}

TEST_F(GdipText, EllipsisTrimmingKeepsAnOverlongLineInsideTheRectangle) {
  GdipSetStringFormatFlags(typographic_.get(), StringFormatFlagsNoWrap);
  const RectF layout{0, 0, 40, 20};
  const float untrimmed = Measure("会计凭证会计凭证", layout, typographic_.get()).Width;
  EXPECT_GT(untrimmed, 40);
  GdipSetStringFormatTrimming(typographic_.get(), StringTrimmingEllipsisCharacter);
  EXPECT_LE(Measure("会计凭证会计凭证", layout, typographic_.get()).Width, 40);
  // More than two characters' width of ink shows that trimming did not simply drop the text.
  EXPECT_GT(Draw("会计凭证会计凭证", layout, typographic_.get()).width(), 24) << "some text and the ellipsis show";
  // Text that fits is left alone.
  EXPECT_NEAR(Measure("会计", layout, typographic_.get()).Width, 24, 2);
}

TEST_F(GdipText, HotkeyPrefixIsHiddenOrUnderlined) {
  const float plain = Measure("File", RectF{}, typographic_.get()).Width;
  // No prefix handling is set yet, so the ampersand is an ordinary character and adds its own
  // width.
  const float literal = Measure("&File", RectF{}, typographic_.get()).Width;
  EXPECT_GT(literal, plain);
  // Show and Hide both take the ampersand out of the text, so the width must equal that of plain
  // "File" in either mode.
  for (INT prefix : {HotkeyPrefixShow, HotkeyPrefixHide}) {
    GdipSetStringFormatHotkeyPrefix(typographic_.get(), prefix);
    EXPECT_FLOAT_EQ(Measure("&File", RectF{}, typographic_.get()).Width, plain) << prefix;
  }
  // A doubled ampersand stands for one literal one. The comparison uses a fresh format, where a
  // single ampersand is not treated as a prefix.
  EXPECT_FLOAT_EQ(Measure("A&&B", RectF{}, typographic_.get()).Width,
                  Measure("A&B", RectF{}, MakeTypographic().get()).Width);

  const RectF layout{10, 10, 100, 30};
  // The loop ended on HotkeyPrefixHide, so this drawing has no underline; "File" has no descenders
  // that could mask the difference.
  const QRect hidden = Draw("&File", layout, typographic_.get());
  GdipSetStringFormatHotkeyPrefix(typographic_.get(), HotkeyPrefixShow);
  const QRect shown = Draw("&File", layout, typographic_.get());
  EXPECT_GT(shown.bottom(), hidden.bottom()) << "the underline below the F";
}

TEST_F(GdipText, CharacterRangesGiveCaretBoxesWhereTheTextIsDrawn) {
  const std::string text = "ab会计";
  // Each pair is a first character and a length: four single characters, then the whole text as
  // the fifth range.
  std::vector<CharacterRange> ranges = {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {0, 4}};
  GdipSetStringFormatMeasurableCharacterRanges(typographic_.get(), INT(ranges.size()), ranges.data());
  GdipSetStringFormatAlign(typographic_.get(), StringAlignmentCenter);
  const RectF layout{10, 5, 150, 20};
  std::vector<GpRegion*> regions(ranges.size());
  // The caller creates the regions and deletes them; the measuring call only fills them, one for
  // each range.
  for (auto& r : regions) GdipCreateRegion(&r);
  ASSERT_EQ(GdipMeasureCharacterRanges(graphics_, text, -1, font_.get(), layout, typographic_.get(),
                                       INT(regions.size()), regions.data()),
            Ok);
  std::vector<RectF> boxes(regions.size());
  for (std::size_t i = 0; i < regions.size(); ++i) GdipGetRegionBounds(regions[i], graphics_, &boxes[i]);
  // Each box must begin where the one before it ends, so carets placed from them leave no gaps.
  for (std::size_t i = 1; i < 4; ++i) EXPECT_NEAR(boxes[i].X, boxes[i - 1].X + boxes[i - 1].Width, 0.01) << i;
  EXPECT_NEAR(boxes[2].Width, 12, 1) << "a wide character";
  EXPECT_LT(boxes[0].Width, boxes[2].Width);
  const RectF measured = Measure(text, layout, typographic_.get());
  // The text is centred, so this also checks that the ranges carry the alignment offset and not
  // just widths counted from the layout's left edge.
  EXPECT_NEAR(boxes[4].X, measured.X, 0.01);
  EXPECT_NEAR(boxes[4].Width, measured.Width, 0.5);
  EXPECT_FLOAT_EQ(boxes[4].Height, LineSpacing());
  for (GpRegion* r : regions) GdipDeleteRegion(r);

  GpRegion* one = nullptr;
  GdipCreateRegion(&one);
  // Characters 3 and 4 are asked for, but the text has only 0 to 3, so the whole call is refused.
  const CharacterRange outside{3, 2};
  GdipSetStringFormatMeasurableCharacterRanges(typographic_.get(), 1, &outside);
  EXPECT_EQ(GdipMeasureCharacterRanges(graphics_, text, -1, font_.get(), layout, typographic_.get(), 1, &one),
            InvalidParameter);
  GdipDeleteRegion(one);
}

TEST_F(GdipText, CharacterRangesCountPrefixCharactersOfTheCallersText) {
  GdipSetStringFormatHotkeyPrefix(typographic_.get(), HotkeyPrefixShow);
  const CharacterRange afterPrefix{1, 1};  // the "F" of "&File"
  GdipSetStringFormatMeasurableCharacterRanges(typographic_.get(), 1, &afterPrefix);
  GpRegion* region = nullptr;
  GdipCreateRegion(&region);
  ASSERT_EQ(GdipMeasureCharacterRanges(graphics_, "&File", -1, font_.get(), RectF{0, 0, 100, 20}, typographic_.get(), 1,
                                       &region),
            Ok);
  RectF box;
  GdipGetRegionBounds(region, graphics_, &box);
  // The hidden ampersand at index 0 takes no room, so the F at index 1 starts at the left edge.
  EXPECT_FLOAT_EQ(box.X, 0);
  EXPECT_GT(box.Width, 3);
  GdipDeleteRegion(region);
}

// The single-line text box: the extent is measured without a layout width,
// then every character is measured inside a rectangle of exactly that extent.
TEST_F(GdipText, TextBoxCaretsWalkTheMeasuredExtentIncludingTrailingSpaces) {
  const std::string text = "ab 会计 ";
  // Counted in characters: a, b, a space, two Chinese characters and the trailing space.
  const int n = 6;
  // Without MeasureTrailingSpaces the extent would leave out the last space, and the carets could
  // not end at its right side.
  GdipSetStringFormatFlags(typographic_.get(), StringFormatFlagsNoWrap | StringFormatFlagsMeasureTrailingSpaces);
  const RectF extent = Measure(text, RectF{}, typographic_.get());
  const RectF layout{0, 0, extent.Width, extent.Height};
  GpRegion* region = nullptr;
  GdipCreateRegion(&region);
  float previousRight = 0;
  // Goes one step past the last character on purpose: the range {6, 1} lies outside the text and
  // must be refused.
  for (int p = 0; p <= n; ++p) {
    const CharacterRange range{p, 1};
    GdipSetStringFormatMeasurableCharacterRanges(typographic_.get(), 1, &range);
    const GpStatus status =
        GdipMeasureCharacterRanges(graphics_, text, -1, font_.get(), layout, typographic_.get(), 1, &region);
    if (p == n) {
      EXPECT_EQ(status, InvalidParameter) << "a caret after the last character is measured on that character";
      break;
    }
    ASSERT_EQ(status, Ok) << p;
    RectF box;
    GdipGetRegionBounds(region, graphics_, &box);
    EXPECT_NEAR(box.X, previousRight, 0.01) << p;
    EXPECT_GT(box.Width, 1) << p;
    previousRight = box.X + box.Width;
  }
  EXPECT_NEAR(previousRight, extent.Width, 0.5) << "the trailing space counts";
  GdipDeleteRegion(region);
}

}  // namespace
