/*
 * Creates and tears down drawing buffers whose handles the caller owns and passes by reference.
 * Both functions dismantle in one order: the graphics, then the displaced bitmap back into the DC,
 * then the kit's bitmap, because GDI does not delete a bitmap that is still selected. Null handles
 * are skipped, so a first creation and a repeated release need no special case.
 */
#include "uikit/kit_buffers.h"

using namespace platform::win;
using namespace platform::gdip;

namespace uikit {

void MakeBufferBitmap(int width, int height, HDC dc, HBITMAP& bitmap, HGDIOBJ& displaced, GpGraphics*& graphics) {
  if (graphics) GdipDeleteGraphics(graphics);
  graphics = nullptr;
  if (displaced) SelectObject(dc, displaced);
  displaced = nullptr;
  if (bitmap) DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
  bitmap = nullptr;

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  // A positive height makes the DIB bottom-up: the first row in memory is the lowest on screen.
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  info.bmiHeader.biSizeImage = DWORD(width) * DWORD(height) * 4;
  void* bits = nullptr;
  bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap) displaced = SelectObject(dc, reinterpret_cast<HGDIOBJ>(bitmap));
  // Comes after the selection, so the graphics draws on the new bitmap.
  if (GdipCreateFromHDC(dc, &graphics) == Ok) {
    GdipSetSmoothingMode(graphics, SmoothingModeAntiAlias);
    GdipSetTextRenderingHint(graphics, TextRenderingHintAntiAliasGridFit);
  }
}

void ReleaseBuffer(HDC& dc, HBITMAP& bitmap, HGDIOBJ& displaced, GpGraphics*& graphics) {
  if (graphics) GdipDeleteGraphics(graphics);
  if (dc && displaced) SelectObject(dc, displaced);
  if (bitmap) DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
  if (dc) DeleteDC(dc);
  graphics = nullptr;
  displaced = nullptr;
  bitmap = nullptr;
  dc = nullptr;
}

}  // namespace uikit
