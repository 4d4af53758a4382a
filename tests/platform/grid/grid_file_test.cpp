// ".egd" files: a formatted grid survives a save and a load; damaged and
// foreign files are refused and leave the grid as it was.
#include "platform/grid/grid_file.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "grid_fixture.h"
#include "platform/fs/file_io.h"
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
  // A picture cell in a text column (a form's photo cell).
  g.model().updateFormats({1, 1, 1, 1}, [](grid::CellFormat& f) { f.cellType = grid::kPicture; });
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
      {"empty", "", "不是表格文件"},
      {"foreign", "SDTW\x01\x00\x00\x00", "不是表格文件"},
      {"later version", versionTwo, "版本2"},
      {"cut off", good.substr(0, good.size() - 30), "已损坏"},
      {"one byte changed", flipped, "校验不符"},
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

// The body with its "end" line and the checksum of the body (FNV-1a 64, as the format says).
std::string Sealed(const std::string& body) {
  std::uint64_t h = 1469598103934665603ULL;
  for (unsigned char ch : body) {
    h ^= ch;
    h *= 1099511628211ULL;
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return body + "end checksum=" + hex + "\n";
}

// A record that breaks the grid's bounds, or a number out of range, is refused
// even under a valid checksum, and the model is left as it was.
TEST(GridFile, RecordsOutsideTheGridAreRefused) {
  GridControl g;
  GridSetColumnCount(g, 2);
  GridSetRowCount(g, 2);
  const std::string text = grid::GridFileText(g.model());
  const std::string body = text.substr(0, text.rfind("end checksum="));
  const std::string records = body.substr(body.find('\n') + 1);
  const std::string magic = body.substr(0, body.find('\n') + 1);
  const char* bad[] = {
      "cell row=5 column=0 text=\"x\"\n",
      "cell row=0 column=0 size=9999999999999999999\n",
      "cell row=0 column=0 size=-99999999999999999999999\n",
      "cell row=0 column=0 size=2000\n",
      "cell row=0 column=0 size=+-3\n",
      "settings size=2147483648\n",
      "print headingSize=100000\n",
      "print left10=5001\n",
      "print bottom=501\n",
      "print least10=-1\n",
      "cell row=0 column=0 textColour=16777216\n",
      "heights 22 99999999999999999999\n",
  };
  for (const char* record : bad) {
    GridControl target;
    GridSetRowCount(target, 7);
    EXPECT_FALSE(grid::ReadGridFileText(Sealed(body + record), target.model())) << record;
    EXPECT_NE(grid::GridFileLastError().find("行不能读取"), std::string::npos) << record;
    EXPECT_EQ(target.model().rowCount(), 7) << record;
  }
  // A huge count in the first record after the magic line.
  GridControl target;
  EXPECT_FALSE(grid::ReadGridFileText(Sealed(magic + "grid rows=9999999999999999999 columns=2\n"), target.model()));
  // A few bytes declaring a big grid: the counts must not exceed the heights
  // and widths the file holds, and the refusal comes before anything is built.
  const std::string declaredOnly[] = {
      magic + "grid rows=200000 columns=25\n",
      magic + "grid rows=200000 columns=25\nheights 22 22\nwidths 80\n",
      magic + "grid rows=2 columns=25\nheights 22 22\nwidths 80 80\n",
  };
  for (const std::string& small : declaredOnly) {
    EXPECT_LT(Sealed(small).size(), 120u);
    EXPECT_FALSE(grid::ReadGridFileText(Sealed(small), target.model())) << small;
    EXPECT_NE(grid::GridFileLastError().find("第2行"), std::string::npos) << grid::GridFileLastError();
  }
  // The same text without the bad record loads.
  EXPECT_TRUE(grid::ReadGridFileText(text, target.model()));
  EXPECT_TRUE(grid::ReadGridFileText(Sealed(body + "cell row=0 column=0 size=12\n"), target.model()));
}

// Print distances: files from before tenths of a millimetre hold whole
// millimetres under the plain keys; the tenths keys win when both are there.
TEST(GridFile, PrintDistancesInMillimetresAndTenths) {
  GridControl g;
  const std::string text = grid::GridFileText(g.model());
  const std::string body = text.substr(0, text.rfind("end checksum="));
  struct Case {
    const char* record;
    int left, footer, least;
  } cases[] = {
      {"print left=25 footer=4\n", 250, 40, 0},
      {"print left=25 left10=85 least10=30\n", 85, 50, 30},
  };
  for (const Case& c : cases) {
    GridControl target;
    ASSERT_TRUE(grid::ReadGridFileText(Sealed(body + c.record), target.model())) << c.record;
    const grid::PrintSettings& p = target.model().printSettings();
    EXPECT_EQ(p.marginLeft, c.left) << c.record;
    EXPECT_EQ(p.footerSpace, c.footer) << c.record;
    EXPECT_EQ(p.leastMargin, c.least) << c.record;
  }
}

TEST(GridFile, MissingFileAndUnwritableFolderReportWhy) {
  testsupport::ScopedProgramFolder home;
  GridControl g;
  EXPECT_FALSE(GridLoadFile(g, home / "none.egd"));
  EXPECT_NE(GridFileError().find("不能读取"), std::string::npos);
  EXPECT_FALSE(GridSaveFile(g, home / "grf/missing-folder.egd"));
  EXPECT_NE(GridFileError().find("不能保存"), std::string::npos);
}
