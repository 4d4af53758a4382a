/*
 * Wraps GDI+ images and string formats so that each object holds one handle and releases it on
 * destruction. The loaders and converters drop the old image before they try the new one, so a
 * failed load leaves the object empty, not with its former picture. The queries and setters check
 * the handle first and answer 0 or false without one. Frame calls work along the time dimension,
 * that is, on animation frames.
 */
#include "uikit/dui_image.h"

#include <cstring>

using namespace platform::win;
using namespace platform::gdip;

namespace uikit {

DuiImage::~DuiImage() { Dispose(); }

// The image goes before its bytes, because it was created over memoryBlock_. Clearing alone would
// keep the vector's capacity, hence the shrink.
void DuiImage::Dispose() {
  if (handle_) GdipDisposeImage(handle_);
  handle_ = nullptr;
  memoryBlock_.clear();
  memoryBlock_.shrink_to_fit();
}

// The argument must not be this object's own MemoryBlock(), which Dispose empties before the copy
// is made.
GpImage* DuiImage::LoadFromMemory(const std::vector<std::uint8_t>& bytes) {
  Dispose();
  if (bytes.empty()) return nullptr;
  // The image is loaded from this copy, not from the caller's vector, so the caller may free its
  // bytes while the image is in use.
  memoryBlock_ = bytes;
  GpImage* image = nullptr;
  if (GdipLoadImageFromStream(memoryBlock_.data(), memoryBlock_.size(), &image) != Ok || !image) {
    memoryBlock_.clear();
    return nullptr;
  }
  handle_ = image;
  return handle_;
}

GpImage* DuiImage::LoadFromFile(const std::string& path) {
  Dispose();
  GpImage* image = nullptr;
  if (GdipLoadImageFromFile(path, &image) == Ok) handle_ = image;
  return handle_;
}

bool DuiImage::CreateBitmap(int width, int height) {
  Dispose();
  GpBitmap* bitmap = nullptr;
  if (GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppARGB, nullptr, &bitmap) != Ok) return false;
  handle_ = reinterpret_cast<GpImage*>(bitmap);
  return true;
}

GpImage* DuiImage::FromIcon(HICON icon) {
  Dispose();
  // Icons here are always 32-bit with their own alpha, which the bitmap keeps.
  GpBitmap* bitmap = nullptr;
  if (icon && GdipCreateBitmapFromHICON(icon, &bitmap) == Ok) handle_ = reinterpret_cast<GpImage*>(bitmap);
  return handle_;
}

GpImage* DuiImage::FromHBitmap(HBITMAP bitmap) {
  Dispose();
  GpBitmap* converted = nullptr;
  if (bitmap && GdipCreateBitmapFromHBITMAP(bitmap, nullptr, &converted) == Ok)
    handle_ = reinterpret_cast<GpImage*>(converted);
  return handle_;
}

// The object owns the adopted handle from here on: the next Dispose, load or destructor releases
// it, so the caller must not. memoryBlock_ stays as it was.
GpImage* DuiImage::SetHandle(GpImage* handle) {
  handle_ = handle;
  return handle_;
}

int DuiImage::Width() const {
  UINT width = 0;
  if (handle_) GdipGetImageWidth(handle_, &width);
  return int(width);
}

int DuiImage::Height() const {
  UINT height = 0;
  if (handle_) GdipGetImageHeight(handle_, &height);
  return int(height);
}

// A result of 0 can also be a real pixel, fully transparent black.
std::uint32_t DuiImage::GetPixel(int x, int y) const {
  ARGB colour = 0;
  if (handle_ && GdipBitmapGetPixel(reinterpret_cast<GpBitmap*>(handle_), x, y, &colour) != Ok) colour = 0;
  return colour;
}

int DuiImage::FrameCount() const {
  UINT count = 0;
  if (handle_) GdipImageGetFrameCount(handle_, &FrameDimensionTime, &count);
  return int(count);
}

bool DuiImage::FrameDelays(std::vector<std::int32_t>& delays) const {
  if (!handle_) return false;
  UINT size = 0;
  if (GdipGetPropertyItemSize(handle_, PropertyTagFrameDelay, &size) != Ok || size == 0) return false;
  // The buffer takes the size the library reports, not sizeof(PropertyItem), because the values
  // follow the structure in the same block.
  std::vector<std::uint8_t> buffer(size, 0);
  auto* item = reinterpret_cast<PropertyItem*>(buffer.data());
  if (GdipGetPropertyItem(handle_, PropertyTagFrameDelay, size, item) != Ok) return false;
  // A LONG item must carry data, while an SLONG item passes even when empty and then yields true
  // with no delays.
  const bool usable =
      (item->type == PropertyTagTypeLong && item->length > 0 && item->value) || item->type == PropertyTagTypeSLONG;
  if (!usable) return false;
  // The item's length is in bytes and each delay takes four, so a length of 12 gives 3 delays.
  // They are copied out because the buffer ends with this call.
  delays.assign(item->length / 4, 0);
  if (item->value && !delays.empty()) std::memcpy(delays.data(), item->value, delays.size() * 4);
  return true;
}

bool DuiImage::SelectFrame(int index) {
  return handle_ && GdipImageSelectActiveFrame(handle_, &FrameDimensionTime, UINT(index)) == Ok;
}

void DuiImage::RotateFlip(int rotateFlipType) {
  if (handle_) GdipImageRotateFlip(handle_, RotateFlipType(rotateFlipType));
}

DuiStringFormat::~DuiStringFormat() { Delete(); }

void DuiStringFormat::Delete() {
  if (handle_) GdipDeleteStringFormat(handle_);
  handle_ = nullptr;
}

void DuiStringFormat::CreateGenericTypographic() {
  Delete();
  GdipStringFormatGetGenericTypographic(&handle_);
}

bool DuiStringFormat::SetAlign(int alignment) {
  return handle_ && GdipSetStringFormatAlign(handle_, StringAlignment(alignment)) == Ok;
}

bool DuiStringFormat::SetTrimming(int trimming) {
  return handle_ && GdipSetStringFormatTrimming(handle_, StringTrimming(trimming)) == Ok;
}

bool DuiStringFormat::SetHotkeyPrefix(int prefix) {
  return handle_ && GdipSetStringFormatHotkeyPrefix(handle_, prefix) == Ok;
}

bool DuiStringFormat::SetFlags(int flags) { return handle_ && GdipSetStringFormatFlags(handle_, flags) == Ok; }

// Without a format the answer is StringAlignmentNear, the same as for a format aligned that way.
int DuiStringFormat::GetAlign() const {
  StringAlignment alignment = StringAlignmentNear;
  if (handle_) GdipGetStringFormatAlign(handle_, &alignment);
  return int(alignment);
}

}  // namespace uikit
