#pragma once
// The two looks of the kit's message box. Most groups use the kit's own; the
// documents group's box sits 2 px further in, has no border and no owner icon,
// beeps whenever it shows an icon, closes on Esc even without buttons,
// and stretches a borrowed skin over itself while keeping its own theme colour.
#include "platform/win/win.h"

namespace uikit {

class KitInstance;

struct MessageBoxLook {
  platform::win::DWORD Style;
  // Button left edges as distances from the right edge (right, middle, left
  // button) and their top as a distance from the bottom: when created, and
  // whenever the box changes size.
  int CreateOffsets[3];
  int CreateBottom;
  int PlaceOffsets[3];
  int PlaceBottom;
  float LineInset;  // the line above the buttons runs from here to w - this
  bool CopyOwnerIcon;
  bool BeepAlways;       // beeps for an icon even when the caller asked for silence
  bool EscAlwaysCloses;  // also with no button holding the focus
  // Borrowing: the kit's box takes the owner's theme colour and frame style
  // with its skin; the documents box takes the skin alone, stretched.
  bool BorrowThemeAndFrame;
  int StretchSkin;
};

const MessageBoxLook& KitBoxLook();
const MessageBoxLook& DocumentsBoxLook();
// The look of the instance's group.
const MessageBoxLook& BoxLookOf(const KitInstance& kit);

}  // namespace uikit
