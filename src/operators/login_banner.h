#pragma once
// The 468 x 88 banner at the top of the login window, drawn by the program
// itself (no picture file needs to ship with it).
#include <string>

namespace operators {

// PNG bytes of the banner.
std::string LoginBannerImage();

}  // namespace operators
