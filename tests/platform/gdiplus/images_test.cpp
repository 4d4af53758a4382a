// Decoding images, bitmaps and their pixels, frames, rotation and cloning.

#include <gtest/gtest.h>

#include <QFile>
#include <cstring>
#include <fstream>
#include <vector>

#include "drawing_fixtures.h"
#include "support/test_support.h"

using namespace platform::gdip;
using namespace gdiptest;

namespace {

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string.
std::string ReadData(const std::string& name) {
  std::ifstream in(testsupport::DataFolder() + "/gdiplus/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A 3 x 2 picture: the top row red, green, blue; the bottom row white, black,
// and a half-transparent red.
QImage Sample() {
  // This format holds straight alpha, so the last pixel is stored as 0x80FF0000 with its red at
  // full strength.
  QImage image(3, 2, QImage::Format_ARGB32);
  image.setPixel(0, 0, qRgba(255, 0, 0, 255));
  image.setPixel(1, 0, qRgba(0, 255, 0, 255));
  image.setPixel(2, 0, qRgba(0, 0, 255, 255));
  image.setPixel(0, 1, qRgba(255, 255, 255, 255));
  image.setPixel(1, 1, qRgba(0, 0, 0, 255));
  image.setPixel(2, 1, qRgba(255, 0, 0, 128));
  return image;
}

// The caller owns the result and releases it with GdipDisposeImage. A failed load is recorded here
// but does not stop the test, so callers that go on to use the image assert that it is not null.
GpImage* Load(const std::string& bytes) {
  GpImage* image = nullptr;
  EXPECT_EQ(GdipLoadImageFromStream(bytes.data(), bytes.size(), &image), Ok);
  return image;
}

// The cast does no check, so the image must really be a bitmap. Coordinates outside it fail the
// expectation here.
ARGB Pixel(GpImage* image, int x, int y) {
  ARGB argb = 0;
  EXPECT_EQ(GdipBitmapGetPixel(static_cast<GpBitmap*>(image), x, y, &argb), Ok);
  return argb;
}

// The lossless flag decides the size of the encoded picture and how far its colours may drift.
struct FormatCase {
  const char* format;
  bool lossless;
};

// GoogleTest finds this by argument lookup and prints the format name instead of the raw bytes of
// the struct.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.format; }

class GdipDecode : public ::testing::TestWithParam<FormatCase> {};

TEST_P(GdipDecode, BytesGiveSizeAndPixels) {
  const FormatCase& c = GetParam();
  QImage source = Sample();
  // The jpg and bmp cases drop alpha before encoding, while png and ico keep the half-transparent
  // pixel.
  if (!c.lossless || std::strcmp(c.format, "bmp") == 0) source = source.convertToFormat(QImage::Format_RGB32);
  // The lossy case is enlarged 8 times to 24 x 16, so each source pixel becomes a flat 8 x 8
  // block. Compression smears colours across block borders, and at 3 x 2 there would be no
  // undisturbed pixel left to check.
  GpImage* image = Load(EncodeImage(source.scaled(source.size() * (c.lossless ? 1 : 8)), c.format));
  ASSERT_NE(image, nullptr);
  UINT width = 0, height = 0;
  GdipGetImageWidth(image, &width);
  GdipGetImageHeight(image, &height);
  const int scale = c.lossless ? 1 : 8;
  EXPECT_EQ(width, 3u * scale);
  EXPECT_EQ(height, 2u * scale);
  // This is the middle of the green block: (12, 4) at scale 8, inside x 8..15 and y 0..7, and (1,
  // 0) at scale 1.
  const ARGB green = Pixel(image, scale + scale / 2, scale / 2);
  EXPECT_NEAR(int((green >> 8) & 0xFF), 255, c.lossless ? 0 : 40);
  EXPECT_NEAR(int((green >> 16) & 0xFF), 0, c.lossless ? 0 : 40);
  UINT frames = 0;
  // A still picture answers one frame on the time dimension rather than none, so callers can loop
  // over frames without a special case.
  GdipImageGetFrameCount(image, &FrameDimensionTime, &frames);
  EXPECT_EQ(frames, 1u);
  GdipDisposeImage(image);
}

INSTANTIATE_TEST_SUITE_P(Formats, GdipDecode,
                         ::testing::Values(FormatCase{"png", true}, FormatCase{"bmp", true}, FormatCase{"ico", true},
                                           FormatCase{"jpg", false}),
                         [](const ::testing::TestParamInfo<FormatCase>& info) {
                           // The name becomes part of the test name, where GoogleTest accepts only
                           // letters, digits and underscores.
                           return std::string(info.param.format);
                         });

TEST(GdipImages, GetPixelAnswersStraightAlpha) {
  GpImage* image = Load(EncodeImage(Sample(), "png"));
  ASSERT_NE(image, nullptr);
  // The premultiplied form of this pixel would be 0x80800000, so the full red shows that the
  // answer is straight.
  EXPECT_EQ(Pixel(image, 2, 1), 0x80FF0000u);
  PixelFormat format = 0;
  GdipGetImagePixelFormat(image, &format);
  EXPECT_EQ(format, PixelFormat32bppARGB);
  GdipDisposeImage(image);
}

TEST(GdipImages, BytesThatAreNoImageAreRefused) {
  const std::string junk = "not a picture at all";
  GpImage* image = nullptr;
  EXPECT_EQ(GdipLoadImageFromStream(junk.data(), junk.size(), &image), UnknownImageFormat);
  EXPECT_EQ(image, nullptr);
  // An empty buffer counts as a bad argument, not as an unknown format, although the pointer
  // itself is valid.
  EXPECT_EQ(GdipLoadImageFromStream(junk.data(), 0, &image), InvalidParameter);
  EXPECT_EQ(GdipLoadImageFromFile("/no/such/file.png", &image), FileNotFound);
  EXPECT_EQ(image, nullptr);
}

TEST(GdipImages, LoadsFromAFileWithAChineseName) {
  testsupport::ScopedProgramFolder folder;
  const std::string path = folder / "皮肤.png";
  // QString reads the path as UTF-8, so Qt writes the file under the same name that the loader
  // then gets as a byte string.
  ASSERT_TRUE(Sample().save(QString::fromStdString(path)));
  GpImage* image = nullptr;
  ASSERT_EQ(GdipLoadImageFromFile(path, &image), Ok);
  EXPECT_EQ(Pixel(image, 0, 0), 0xFFFF0000u);
  GdipDisposeImage(image);
}

TEST(GdipImages, AnimatedGifAnswersFramesAndDelays) {
  GpImage* image = Load(ReadData("three_frames.gif"));
  ASSERT_NE(image, nullptr);
  UINT frames = 0;
  ASSERT_EQ(GdipImageGetFrameCount(image, &FrameDimensionTime, &frames), Ok);
  ASSERT_EQ(frames, 3u);

  UINT size = 0;
  // The property is variable in length, so its size is asked for first, and the buffer must hold
  // the header together with the values behind it.
  ASSERT_EQ(GdipGetPropertyItemSize(image, PropertyTagFrameDelay, &size), Ok);
  std::vector<std::uint8_t> buffer(size);
  auto* item = reinterpret_cast<PropertyItem*>(buffer.data());
  ASSERT_EQ(GdipGetPropertyItem(image, PropertyTagFrameDelay, size, item), Ok);
  EXPECT_EQ(item->type, PropertyTagTypeLong);
  // Three delays of 4 bytes each make 12. This has to stop the test on a mismatch, because the
  // copy below reads exactly that many bytes.
  ASSERT_EQ(item->length, 12u);
  std::int32_t delays[3];
  std::memcpy(delays, item->value, sizeof delays);
  // GDI+ gives frame delays in hundredths of a second, so these are 100, 200 and 500 ms.
  EXPECT_EQ((std::vector<int>(delays, delays + 3)), (std::vector<int>{10, 20, 50}));

  const ARGB expected[3] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
  for (UINT i = 0; i < 3; ++i) {
    // Selecting a frame changes the image itself, and the pixel read that follows sees the frame
    // selected last.
    ASSERT_EQ(GdipImageSelectActiveFrame(image, &FrameDimensionTime, i), Ok);
    EXPECT_EQ(Pixel(image, 1, 1), expected[i]) << "frame " << i;
  }
  // Frames count from 0, so index 3 is the first one past the end.
  EXPECT_NE(GdipImageSelectActiveFrame(image, &FrameDimensionTime, 3), Ok);
  GdipDisposeImage(image);
}

TEST(GdipImages, StillPictureHasNoFrameDelays) {
  GpImage* image = Load(EncodeImage(Sample(), "png"));
  UINT size = 0;
  EXPECT_EQ(GdipGetPropertyItemSize(image, PropertyTagFrameDelay, &size), PropertyNotFound);
  GdipDisposeImage(image);
}

TEST(GdipBitmaps, BlankBitmapIsTransparentAndTakesPixels) {
  GpBitmap* bitmap = nullptr;
  ASSERT_EQ(GdipCreateBitmapFromScan0(4, 3, 0, PixelFormat32bppARGB, nullptr, &bitmap), Ok);
  // Starting from 1 makes the zero below proof that the call wrote its answer.
  ARGB argb = 1;
  GdipBitmapGetPixel(bitmap, 3, 2, &argb);
  EXPECT_EQ(argb, 0u);
  ASSERT_EQ(GdipBitmapSetPixel(bitmap, 3, 2, 0x40102030), Ok);
  GdipBitmapGetPixel(bitmap, 3, 2, &argb);
  EXPECT_EQ(argb >> 24, 0x40u);
  // At alpha 0x40 one step of a premultiplied channel is worth about 255 / 64 = 4 straight levels,
  // so rounding on the way in and out may shift a colour by up to 2.
  EXPECT_NEAR(int((argb >> 16) & 0xFF), 0x10, 2);
  // Valid columns are 0..3, so x = 4 is just outside.
  EXPECT_EQ(GdipBitmapGetPixel(bitmap, 4, 0, &argb), InvalidParameter);
  EXPECT_EQ(GdipCreateBitmapFromScan0(0, 3, 0, PixelFormat32bppARGB, nullptr, &bitmap), InvalidParameter);
  GdipDisposeImage(bitmap);
}

TEST(GdipBitmaps, Scan0BitmapDrawsIntoTheCallersMemory) {
  std::vector<std::uint32_t> pixels(4 * 2, 0);
  GpBitmap* bitmap = nullptr;
  // The stride is in bytes: 4 pixels of 4 bytes make 16. The bitmap works on the vector's memory,
  // so the vector must neither be resized nor destroyed before the bitmap is disposed.
  ASSERT_EQ(GdipCreateBitmapFromScan0(4, 2, 16, PixelFormat32bppARGB, reinterpret_cast<std::uint8_t*>(pixels.data()),
                                      &bitmap),
            Ok);
  GpGraphics* g = nullptr;
  ASSERT_EQ(GdipGetImageGraphicsContext(bitmap, &g), Ok);
  // The fill covers columns 1 and 2 of the top row, leaving a neighbour on each side to reveal
  // spilling. The colour is opaque, so its stored value is the same whether premultiplied or
  // straight.
  GdipFillRectangle(g, MakeBrush(0xFF112233).get(), 1, 0, 2, 1);
  GdipDeleteGraphics(g);
  EXPECT_EQ(pixels[0], 0u);
  EXPECT_EQ(pixels[1], 0xFF112233u);
  EXPECT_EQ(pixels[2], 0xFF112233u);
  EXPECT_EQ(pixels[3], 0u);
  GdipDisposeImage(bitmap);
}

TEST(GdipBitmaps, LockBitsHandsOutStraightPixelsAndWritesThemBack) {
  GpImage* image = Load(EncodeImage(Sample(), "png"));
  auto* bitmap = static_cast<GpBitmap*>(image);
  // The rectangle is x, y, width, height. Scan0 points at the first locked row, so row[2] below is
  // pixel (2, 1) of the picture.
  const RectI bottomRow{0, 1, 3, 1};
  BitmapData data;
  ASSERT_EQ(GdipBitmapLockBits(bitmap, &bottomRow, ImageLockModeRead | ImageLockModeWrite, PixelFormat32bppARGB, &data),
            Ok);
  EXPECT_EQ(data.Width, 3u);
  // Three pixels need 12 bytes, and a row may be padded beyond that.
  EXPECT_GE(data.Stride, 12);
  auto* row = static_cast<std::uint32_t*>(data.Scan0);
  EXPECT_EQ(row[2], 0x80FF0000u) << "straight, not premultiplied";
  // A bitmap takes one lock at a time, even for reading. The first lock has to survive this
  // refusal, since its data is still written through and unlocked below.
  EXPECT_EQ(GdipBitmapLockBits(bitmap, &bottomRow, ImageLockModeRead, PixelFormat32bppARGB, &data), WrongState);
  row[0] = 0xFF123456;
  ASSERT_EQ(GdipBitmapUnlockBits(bitmap, &data), Ok);
  EXPECT_EQ(Pixel(image, 0, 1), 0xFF123456u);
  GdipDisposeImage(image);
}

TEST(GdipBitmaps, RotateFlipTurnsClockwise) {
  struct Case {
    RotateFlipType type;
    int width, height;
    QPoint red;  // where the top-left red pixel ends up
  };
  // The picture is 3 x 2 with red at (0, 0). A clockwise quarter turn makes it 2 x 3 and moves the
  // top-left corner to the top right, (1, 0). Three quarter turns take it to the bottom left, (0,
  // 2), and a half turn to (2, 1).
  for (const Case& c : {Case{Rotate90FlipNone, 2, 3, {1, 0}}, Case{Rotate180FlipNone, 3, 2, {2, 1}},
                        Case{Rotate270FlipNone, 2, 3, {0, 2}}, Case{RotateNoneFlipX, 3, 2, {2, 0}},
                        Case{RotateNoneFlipY, 3, 2, {0, 1}}}) {
    // The turn happens in place, so each case starts from a freshly decoded picture.
    GpImage* image = Load(EncodeImage(Sample(), "png"));
    ASSERT_EQ(GdipImageRotateFlip(image, c.type), Ok);
    UINT w = 0, h = 0;
    GdipGetImageWidth(image, &w);
    GdipGetImageHeight(image, &h);
    EXPECT_EQ(int(w), c.width) << c.type;
    EXPECT_EQ(int(h), c.height) << c.type;
    EXPECT_EQ(Pixel(image, c.red.x(), c.red.y()), 0xFFFF0000u) << c.type;
    GdipDisposeImage(image);
  }
}

TEST(GdipBitmaps, CloneAreaCopiesAndStaysWithinTheSource) {
  GpImage* image = Load(EncodeImage(Sample(), "png"));
  auto* source = static_cast<GpBitmap*>(image);
  GpBitmap* part = nullptr;
  ASSERT_EQ(GdipCloneBitmapAreaI(1, 0, 2, 2, PixelFormat32bppARGB, source, &part), Ok);
  // The area starts at x = 1, so its first pixel is the green one of the source.
  EXPECT_EQ(Pixel(part, 0, 0), 0xFF00FF00u);
  GdipBitmapSetPixel(part, 0, 0, 0xFF000000);
  EXPECT_EQ(Pixel(image, 1, 0), 0xFF00FF00u) << "a copy, not a view";
  GpBitmap* outside = nullptr;
  // Columns 2 and 3 are asked for, but the source ends at column 2. The request is refused as a
  // whole, not clipped.
  EXPECT_EQ(GdipCloneBitmapAreaI(2, 0, 2, 2, PixelFormat32bppARGB, source, &outside), InvalidParameter);
  GdipDisposeImage(part);
  GdipDisposeImage(image);
}

TEST(GdipImageDrawing, ColourMatrixBeyondAlphaRecolours) {
  GpImage* image = Load(EncodeImage(Sample(), "png"));
  GpImageAttributes* attributes = nullptr;
  GdipCreateImageAttributes(&attributes);
  ColorMatrix swap{};  // red <- blue, blue <- red
  // Rows stand for the input channels and columns for the output ones, in the order red, green,
  // blue, alpha, constant. Row 2, column 0 therefore feeds blue into red.
  swap.m[2][0] = 1;
  swap.m[1][1] = 1;
  swap.m[0][2] = 1;
  swap.m[3][3] = 1;
  swap.m[4][4] = 1;
  GdipSetImageAttributesColorMatrix(attributes, ColorAdjustTypeBitmap, 1, &swap, nullptr, ColorMatrixFlagsDefault);
  QImage target = Canvas(3, 2);
  {
    Graphics g(&target);
    GdipDrawImageRectRect(g, image, 0, 0, 3, 2, 0, 0, 3, 2, UnitPixel, attributes);
  }
  EXPECT_EQ(target.pixel(0, 0), 0xFF0000FFu);
  EXPECT_EQ(target.pixel(2, 0), 0xFFFF0000u);
  GdipDisposeImageAttributes(attributes);
  GdipDisposeImage(image);
}

TEST(GdipImageDrawing, StretchesTheSourceRectangleOverTheTarget) {
  GpImage* image = Load(EncodeImage(Sample(), "png"));
  QImage target = Canvas(12, 8);
  {
    Graphics g(&target);
    // From 3 x 2 to 12 x 8 each source pixel covers a 4 x 4 block. Nearest neighbour keeps those
    // blocks flat, so exact colours can be expected.
    GdipSetInterpolationMode(g, InterpolationModeNearestNeighbor);
    GdipDrawImageRect(g, image, 0, 0, 12, 8);
  }
  EXPECT_EQ(target.pixel(1, 1), 0xFFFF0000u);
  EXPECT_EQ(target.pixel(10, 2), 0xFF0000FFu);
  // Column 5 falls in source column 1 and row 6 in source row 1, which is the opaque black pixel.
  EXPECT_EQ(target.pixel(5, 6), 0xFF000000u);
  GdipDisposeImage(image);
}

TEST(GdipImageDrawing, HighQualityShrinkAveragesEverySourcePixel) {
  QImage checker(30, 30, QImage::Format_ARGB32);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) checker.setPixel(x, y, (x + y) % 2 ? 0xFF000000 : 0xFFFFFFFF);
  GpBitmap* bitmap = nullptr;
  GdipCreateBitmapFromQImage(checker, &bitmap);
  QImage target = Canvas(10, 10);
  {
    Graphics g(&target, SmoothingModeAntiAlias);
    GdipSetInterpolationMode(g, InterpolationModeHighQualityBilinear);
    GdipDrawImageRectRect(g, bitmap, 0, 0, 10, 10, 0, 0, 30, 30, UnitPixel);
  }
  // Each target pixel covers 3 x 3 source pixels, five of one colour and four of the other, so a
  // true average is about 142 or 113, both within 20 of 128. A filter that looked only near the
  // centre would land close to 0 or 255.
  for (QPoint p : {QPoint(0, 0), QPoint(4, 5), QPoint(9, 9)}) EXPECT_NEAR(qRed(target.pixel(p)), 128, 20) << p.x();
  GdipDisposeImage(bitmap);
}

}  // namespace
