/*
 * Answers size and drawing requests by looking up a key in one shared table, with 0 as the reply
 * when the key has no entry.
 */
#include "uikit/dui_list_image_lists.h"

namespace uikit {
namespace {

// The pointer goes into the registry's vector, so use it at once and do not keep it across changes
// to the table.
const ImageListEntry* Entry(int key) {
  const int position = FindImageList(key);
  return position == 0 ? nullptr : &ImageListRegistry()[std::size_t(position - 1)];
}

}  // namespace

std::vector<ImageListEntry>& ImageListRegistry() {
  static std::vector<ImageListEntry> registry;
  return registry;
}

int FindImageList(int key) {
  const auto& registry = ImageListRegistry();
  // If a key occurs twice, the earlier entry wins.
  for (std::size_t i = 0; i < registry.size(); ++i)
    if (registry[i].List == key) return int(i) + 1;
  return 0;
}

int ImageListCellSize(int key) {
  const ImageListEntry* entry = Entry(key);
  return entry ? entry->CellWidth : 0;
}

int ImageListCellHeight(int key) {
  const ImageListEntry* entry = Entry(key);
  return entry ? entry->CellHeight : 0;
}

int DrawImageListImage(int key, platform::gdip::GpGraphics* g, int image, int x, int y) {
  const ImageListEntry* entry = Entry(key);
  return entry && entry->DrawRoutine ? entry->DrawRoutine(key, g, image, x, y) : 0;
}

}  // namespace uikit
