#pragma once
// Geometry of the sizing border of a kit window and its minimum tracking size.

namespace uikit {

// Edge codes are the WMSZ_* values: 1 left, 2 right, 3 top, 4 top left,
// 5 top right, 6 bottom, 7 bottom left, 8 bottom right; 0 = not on the border.
// The corner squares are 10 pixels, the plain left and top bands 8, and the
// right and bottom bands reach 9 pixels in.
int SizingEdgeCode(int x, int y, int width, int height);

// The system cursor id (IDC_*) shown over an edge code; 0 for code 0.
int SizingCursorId(int edgeCode);

struct TrackSize {
  int width = 0;
  int height = 0;
  bool operator==(const TrackSize&) const = default;
};

// Room for the caption buttons (28 each, 11 more for the wider close button)
// plus 40 pixels.
TrackSize MinimumTrackSize(int captionButtonCount, int captionFlags);

}  // namespace uikit
