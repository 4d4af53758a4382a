#pragma once
// Faces for printing whose text reads back as the characters shown.
//
// Qt's PDF writer names each glyph by the lowest character that maps to it
// and cannot name a glyph no character maps to. CJK fonts draw a radical
// (⻚ U+2EDA, ⾦ U+2FA6) and its ideograph (页, 金) with one glyph, so
// "第1页 现金" would be searched and copied as "第1⻚ 现⾦"; and they draw the
// digits of a Latin run ("FH261214") with forms of their own that no character
// maps to, so the number would read back as "FH". The print faces are in-memory
// copies of the installed faces the Windows face names resolve to, under a
// name of their own, whose character map leaves those radicals out and whose
// substitutions keep a glyph that has a character; all else is the same.
#include <QByteArray>
#include <QRawFont>
#include <QString>

namespace platform::print {

// Puts the print faces first among the substitutes of every substituted face
// name ("宋体", "Tahoma", ...). A face is copied once, at the first call that
// meets it (a fraction of a second a face); names already handled are passed
// over. Printing and PDF output call it before they paint. Without a GUI
// application it does nothing.
void UsePrintFaces();

// The font file of `face` named `family`: its character map without the
// characters below the CJK ideographs (radicals, Hangzhou numerals) that share
// a glyph with an ideograph, its single substitutions without those that trade
// a glyph a character maps to for one none maps to. Empty when the face has no
// character map that can be read.
QByteArray PrintCopyOfFace(const QRawFont& face, const QString& family);

}  // namespace platform::print
