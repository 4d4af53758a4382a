// What the voucher and summary windows read of the voucher lines, over a
// "pz.edb" with a damaged block: each refuses naming it, never a count or a
// list of the lines before the damage. With the table whole they give the
// month as stored.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/table/table.h"
#include "support/table_damage.h"
#include "voucher_fixture.h"
#include "vouchers/summary_tables.h"
#include "vouchers/voucher_print_rows.h"
#include "vouchers/voucher_tables.h"

namespace damagedlines {

// 300 vouchers of one line in May 2024: more than a block of records.
vouchers::VoucherLines MayOfThreeHundred() {
  vouchers::VoucherLines lines;
  for (int number = 1; number <= 300; ++number)
    lines.push_back(voucherfixture::MayLine(number, 10, "库存现金", 100, 0));
  return lines;
}

// What a reader gives: the figure as text, or its refusal.
struct Outcome {
  bool refused = false;
  std::string text;
};

Outcome MonthHead(const core::UnitBooks& books) {
  const core::Reading<std::string> line = vouchers::MonthCountLine(books, "2024", "5");
  return line ? Outcome{false, *line} : Outcome{true, line.Refusal()};
}

Outcome LinesToSummarise(const core::UnitBooks& books) {
  const core::Reading<vouchers::SummaryLines> lines = vouchers::ReadMonthLines(books, 2024, 5);
  return lines ? Outcome{false, std::to_string(lines->size())} : Outcome{true, lines.Refusal()};
}

Outcome LinesToPrint(const core::UnitBooks& books) {
  const vouchers::StoredPrintLines stored = vouchers::ReadStoredPrintLines(books, [](const vouchers::VoucherLine& l) {
    return vouchers::InMonthSpan(l, {2024, 1, 12});
  });
  return stored.opened ? Outcome{false, std::to_string(stored.lines.size())} : Outcome{true, stored.refusal};
}

Outcome MonthNumbers(const core::UnitBooks& books) {
  const std::optional<std::vector<int>> numbers = vouchers::BuildMonthTable(books, 2024, 5);
  return numbers ? Outcome{false, std::to_string(numbers->size())} : Outcome{true, platform::TableLastError()};
}

TEST(DamagedVoucherLines, EachReaderRefusesNamingTheTableOrGivesTheWholeMonth) {
  const struct {
    const char* what;
    std::function<Outcome(const core::UnitBooks&)> read;
    const char* whole;
  } cases[] = {
      {"科目汇总表's month head", MonthHead, "2024年5月共有凭证300张"},
      {"汇总's month of lines", LinesToSummarise, "300"},
      {"连打 of a span of months", LinesToPrint, "300"},
      {"the voucher window's numbers of a month", MonthNumbers, "300"},
  };
  for (const auto& c : cases) {
    for (const bool damaged : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (damaged ? " over a damaged pz.edb" : " over a whole pz.edb"));
      testsupport::ScopedProgramFolder folder;
      const core::UnitBooks books = voucherfixture::MakeUnit(folder, MayOfThreeHundred());
      platform::TableCloseAll();
      if (damaged) testsupport::DamageRecordBlocks(books.VoucherLines());
      const Outcome outcome = c.read(books);
      platform::TableCloseAll();
      EXPECT_EQ(outcome.refused, damaged) << outcome.text;
      EXPECT_EQ(outcome.text.find("pz.edb") != std::string::npos, damaged) << outcome.text;
      if (!damaged) {
        EXPECT_EQ(outcome.text, c.whole);
      }
    }
  }
}

}  // namespace damagedlines
