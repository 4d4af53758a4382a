// Memory DCs, blits and blends, window DCs, layered presents and regions,
// checked on the pixels.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include "recorder.h"

using namespace wintest;

namespace {

// A bitmap of its own selected into a memory DC, released when the object goes out of scope. The
// fill is given as a stored pixel value, with the colours already multiplied by alpha where a test
// uses transparency.
struct MemoryDC {
  explicit MemoryDC(int w, int h, QRgb fill) {
    BITMAPINFO info;
    info.bmiHeader.biWidth = w;
    // A negative height puts the top row first in memory, so bits[1] is the second pixel of the
    // top row.
    info.bmiHeader.biHeight = -h;
    bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    dc = CreateCompatibleDC(nullptr);
    // The object selected before is kept, as the destructor has to put it back.
    old = SelectObject(dc, bitmap);
    DCImage(dc)->fill(fill);
  }
  ~MemoryDC() {
    // The bitmap must be selected out of the DC before it is deleted; Win32 does not delete a
    // bitmap that is still selected.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  QRgb at(int x, int y) const { return DCImage(dc)->pixel(x, y); }
  // Reads the stored 32 bits. QImage::pixel converts a premultiplied image back to plain colours,
  // which would hide what a blit really wrote.
  QRgb raw(int x, int y) const { return reinterpret_cast<const QRgb*>(DCImage(dc)->constScanLine(y))[x]; }
  HBITMAP bitmap;
  HDC dc;
  HGDIOBJ old;
  void* bits = nullptr;
};

// Allows a difference of 1 in each channel, as multiplying and dividing by 255 can round either
// way.
void ExpectNear(QRgb actual, QRgb expected, const char* what) {
  EXPECT_NEAR(qAlpha(actual), qAlpha(expected), 1) << what;
  EXPECT_NEAR(qRed(actual), qRed(expected), 1) << what;
  EXPECT_NEAR(qGreen(actual), qGreen(expected), 1) << what;
  EXPECT_NEAR(qBlue(actual), qBlue(expected), 1) << what;
}

TEST(WindowDrawing, DibSectionBitsAreTheImageAndStartZeroed) {
  MemoryDC m(4, 3, 0);
  ASSERT_NE(m.bits, nullptr);
  EXPECT_EQ(m.raw(3, 2), 0u);
  // Written through the plain pointer and read through the DC: both see the same memory, with no
  // copy or refresh in between.
  static_cast<QRgb*>(m.bits)[1] = 0xFF102030;  // top row, second pixel
  EXPECT_EQ(m.raw(1, 0), 0xFF102030u);
  BITMAP bm;
  // Success is reported as the number of bytes filled in.
  ASSERT_EQ(GetObject(m.bitmap, sizeof(bm), &bm), static_cast<int>(sizeof(bm)));
  EXPECT_EQ(bm.bmWidth, 4);
  EXPECT_EQ(bm.bmHeight, 3);
  BITMAPINFO bad;
  bad.bmiHeader.biWidth = 4;
  bad.bmiHeader.biHeight = 4;
  // These bitmaps are handled as 32-bit pixels; asking for 24 bits gives a null handle.
  bad.bmiHeader.biBitCount = 24;
  EXPECT_EQ(CreateDIBSection(nullptr, &bad, DIB_RGB_COLORS, nullptr, nullptr, 0), nullptr);
}

TEST(WindowDrawing, BitBltCopiesAllFourChannels) {
  MemoryDC dst(4, 4, 0xFFFF0000);
  MemoryDC src(4, 4, 0x00000000);
  // Covers the four pixels from 1,1 to 2,2, so the corners checked below have to keep their red.
  ASSERT_TRUE(BitBlt(dst.dc, 1, 1, 2, 2, src.dc, 0, 0, SRCCOPY));
  EXPECT_EQ(dst.raw(1, 1), 0u) << "a transparent source replaces, it does not blend";
  EXPECT_EQ(dst.raw(0, 0), 0xFFFF0000u);
  EXPECT_EQ(dst.raw(3, 3), 0xFFFF0000u);
  // Overlapping copy within one bitmap.
  DCImage(dst.dc)->setPixel(0, 0, 0xFF0000FF);
  // Pixels 0 and 1, blue and red, move to 1 and 2. Copying one by one from the left would
  // overwrite pixel 1 before it is read and leave blue in both places.
  BitBlt(dst.dc, 1, 0, 2, 1, dst.dc, 0, 0, SRCCOPY);
  EXPECT_EQ(dst.raw(1, 0), 0xFF0000FFu);
  EXPECT_EQ(dst.raw(2, 0), 0xFFFF0000u);
}

TEST(WindowDrawing, StretchBltScales) {
  MemoryDC dst(4, 4, 0);
  MemoryDC src(2, 2, 0xFF00FF00);
  ASSERT_TRUE(StretchBlt(dst.dc, 0, 0, 4, 4, src.dc, 0, 0, 2, 2, SRCCOPY));
  // The far corner lies outside the 2 by 2 source size, so it turns green only if the copy is
  // really scaled.
  EXPECT_EQ(dst.raw(3, 3), 0xFF00FF00u);
}

TEST(WindowDrawing, AlphaBlendConstantAndPerPixel) {
  // Without AC_SRC_ALPHA a channel becomes dst + (src - dst) * alpha / 255: with 128, red goes
  // from 0 to 128, and 51 takes a fifth of 255, which is 0x33. With it, the source is added to the
  // part of the destination it lets through: for half white over blue, 128 + 255 * 127 / 255 = 255
  // in the blue channel.
  struct Case {
    const char* what;
    QRgb dst;
    QRgb src;  // premultiplied
    BYTE constantAlpha;
    BYTE format;
    QRgb expected;  // premultiplied
  } cases[] = {
      // Without AC_SRC_ALPHA every channel, alpha too, moves towards the source.
      {"half of opaque red over opaque blue", 0xFF0000FF, 0xFFFF0000, 128, AC_SRC_OVER, 0xFF800080},
      {"over a transparent destination", 0x00000000, 0xFFFFFFFF, 51, AC_SRC_OVER, 0x33333333},
      {"source alpha is blended like a colour", 0xFF000000, 0x00000000, 255, AC_SRC_OVER, 0x00000000},
      {"zero constant alpha leaves the destination", 0xFF123456, 0xFFFFFFFF, 0, AC_SRC_OVER, 0xFF123456},
      // With AC_SRC_ALPHA the premultiplied source lies over the destination.
      {"per-pixel half white over blue", 0xFF0000FF, 0x80808080, 255, AC_SRC_ALPHA, 0xFF8080FF},
      {"per-pixel with constant alpha too", 0xFF000000, 0xFFFFFFFF, 128, AC_SRC_ALPHA, 0xFF808080},
      {"per-pixel transparent source", 0xFF00FF00, 0x00000000, 255, AC_SRC_ALPHA, 0xFF00FF00},
  };
  for (const Case& c : cases) {
    MemoryDC dst(2, 2, c.dst);
    MemoryDC src(2, 2, c.src);
    // AC_SRC_OVER is the operation in the first place. In the last place, where its value 0 also
    // appears in the table, it means that the source's own alpha is not used.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, c.constantAlpha, c.format};
    ASSERT_TRUE(AlphaBlend(dst.dc, 0, 0, 2, 2, src.dc, 0, 0, 2, 2, blend)) << c.what;
    ExpectNear(dst.raw(1, 1), c.expected, c.what);
  }
}

TEST(WindowDrawing, BlitsFailOnMissingDCs) {
  MemoryDC m(2, 2, 0);
  EXPECT_FALSE(BitBlt(nullptr, 0, 0, 2, 2, m.dc, 0, 0, SRCCOPY));
  EXPECT_FALSE(BitBlt(m.dc, 0, 0, 2, 2, nullptr, 0, 0, SRCCOPY));
  // Both DCs are valid here; the destination width of 0 makes the call fail.
  EXPECT_FALSE(AlphaBlend(m.dc, 0, 0, 0, 2, m.dc, 0, 0, 2, 2, BLENDFUNCTION{}));
}

// Fills the part that BeginPaint reports as needing paint and passes the other messages on. The
// right and bottom edges of rcPaint are exclusive, so plain differences give the width and height.
LRESULT PaintGreen(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m != WM_PAINT) return DefWindowProc(h, m, w, l);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  QPainter p(DCImage(dc));
  p.fillRect(
      QRect(ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left, ps.rcPaint.bottom - ps.rcPaint.top),
      QColor(0, 255, 0));
  // The painter has to let go of the image before EndPaint gives the DC back.
  p.end();
  EndPaint(h, &ps);
  return 0;
}

TEST(WindowDrawing, WmPaintDrawsThroughBeginPaint) {
  HWND hwnd = MakeWindow(WS_POPUP | WS_VISIBLE, 0, true, 20, 10);
  SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PaintGreen));
  // grab() makes Qt paint the widget, which reaches the procedure set above as WM_PAINT.
  QImage shot = WidgetFromWindow(hwnd)->grab().toImage();
  EXPECT_EQ(shot.pixel(10, 5), 0xFF00FF00u);
  DestroyWindow(hwnd);
}

// Counts the WM_PAINT messages handled by the procedure below, for the test that installs it.
int g_paints = 0;
LRESULT PaintThroughWindowDC(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m != WM_PAINT) return DefWindowProc(h, m, w, l);
  ++g_paints;
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  DCImage(dc)->fill(Qt::blue);
  MarkDCDirty(dc, nullptr);  // as drawing code does after painting into a window DC
  MemoryDC frame(4, 4, 0xFF00FF00);
  BitBlt(dc, 0, 0, 4, 4, frame.dc, 0, 0, SRCCOPY);
  EndPaint(h, &ps);
  ReleaseDC(h, dc);
  return 0;
}

TEST(WindowDrawing, DrawingDuringWmPaintDoesNotAskForAnotherPaint) {
  HWND hwnd = MakeWindow(WS_POPUP | WS_VISIBLE, 0, true, 20, 10);
  SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PaintThroughWindowDC));
  // Set back after the window is shown, as paints from that time don't belong to the check.
  g_paints = 0;
  InvalidateRect(hwnd, nullptr, FALSE);
  // Has the pending paint done at once. The later rounds of the event loop would bring any further
  // paint that the drawing itself had asked for, and the count would pass 1.
  UpdateWindow(hwnd);
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(g_paints, 1);
  DestroyWindow(hwnd);
}

LRESULT PaintRedAndKeep(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m != WM_PAINT) return DefWindowProc(h, m, w, l);
  PAINTSTRUCT ps;
  DCImage(BeginPaint(h, &ps))->fill(0xFFFF0000);
  EndPaint(h, &ps);
  return 0;  // not passed on: the window shows what was drawn
}

TEST(WindowDrawing, AdoptedWidgetPaintsItselfUntilAProcedureTakesWmPaint) {
  // The form belongs to this test and is merely adopted, so it is not destroyed through its handle
  // at the end.
  QWidget form;
  form.setAutoFillBackground(true);
  QPalette palette = form.palette();
  palette.setColor(QPalette::Window, QColor(0, 0, 255));
  form.setPalette(palette);
  form.resize(30, 20);
  HWND hwnd = WindowFromWidget(&form);
  EXPECT_EQ(form.grab().toImage().pixel(5, 5), 0xFF0000FFu) << "the default procedure leaves painting to Qt";
  // From here on WM_PAINT is answered by the procedure and no longer reaches the default one, so
  // the blue background gives way to red.
  SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PaintRedAndKeep));
  EXPECT_EQ(form.grab().toImage().pixel(5, 5), 0xFFFF0000u);
}

TEST(WindowDrawing, WindowDcPresentsOutsideWmPaintAndIgnoresAlpha) {
  HWND hwnd = MakeWindow(WS_POPUP | WS_VISIBLE, 0, true, 20, 10);
  // Multiplying by 254 / 255 turns red 200 into 199 and leaves green at 100 after rounding. These
  // stored values have to appear in the window as they are, with alpha raised to 255.
  MemoryDC frame(20, 10, qPremultiply(qRgba(200, 100, 50, 254)));
  HDC windowDC = GetDC(hwnd);
  ASSERT_TRUE(BitBlt(windowDC, 0, 0, 20, 10, frame.dc, 0, 0, SRCCOPY));
  QImage shot = WidgetFromWindow(hwnd)->grab().toImage();
  QRgb px = shot.pixel(5, 5);
  EXPECT_EQ(qAlpha(px), 255) << "a window without WS_EX_LAYERED is opaque";
  EXPECT_NEAR(qRed(px), 199, 1);
  EXPECT_NEAR(qGreen(px), 100, 1);
  ReleaseDC(hwnd, windowDC);
  DestroyWindow(hwnd);
}

// A record may keep its window DC past the window: drawing there is refused,
// and ReleaseDC still takes it back once the window's object is gone.
TEST(WindowDrawing, WindowDcTakenPastItsWindowIsRefusedUntilReleased) {
  HWND hwnd = MakeWindow(WS_POPUP | WS_VISIBLE, 0, true, 20, 10);
  MemoryDC frame(20, 10, 0xFF112233);
  HDC windowDC = GetDC(hwnd);
  ASSERT_NE(windowDC, nullptr);
  // The DC is still held on purpose and is released at the end of the test.
  DestroyWindow(hwnd);
  // Lets work posted by the destruction run before the DC is used again.
  QCoreApplication::processEvents();
  EXPECT_FALSE(BitBlt(windowDC, 0, 0, 20, 10, frame.dc, 0, 0, SRCCOPY));
  EXPECT_EQ(DCImage(windowDC), nullptr);
  EXPECT_EQ(ReleaseDC(hwnd, windowDC), 1);
}

TEST(WindowDrawing, LayeredPresentShowsTheGivenPremultipliedPixels) {
  // Starts at 8 by 8; the call below also has to bring the window to the size it is given.
  HWND hwnd = MakeWindow(WS_POPUP | WS_VISIBLE, WS_EX_LAYERED, true, 8, 8);
  MemoryDC layer(16, 12, 0);
  QImage* img = DCImage(layer.dc);
  img->setPixel(0, 0, qPremultiply(qRgba(255, 0, 0, 128)));
  img->setPixel(15, 11, 0xFF00FF00);
  SIZE size{16, 12};
  POINT origin{0, 0};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  // The null position leaves the window where it is. The constant alpha of 255 adds no fading, so
  // the layer's own alpha alone decides what shows.
  ASSERT_TRUE(UpdateLayeredWindow(hwnd, nullptr, nullptr, &size, layer.dc, &origin, 0, &blend, ULW_ALPHA));
  QWidget* w = WidgetFromWindow(hwnd);
  EXPECT_EQ(w->size(), QSize(16, 12));
  // Converted so that the stored pixel can be compared with the premultiplied value put into the
  // layer.
  QImage shot = w->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  ExpectNear(reinterpret_cast<const QRgb*>(shot.constScanLine(0))[0], qPremultiply(qRgba(255, 0, 0, 128)), "half red");
  EXPECT_EQ(qAlpha(shot.pixel(5, 5)), 0) << "untouched pixels stay transparent";
  EXPECT_EQ(shot.pixel(15, 11), 0xFF00FF00u);
  // Not layered: the call fails, as on Win32.
  HWND plain = MakeWindow();
  EXPECT_FALSE(UpdateLayeredWindow(plain, nullptr, nullptr, &size, layer.dc, &origin, 0, &blend, ULW_ALPHA));
  DestroyWindow(plain);
  DestroyWindow(hwnd);
}

TEST(WindowDrawing, RoundRectRegionHasExclusiveEdgesAndCutCorners) {
  // The right and bottom edges are exclusive: column 20 belongs to the region and 21 does not. The
  // corners follow an ellipse 8 wide and 8 high, which cuts off 0,0 and 0,1 but keeps 1,1.
  HRGN rgn = CreateRoundRectRgn(0, 0, 21, 11, 8, 8);
  struct Probe {
    int x, y;
    bool inside;
  } probes[] = {{10, 0, true}, {0, 5, true},    {20, 5, true}, {21, 5, false}, {10, 11, false},
                {0, 0, false}, {20, 10, false}, {0, 1, false}, {1, 1, true},   {4, 4, true}};
  for (const Probe& p : probes) EXPECT_EQ(PtInRegion(rgn, p.x, p.y) != FALSE, p.inside) << p.x << "," << p.y;
  HWND hwnd = MakeWindow(WS_POPUP | WS_VISIBLE, 0, true, 21, 11);
  // After a successful call the window owns the region, so the test must not delete it.
  EXPECT_EQ(SetWindowRgn(hwnd, rgn, TRUE), 1);
  EXPECT_FALSE(WidgetFromWindow(hwnd)->mask().contains(QPoint(0, 0)));
  EXPECT_TRUE(WidgetFromWindow(hwnd)->mask().contains(QPoint(10, 5)));
  // A null region takes the shape away; an empty mask means to Qt that the whole window shows.
  SetWindowRgn(hwnd, nullptr, TRUE);
  EXPECT_TRUE(WidgetFromWindow(hwnd)->mask().isEmpty());
  DestroyWindow(hwnd);
}

}  // namespace
