// ".egd" files: a formatted grid survives a save and a load; damaged and
// foreign files are refused and leave the grid as it was.
#include <gtest/gtest.h>

#include <cstdio>

#include "grid_fixture.h"
#include "platform/fs/file_io.h"
#include "platform/grid/grid_file.h"
#include "platform/grid/grid_operations.h"
#include "support/test_support.h"

using namespace platform;
using grid::GridControl;

namespace {

void BuildEverything(GridControl& g) {
  gridtest::BuildFormattedGrid(g, 6);
  GridInsertColumn(g, "图片");
  const int pic = GridColumnCount(g) - 1;
  GridColumnType(g, pic, grid::kPicture);
  GridColumnPictureMode(g, pic, grid::kCentre);
  GridSetCellPicture(g, 2, pic, gridtest::SamplePicture());
  GridColumnCurrency(g, 5, grid::kCustomCurrency, "HK$");
  GridColumnDateFormat(g, 0, 8);
  GridAddCellLine(g, 3, 3, grid::kCross);
  GridSetCell(g, 4, 1, "引号\"与\\反斜杠\n换行 ! & | * #");
  GridPrintParameter(g, 7, 2);
  GridPrintShowDialog(g, true);
  auto s = GridGetSettings(g);
  s.lineType = grid::kLinesHorizontal;
  s.displaySwitch[0] = true;
  s.editable = false;
  GridSetSettings(g, s);
}

}  // namespace

TEST(GridFile, FormattedGridRoundTrips) {
  testsupport::ScopedProgramFolder home;
  GridControl saved;
  BuildEverything(saved);
  const std::string path = home / "资产负债表.egd";
  ASSERT_TRUE(GridSaveFile(saved, path)) << GridFileError();

  GridControl loaded;
  GridSetCell(loaded, 0, 0, "");  // something to replace
  ASSERT_TRUE(GridLoadFile(loaded, path)) << GridFileError();
  EXPECT_TRUE(loaded.model().sameContent(saved.model()));
  EXPECT_EQ(GridGetCell(loaded, 4, 1), GridGetCell(saved, 4, 1));
  // Formulas and sums keep working after the load.
  GridSetCell(loaded, 2, 4, "10");
  EXPECT_EQ(GridGetCell(loaded, 2, 6), "455.00");
  EXPECT_NE(GridGetCell(loaded, 8, 6), GridGetCell(saved, 8, 6));
  // The text is stable: saving the loaded grid again gives the same bytes.
  GridControl again;
  ASSERT_TRUE(GridLoadFile(again, path));
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(path, bytes));
  EXPECT_EQ(grid::GridFileText(again.model()), bytes);
}

TEST(GridFile, DamagedOrForeignFilesAreRefused) {
  GridControl source;
  gridtest::BuildFormattedGrid(source, 3);
  const std::string good = grid::GridFileText(source.model());
  std::string flipped = good;
  flipped[good.size() / 2] ^= 0x01;
  std::string versionTwo = good;
  versionTwo.replace(0, 12, "TAVRIN-EGD 2");
  const struct {
    const char* name;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"empty", "", "not a grid table file"},
      {"foreign", "SDTW\x01\x00\x00\x00", "not a grid table file"},
      {"later version", versionTwo, "version 2"},
      {"cut off", good.substr(0, good.size() - 30), "damaged"},
      {"one byte changed", flipped, "checksum"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GridControl g;
    GridSetColumnCount(g, 2);
    GridSetRowCount(g, 2);
    GridSetCell(g, 1, 1, "kept");
    EXPECT_FALSE(grid::ReadGridFileText(c.bytes, g.model()));
    EXPECT_NE(grid::GridFileLastError().find(c.reason), std::string::npos) << grid::GridFileLastError();
    EXPECT_EQ(GridRowCount(g), 2);
    EXPECT_EQ(GridGetCell(g, 1, 1), "kept");
  }
}

// A record that breaks the grid's bounds is refused even under a valid checksum.
TEST(GridFile, RecordsOutsideTheGridAreRefused) {
  GridControl g;
  GridSetColumnCount(g, 2);
  GridSetRowCount(g, 2);
  std::string text = grid::GridFileText(g.model());
  const size_t end = text.rfind("end checksum=");
  std::string body = text.substr(0, end) + "cell row=5 column=0 text=\"x\"\n";
  // Seal with the checksum of the new body (FNV-1a 64, as the format says).
  std::uint64_t h = 1469598103934665603ULL;
  for (unsigned char ch : body) {
    h ^= ch;
    h *= 1099511628211ULL;
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  GridControl target;
  EXPECT_FALSE(grid::ReadGridFileText(body + "end checksum=" + hex + "\n", target.model()));
  EXPECT_NE(grid::GridFileLastError().find("line"), std::string::npos);
  // The same text without the bad record loads.
  EXPECT_TRUE(grid::ReadGridFileText(text, target.model()));
}

TEST(GridFile, MissingFileAndUnwritableFolderReportWhy) {
  testsupport::ScopedProgramFolder home;
  GridControl g;
  EXPECT_FALSE(GridLoadFile(g, home / "none.egd"));
  EXPECT_NE(GridFileError().find("cannot read"), std::string::npos);
  EXPECT_FALSE(GridSaveFile(g, home / "grf/missing-folder.egd"));
  EXPECT_NE(GridFileError().find("cannot write"), std::string::npos);
}
