// Grid control timings: filling a 10,000 x 20 grid, and repainting the visible
// area of a 1,000-row and a 10,000-row grid at the top and scrolled to the
// middle. A repaint visits only the visible cells, so its time should not grow
// with the row count.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/grid/grid_file.h"
#include "platform/grid/grid_operations.h"

using namespace platform;
using Clock = std::chrono::steady_clock;

namespace {

// The floating-point duration keeps the fraction, so a repaint of a quarter of a millisecond gives
// 0.25 rather than 0.
double Millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Needs at least eight columns, since columns 3, 5, 6 and 7 are addressed by number. Row 0 holds
// the headings and counts towards `rows`: 10,000 rows carry 9,999 rows of data.
void Fill(grid::GridControl& g, int rows, int columns) {
  GridSetColumnCount(g, columns);
  GridSetRowCount(g, rows);
  GridSetFixedRows(g, 1);
  GridSetFixedColumns(g, 1);
  for (int c = 0; c < columns; ++c) GridSetCell(g, 0, c, "第" + std::to_string(c) + "列");
  GridColumnType(g, 3, grid::kNumber);
  GridColumnDecimals(g, 3, 2);
  GridColumnType(g, 5, grid::kCheck);
  for (int r = 1; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      GridSetCell(g, r, c, c == 3 ? std::to_string(r * 1.25) : "单元" + std::to_string(r));
  // The bound r + 1 < rows keeps each two-row block inside the grid; with 1,000 rows the blocks
  // start at 1, 51 and so on up to 951.
  for (int r = 1; r + 1 < rows; r += 50) GridMergeRange(g, r, 6, r + 1, 7);  // a merge every 50 rows
  GridRangeFontStyle(g, 0, 0, 0, columns - 1, grid::kBold);
  GridZebraStripes(g, 1, 0xF5F5F5, 0xFFFFFF);
}

// Median time of painting the whole visible area, in milliseconds.
double PaintTime(grid::GridControl& g, int scrollTo) {
  g.verticalScrollBar()->setValue(scrollTo);
  // Made once, before the loop, so that allocating the image is not part of any sample.
  QImage target(g.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
  std::vector<double> times;
  for (int i = 0; i < 30; ++i) {
    const auto start = Clock::now();
    g.viewport()->render(&target);
    times.push_back(Millis(Clock::now() - start));
  }
  std::sort(times.begin(), times.end());
  // Of 30 sorted samples this is index 15, the upper of the two middle ones; a few slow repaints
  // hardly move it.
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  // QApplication chooses its platform plugin while it is constructed, so this has to come first. A
  // value already in the environment is kept.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);

  grid::GridControl big;
  big.resize(1200, 800);
  const auto start = Clock::now();
  Fill(big, 10000, 20);
  std::printf("fill 10,000 x 20 cells:            %8.1f ms\n", Millis(Clock::now() - start));
  big.show();

  grid::GridControl small;
  small.resize(1200, 800);
  Fill(small, 1000, 20);
  small.show();

  // C++ leaves open which argument is evaluated first; either order works because PaintTime sets
  // its own scroll position before it measures.
  std::printf("repaint visible area, 1,000 rows:  %8.2f ms (top)  %8.2f ms (middle)\n", PaintTime(small, 0),
              PaintTime(small, small.verticalScrollBar()->maximum() / 2));
  std::printf("repaint visible area, 10,000 rows: %8.2f ms (top)  %8.2f ms (middle)\n", PaintTime(big, 0),
              PaintTime(big, big.verticalScrollBar()->maximum() / 2));

  // No row count is set here, unlike in Fill: the rows come one by one from the loop, so the cost
  // of growing the grid is what gets timed.
  grid::GridControl appended;
  GridSetColumnCount(appended, 20);
  const auto appendStart = Clock::now();
  for (int r = 0; r < 10000; ++r) {
    GridInsertRow(appended);
    GridSetCell(appended, r, 0, "单元");
  }
  std::printf("append 10,000 rows one at a time:  %8.1f ms\n", Millis(Clock::now() - appendStart));

  const auto saveStart = Clock::now();
  const std::string text = grid::GridFileText(big.model());
  std::printf("file text of 10,000 x 20:          %8.1f ms (%zu bytes)\n", Millis(Clock::now() - saveStart),
              text.size());
  return 0;
}
