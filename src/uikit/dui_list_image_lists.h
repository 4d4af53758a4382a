#pragma once
// The image lists that lists and tab controls draw cell, title and item images
// from. The table starts empty and no part of the program fills it, so every
// key finds nothing: sizes are 0 and nothing is drawn.
#include <functional>
#include <vector>

#include "platform/gdiplus/gdiplus.h"

namespace uikit {

struct ImageListEntry {
  int List = 0;  // the key lists and tabs refer to
  // (key, graphics, image number, x, y)
  std::function<int(int, platform::gdip::GpGraphics*, int, int, int)> DrawRoutine;
  int CellWidth = 0;
  int CellHeight = 0;
};

std::vector<ImageListEntry>& ImageListRegistry();

// 1-based position of the entry with the key; 0 when none.
int FindImageList(int key);
int ImageListCellSize(int key);
int ImageListCellHeight(int key);
int DrawImageListImage(int key, platform::gdip::GpGraphics* g, int image, int x, int y);

}  // namespace uikit
