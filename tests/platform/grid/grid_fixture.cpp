/*
 * Builds the sample data the grid tests share: a PNG made in memory and a grid filled through the
 * public grid operations. Sizes and types are set before cells are filled, and the row layout
 * follows from the data row count: titles in rows 0 and 1, data from row 2, the total last. Tests
 * rely on exact cell positions and values, so a change here can break their expected results.
 */
#include "grid_fixture.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QPainter>

#include "platform/grid/grid_operations.h"

namespace gridtest {

using namespace platform;

std::string SamplePicture() {
  QImage image(20, 20, QImage::Format_ARGB32);
  // A new QImage holds uninitialised pixels, so clear it before drawing; the corners outside the
  // circle stay transparent.
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setBrush(QColor(255, 200, 0));
  p.setPen(Qt::NoPen);
  p.drawEllipse(1, 1, 18, 18);
  // The painter must let go of the image before it is saved.
  p.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes.toStdString();
}

void BuildFormattedGrid(grid::GridControl& g, int dataRows) {
  // Qt keeps font substitutions for the whole process, so this outlasts the grid.
  QFont::insertSubstitution(QString::fromUtf8("宋体"), "Noto Serif CJK SC");
  const int columns = 8;
  GridSetColumnCount(g, columns);
  GridSetRowCount(g, dataRows + 3);
  GridSetFixedRows(g, 2);
  GridSetFixedColumns(g, 1);
  const char* groups[] = {"日期", "", "起讫地点", "", "途中补助", "", "", "合计"};
  const char* titles[] = {"月", "日", "起点", "终点", "天数", "标准", "金额", "已付"};
  for (int c = 0; c < columns; ++c) {
    GridSetCell(g, 0, c, groups[c]);
    GridSetCell(g, 1, c, titles[c]);
  }
  GridMergeRange(g, 0, 0, 0, 1);
  GridMergeRange(g, 0, 2, 0, 3);
  GridMergeRange(g, 0, 4, 0, 6);
  GridMergeRange(g, 0, 7, 1, 7);
  GridRangeFontStyle(g, 0, 0, 1, columns - 1, grid::kBold);
  GridRangeAlignment(g, 0, 0, 1, columns - 1, grid::kAlignCentre);
  GridRangeTextColour(g, 0, 0, 1, columns - 1, 0xFF8800);
  GridColumnType(g, 2, grid::kList);
  GridColumnAddListItem(g, 2, "北京");
  GridColumnAddListItem(g, 2, "上海");
  GridColumnType(g, 3, grid::kFixedList);
  GridAddListItem(g, "广州");
  for (int c : {4, 5, 6}) GridColumnType(g, c, grid::kNumber);
  GridColumnDecimals(g, 4, 0);
  GridColumnDecimals(g, 5, 2);
  GridColumnDecimals(g, 6, 2);
  GridColumnType(g, 7, grid::kCheck);
  // Column 6 is column 4 times column 5: 10 and 45.5 give "455.00".
  GridColumnFormula(g, 6, 4, 5, 3);
  for (int r = 2; r < dataRows + 2; ++r) {
    GridSetCell(g, r, 0, std::to_string(1 + (r - 2) % 12));
    GridSetCell(g, r, 1, std::to_string(1 + (r - 2) % 28));
    GridSetCell(g, r, 2, r % 2 ? "北京" : "上海");
    GridSetCell(g, r, 3, "广州");
    GridSetCell(g, r, 4, std::to_string(r % 5 + 1));
    GridSetCell(g, r, 5, "45.5");
    GridSetCheck(g, r, 7, r % 3 == 0);
  }
  // With 6 data rows the data fill rows 2 to 7 and the total is row 8.
  const int total = dataRows + 2;
  GridSetCell(g, total, 0, "合计");
  GridMergeRange(g, total, 0, total, 5);
  GridRangeAlignment(g, total, 0, total, 0, grid::kAlignCentre);
  // The sum stops at total - 1 so that the total row doesn't count itself.
  GridSetColumnSum(g, 6, 2, total - 1, total);
  GridRangeReadOnly(g, 2, 6, total, 6, true);
  GridRangeBackColour(g, total, 0, total, columns - 1, 0xCCFFFF);
  GridRangeFontName(g, total, 0, total, columns - 1, "黑体");
  GridRangeFontSize(g, total, 0, total, columns - 1, 11);
  GridAddCellLine(g, 1, 0, grid::kDiagonal);
  GridRangeMargin(g, 2, 2, total - 1, 3, 6);
  GridZebraStripes(g, 1, 0xF8F8F8, 0xFFFFFF);
  GridSetColumnWidth(g, 0, 50);
  GridSetColumnWidth(g, 1, 40);
  for (int c = 2; c < columns; ++c) GridSetColumnWidth(g, c, 90);
  GridSetRowHeight(g, 0, 30);
  GridPrintHeading(g, "差旅费报销明细表", "宋体", 18, true, 2);
}

}  // namespace gridtest
