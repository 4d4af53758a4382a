// Device contexts over QImage, DIB sections, blits and blends, layered
// presents and window regions.
#include <QBitmap>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "platform/win/window_object.h"

namespace platform::win {
namespace {

// Resolves the image a DC draws into, afresh on each call. A window DC stores only its window's
// handle, so a window no longer live gives null here instead of a stale buffer; a memory DC gives
// the image of whatever bitmap is selected now. Callers therefore check for null and do not keep
// the pointer across calls.
QImage* TargetOf(HDC hdc) {
  if (hdc == nullptr) return nullptr;
  if (hdc->window) {
    WindowObject* window = Live(hdc->window);
    if (window == nullptr) return nullptr;
    EnsureBackBuffer(window);
    return &window->backBuffer;
  }
  return hdc->selected ? &hdc->selected->image : nullptr;
}

// Blits into a window DC show on the window's next paint, which this schedules.
void Touched(HDC hdc, const QRect& rect) {
  if (hdc == nullptr || hdc->window == nullptr) return;
  WindowObject* window = Live(hdc->window);
  if (window == nullptr || window->widget == nullptr) return;
  // Inside WM_PAINT the buffer is shown when the procedure returns.
  if (!window->paintRect.isNull()) return;
  window->widget->update(rect);
}

// Draws a rectangle of one DC's image into another's. Overlapping copies
// within one bitmap read the pixels as they were before the copy.
BOOL Compose(HDC dst, const QRect& to, HDC src, const QRect& from, QPainter::CompositionMode mode, double opacity) {
  QImage* target = TargetOf(dst);
  QImage* source = TargetOf(src);
  // An empty QRect includes one of negative width or height, so a blit asked to mirror by a
  // negative size is refused with FALSE.
  if (target == nullptr || source == nullptr || to.isEmpty() || from.isEmpty()) return FALSE;
  QImage copy;
  QRect sourceRect = from;
  // The images are compared, not the DCs: two DCs with the same bitmap selected overlap as well.
  // The copy holds only the source rectangle, so its coordinates start again at zero: from (10,
  // 20) sized 30 by 40 becomes (0, 0) sized 30 by 40.
  if (source == target) {
    copy = source->copy(from);
    source = &copy;
    sourceRect = copy.rect();
  }
  QPainter p(target);
  p.setCompositionMode(mode);
  p.setOpacity(opacity);
  // Smoothing is for scaled copies alone; at equal sizes the pixels go over unfiltered.
  p.setRenderHint(QPainter::SmoothPixmapTransform, to.size() != from.size());
  p.drawImage(to, *source, sourceRect);
  p.end();
  Touched(dst, to);
  return TRUE;
}

// A new memory DC starts with a one-pixel bitmap, so it has an image to draw into before anything
// is selected. The DC owns that bitmap through stock; SelectObject hands it out as the previous
// object, to be selected back but not deleted by the caller.
HDC MakeMemoryDC() {
  auto* dc = new DCObject;
  dc->stock = std::make_unique<Bitmap>();
  dc->stock->image = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
  dc->stock->image.fill(Qt::transparent);
  dc->selected = dc->stock.get();
  return dc;
}

// Each window has one DC, made at the first request and owned by the window; later calls return
// the same pointer. This does not count the DC as taken: GetDC does that itself, and BeginPaint
// needs no ReleaseDC.
HDC WindowDC(HWND hwnd) {
  WindowObject* window = Live(hwnd);
  if (window == nullptr) return nullptr;
  if (!window->windowDC) {
    window->windowDC = std::make_unique<DCObject>();
    window->windowDC->window = hwnd;
  }
  window->backBufferUsed = true;
  EnsureBackBuffer(window);
  return window->windowDC.get();
}

}  // namespace

QImage* DCImage(HDC hdc) { return TargetOf(hdc); }
QImage* BitmapImage(HBITMAP bitmap) { return bitmap ? &AsBitmap(bitmap)->image : nullptr; }

// For code that draws straight into the image from DCImage: such drawing bypasses Compose, so
// nothing else schedules its showing. A null rect means the whole widget, and a memory DC is
// ignored.
void MarkDCDirty(HDC hdc, const RECT* rect) {
  if (hdc == nullptr || hdc->window == nullptr) return;
  WindowObject* window = Live(hdc->window);
  if (window == nullptr || window->widget == nullptr) return;
  Touched(hdc, rect ? QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top)
                    : window->widget->rect());
}

HBITMAP CreateBitmapFromImage(const QImage& image) {
  auto* bitmap = new Bitmap;
  // Bitmaps made here share one 32-bit premultiplied format, which GetPixel's raw read and the
  // blends count on.
  bitmap->image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  return bitmap;
}

// ---- painting a window --------------------------------------------------------------

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL) {
  WindowObject* window = Live(hwnd);
  if (window == nullptr || window->widget == nullptr) return FALSE;
  QRect r =
      rect ? QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top) : window->widget->rect();
  // The area is recorded twice: in invalid for BeginPaint and UpdateWindow, and with Qt, which
  // schedules the paint.
  window->invalid += r;
  window->widget->update(r);
  return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
  WindowObject* window = Live(hwnd);
  if (window == nullptr || window->widget == nullptr) return FALSE;
  // repaint runs the paint before returning, where update would only queue it. A hidden widget
  // keeps its invalid area for later, and the call still returns TRUE.
  if (!window->invalid.isEmpty() && window->widget->isVisible()) window->widget->repaint(window->invalid);
  return TRUE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
  WindowObject* window = Live(hwnd);
  if (window == nullptr) return nullptr;
  HDC dc = WindowDC(hwnd);
  if (paint) {
    // During a Qt paint the rectangle is the one being painted; for a paint begun by hand it is
    // the box around all that was invalidated. It is read before invalid is cleared below.
    QRect r = !window->paintRect.isNull() ? window->paintRect : window->invalid.boundingRect();
    *paint = PAINTSTRUCT{};
    paint->hdc = dc;
    // RECT's right and bottom lie one past the last pixel, while QRect::right() is the last pixel
    // itself: left 10 and width 100 must give 110, not 109.
    paint->rcPaint = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  }
  window->invalid = QRegion();
  return dc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
  WindowObject* window = Live(hwnd);
  if (window == nullptr) return FALSE;
  // Outside a Qt paint (a WM_PAINT sent by hand) the drawing shows on the next one.
  if (window->paintRect.isNull() && window->widget && paint) {
    const RECT& r = paint->rcPaint;
    window->widget->update(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top));
  }
  return TRUE;
}

HDC GetDC(HWND hwnd) {
  // With no window there is no screen to draw on: the caller gets a memory DC of its own, which
  // ReleaseDC deletes.
  if (hwnd == nullptr) return MakeMemoryDC();
  HDC dc = WindowDC(hwnd);
  if (dc) ++Live(hwnd)->windowDCTaken;
  return dc;
}
HDC GetWindowDC(HWND hwnd) { return GetDC(hwnd); }

int ReleaseDC(HWND hwnd, HDC hdc) {
  if (hdc == nullptr) return 0;
  // This is asked before hdc's own fields are read, as the window may have gone while its DC was
  // taken.
  if (ReleaseDepartedWindowDC(hdc)) return 1;
  if (hdc->window == nullptr) {
    DeleteDC(hdc);
    return 1;
  }
  // A window DC lives as long as its window (longer while taken: see
  // ReleaseDepartedWindowDC); what was drawn is already scheduled.
  (void)hwnd;
  // The count stops at zero, so an extra release cannot upset later GetDC calls.
  if (WindowObject* window = Live(hdc->window); window && window->windowDCTaken > 0) --window->windowDCTaken;
  return 1;
}

// ---- memory DCs and bitmaps ---------------------------------------------------------

HDC CreateCompatibleDC(HDC) { return MakeMemoryDC(); }

// A window's DC belongs to its window and is refused. Deleting a memory DC frees its stock bitmap,
// but a bitmap the caller selected stays the caller's.
BOOL DeleteDC(HDC hdc) {
  if (hdc == nullptr || hdc->window) return FALSE;
  delete hdc;
  return TRUE;
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT, void** bits, HANDLE, DWORD) {
  if (bits) *bits = nullptr;
  if (info == nullptr || info->bmiHeader.biBitCount != 32 || info->bmiHeader.biWidth <= 0 ||
      info->bmiHeader.biHeight == 0)
    return nullptr;
  int width = info->bmiHeader.biWidth;
  int height = std::abs(info->bmiHeader.biHeight);
  auto* bitmap = new Bitmap;
  bitmap->image = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
  // QImage comes out null when its pixels cannot be allocated; *bits is still null from the start
  // of the call.
  if (bitmap->image.isNull()) {
    delete bitmap;
    return nullptr;
  }
  bitmap->image.fill(Qt::transparent);  // a new DIB section is zeroed
  // The caller draws through this pointer, so the image must keep this buffer. Assigning another
  // image to it, or painting on it while a QImage copy shares its pixels, would move the bitmap to
  // other memory.
  if (bits) *bits = bitmap->image.bits();
  return bitmap;
}

HBITMAP CreateCompatibleBitmap(HDC, int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  auto* bitmap = new Bitmap;
  bitmap->image = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
  bitmap->image.fill(Qt::transparent);
  return bitmap;
}

// Only bitmaps can be selected, and only into memory DCs; anything else returns null and changes
// nothing. The DC does not take ownership.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
  if (hdc == nullptr || object == nullptr) return nullptr;
  if (auto* bitmap = dynamic_cast<Bitmap*>(object)) {
    if (hdc->window) return nullptr;  // a window DC draws into its window
    HBITMAP previous = hdc->selected;
    hdc->selected = bitmap;
    return previous;
  }
  return nullptr;
}

// A bitmap must be selected out of its DC first, since the DC keeps a plain pointer to it.
BOOL DeleteObject(HGDIOBJ object) {
  if (object == nullptr) return FALSE;
  delete object;
  return TRUE;
}

// A null out asks for the size needed; a buffer smaller than that, or an object that is no bitmap,
// gives 0.
int GetObject(HGDIOBJ object, int size, void* out) {
  auto* bitmap = dynamic_cast<Bitmap*>(object);
  if (bitmap == nullptr) return 0;
  if (out == nullptr) return static_cast<int>(sizeof(BITMAP));
  if (size < static_cast<int>(sizeof(BITMAP))) return 0;
  BITMAP bm;
  bm.bmWidth = bitmap->image.width();
  bm.bmHeight = bitmap->image.height();
  bm.bmWidthBytes = static_cast<LONG>(bitmap->image.bytesPerLine());
  bm.bmBits = bitmap->image.bits();
  *static_cast<BITMAP*>(out) = bm;
  return static_cast<int>(sizeof(BITMAP));
}

// ---- blits ---------------------------------------------------------------------------

BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD) {
  return StretchBlt(dst, x, y, width, height, src, srcX, srcY, width, height, SRCCOPY);
}

BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth, int srcHeight,
                DWORD) {
  // All 32 bits are copied, alpha too.
  return Compose(dst, QRect(x, y, width, height), src, QRect(srcX, srcY, srcWidth, srcHeight),
                 QPainter::CompositionMode_Source, 1.0);
}

BOOL AlphaBlend(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth, int srcHeight,
                BLENDFUNCTION blend) {
  // Source with an opacity interpolates every channel; SourceOver lays a
  // premultiplied source over the destination.
  QPainter::CompositionMode mode =
      (blend.AlphaFormat & AC_SRC_ALPHA) ? QPainter::CompositionMode_SourceOver : QPainter::CompositionMode_Source;
  // With the Source mode, a constant alpha of 51 is an opacity of 0.2: a channel of 200 over 100
  // becomes 200 * 0.2 + 100 * 0.8 = 120.
  return Compose(dst, QRect(x, y, width, height), src, QRect(srcX, srcY, srcWidth, srcHeight), mode,
                 blend.SourceConstantAlpha / 255.0);
}

COLORREF GetPixel(HDC hdc, int x, int y) {
  QImage* image = TargetOf(hdc);
  if (image == nullptr || !image->rect().contains(x, y)) return 0xFFFFFFFF;  // CLR_INVALID
  // Channels are returned as stored, not divided by alpha: in a premultiplied bitmap, white at
  // alpha 128 reads as 128, 128, 128.
  QRgb px = reinterpret_cast<const QRgb*>(image->constScanLine(y))[x];
  return RGB(qRed(px), qGreen(px), qBlue(px));
}

BOOL UpdateLayeredWindow(HWND hwnd, HDC, const POINT* dstPos, const SIZE* size, HDC hdcSrc, const POINT* srcPos,
                         COLORREF, const BLENDFUNCTION* blend, DWORD) {
  WindowObject* window = Live(hwnd);
  if (window == nullptr || window->widget == nullptr || !(window->exStyle & WS_EX_LAYERED)) return FALSE;
  QWidget* w = window->widget;
  if (dstPos) w->move(dstPos->x, dstPos->y);
  QSize target = size ? QSize(size->cx, size->cy) : w->size();
  if (target.isEmpty()) return FALSE;
  if (size && w->size() != target) w->resize(target);
  ReportGeometry(window);
  // Reporting the new geometry can end with the window destroyed, so it is looked up again before
  // being touched.
  if (!Live(window)) return FALSE;
  if (hdcSrc) {
    QImage* source = TargetOf(hdcSrc);
    if (source == nullptr) return FALSE;
    QPoint from = srcPos ? QPoint(srcPos->x, srcPos->y) : QPoint(0, 0);
    QImage layer(target, QImage::Format_ARGB32_Premultiplied);
    // Where the source is smaller than the window, the rest of the layer stays transparent; a new
    // QImage's pixels are uninitialised.
    layer.fill(Qt::transparent);
    QPainter p(&layer);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.setOpacity(blend ? blend->SourceConstantAlpha / 255.0 : 1.0);
    p.drawImage(QPoint(0, 0), *source, QRect(from, target));
    p.end();
    window->layerImage = std::move(layer);
    if (!CompositionAvailable() && w->isWindow()) {
      // Nothing can show through: keep the window to its clearly visible pixels.
      window->widget->setMask(QBitmap::fromImage(window->layerImage.createAlphaMask(Qt::ThresholdAlphaDither)));
    }
  }
  w->update();
  return TRUE;
}

// ---- regions -------------------------------------------------------------------------

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  auto* region = new Region;
  // An empty or inverted rectangle still yields a region object, just an empty one.
  if (right > left && bottom > top) region->region = QRegion(left, top, right - left, bottom - top);
  return region;
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight) {
  auto* region = new Region;
  int width = right - left;
  int height = bottom - top;
  if (width <= 0 || height <= 0) return region;
  // The corner sizes are whole ellipse widths and heights, so they are halved, and capped so that
  // opposite corners meet at most: a corner 40 wide in a region 30 wide gives a radius of 15.
  double rx = std::min(cornerWidth, width) / 2.0;
  double ry = std::min(cornerHeight, height) / 2.0;
  if (rx < 1 || ry < 1) {
    region->region = QRegion(left, top, width, height);
    return region;
  }
  // Row by row: rows inside a corner band are shortened by the ellipse.
  QRegion shape;
  for (int row = 0; row < height; ++row) {
    // Measured at the row's middle, which keeps top and bottom alike. With height 20 and both
    // radii 4, rows 0 and 19 are each 3.5 from their band's inner edge, giving dx of about 1.94
    // and an inset of 2; row 3 is 0.5 away and gets 0.
    double cy = row + 0.5;
    double dy = 0;
    if (cy < ry)
      dy = ry - cy;
    else if (cy > height - ry)
      dy = cy - (height - ry);
    int inset = 0;
    if (dy > 0) {
      double t = dy / ry;
      double dx = rx * std::sqrt(std::max(0.0, 1.0 - t * t));
      inset = static_cast<int>(std::lround(rx - dx));
    }
    if (width - 2 * inset > 0) shape += QRect(left + inset, top + row, width - 2 * inset, 1);
  }
  region->region = shape;
  return region;
}

BOOL PtInRegion(HRGN region, int x, int y) {
  return region && AsRegion(region)->region.contains(QPoint(x, y)) ? TRUE : FALSE;
}

int SetWindowRgn(HWND hwnd, HRGN region, BOOL redraw) {
  WindowObject* window = Live(hwnd);
  if (window == nullptr || window->widget == nullptr) return 0;
  // The window owns the region from here on and frees the one it had; the caller must not delete
  // it. When the call returns 0 above, the region stays the caller's.
  window->region.reset(AsRegion(region));
  if (region)
    window->widget->setMask(AsRegion(region)->region);
  else
    window->widget->clearMask();
  if (redraw) window->widget->update();
  return 1;
}

// ---- icons ---------------------------------------------------------------------------

HICON CreateIconFromImage(const QImage& image) {
  auto* icon = new IconObject;
  icon->image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  return icon;
}

BOOL DestroyIcon(HICON icon) {
  delete icon;
  return icon ? TRUE : FALSE;
}

// Returned by value, so the image outlives DestroyIcon.
QImage IconImage(HICON icon) { return icon ? icon->image : QImage(); }

}  // namespace platform::win
