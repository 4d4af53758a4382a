// Graphics over device contexts and conversions between GDI+ and GDI bitmaps.

#include <gtest/gtest.h>

#include <QWidget>

#include "drawing_fixtures.h"

using namespace platform::gdip;
using namespace gdiptest;
namespace win = platform::win;

namespace {

TEST(GdipDeviceContexts, GraphicsFromAMemoryDCDrawsIntoTheSelectedBitmap) {
  // The two bitmaps have the same size and start fully transparent, so any colour found later
  // shows which one was drawn into.
  win::HDC dc = win::CreateCompatibleDC(nullptr);
  win::HBITMAP first = win::CreateBitmapFromImage(Canvas(10, 10));
  win::HBITMAP second = win::CreateBitmapFromImage(Canvas(10, 10));
  win::HGDIOBJ previous = win::SelectObject(dc, first);
  GpGraphics* g = nullptr;
  ASSERT_EQ(GdipCreateFromHDC(dc, &g), Ok);
  // The temporary brush lives until the end of the full statement, so the raw pointer from get()
  // stays valid for the whole call.
  GdipFillRectangle(g, MakeBrush(0xFF00FF00).get(), 0, 0, 5, 5);
  // A graphics object follows the DC when another bitmap is selected.
  win::SelectObject(dc, second);
  GdipFillRectangle(g, MakeBrush(0xFF0000FF).get(), 5, 5, 5, 5);
  GdipDeleteGraphics(g);
  EXPECT_EQ(win::BitmapImage(first)->pixel(2, 2), 0xFF00FF00u);
  // The second fill covers 5..9 in both directions, so a graphics object still tied to the first
  // bitmap would have coloured this pixel.
  EXPECT_EQ(win::BitmapImage(first)->pixel(7, 7), 0u);
  EXPECT_EQ(win::BitmapImage(second)->pixel(7, 7), 0xFF0000FFu);
  // GDI does not let a bitmap be deleted while it is selected into a DC, so the previous object
  // goes back in first.
  win::SelectObject(dc, previous);
  win::DeleteObject(first);
  win::DeleteObject(second);
  win::DeleteDC(dc);
}

TEST(GdipDeviceContexts, GraphicsFromAWindowDCDrawsIntoItsBackBuffer) {
  QWidget widget;
  widget.resize(30, 20);
  win::HWND hwnd = win::WindowFromWidget(&widget);
  win::HDC dc = win::GetDC(hwnd);
  ASSERT_NE(win::DCImage(dc), nullptr);
  GpGraphics* g = nullptr;
  ASSERT_EQ(GdipCreateFromHDC(dc, &g), Ok);
  GdipFillRectangle(g, MakeBrush(0xFFFF8000).get(), 10, 5, 4, 4);
  GdipDeleteGraphics(g);
  // The fill covers x 10..13 and y 5..8, so (11, 6) lies inside it, clear of the edges.
  EXPECT_EQ(win::DCImage(dc)->pixel(11, 6), 0xFFFF8000u);
  win::ReleaseDC(hwnd, dc);
}

TEST(GdipDeviceContexts, BitmapsConvertBothWays) {
  QImage source = Canvas(3, 2, 0x80FF0000);
  win::HBITMAP hbm = win::CreateBitmapFromImage(source);
  GpBitmap* fromGdi = nullptr;
  ASSERT_EQ(GdipCreateBitmapFromHBITMAP(hbm, nullptr, &fromGdi), Ok);
  ARGB argb = 0;
  GdipBitmapGetPixel(fromGdi, 0, 0, &argb);
  EXPECT_EQ(argb >> 24, 0xFFu) << "a GDI bitmap has no alpha for GDI+";

  win::HBITMAP back = nullptr;
  ASSERT_EQ(GdipCreateHBITMAPFromBitmap(fromGdi, &back, 0xFF000000), Ok);
  EXPECT_EQ(win::BitmapImage(back)->size(), QSize(3, 2));
  GdipDisposeImage(fromGdi);
  win::DeleteObject(hbm);
  win::DeleteObject(back);
}

TEST(GdipDeviceContexts, IconKeepsItsAlpha) {
  win::HICON icon = win::CreateIconFromImage(Canvas(16, 16, 0x80336699));
  GpBitmap* bitmap = nullptr;
  ASSERT_EQ(GdipCreateBitmapFromHICON(icon, &bitmap), Ok);
  ARGB argb = 0;
  GdipBitmapGetPixel(bitmap, 8, 8, &argb);
  // Only alpha is compared, because the canvas is premultiplied and its colour channels may come
  // back slightly rounded at half alpha.
  EXPECT_EQ(argb >> 24, 0x80u);
  GdipDisposeImage(bitmap);
  win::DestroyIcon(icon);
}

}  // namespace
