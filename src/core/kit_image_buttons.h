#pragma once
// A row of the kit's image buttons on a window's banner: a caption under a
// tool picture "skin/rs/<n>.png" of the program folder chosen by what the
// caption says, numbered from 1 in the order given; the window places them and
// hears which one was clicked.
#include <memory>
#include <string>
#include <vector>

#include "uikit/dui_image_button.h"

namespace uikit {
class DuiWindow;
}

namespace core {

// The tool picture that shows what a caption says (1 new, 2 edit, 3 delete,
// 4 print, 5 save, 6 window size, 7 table, 8 previous, 9 next, 10 open,
// 11 preview or look up, 12 settings, 13 fetch); 0 for a caption it does not know.
int ToolPictureOf(const std::string& caption);

struct ImageButtonRowLook {
  int top = 32;
  int width = 62;
  int height = 60;
  float fontSize = 14;
  uikit::Argb textColour = 0xFAFFFFFF;  // white, alpha 250
};

class KitImageButtonRow {
 public:
  // Button i (from 1) is captioned `captions[i - 1]` and shows the picture
  // ToolPictureOf its caption (a caption it does not know: picture i); made
  // outside the window until the first layout places it.
  void Create(uikit::DuiWindow& host, const std::string& programFolder, const std::vector<std::string>& captions,
              const ImageButtonRowLook& look);
  // The picture a button shows (from 1; 0 when there is no such button).
  int PictureOf(int number) const;

  int Count() const { return static_cast<int>(buttons_.size()); }
  // The number (from 1) of the button with this control id; 0 when none of the row's.
  int NumberOf(int controlId) const;
  // The number of the button captioned `caption`; 0 when none.
  int NumberOf(const std::string& caption) const;
  void PlaceLeft(int number, int left);
  uikit::DuiImageButton* Button(int number) const;
  // Test seam: a click on button `number` as the mouse gives it.
  void Click(int number) const;

 private:
  std::vector<std::string> captions_;
  std::vector<int> pictures_;
  std::vector<std::unique_ptr<uikit::DuiImageButton>> buttons_;
};

}  // namespace core
