#pragma once
// The show and close effects of kit windows: fade-in, and on close a fade,
// a zoom with fade, or a wipe towards one edge. Frames come from a timer
// (PlayFrames), never from sleeps.
#include <vector>

#include "platform/win/win.h"

namespace uikit {

class KitInstance;

enum CloseEffectKind : int {
  CloseEffectNone = 0,
  CloseEffectFade = 1,
  CloseEffectZoom = 2,
  CloseEffectWipeRight = 3,
  CloseEffectWipeLeft = 4,
  CloseEffectWipeDown = 5,  // any other non-zero value wipes towards the top
};

// Constant alphas of the fade-in frames towards the target alpha, then 254.
std::vector<int> FadeInAlphas(int target);

int CloseEffectFrameCount(int effect);
// Constant alpha of frame j (1-based) from the start alpha a.
int CloseEffectAlpha(int effect, int startAlpha, int frame);
// Wait after frame j in ms.
int CloseEffectDelay(int effect, int frame);
// Where the zoom effect draws the window image in frame j: a little larger
// for three frames, then 2 pixels smaller each frame.
platform::win::RECT ZoomFrameRect(int frame, int width, int height);
// Alpha of strip i of a wipe frame with n strips left: full alpha except the
// inner 100 strips, which fade out linearly.
int WipeStripAlpha(int alpha, int stripCount, int strip);

// Plays the window's close effect and returns when its last, fully
// transparent frame is shown. A window that was not layered becomes layered
// with alpha 255.
void PlayCloseEffect(KitInstance& kit, int windowIndex, int effect);
// One wipe frame from the layer buffer into frameDC, presented.
void DrawWipeFrame(KitInstance& kit, int windowIndex, platform::win::HDC frameDC, int width, int height, int alpha,
                   int offset, int effect);

}  // namespace uikit
