#pragma once
// Windows face names -> installed faces (internal to platform_gdiplus).

#include <QString>

namespace platform::gdip {

// False before the GUI application exists: no face can be resolved then.
bool HasFontDatabase();

// The installed face to use for a face name: the first installed candidate of
// its substitute list, else the name itself when it is installed, else "".
QString ResolveFace(const QString& name);
QString SansFace();   // the sans CJK face (UI text)
QString SerifFace();  // the Song face

}  // namespace platform::gdip
