// Images: decoding, bitmaps, pixels, frames, rotation and image attributes.

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cstring>

#include "platform/gdiplus/gp_objects.h"

namespace platform::gdip {

namespace {

// Decoded, converted and area-cloned pictures all pass through here, so they share one
// premultiplied layout. Bitmaps made over a caller's scan0 keep the caller's layout instead.
QImage ToStorage(const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32_Premultiplied); }

// Reads every frame; an icon file keeps only its largest picture.
ImageData* Decode(const QByteArray& bytes) {
  QBuffer buffer;
  buffer.setData(bytes);
  if (!buffer.open(QIODevice::ReadOnly)) return nullptr;
  QImageReader reader(&buffer);
  // The format is taken from the bytes themselves, so a file with a misleading extension still
  // loads.
  reader.setDecideFormatFromContent(true);
  const QByteArray format = reader.format().toLower();
  // An empty format means that no installed image reader recognised the bytes.
  if (format.isEmpty()) return nullptr;
  const bool gif = format == "gif";
  const bool ico = format == "ico" || format == "cur";

  auto* bitmap = new ImageData;
  bool hasAlpha = false;
  QImage frame;
  if (ico) {
    // The icon reader answers its pictures by index, not as a sequence.
    const int count = std::max(1, reader.imageCount());
    for (int i = 0; i < count; ++i) {
      // The first picture is read without a jump. A picture that fails ends the loop, and the best
      // one found so far is kept.
      if ((i > 0 && !reader.jumpToImage(i)) || !reader.read(&frame)) break;
      hasAlpha = hasAlpha || frame.hasAlphaChannel();
      const QImage& best = bitmap->frames.empty() ? frame : bitmap->frames[0];
      // Compares areas, so 16x16, 48x48 and 32x32 leave the 48x48 picture. The test is strict: of
      // two equal sizes the earlier one stays.
      if (bitmap->frames.empty() || frame.width() * frame.height() > best.width() * best.height())
        bitmap->frames.assign(1, ToStorage(frame));
    }
  } else {
    while (reader.read(&frame)) {
      hasAlpha = hasAlpha || frame.hasAlphaChannel();
      bitmap->frames.push_back(ToStorage(frame));
      // Formats other than GIF give one frame and leave the delay list empty.
      if (!gif) break;
      // Qt reports milliseconds while the frame delay property counts hundredths of a second: 100
      // ms becomes 10. A negative answer becomes 0. One delay is pushed per frame, so both lists
      // keep the same length and order.
      bitmap->delays.push_back(std::max(0, reader.nextImageDelay()) / 10);
      if (!reader.canRead()) break;
    }
  }
  if (bitmap->frames.empty()) {
    delete bitmap;
    return nullptr;
  }
  bitmap->animatedSource = gif;
  // Records what the source held, not how it is stored. One picture with an alpha channel is
  // enough, even an icon picture that was passed over for a larger one.
  bitmap->format = hasAlpha ? PixelFormat32bppARGB : PixelFormat24bppRGB;
  return bitmap;
}

GpStatus LoadBytes(const QByteArray& bytes, GpBitmap** bitmap) {
  ImageData* decoded = Decode(bytes);
  // Tells empty input apart from bytes that could not be decoded. In both cases the output pointer
  // is left untouched.
  if (!decoded) return bytes.isEmpty() ? InvalidParameter : UnknownImageFormat;
  *bitmap = decoded;
  return Ok;
}

// Checks existence before opening, so that a missing file and an unreadable one give different
// statuses. An empty file ends as UnknownImageFormat here, unlike in LoadBytes.
GpStatus LoadFile(const std::string& path, GpBitmap** bitmap) {
  if (!bitmap) return InvalidParameter;
  QFile file(ToQString(path));
  if (!file.exists()) return FileNotFound;
  if (!file.open(QIODevice::ReadOnly)) return AccessDenied;
  const QByteArray bytes = file.readAll();
  ImageData* decoded = Decode(bytes);
  if (!decoded) return UnknownImageFormat;
  *bitmap = decoded;
  return Ok;
}

bool SameGuid(const GUID* a, const GUID& b) { return a && *a == b; }

// Anything but the time dimension of a GIF counts as a single frame, so index 0 stays selectable
// on still images.
UINT FrameCount(const ImageData* image, const GUID* dimension) {
  if (SameGuid(dimension, FrameDimensionTime) && image->animatedSource) return static_cast<UINT>(image->frames.size());
  return 1;
}

// Maps the memory layouts that callers may supply or lock. Format_Invalid is the answer for the
// rest, and callers must test for it before building a QImage.
QImage::Format Scan0Format(PixelFormat format) {
  switch (format) {
    case PixelFormat32bppARGB: return QImage::Format_ARGB32;
    case PixelFormat32bppPARGB: return QImage::Format_ARGB32_Premultiplied;
    case PixelFormat32bppRGB: return QImage::Format_RGB32;
    case PixelFormat24bppRGB: return QImage::Format_BGR888;
    default: return QImage::Format_Invalid;
  }
}

}  // namespace

GpStatus GdipLoadImageFromStream(const void* data, std::size_t size, GpImage** image) {
  if (!data || !image) return InvalidParameter;
  GpBitmap* bitmap = nullptr;
  // QByteArray makes its own copy of the data, so the caller may release the buffer once this
  // returns.
  const GpStatus status = LoadBytes(QByteArray(static_cast<const char*>(data), static_cast<qsizetype>(size)), &bitmap);
  // Goes through a local GpBitmap pointer because the output has the base type; it is written on
  // success alone.
  if (status == Ok) *image = bitmap;
  return status;
}

GpStatus GdipCreateBitmapFromStream(const void* data, std::size_t size, GpBitmap** bitmap) {
  if (!data || !bitmap) return InvalidParameter;
  return LoadBytes(QByteArray(static_cast<const char*>(data), static_cast<qsizetype>(size)), bitmap);
}

GpStatus GdipLoadImageFromFile(const std::string& path, GpImage** image) {
  if (!image) return InvalidParameter;
  GpBitmap* bitmap = nullptr;
  const GpStatus status = LoadFile(path, &bitmap);
  if (status == Ok) *image = bitmap;
  return status;
}

GpStatus GdipCreateBitmapFromFile(const std::string& path, GpBitmap** bitmap) { return LoadFile(path, bitmap); }

// With scan0 the bitmap is a view of the caller's pixels in the caller's layout; without it, the
// bitmap owns a transparent picture. The caller's buffer must outlive the bitmap, since disposing
// of the bitmap does not free it.
GpStatus GdipCreateBitmapFromScan0(INT width, INT height, INT stride, PixelFormat format, std::uint8_t* scan0,
                                   GpBitmap** bitmap) {
  if (!bitmap || width <= 0 || height <= 0) return InvalidParameter;
  const QImage::Format qformat = Scan0Format(format);
  if (qformat == QImage::Format_Invalid) return InvalidParameter;
  auto* b = new ImageData;
  b->format = format;
  if (scan0) {
    // The stride matters just when memory is supplied; a null scan0 accepts any value.
    if (stride <= 0) {
      delete b;
      return InvalidParameter;
    }
    b->frames.emplace_back(scan0, width, height, stride, qformat);  // shares the caller's memory
  } else {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // QImage reports a failed allocation by being null rather than by throwing.
    if (image.isNull()) {
      delete b;
      return OutOfMemory;
    }
    // A new QImage holds undefined pixels; zero is fully transparent in the premultiplied format.
    image.fill(0);
    b->frames.push_back(image);
  }
  *bitmap = b;
  return Ok;
}

GpStatus GdipCreateBitmapFromQImage(const QImage& image, GpBitmap** bitmap) {
  if (!bitmap || image.isNull()) return InvalidParameter;
  auto* b = new ImageData;
  b->format = image.hasAlphaChannel() ? PixelFormat32bppARGB : PixelFormat24bppRGB;
  b->frames.push_back(ToStorage(image));
  *bitmap = b;
  return Ok;
}

// Frees the frames and any open lock with the object, so pointers from GdipImageQImage or a lock's
// Scan0 end here too.
GpStatus GdipDisposeImage(GpImage* image) {
  if (!image) return InvalidParameter;
  delete image;
  return Ok;
}

GpStatus GdipCloneImage(GpImage* image, GpImage** clone) {
  if (!image || !clone) return InvalidParameter;
  auto* c = new ImageData(*Data(image));
  // Copying ImageData copies QImage handles that still refer to the same pixels; copy() gives each
  // frame its own.
  for (QImage& frame : c->frames) frame = frame.copy();  // never shares the caller's scan0 memory
  *clone = c;
  return Ok;
}

GpStatus GdipCloneBitmapArea(REAL x, REAL y, REAL width, REAL height, PixelFormat format, GpBitmap* source,
                             GpBitmap** clone) {
  // The casts cut towards zero, so 10.9 becomes 10. Position and size are cut separately, without
  // regard to the right or bottom edge.
  return GdipCloneBitmapAreaI(INT(x), INT(y), INT(width), INT(height), format, source, clone);
}

GpStatus GdipCloneBitmapAreaI(INT x, INT y, INT width, INT height, PixelFormat format, GpBitmap* source,
                              GpBitmap** clone) {
  if (!source || !clone || Data(source)->frames.empty() || width <= 0 || height <= 0) return InvalidParameter;
  const QImage& from = Data(source)->current();
  // The area must lie wholly inside the current frame; it is rejected rather than clipped. In a
  // 100 wide frame, x = 60 with width 40 just fits, and width 41 fails.
  if (x < 0 || y < 0 || x + width > from.width() || y + height > from.height()) return InvalidParameter;
  auto* c = new ImageData;
  // Stores the requested format as a label for GdipGetImagePixelFormat. The pixels themselves go
  // to the common storage layout.
  c->format = format;
  c->frames.push_back(ToStorage(from.copy(x, y, width, height)));
  *clone = c;
  return Ok;
}

GpStatus GdipGetImageWidth(GpImage* image, UINT* width) {
  if (!image || !width || Data(image)->frames.empty()) return InvalidParameter;
  *width = static_cast<UINT>(Data(image)->current().width());
  return Ok;
}

GpStatus GdipGetImageHeight(GpImage* image, UINT* height) {
  if (!image || !height || Data(image)->frames.empty()) return InvalidParameter;
  *height = static_cast<UINT>(Data(image)->current().height());
  return Ok;
}

// Answers the recorded format, which may differ from the layout of the frames: an opaque file
// reports 24 bits although its frames are stored with 32.
GpStatus GdipGetImagePixelFormat(GpImage* image, PixelFormat* format) {
  if (!image || !format) return InvalidParameter;
  *format = Data(image)->format;
  return Ok;
}

// pixelColor undoes the premultiplication, so the caller gets straight ARGB. Coordinates outside
// the current frame are an error.
GpStatus GdipBitmapGetPixel(GpBitmap* bitmap, INT x, INT y, ARGB* color) {
  if (!bitmap || !color || Data(bitmap)->frames.empty()) return InvalidParameter;
  const QImage& image = Data(bitmap)->current();
  if (!image.valid(x, y)) return InvalidParameter;
  *color = image.pixelColor(x, y).rgba();
  return Ok;
}

GpStatus GdipBitmapSetPixel(GpBitmap* bitmap, INT x, INT y, ARGB color) {
  if (!bitmap || Data(bitmap)->frames.empty()) return InvalidParameter;
  QImage& image = Data(bitmap)->current();
  if (!image.valid(x, y)) return InvalidParameter;
  // Takes a straight colour and converts it to the frame's layout. In a premultiplied frame a low
  // alpha loses colour precision, so reading the pixel back may give slightly different channels.
  image.setPixelColor(x, y, ToQColor(color));
  return Ok;
}

GpStatus GdipImageGetFrameCount(GpImage* image, const GUID* dimensionID, UINT* count) {
  if (!image || !dimensionID || !count) return InvalidParameter;
  *count = FrameCount(Data(image), dimensionID);
  return Ok;
}

GpStatus GdipImageSelectActiveFrame(GpImage* image, const GUID* dimensionID, UINT frameIndex) {
  if (!image || !dimensionID) return InvalidParameter;
  // Valid indexes run from 0 to the count minus 1, which keeps current() within the frame list.
  // Drawing, sizes and pixel access all follow the frame chosen here.
  if (frameIndex >= FrameCount(Data(image), dimensionID)) return InvalidParameter;
  Data(image)->active = frameIndex;
  return Ok;
}

// Callers ask for this size first, allocate that much and pass it to GdipGetPropertyItem. Three
// delays need the header plus 12 bytes.
GpStatus GdipGetPropertyItemSize(GpImage* image, PROPID propId, UINT* size) {
  if (!image || !size) return InvalidParameter;
  if (propId != PropertyTagFrameDelay || !Data(image)->animatedSource) return PropertyNotFound;
  *size = static_cast<UINT>(sizeof(PropertyItem) + Data(image)->delays.size() * sizeof(std::int32_t));
  return Ok;
}

GpStatus GdipGetPropertyItem(GpImage* image, PROPID propId, UINT propSize, PropertyItem* buffer) {
  if (!image || !buffer) return InvalidParameter;
  UINT needed = 0;
  const GpStatus status = GdipGetPropertyItemSize(image, propId, &needed);
  if (status != Ok) return status;
  if (propSize < needed) return InvalidParameter;
  // The values sit directly behind the header in the caller's single block. The value pointer
  // therefore refers into that block and is not valid for a copy moved elsewhere.
  auto* value = reinterpret_cast<std::uint8_t*>(buffer) + sizeof(PropertyItem);
  buffer->id = propId;
  buffer->length = static_cast<std::uint32_t>(Data(image)->delays.size() * sizeof(std::int32_t));
  buffer->type = PropertyTagTypeLong;
  buffer->value = value;
  // An empty list may have a null data(), which memcpy must not be given.
  if (buffer->length) std::memcpy(value, Data(image)->delays.data(), buffer->length);
  return Ok;
}

GpStatus GdipImageRotateFlip(GpImage* image, RotateFlipType rfType) {
  if (!image || rfType < RotateNoneFlipNone || rfType > Rotate270FlipX) return InvalidParameter;
  // The types run from 0 to 7: the low two bits are the quarter turns and the upper half adds the
  // flip. Rotate90FlipX is 5, so 5 % 4 gives one turn, with the flip set.
  const int quarterTurns = rfType % 4;  // clockwise
  const bool flipX = rfType >= RotateNoneFlipX;
  if (quarterTurns == 0 && !flipX) return Ok;
  // Turns every frame, not just the current one, so that an animation keeps one orientation and
  // size.
  for (QImage& frame : Data(image)->frames) {
    QImage turned = quarterTurns ? frame.transformed(QTransform().rotate(90.0 * quarterTurns)) : frame.copy();
    // The flip comes after the turn; the other order would give a different picture for 90 and 270
    // degrees.
    frame = flipX ? turned.mirrored(true, false) : turned;
  }
  return Ok;
}

// Hands out a converted copy of the area, not the frame's own memory. Changes made through Scan0
// reach the frame in GdipBitmapUnlockBits, and then just if the write flag was given here.
GpStatus GdipBitmapLockBits(GpBitmap* bitmap, const RectI* rect, UINT flags, PixelFormat format,
                            BitmapData* lockedData) {
  if (!bitmap || !lockedData || Data(bitmap)->frames.empty()) return InvalidParameter;
  ImageData* data = Data(bitmap);
  // One lock at a time: a second would replace the buffer the first caller still holds.
  if (data->locked) return WrongState;
  const QImage& frame = data->current();
  const QRect area = rect ? QRect(rect->X, rect->Y, rect->Width, rect->Height) : frame.rect();
  const QImage::Format qformat = Scan0Format(format);
  // Everything is checked before the lock state is touched, so a failed call leaves the bitmap
  // unlocked.
  if (area.isEmpty() || !frame.rect().contains(area) || qformat == QImage::Format_Invalid) return InvalidParameter;
  data->locked = frame.copy(area).convertToFormat(qformat);
  data->lockedArea = area;
  data->lockFlags = flags;
  lockedData->Width = static_cast<UINT>(area.width());
  lockedData->Height = static_cast<UINT>(area.height());
  lockedData->Stride = static_cast<INT>(data->locked->bytesPerLine());
  lockedData->PixelFormat = format;
  // This memory belongs to the bitmap and is valid until the unlock resets it. Rows are Stride
  // bytes apart, which can exceed the width times the pixel size because QImage aligns rows.
  lockedData->Scan0 = data->locked->bits();
  lockedData->Reserved = 0;
  return Ok;
}

GpStatus GdipBitmapUnlockBits(GpBitmap* bitmap, BitmapData* lockedData) {
  if (!bitmap || !lockedData) return InvalidParameter;
  ImageData* data = Data(bitmap);
  if (!data->locked) return WrongState;
  if (data->lockFlags & ImageLockModeWrite) {
    QPainter painter(&data->current());
    // Source mode replaces the pixels, alpha included. The default mode would blend, so pixels
    // made transparent by the caller would leave the old ones showing.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(data->lockedArea.topLeft(), *data->locked);
  }
  // Releases the copy and, as the empty state means unlocked, allows the next lock.
  data->locked.reset();
  return Ok;
}

// Lends a pointer to the current frame. The image keeps ownership, and selecting another frame
// does not redirect a pointer already handed out.
QImage* GdipImageQImage(GpImage* image) {
  if (!image || Data(image)->frames.empty()) return nullptr;
  return &Data(image)->current();
}

// ---- image attributes ----

GpStatus GdipCreateImageAttributes(GpImageAttributes** attributes) {
  if (!attributes) return InvalidParameter;
  *attributes = new GpImageAttributes;
  return Ok;
}

GpStatus GdipDisposeImageAttributes(GpImageAttributes* attributes) {
  if (!attributes) return InvalidParameter;
  delete attributes;
  return Ok;
}

GpStatus GdipCloneImageAttributes(const GpImageAttributes* attributes, GpImageAttributes** clone) {
  if (!attributes || !clone) return InvalidParameter;
  *clone = new GpImageAttributes(*attributes);
  return Ok;
}

GpStatus GdipSetImageAttributesColorMatrix(GpImageAttributes* attributes, ColorAdjustType type, int enableFlag,
                                           const ColorMatrix* colorMatrix, const ColorMatrix*, ColorMatrixFlags) {
  if (!attributes) return InvalidParameter;
  // Other categories are accepted without being stored, so they cannot overwrite the matrix used
  // for images.
  if (type != ColorAdjustTypeDefault && type != ColorAdjustTypeBitmap) return Ok;  // only images are drawn with them
  if (!enableFlag) {
    // The old matrix stays in place but is not read while the flag is off.
    attributes->hasMatrix = false;
    return Ok;
  }
  if (!colorMatrix) return InvalidParameter;
  attributes->hasMatrix = true;
  // Copied by value, so the caller's matrix may go away after the call.
  attributes->matrix = *colorMatrix;
  return Ok;
}

GpStatus GdipSetImageAttributesWrapMode(GpImageAttributes* attributes, WrapMode wrap, ARGB, int) {
  if (!attributes) return InvalidParameter;
  attributes->wrap = wrap;
  return Ok;
}

}  // namespace platform::gdip
