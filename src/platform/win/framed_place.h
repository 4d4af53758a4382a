#pragma once
// Qt's idea of where the program's top-level windows stand, kept to the X server's while a
// window manager holds them in frames of its own (framed_place.cpp says why it can differ).

namespace platform::win {

// Starts watching, once per application; nothing off X11.
void KeepFramedPlacesTrue();

}  // namespace platform::win
