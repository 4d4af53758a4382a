/*
 * Fills the demo commission tables in a fixed order: schemes, links, the goods copy with random
 * rates, then the staff list. CommissionSeed keeps the folder, password, random source and error
 * target that its steps share, and the first step that fails ends the run with its reason. The
 * free functions below build the rate texts, which the goods step stores record by record. The
 * mode setting is written by a separate call that touches no table.
 */
#include "datamgmt/commission_seed.h"

#include <optional>
#include <vector>

#include "core/data_folders.h"
#include "core/scoped_table.h"
#include "core/table_walk.h"
#include "datamgmt/demo_tables.h"
#include "platform/fs/file_io.h"
#include "platform/fs/folders.h"
#include "platform/ini/ini_file.h"
#include "platform/table/table.h"
#include "platform/text/text_ops.h"

namespace datamgmt {

namespace {

// RandomRate draws an index from 1 to 8 into this list, so a change in its length needs the same
// change there.
constexpr const char* kRates[] = {"0.05", "0.055", "0.06", "0.065", "0.07", "0.075", "0.08", "0.085"};
// Rows are split at "&" and fields at "!", so neither sign can occur inside a value. Adjacent "!"
// mark empty fields: "分段比例1!100!1000!!0.02" is a name, 100, 1000, an empty field and 0.02.
constexpr const char* kSchemes =
    "固定比例!!!0.8!0.03&分段比例1!100!1000!!0.02&分段比例2!1000!3000!!0.03&分段比例3!3000!6000!!0.04&"
    "分段比例4!6000!10000000!!0.06";
// Same form as the schemes, with three fields a row: customer, salesperson, scheme.
constexpr const char* kLinks =
    "河北省唐山伊利蔬菜销售公司!张三!固定比例&河北省保定伊利蔬菜销售公司!李四!分段比例&"
    "河北省承德伊利蔬菜销售公司!张三!分段比例&河北省承德雀巢蔬菜销售公司!李四!分段比例&"
    "河北省张家口雀巢蔬菜销售公司!张三!固定比例&河北省廊坊雀巢蔬菜销售公司!马六!固定比例&"
    "河北省邢台伊利蔬菜销售公司!王五!固定比例&河北省石家庄伊利蔬菜销售公司!李四!分段比例&"
    "山西省大同五粮液蔬菜销售公司!胡七!固定比例";

std::string Join(const std::vector<std::string>& items, const char* separator) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) text += (i ? separator : "") + items[i];
  return text;
}

// The n-th item (from 1) of the text split at the separator; "" past the end.
std::string Part(const std::string& text, std::size_t n, const char* separator) {
  const std::vector<std::string> items = platform::SplitText(text, separator);
  return n >= 1 && n <= items.size() ? items[n - 1] : std::string();
}

class CommissionSeed {
 public:
  // The random source is held by reference and must outlive the object; the error target may be
  // null.
  CommissionSeed(std::string folder, std::string password, const RandomInt& random, std::string* error)
      : folder_(std::move(folder)), password_(std::move(password)), random_(random), error_(error) {}

  bool Run() {
    if (!Refill(core::DataSubfolder(folder_, core::kCommissionFolder) + "/fcbl.edb", CommissionSchemeTableDef(),
                kSchemes) ||
        !Refill(core::DataSubfolder(folder_, core::kCommissionFolder) + "/glyg.edb", CommissionLinkTableDef(), kLinks))
      return false;
    return CopyGoodsWithRates() && AppendStaff();
  }

 private:
  // The table layer's reason about the table at `path`.
  bool Fail(const std::string& path) {
    // The table layer keeps only its last reason, so this has to run before another table call. It
    // returns false so that a step can end with "return Fail(path)" or "Close() || Fail(path)".
    if (error_ != nullptr) *error_ = platform::TableErrorText(platform::TableLastReason(), path);
    return false;
  }

  // Empties the table and writes the literal's rows ("&") field by field ("!").
  bool Refill(const std::string& path, const platform::TableDef& def, const char* literal) {
    core::ScopedTable table(OpenOrCreateTable(path, def, password_));
    if (!table || !platform::TableClear(*table)) return Fail(path);
    for (const std::string& row : platform::SplitText(literal, "&")) {
      std::vector<platform::FieldValue> values;
      // Every value is handed over as text, the numbers too.
      for (const std::string& item : platform::SplitText(row, "!")) values.emplace_back(item);
      if (!platform::TableAppendRecord(*table, values)) return Fail(path);
    }
    // The step succeeds only if the close does as well.
    return table.Close() || Fail(path);
  }

  // The number of sales regions: 0 without a region table, none when it cannot be read.
  std::optional<int> RegionCount() {
    const std::string path = core::DataSubfolder(folder_, core::kCustomersFolder) + "/fqsz.edb";
    core::ScopedTable regions(platform::TableOpen(path, password_));
    if (!regions) return 0;
    std::size_t n = 0;
    if (!platform::TableCount(*regions, n)) {
      // The reason is set here, so the caller just returns false on an empty result.
      Fail(path);
      return std::nullopt;
    }
    return static_cast<int>(n);
  }

  // Rebuilds "tcb.edb" from the goods: the structure is copied only when the file does not exist,
  // the records are replaced on each run, and then the rates are written into the copy. The goods
  // table itself is only read.
  bool CopyGoodsWithRates() {
    const std::string goodsPath = core::DataSubfolder(folder_, core::kGoodsFolder) + "/spkc.edb";
    const std::string ratesPath = core::DataSubfolder(folder_, core::kCommissionFolder) + "/tcb.edb";
    if (!platform::FileExists(goodsPath)) return true;  // no goods, nothing to rate
    const std::optional<int> regionCount = RegionCount();
    if (!regionCount) return false;
    core::ScopedTable goods(platform::TableOpen(goodsPath, password_));
    if (!goods) return Fail(goodsPath);
    std::string header;
    // Record 2 carries the titles that size its own matrices; with no such record the header stays
    // empty and is not used.
    if (platform::TableGoTo(*goods, 2)) header = platform::TableReadText(*goods, "表头");
    if (!platform::FileExists(ratesPath) &&
        !(platform::CreateFolder(core::DataSubfolder(folder_, core::kCommissionFolder)) &&
          platform::TableCopyStructure(*goods, ratesPath)))
      return Fail(ratesPath);
    core::ScopedTable rates(platform::TableOpen(ratesPath, password_));
    if (!rates || !platform::TableClear(*rates) || !platform::TableAppendFrom(*rates, *goods)) return Fail(ratesPath);
    // Kept outside the walk because a failed field write must fail the step even if the walk
    // itself reports no error.
    bool written = true;
    const core::Reading<std::size_t> walk = core::SearchTable(*rates, [&](const platform::Record& r) {
      const bool second = r.Number() == 2;
      written = platform::TableWriteField(
          *rates, "提成比例",
          second ? BuildRegionRateMatrices(header, *regionCount, random_) : FiveRandomRates(random_));
      // Only record 2, the one with matrices per region, gets this flag set; the other records
      // have five plain rates.
      if (written && second) written = platform::TableWriteField(*rates, "方式", true);
      return written;
    });
    if (!walk || !written) return Fail(ratesPath);
    return (rates.Close() && goods.Close()) || Fail(ratesPath);
  }

  // Adds the second field of each staff record to the commission staff list. The list is not
  // cleared first, so a second run adds the same names again.
  bool AppendStaff() {
    const std::string staffPath = core::DataSubfolder(folder_, core::kPersonnelFolder) + "/hmc.edb";
    const std::string listPath = core::DataSubfolder(folder_, core::kPersonnelFolder) + "/tcyg.edb";
    std::vector<std::string> names;
    {
      // The names are gathered in a block of their own, so the staff table is released before the
      // list is opened.
      core::ScopedTable staff(platform::TableOpen(staffPath, password_));
      if (!staff) return Fail(staffPath);
      // Staff past a damaged block would be left off the list: nothing is appended then.
      const core::Reading<std::size_t> walk =
          core::WalkTable(*staff, [&](const platform::Record& r) { names.push_back(r.Text(2)); });
      if (!walk) return Fail(staffPath);
    }
    core::ScopedTable list(OpenOrCreateTable(listPath, CommissionStaffTableDef(), password_));
    if (!list) return Fail(listPath);
    for (const std::string& name : names)
      if (!platform::TableAppendRecord(*list, {name})) return Fail(listPath);
    return list.Close() || Fail(listPath);
  }

  std::string folder_, password_;
  const RandomInt& random_;
  std::string* error_;
};

}  // namespace

// The source must include both bounds, 1 and 8; a number outside them would read past the list.
std::string RandomRate(const RandomInt& random) { return kRates[random(1, 8) - 1]; }

std::string FiveRandomRates(const RandomInt& random) {
  std::vector<std::string> rates;
  for (int i = 0; i < 5; ++i) rates.push_back(RandomRate(random));
  return Join(rates, "/");
}

// With the header "a!b&x!y" and two regions, each region gets two rows of two rates, such as
// "0.05!0.06&0.07!0.08", and the two regions are joined by "/", eight draws in all. Zero regions
// give an empty text.
std::string BuildRegionRateMatrices(const std::string& header, int regionCount, const RandomInt& random) {
  const std::vector<std::string> rowTitles = platform::SplitText(Part(header, 1, "&"), "!");
  const std::vector<std::string> cellTitles = platform::SplitText(Part(header, 2, "&"), "!");
  std::vector<std::string> regions;
  for (int i = 0; i < regionCount; ++i) {
    std::vector<std::string> rows;
    for (std::size_t r = 0; r < rowTitles.size(); ++r) {
      std::vector<std::string> cells;
      for (std::size_t c = 0; c < cellTitles.size(); ++c) cells.push_back(RandomRate(random));
      rows.push_back(Join(cells, "!"));
    }
    regions.push_back(Join(rows, "&"));
  }
  return Join(regions, "/");
}

bool SeedCommissionTables(const std::string& programFolder, const std::string& tablePassword, const RandomInt& random,
                          std::string* error) {
  return CommissionSeed(programFolder, tablePassword, random, error).Run();
}

// The folder is made first, and the setting is written only if that succeeds.
bool WriteCommissionMode(const std::string& programFolder) {
  return platform::CreateFolder(core::DataSubfolder(programFolder, core::kCommissionFolder)) &&
         platform::IniWrite(core::DataSubfolder(programFolder, core::kCommissionFolder) + "/tc.ini", "tcfa", "xzfa",
                            "2");
}

}  // namespace datamgmt
