#pragma once
// Animations that the caller waits for without blocking the event loop: the
// frames run from a timer inside a local event loop, so other windows, timers
// and input go on while the call waits for the last frame.
#include <functional>

namespace uikit {

// Draws frame 1 at once, each further frame after the delay (ms) that the
// previous one returned, and returns after the delay of the last. A frame that
// returns a negative delay ends the animation early.
void PlayFrames(int count, const std::function<int(int frame)>& drawFrame);

}  // namespace uikit
