/*
 * Holds two fixed sets of style bits, button offsets and switches for the message box and picks
 * one by the instance's BoxVariant. Each set is a local static built on first use, so the
 * references stay valid and callers share one read-only object.
 */
#include "uikit/message_box_look.h"

#include "uikit/kit_instance.h"

using namespace platform::win;

namespace uikit {

const MessageBoxLook& KitBoxLook() {
  // The values are positional and must keep the field order of MessageBoxLook. Here the creation
  // and resize offsets differ: in a box 300 wide the right button is created at x 217 and placed
  // at 215 after a size change.
  static const MessageBoxLook look{WS_POPUP | WS_BORDER | WS_SYSMENU,
                                   {83, 158, 233},
                                   36,
                                   {85, 165, 245},
                                   36,
                                   6,
                                   /*CopyOwnerIcon*/ true,
                                   /*BeepAlways*/ false,
                                   /*EscAlwaysCloses*/ false,
                                   /*BorrowThemeAndFrame*/ true,
                                   /*StretchSkin*/ 0};
  return look;
}

const MessageBoxLook& DocumentsBoxLook() {
  static const MessageBoxLook look{WS_POPUP | WS_SYSMENU,
                                   {85, 165, 245},
                                   35,
                                   {85, 165, 245},
                                   35,
                                   7,
                                   /*CopyOwnerIcon*/ false,
                                   /*BeepAlways*/ true,
                                   /*EscAlwaysCloses*/ true,
                                   /*BorrowThemeAndFrame*/ false,
                                   /*StretchSkin*/ 1};
  return look;
}

// A variant other than Documents falls back to the kit's own look.
const MessageBoxLook& BoxLookOf(const KitInstance& kit) {
  return kit.Settings().BoxVariant == MessageBoxVariant::Documents ? DocumentsBoxLook() : KitBoxLook();
}

}  // namespace uikit
