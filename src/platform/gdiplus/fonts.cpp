// Start-up, font families and fonts (sizes in pixels).

#include <QFontMetricsF>

#include "platform/gdiplus/font_substitutes.h"
#include "platform/gdiplus/gp_objects.h"

namespace platform::gdip {

namespace {

constexpr int kFaceNameChars = 31;  // GDI+'s LF_FACESIZE buffer less its terminator

// Keeps two names: the one the caller will read back and the installed face Qt draws with. For
// "宋体" they usually differ.
GpStatus NewFamily(const std::string& name, const QString& face, GpFontFamily** family) {
  auto* f = new GpFontFamily;
  f->name = name;
  f->qtFamily = face;
  *family = f;
  return Ok;
}

// Size of the unit in pixels (96 pixels per inch).
qreal PixelsPerUnit(Unit unit) {
  // With 96 pixels per inch, 12 points are 12 * 96 / 72 = 16 pixels. UnitDisplay and unlisted
  // values give 0, which GdipCreateFont refuses.
  switch (unit) {
    case UnitWorld:
    case UnitPixel: return 1.0;
    case UnitPoint: return 96.0 / 72.0;
    case UnitInch: return 96.0;
    case UnitDocument: return 96.0 / 300.0;
    case UnitMillimeter: return 96.0 / 25.4;
    case UnitDisplay: break;
  }
  return 0.0;
}

QFont MakeQFont(const QString& face, qreal pixels, INT style) {
  QFont font(face);
  // Qt takes whole pixels above 0 only: 10 points are 13.33 pixels and become 13, while 0.3 would
  // round to 0 and is raised to 1.
  font.setPixelSize(std::max(1, qRound(pixels)));
  // The style is a set of bits, so 3 sets both bold and italic.
  font.setBold(style & FontStyleBold);
  font.setItalic(style & FontStyleItalic);
  font.setUnderline(style & FontStyleUnderline);
  font.setStrikeOut(style & FontStyleStrikeout);
  return font;
}

}  // namespace

GpStatus GdiplusStartup(std::uintptr_t* token, const GdiplusStartupInput* input, GdiplusStartupOutput*) {
  if (!token || !input) return InvalidParameter;
  if (input->GdiplusVersion != 1 && input->GdiplusVersion != 2) return UnsupportedGdiplusVersion;
  // Without a GUI application this does nothing, so the application has to exist before start-up
  // for the substitutes to be installed.
  InstallFontSubstitutes();
  *token = 1;
  return Ok;
}

// Start-up hands out the same token each time and keeps nothing per token, so there is nothing to
// release; the font substitutes stay in place.
void GdiplusShutdown(std::uintptr_t) {}

GpStatus GdipCreateFontFamilyFromName(const std::string& name, GpFontCollection*, GpFontFamily** family) {
  if (!family) return InvalidParameter;
  *family = nullptr;
  // ResolveFace gives an empty face both when it is called too early and when no face fits.
  // Testing this first tells the two apart for the caller.
  if (!HasFontDatabase()) return GdiplusNotInitialized;
  const QString face = ResolveFace(ToQString(name));
  if (face.isEmpty()) return FontFamilyNotFound;
  return NewFamily(name, face, family);
}

GpStatus GdipDeleteFontFamily(GpFontFamily* family) {
  if (!family) return InvalidParameter;
  delete family;
  return Ok;
}

GpStatus GdipCloneFontFamily(GpFontFamily* family, GpFontFamily** clone) {
  if (!family || !clone) return InvalidParameter;
  *clone = new GpFontFamily(*family);
  return Ok;
}

// The cut is made on the QString, so it counts UTF-16 units; cutting the UTF-8 bytes could split a
// Chinese character.
GpStatus GdipGetFamilyName(const GpFontFamily* family, std::string* name, LANGID) {
  if (!family || !name) return InvalidParameter;
  *name = ToQString(family->name).left(kFaceNameChars).toStdString();
  return Ok;
}

GpStatus GdipGetGenericFontFamilySansSerif(GpFontFamily** family) {
  if (!family) return InvalidParameter;
  // The face is also empty before the GUI application exists, so that case is reported as a
  // missing family here.
  const QString face = SansFace();
  if (face.isEmpty()) return FontFamilyNotFound;
  // No Windows name was asked for, so the family goes by the name of the installed face.
  return NewFamily(face.toStdString(), face, family);
}

GpStatus GdipGetGenericFontFamilySerif(GpFontFamily** family) {
  if (!family) return InvalidParameter;
  const QString face = SerifFace();
  if (face.isEmpty()) return FontFamilyNotFound;
  return NewFamily(face.toStdString(), face, family);
}

GpStatus GdipCreateFont(const GpFontFamily* family, REAL emSize, INT style, Unit unit, GpFont** font) {
  if (!family || !font || emSize <= 0) return InvalidParameter;
  const qreal perUnit = PixelsPerUnit(unit);
  if (perUnit <= 0) return InvalidParameter;
  auto* f = new GpFont;
  // The font holds its own copy of the family, so the caller may delete the family right after
  // this call.
  f->family = *family;
  f->size = emSize;
  f->style = style;
  f->unit = unit;
  // Only the Qt font is in pixels; the size and unit above stay as given.
  f->qfont = MakeQFont(family->qtFamily, emSize * perUnit, style);
  *font = f;
  return Ok;
}

GpStatus GdipDeleteFont(GpFont* font) {
  if (!font) return InvalidParameter;
  delete font;
  return Ok;
}

GpStatus GdipCloneFont(GpFont* font, GpFont** clone) {
  if (!font || !clone) return InvalidParameter;
  *clone = new GpFont(*font);
  return Ok;
}

// Hands out a fresh copy that the caller releases with GdipDeleteFontFamily; deleting it does not
// touch the font.
GpStatus GdipGetFamily(GpFont* font, GpFontFamily** family) {
  if (!font || !family) return InvalidParameter;
  *family = new GpFontFamily(font->family);
  return Ok;
}

// Returns the size in the font's own unit and without rounding: a 10 point font answers 10, though
// it is drawn at 13 pixels.
GpStatus GdipGetFontSize(GpFont* font, REAL* size) {
  if (!font || !size) return InvalidParameter;
  *size = font->size;
  return Ok;
}

GpStatus GdipGetFontStyle(GpFont* font, INT* style) {
  if (!font || !style) return InvalidParameter;
  *style = font->style;
  return Ok;
}

GpStatus GdipGetFontUnit(GpFont* font, Unit* unit) {
  if (!font || !unit) return InvalidParameter;
  *unit = font->unit;
  return Ok;
}

// Measured on the pixel-sized Qt font, so the result follows the rounded size whatever unit the
// font was made in.
GpStatus GdipGetFontHeight(const GpFont* font, const GpGraphics*, REAL* height) {
  if (!font || !height) return InvalidParameter;
  *height = static_cast<REAL>(QFontMetricsF(font->qfont).lineSpacing());
  return Ok;
}

}  // namespace platform::gdip
