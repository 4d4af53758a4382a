#pragma once
// DuiImage owns one drawing-layer image (skins, sprites, pictures, icons);
// DuiStringFormat owns one string format for the kit's text drawing.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdiplus/gdiplus.h"
#include "platform/win/win.h"

namespace uikit {

class DuiImage {
 public:
  DuiImage() = default;
  ~DuiImage();
  DuiImage(const DuiImage&) = delete;
  DuiImage& operator=(const DuiImage&) = delete;

  // Releases the image and the bytes it was loaded from; harmless when empty.
  void Dispose();
  // Each load or create first disposes what the object held; 0 / false on failure.
  platform::gdip::GpImage* LoadFromMemory(const std::vector<std::uint8_t>& bytes);
  platform::gdip::GpImage* LoadFromFile(const std::string& path);
  bool CreateBitmap(int width, int height);
  platform::gdip::GpImage* FromIcon(platform::win::HICON icon);
  platform::gdip::GpImage* FromHBitmap(platform::win::HBITMAP bitmap);

  platform::gdip::GpImage* GetHandle() const { return handle_; }
  // Adopts a handle without releasing the previous one.
  platform::gdip::GpImage* SetHandle(platform::gdip::GpImage* handle);

  int Width() const;
  int Height() const;
  // 0 when there is no image or the point is outside it.
  std::uint32_t GetPixel(int x, int y) const;

  int FrameCount() const;
  // One delay per frame in hundredths of a second; false for an image without them.
  bool FrameDelays(std::vector<std::int32_t>& delays) const;
  bool SelectFrame(int index);
  void RotateFlip(int rotateFlipType);

  // The bytes the image was loaded from; they live as long as the image.
  const std::vector<std::uint8_t>& MemoryBlock() const { return memoryBlock_; }

 private:
  platform::gdip::GpImage* handle_ = nullptr;
  std::vector<std::uint8_t> memoryBlock_;
};

class DuiStringFormat {
 public:
  DuiStringFormat() = default;
  ~DuiStringFormat();
  DuiStringFormat(const DuiStringFormat&) = delete;
  DuiStringFormat& operator=(const DuiStringFormat&) = delete;

  void Delete();
  void CreateGenericTypographic();
  bool SetAlign(int alignment);
  bool SetTrimming(int trimming);
  bool SetHotkeyPrefix(int prefix);
  bool SetFlags(int flags);
  int GetAlign() const;
  platform::gdip::GpStringFormat* Handle() const { return handle_; }

 private:
  platform::gdip::GpStringFormat* handle_ = nullptr;
};

}  // namespace uikit
