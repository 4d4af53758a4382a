// String formats.

#include "platform/gdiplus/gp_objects.h"

namespace platform::gdip {

namespace {

// LayOutText reads two of these: with NoClip it leaves the clip empty, and with LineLimit it
// counts only lines that fit whole, where it would otherwise show a partly visible last line too.
constexpr INT kTypographicFlags = StringFormatFlagsNoClip | StringFormatFlagsNoFitBlackBox | StringFormatFlagsLineLimit;

// An enum argument can carry a number outside its named values. Without this check PlaceLines
// would treat an unknown horizontal alignment as Far and an unknown vertical one as Near.
bool ValidAlignment(StringAlignment a) { return a >= StringAlignmentNear && a <= StringAlignmentFar; }

}  // namespace

GpStatus GdipCreateStringFormat(INT formatAttributes, LANGID, GpStringFormat** format) {
  if (!format) return InvalidParameter;
  // The language argument is ignored, and members other than the flags keep the defaults of
  // GpStringFormat. The caller owns the object and gives it back through GdipDeleteStringFormat.
  auto* f = new GpStringFormat;
  f->flags = formatAttributes;
  *format = f;
  return Ok;
}

GpStatus GdipStringFormatGetGenericDefault(GpStringFormat** format) { return GdipCreateStringFormat(0, 0, format); }

GpStatus GdipStringFormatGetGenericTypographic(GpStringFormat** format) {
  if (!format) return InvalidParameter;
  auto* f = new GpStringFormat;
  f->flags = kTypographicFlags;
  f->trimming = StringTrimmingNone;
  // Makes LayOutText use no side padding. Other formats get a sixth of the font's pixel size on
  // each side, so 2 pixels for a 12 pixel font.
  f->typographic = true;
  *format = f;
  return Ok;
}

// Copies the whole object, measurable ranges included. The clone is a separate allocation, so each
// of the two needs its own delete.
GpStatus GdipCloneStringFormat(const GpStringFormat* format, GpStringFormat** clone) {
  if (!format || !clone) return InvalidParameter;
  *clone = new GpStringFormat(*format);
  return Ok;
}

GpStatus GdipDeleteStringFormat(GpStringFormat* format) {
  if (!format) return InvalidParameter;
  delete format;
  return Ok;
}

GpStatus GdipSetStringFormatAlign(GpStringFormat* format, StringAlignment align) {
  if (!format || !ValidAlignment(align)) return InvalidParameter;
  format->align = align;
  return Ok;
}

GpStatus GdipGetStringFormatAlign(GpStringFormat* format, StringAlignment* align) {
  if (!format || !align) return InvalidParameter;
  *align = format->align;
  return Ok;
}

GpStatus GdipSetStringFormatLineAlign(GpStringFormat* format, StringAlignment align) {
  if (!format || !ValidAlignment(align)) return InvalidParameter;
  format->lineAlign = align;
  return Ok;
}

GpStatus GdipGetStringFormatLineAlign(GpStringFormat* format, StringAlignment* align) {
  if (!format || !align) return InvalidParameter;
  *align = format->lineAlign;
  return Ok;
}

GpStatus GdipSetStringFormatFlags(GpStringFormat* format, INT flags) {
  if (!format) return InvalidParameter;
  // Replaces the whole set of flags. To add one flag, a caller reads the present value first and
  // combines the two.
  format->flags = flags;
  return Ok;
}

GpStatus GdipGetStringFormatFlags(GpStringFormat* format, INT* flags) {
  if (!format || !flags) return InvalidParameter;
  *flags = format->flags;
  return Ok;
}

GpStatus GdipSetStringFormatTrimming(GpStringFormat* format, StringTrimming trimming) {
  if (!format || trimming < StringTrimmingNone || trimming > StringTrimmingEllipsisPath) return InvalidParameter;
  format->trimming = trimming;
  return Ok;
}

GpStatus GdipGetStringFormatTrimming(GpStringFormat* format, StringTrimming* trimming) {
  if (!format || !trimming) return InvalidParameter;
  *trimming = format->trimming;
  return Ok;
}

GpStatus GdipSetStringFormatHotkeyPrefix(GpStringFormat* format, INT hotkeyPrefix) {
  if (!format || hotkeyPrefix < HotkeyPrefixNone || hotkeyPrefix > HotkeyPrefixHide) return InvalidParameter;
  format->hotkeyPrefix = hotkeyPrefix;
  return Ok;
}

GpStatus GdipGetStringFormatHotkeyPrefix(GpStringFormat* format, INT* hotkeyPrefix) {
  if (!format || !hotkeyPrefix) return InvalidParameter;
  *hotkeyPrefix = format->hotkeyPrefix;
  return Ok;
}

GpStatus GdipSetStringFormatMeasurableCharacterRanges(GpStringFormat* format, INT rangeCount,
                                                      const CharacterRange* ranges) {
  // A null array is accepted with a count of 0, which clears the ranges set earlier.
  if (!format || rangeCount < 0 || (rangeCount > 0 && !ranges)) return InvalidParameter;
  // 32 ranges pass and 33 do not. Both checks come before the assignment, so a refused call keeps
  // the old ranges.
  if (rangeCount > 32) return ValueOverflow;  // GDI+'s limit
  // Positions are not checked here because the text is not known yet; GdipMeasureCharacterRanges
  // checks them against its own text.
  format->ranges.assign(ranges, ranges + rangeCount);
  return Ok;
}

// Gives the smallest region count that GdipMeasureCharacterRanges accepts for this format.
GpStatus GdipGetStringFormatMeasurableCharacterRangeCount(GpStringFormat* format, INT* count) {
  if (!format || !count) return InvalidParameter;
  *count = static_cast<INT>(format->ranges.size());
  return Ok;
}

}  // namespace platform::gdip
