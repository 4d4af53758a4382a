#pragma once
// The caption-button sprite: a 729 x 20 RGBA strip of button faces (close,
// maximise, restore, minimise and four extra buttons, each as normal, hover
// and pressed cell), as PNG bytes.
#include <cstdint>
#include <vector>

namespace uikit {

const std::vector<std::uint8_t>& CaptionSpritePng();

}  // namespace uikit
