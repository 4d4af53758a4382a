// A figure in a cell too narrow for it: drawn whole with a smaller face, or as
// "###" with the figure shown on hover, never with digits cut. Words are left
// to the cell's edge as before.
#include "platform/grid/grid_painter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QToolTip>

#include "platform/forms/runtime.h"
#include "platform/grid/grid_operations.h"

using namespace platform;
using grid::GridControl;

namespace {

constexpr const char* kThirteenDigits = "9999999999999.99";

struct FitCase {
  const char* what;
  int type;           // the column's type
  double share;       // the column's room for text, as a share of what the text needs at the cell's face
  const char* text;   // the cell's text
  const char* shown;  // what is drawn; "#" for a row of "#"
  bool smaller;       // drawn with a face smaller than the cell's own
};

class FiguresInNarrowCells : public ::testing::TestWithParam<FitCase> {
 protected:
  void SetUp() override {
    GridSetColumnCount(g, 2);
    GridSetRowCount(g, 2);
    GridSetFixedRows(g, 1);
    GridColumnType(g, 1, GetParam().type);
    if (GetParam().type == grid::kNumber) GridColumnDecimals(g, 1, 2);
    GridSetCell(g, 1, 1, GetParam().text);
    const int need = QFontMetrics(grid::CellFont(g.model(), 1, 1))
                         .horizontalAdvance(QString::fromStdString(g.model().shownText(1, 1)));
    room = static_cast<int>(need * GetParam().share);
    GridSetColumnWidth(g, 1, room + 2 * g.model().settings().margin);
    g.resize(400, 120);
    g.show();
  }
  GridControl g;
  int room = 0;
};

TEST_P(FiguresInNarrowCells, AreDrawnWholeOrAsHashes) {
  const FitCase& c = GetParam();
  const grid::DrawnText drawn = grid::CellTextAsDrawn(g.model(), 1, 1, g.cellRect(1, 1));
  const QFont own = grid::CellFont(g.model(), 1, 1);
  if (std::string(c.shown) == "#") {
    EXPECT_FALSE(drawn.whole);
    EXPECT_FALSE(drawn.text.isEmpty());
    EXPECT_EQ(drawn.text, QString(drawn.text.size(), QLatin1Char('#')));
  } else {
    EXPECT_TRUE(drawn.whole);
    EXPECT_EQ(drawn.text.toStdString(), c.shown);
  }
  EXPECT_EQ(drawn.font.pixelSize() < own.pixelSize(), c.smaller) << drawn.font.pixelSize();
  // A figure drawn is inside its cell (the margins left free).
  if (drawn.figure) {
    EXPECT_LE(QFontMetrics(drawn.font).horizontalAdvance(drawn.text), room);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FiguresInNarrowCells,
    ::testing::Values(FitCase{"NumberThatFits", grid::kNumber, 1.2, "1234.5", "1234.50", false},
                      FitCase{"NumberMadeSmaller", grid::kNumber, 0.85, kThirteenDigits, kThirteenDigits, true},
                      FitCase{"NumberTooWideForAnyFace", grid::kNumber, 0.3, kThirteenDigits, "#", false},
                      FitCase{"CurrencyMadeSmaller", grid::kCurrency, 0.85, "1234567890.5", "¥1234567890.50", true},
                      FitCase{"FigureWrittenAsText", grid::kText, 0.85, "-9,999,999,999.99", "-9,999,999,999.99", true},
                      FitCase{"WordsAreNoFigure", grid::kText, 0.3, "摘要说明文字很长", "摘要说明文字很长", false}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.what); });

// The pointer resting on a cell drawn as "###" shows the figure; on a cell drawn whole, nothing.
TEST(FigureOnHover, ACellOfHashesShowsItsFigure) {
  GridControl g;
  GridSetColumnCount(g, 2);
  GridSetRowCount(g, 1);
  GridColumnType(g, 0, grid::kNumber);
  GridColumnDecimals(g, 0, 2);
  GridSetColumnWidth(g, 0, 30);
  GridSetColumnWidth(g, 1, 200);
  GridSetCell(g, 0, 0, kThirteenDigits);
  GridSetCell(g, 0, 1, kThirteenDigits);
  g.resize(300, 80);
  g.show();
  platform::forms::ProcessEvents();
  auto hover = [&](int column) {
    const QPoint at = g.cellRect(0, column).center();
    QHelpEvent help(QEvent::ToolTip, at, g.viewport()->mapToGlobal(at));
    QApplication::sendEvent(g.viewport(), &help);
    return QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string();
  };
  EXPECT_EQ(hover(1), "");
  EXPECT_EQ(hover(0), kThirteenDigits);
  QToolTip::hideText();
}

}  // namespace
