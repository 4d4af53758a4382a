/*
 * Fills the data folder with made-up departments, staff, suppliers and customers, drawn from fixed
 * pools by the random source the caller hands in. Seeder does one run: departments first, then the
 * staff placed in them, and in the full modes the suppliers and customers with matching rows in
 * the detail accounts, all as one save. The commission tables follow as a second save, then the
 * customer indexes and the commission mode. Each step returns false on failure, which ends the
 * run, and the first reason given is the one the caller gets.
 */
#include "datamgmt/demo_generator.h"

#include <utility>
#include <vector>

#include "core/book_registry.h"
#include "core/data_folders.h"
#include "core/scoped_table.h"
#include "core/table_transaction.h"
#include "core/unit_tables.h"
#include "datamgmt/book_files.h"
#include "datamgmt/commission_seed.h"
#include "datamgmt/demo_pools.h"
#include "datamgmt/demo_tables.h"
#include "personnel/staff_table.h"
#include "platform/table/table.h"
#include "platform/text/number_text.h"
#include "platform/text/pinyin_initials.h"
#include "platform/text/text_ops.h"

namespace datamgmt {

namespace {

using Fields = std::vector<std::pair<std::string, platform::FieldValue>>;

constexpr const char* kCapitalNumerals[] = {"壹", "贰", "叁", "肆", "伍", "陆", "柒", "捌", "玖"};
// This list, kRegions and kDiscounts are read with the industry's index from ForEachCounterparty,
// which runs from 0 to 4, so each must keep five entries. The discounts go with the levels: index
// 1 gives "二级会员" and "0.8", the same pair as in the level rows of SeedCustomers.
constexpr const char* kMemberLevels[] = {"一级会员", "二级会员", "三级会员", "四级会员", "五级会员"};
constexpr const char* kRegions[] = {"东区", "南区", "西区", "北区", "中心区"};
constexpr const char* kDiscounts[] = {"0.75", "0.8", "0.85", "0.9", "0.95"};
constexpr const char* kMailDomain = "@tavrin.cn";

// Takes out the plain blanks wherever they stand, also between the joined parts of a name, while
// Trim is used where a single pool entry stands by itself.
std::string RemoveBlanks(std::string text) {
  std::erase(text, ' ');
  return text;
}

// A department row: its title and level; the tree nests a row under the
// nearest earlier row one level up.
struct TreeEntry {
  // Becomes one part of the path that LeafPaths builds, so it has to be the same text as the row's
  // "标题" in the table.
  std::string title;
  // Counts from 1, which is a row without a parent.
  int level;
};

// One run: the inputs, the random source and the first failure.
class Seeder {
 public:
  // Keeps references only, so the inputs and sources must outlive the Seeder. It is made for a
  // single Run, since departments_ is filled and not cleared again.
  Seeder(const DemoDataInputs& inputs, const DemoSources& sources) : in_(inputs), src_(sources) {}

  bool Run() {
    const bool full = !SeedsPersonnelOnly(in_.mode);
    // The order matters: SeedDepartments fills departments_, from which SeedStaffRoster works out
    // where staff can be placed. In the personnel modes the counterparties are skipped and the run
    // ends after this save.
    if (!InOneSave([&] { return SeedDepartments() && SeedStaffRoster() && (!full || SeedCounterparties()); }))
      return false;
    if (!full) return true;
    // The commission tables are a save of their own (a save holds at most 11 tables).
    if (!InOneSave([&] {
          // Should this second save fail, the first one is already committed: the departments,
          // staff, suppliers and customers stay written although the run reports a failure.
          std::string commissionError;
          return SeedCommissionTables(in_.programFolder, in_.tablePassword, src_.random, &commissionError) ||
                 Fail(commissionError);
        }))
      return false;
    // Written whole, outside the saves: the customer indexes and the commission mode.
    return IndexCustomers() && (WriteCommissionMode(in_.programFolder) || Fail("提成设置无法写入"));
  }

  const std::string& Error() const { return error_; }

 private:
  // Runs `seed` as one save: all of its tables written, or all as they were.
  template <typename Seed>
  bool InOneSave(Seed seed) {
    // The seeds close their own tables before they return true, so the commit comes after the last
    // close. On a failure the seed has already recorded its reason, before the rollback could
    // replace the table layer's last one.
    core::TableTransaction save;
    if (!save.Began()) return Fail("无法开始保存：" + save.Error());
    if (!seed()) {
      save.Rollback();
      return false;
    }
    return save.Commit() || Fail("演示数据无法保存：" + save.Error());
  }

  bool SeedCounterparties() { return SeedSupplierCategories() && SeedSuppliers() && SeedCustomers(); }

  // Returns false so that it can end a condition, as in `table.Close() || Fail(...)`. Only the
  // first text is kept: a later failure that follows from it does not hide the cause.
  bool Fail(const std::string& text) {
    if (error_.empty()) error_ = text;
    return false;
  }

  int Random(int low, int high) { return src_.random(low, high); }
  // The draw counts from 1 and is moved to an index from 0: with four entries, a draw of 4 reads
  // index 3. The list must not be empty, and the random source must stay within the two bounds,
  // both included, as nothing checks the index here.
  template <typename List>
  const std::string& Pick(const List& list) {
    return list[static_cast<std::size_t>(Random(1, static_cast<int>(list.size())) - 1)];
  }
  // Returns a copy as a string, because the list itself lives only as long as the call.
  std::string PickText(std::initializer_list<const char*> list) {
    return *(list.begin() + (Random(1, static_cast<int>(list.size())) - 1));
  }

  // Opens (creating when missing) and empties a table of the run.
  core::ScopedTable OpenEmptied(const std::string& path, const platform::TableDef& def) {
    return Emptied(core::ScopedTable(OpenOrCreateTable(path, def, in_.tablePassword)), path);
  }
  // The caller needs just one test: a table that could not be opened and one that could not be
  // emptied both come back as no table, with the reason already recorded. The codes the seeds
  // derive from the record count rely on the table being empty at the start.
  core::ScopedTable Emptied(core::ScopedTable table, const std::string& path) {
    if (!table) {
      Fail(platform::TableErrorText("无法打开：" + platform::TableLastReason(), path));
    } else if (!platform::TableClear(*table)) {
      Fail(platform::TableErrorText(platform::TableLastReason(), path));
      return {};
    }
    return table;
  }

  // The values go in by position, so their order has to follow the columns of the table's
  // definition. Where the layout may differ, AppendNamed is used instead.
  bool Append(platform::TableHandle table, const std::string& path, const std::vector<platform::FieldValue>& values) {
    return platform::TableAppendRecord(table, values) ||
           Fail(platform::TableErrorText("记录无法追加：" + platform::TableLastReason(), path));
  }

  // Appends a record with the named fields the table has; fields it lacks are
  // left out (the roster's columns are the user's design).
  bool AppendNamed(platform::TableHandle table, const std::string& path, const Fields& values) {
    // A field type of 0 means the table has no such column. If the fields cannot be set after the
    // blank record was added, that record goes away with the rollback, as the callers all run
    // inside InOneSave.
    Fields present;
    for (const auto& field : values)
      if (platform::TableFieldType(table, field.first) != platform::FieldType{0}) present.push_back(field);
    return (platform::TableAppendBlank(table) && platform::TableSetFields(table, present)) ||
           Fail(platform::TableErrorText("记录无法追加：" + platform::TableLastReason(), path));
  }

  std::string RsPath(const char* file) const {
    return core::DataSubfolder(in_.programFolder, core::kPersonnelFolder) + "/" + file;
  }

  // Writes the head office with its departments, then for each of four provinces two branches,
  // each with its departments and two factories that have departments too. With 10 departments in
  // the pool that makes 11 rows for the head office and 8 times 33 for the branches, 275 in all.
  // The pools must hold at least four provinces with two cities each, as the indexes are not
  // checked.
  bool SeedDepartments() {
    const std::string path = RsPath("rsbm.edb");
    core::ScopedTable table = OpenEmptied(path, TreeTableDef());
    if (!table) return false;
    const DemoPools& pools = Pools();
    int value = 0;
    // Each row goes both into the table and into departments_, in the same order, so LeafPaths can
    // rebuild the tree without reading the table. "项目数值" numbers the rows from 1 through the whole
    // table, and "标志" stays unset when `flag` is 0.
    const auto row = [&](const std::string& title, int level, int flag) {
      departments_.push_back({title, level});
      Fields fields{{"标题", title}, {"项目数值", platform::Value(++value)}, {"层次", platform::Value(level)}};
      if (flag != 0) fields.emplace_back("标志", platform::Value(flag));
      return AppendNamed(*table, path, fields);
    };
    // Adds every department of the pool at the given level and stops at the first row that fails.
    const auto block = [&](int level) {
      for (const std::string& department : pools.departments)
        if (!row(platform::Trim(department), level, 0)) return false;
      return true;
    };
    if (!row("集团总部", 1, 3) || !block(2)) return false;
    for (std::size_t p = 0; p < 4; ++p) {
      const std::string province = platform::Trim(pools.provinces[p]);
      for (std::size_t j = 0; j < 2; ++j) {
        // The branch keeps the city as the pool writes it, blanks and all.
        if (!row(province + pools.cities[p][j] + "分公司", 1, 0) || !block(3)) return false;
        for (int k = 1; k <= 2; ++k) {
          const std::string factory = platform::Trim(pools.cities[p][k - 1]) + "第" + std::to_string(k) + "制造厂";
          if (!row(factory, 2, 0) || !block(3)) return false;
        }
      }
    }
    return table.Close() || Fail(platform::TableErrorText(platform::TableLastReason(), path));
  }

  // The department rows that have no child rows, in tree order, with their paths.
  std::vector<std::string> LeafPaths() const {
    const std::size_t n = departments_.size();
    std::vector<int> parent(n, -1);
    // Holds the index of the latest row seen at each level, level 1 at index 0. Entries of deeper
    // levels stay when a shallower row comes: with the levels 1, 2, 2, 1, 3 the last row goes
    // under the third, the nearest earlier row of level 2.
    std::vector<int> lastAtLevel;
    for (std::size_t i = 0; i < n; ++i) {
      const int level = departments_[i].level;
      if (level >= 2 && static_cast<int>(lastAtLevel.size()) >= level - 1) parent[i] = lastAtLevel[level - 2];
      // Levels that were skipped are filled with -1, so a row whose upper level has not occurred
      // yet becomes a root.
      if (static_cast<int>(lastAtLevel.size()) < level) lastAtLevel.resize(level, -1);
      lastAtLevel[level - 1] = static_cast<int>(i);
    }
    std::vector<std::vector<int>> children(n);
    std::vector<int> roots;
    for (std::size_t i = 0; i < n; ++i) (parent[i] < 0 ? roots : children[parent[i]]).push_back(static_cast<int>(i));
    std::vector<std::string> leaves;
    // The lambda gets itself as an argument to be able to recurse, and its return type is written
    // out because it is called before it could be deduced. A path joins the titles from the root
    // down with a backslash, and a parent is visited before its children, which keeps the table's
    // order.
    const auto walk = [&](auto&& self, int item, const std::string& above) -> void {
      const std::string path = above.empty() ? departments_[item].title : above + "\\" + departments_[item].title;
      if (children[item].empty()) leaves.push_back(path);
      for (int child : children[item]) self(self, child, path);
    };
    for (int root : roots) walk(walk, root, "");
    return leaves;
  }

  // Puts three people into each department without child rows, with codes counting up from 10000:
  // the second such department gets 10003 to 10005. The table is then filled by field name, so
  // columns missing from the user's design are passed over.
  bool SeedStaffRoster() {
    // A missing staff table is made by the personnel module, for its stored column design.
    const personnel::PersonnelFiles files =
        personnel::PersonnelFilesFor(core::DataSubfolder(in_.programFolder, core::kPersonnelFolder),
                                     SealedTablePassword(in_.tablePassword), in_.programFolder);
    const std::string path = files.StaffTable();
    std::string staffError;
    if (!personnel::EnsureStaffTable(files, &staffError)) return Fail(staffError);  // it names the table by its place
    core::ScopedTable table = Emptied(core::ScopedTable(platform::TableOpen(path, in_.tablePassword)), path);
    if (!table) return false;
    const DemoPools& pools = Pools();
    const platform::DateTime today = platform::DateOnly(src_.now());
    // Goes back whole years from today, so the dates of one run differ in the year and share
    // today's month and day, save where 29 February has no match.
    const auto yearsAgo = [&](int low, int high) { return platform::AddYears(today, -Random(low, high)); };
    int code = 10000;
    for (const std::string& department : LeafPaths()) {
      for (int n = 0; n < 3; ++n) {
        std::string name;
        // The name takes one entry from each group of characters, in the order of the groups.
        for (const auto& characters : pools.nameCharacters) name += Pick(characters);
        std::string mail;
        for (int i = 0; i < 6; ++i) mail += Pick(pools.letters);
        // The code and the name are placed by column position, so they reach their columns
        // whatever the user calls them. The other fields go by their names.
        const std::string firstField = platform::TableFieldName(*table, 1);
        const std::string secondField = platform::TableFieldName(*table, 2);
        // The number ranges keep a fixed count of digits, so the joined texts have a steady
        // length: the bank account has 4 + 6 + 5 = 15 characters, the identity number 2 + 8 + 8 =
        // 18 and the mobile number 2 + 1 + 8 = 11. Nothing keeps two people from drawing the same
        // number.
        Fields fields{
            {firstField, std::to_string(code++)},
            {secondField, name},
            {"部门", department},
            {"在职职位", PickText({"经理", "出纳", "采购", "会计", "文秘", "工人"})},
            {"文化程度", PickText({"本科", "博士", "研究生", "中专", "高中", "小学"})},
            {"所学专业", PickText({"财务", "企业管理", "营销", "心理学", "医学", "艺术"})},
            {"岗位", PickText({"管理", "工人", "财务", "营销"})},
            {"出生年月", yearsAgo(18, 40)},
            {"职称", PickText({"高级", "中级", "教授", "副教授"})},
            {"民族", PickText({"汉族", "维吾尔", "壮族", "布依族", "藏族", "苗族"})},
            {"婚况", PickText({"已婚", "未婚", "离异", "丧偶"})},
            {"性别", PickText({"男", "女"})},
            {"籍贯", PickText({"湘", "赣", "黔", "京", "苏", "杭"})},
            {"身高", PickText({"1.6", "1.7", "1.8", "1.9", "1.72", "1.78"})},
            {"体重", PickText({"50kg", "55kg", "60kg", "65kg", "70kg", "63kg"})},
            {"入党团时间", yearsAgo(2, 6)},
            {"入本单位时间", yearsAgo(1, 20)},
            {"参加工作时间", yearsAgo(1, 40)},
            {"原工作单位", pools.provinces[static_cast<std::size_t>(Random(1, 3) - 1)]},
            {"银行帐号", "6222" + std::to_string(Random(100000, 900000)) + std::to_string(Random(10000, 90000))},
            {"养老保险帐号", std::to_string(Random(40000, 49000)) + std::to_string(Random(40000, 49000))},
            {"医疗保险帐号", std::to_string(Random(30000, 38000)) + std::to_string(Random(30000, 38000))},
            {"身份证号码",
             "43" + std::to_string(Random(10000000, 49000000)) + std::to_string(Random(40000000, 49000000))},
            {"手机号码", "13" + std::to_string(Random(1, 9)) + std::to_string(Random(10000000, 90000000))},
            {"电子邮件", mail + kMailDomain},
            {"住宅电话", "0731-" + std::to_string(Random(1000000, 9000000))}};
        if (!AppendNamed(*table, path, fields)) return false;
      }
    }
    return table.Close() || Fail(platform::TableErrorText(platform::TableLastReason(), path));
  }

  // Builds a tree of two levels, provinces with their cities below them. The number runs on across
  // both: a first province with two cities takes 1, 2 and 3, and the next province 4. The path of
  // a city here is what SeedSuppliers writes as the last field of each supplier.
  bool SeedSupplierCategories() {
    const std::string path = in_.supplierFolder + "/gyfl.edb";
    core::ScopedTable table = OpenEmptied(path, TreeTableDef());
    if (!table) return false;
    const DemoPools& pools = Pools();
    int value = 0;
    for (std::size_t p = 0; p < pools.provinces.size(); ++p) {
      if (!AppendNamed(*table, path,
                       {{"标题", platform::Trim(pools.provinces[p])},
                        {"项目数值", platform::Value(++value)},
                        {"标志", platform::Value(p == 0 ? 3 : 2)},
                        {"层次", platform::Value(1)}}))
        return false;
      for (const std::string& city : pools.cities[p])
        if (!AppendNamed(
                *table, path,
                {{"标题", platform::Trim(city)}, {"项目数值", platform::Value(++value)}, {"层次", platform::Value(2)}}))
          return false;
    }
    return table.Close() || Fail(platform::TableErrorText(platform::TableLastReason(), path));
  }

  // Each part is trimmed first, since pool entries may carry blanks that would otherwise reach
  // PinyinInitial.
  std::string Shortcut(const std::string& province, const std::string& city, const std::string& brand,
                       const std::string& industry) {
    return platform::PinyinInitial(platform::Trim(province)) + platform::PinyinInitial(platform::Trim(city)) +
           platform::PinyinInitial(platform::Trim(brand)) + platform::PinyinInitial(platform::Trim(industry));
  }
  std::string Contact() { return Pick(Pools().familyNames) + kCapitalNumerals[Random(1, 9) - 1]; }
  std::string Mobile() { return std::to_string(Random(130, 139)) + std::to_string(Random(22222222, 88888888)); }
  std::string Address(const std::string& province, const std::string& city, const std::string& brand) {
    return RemoveBlanks(province + city + brand) + "大道" + std::to_string(Random(1, 200)) + "号";
  }

  // Every province, city, of the first `brands` brands and the first five industries.
  template <typename Visit>
  bool ForEachCounterparty(std::size_t brands, Visit visit) {
    // The industry changes fastest and the province slowest, so a city gives 4 x 5 = 20 suppliers
    // or 3 x 5 = 15 customers. The pools must hold a city list for each province, at least
    // `brands` brands and five industries. The walk ends at the first visit that returns false.
    const DemoPools& pools = Pools();
    for (std::size_t p = 0; p < pools.provinces.size(); ++p)
      for (const std::string& city : pools.cities[p])
        for (std::size_t b = 0; b < brands; ++b)
          for (std::size_t n = 0; n < 5; ++n)
            if (!visit(pools.provinces[p], city, pools.brands[b], pools.industries[n], n)) return false;
    return true;
  }

  bool SeedSuppliers() {
    const std::string path = in_.supplierFolder + "/gysz.edb";
    core::ScopedTable table = OpenEmptied(path, SupplierTableDef());
    if (!table) return false;
    // Collects each supplier's name and amount, so that the detail accounts get the same figures
    // as the supplier table.
    std::vector<std::pair<std::string, int>> details;
    const bool written =
        ForEachCounterparty(4, [&](const std::string& province, const std::string& city, const std::string& brand,
                                   const std::string& industry, std::size_t) {
          const int amount = Random(900, 6880);
          const std::string name = RemoveBlanks(province + city + brand + industry) + "供货公司";
          const std::string shortcut = Shortcut(province, city, brand, industry);
          const std::string contact = Contact();
          const std::string mobile = Mobile();
          // Month and day are joined without leading zeros: 7 and 4 give "CG201074".
          const std::string lastNumber = "CG2010" + std::to_string(Random(1, 12)) + std::to_string(Random(1, 30));
          const std::string address = Address(province, city, brand);
          details.emplace_back(name, amount);
          // The code is taken before the record is added, so the first supplier gets 900000 and
          // the next 900001.
          return Append(*table, path,
                        {platform::ToText(static_cast<int>(900000 + platform::TableRecordCount(*table))), name,
                         shortcut, contact, mobile, lastNumber, std::to_string(amount), address,
                         platform::Trim(province) + "\\" + platform::Trim(city)});
        });
    if (!written || !(table.Close() || Fail(platform::TableErrorText(platform::TableLastReason(), path)))) return false;
    // Runs once the supplier table is closed but still within the same save, so suppliers and
    // their detail accounts are written together or not at all.
    return ReplaceDetailAccounts("应付账款", "假 ", details);
  }

  // Fills three tables in turn, the regions, the member levels and the customers, and closes each
  // before the next is opened. The customers refer to regions and levels by their text, so the
  // names in kRegions and kMemberLevels must match those written here.
  bool SeedCustomers() {
    const std::string regionsPath = in_.customerFolder + "/fqsz.edb";
    core::ScopedTable regions = OpenEmptied(regionsPath, RegionTableDef());
    if (!regions) return false;
    for (const char* region : kRegions)
      if (!Append(*regions, regionsPath,
                  {static_cast<double>(10001 + platform::TableRecordCount(*regions)), std::string(region)}))
        return false;
    if (!regions.Close()) return Fail(platform::TableErrorText(platform::TableLastReason(), regionsPath));

    const std::string levelsPath = in_.customerFolder + "/khjb.edb";
    core::ScopedTable levels = OpenEmptied(levelsPath, MemberLevelTableDef());
    if (!levels) return false;
    const platform::DateTime today = platform::DateOnly(src_.now());
    const platform::DateTime until = platform::AddMonths(today, 5);
    // Each row holds nine texts in the order of the table's columns. The start and end dates,
    // today and five months on, are added after them, so a column put in between has to be added
    // to every row.
    static const std::vector<std::vector<const char*>> kLevelRows = {
        {"一级会员", "可", "可", "0.75", "可", "20000", "否", "1", "可"},
        {"二级会员", "可", "可", "0.8", "可", "1500", "否", "1", "可"},
        {"三级会员", "否", "可", "0.85", "可", "10000", "否", "1", "否"},
        {"四级会员", "否", "否", "0.9", "可", "5000", "可", "0.8", "否"},
        {"五级会员", "否", "否", "0.95", "否", "10000", "可", "0.8", "否"}};
    for (const auto& level : kLevelRows) {
      std::vector<platform::FieldValue> values;
      for (const char* text : level) values.emplace_back(std::string(text));
      values.emplace_back(today);
      values.emplace_back(until);
      if (!Append(*levels, levelsPath, values)) return false;
    }
    if (!levels.Close()) return Fail(platform::TableErrorText(platform::TableLastReason(), levelsPath));

    const std::string path = in_.customerFolder + "/" + CustomerTableDef().file;
    core::ScopedTable table = OpenEmptied(path, CustomerTableDef());
    if (!table) return false;
    std::vector<std::pair<std::string, int>> details;
    const bool written =
        ForEachCounterparty(3, [&](const std::string& province, const std::string& city, const std::string& brand,
                                   const std::string& industry, std::size_t n) {
          const int amount = Random(900, 6880);
          const std::string code = platform::ToText(static_cast<int>(800000 + platform::TableRecordCount(*table)));
          const std::string name = RemoveBlanks(province + city + brand + industry) + "销售公司";
          const std::string contact = Contact();
          const std::string lastNumber = "PF2010" + std::to_string(Random(1, 12)) + std::to_string(Random(1, 30));
          const std::string address = Address(province, city, brand);
          // Two amounts are derived from the customer's own, rounded to two places: 1000 gives
          // 166.67 for the sixth and 500 for the half.
          const std::string sixth = platform::ToText(platform::RoundNumber(amount / 6.0, 2));
          const std::string half = platform::ToText(platform::RoundNumber(amount / 2.0, 2));
          const std::string mobile = Mobile();
          const std::string card = std::to_string(Random(111111, 999999));
          details.emplace_back(name, amount);
          return Append(*table, path,
                        {code, name, contact, std::string(kMemberLevels[n]), lastNumber, "K" + code, address, sixth,
                         half, mobile, std::string(kRegions[n]), std::to_string(amount), card,
                         Shortcut(province, city, brand, industry), std::string(kDiscounts[n])});
        });
    if (!written || !(table.Close() || Fail(platform::TableErrorText(platform::TableLastReason(), path)))) return false;
    return ReplaceDetailAccounts("应收账款", "真 ", details);
  }

  // Replaces the rows of one general account in the ledger root's detail accounts.
  bool ReplaceDetailAccounts(const std::string& account, const std::string& side,
                             const std::vector<std::pair<std::string, int>>& details) {
    // This table also holds the rows of other general accounts, so it is not emptied as the others
    // are. Suppliers and customers each replace only the rows of their own account.
    const std::string path = in_.ledgerRootFolder + "/" + core::DetailAccountTableDef().file;
    // The root's copy keeps longer detail names than a unit's.
    static const platform::TableDef def{core::DetailAccountTableDef().file,
                                        {{"代码", platform::FieldType::Text, 20},
                                         {"级次", platform::FieldType::Text, 20},
                                         {"总账科目", platform::FieldType::Text, 18},
                                         {"明细科目", platform::FieldType::Text, 80},
                                         {"金额", platform::FieldType::Double},
                                         {"方向", platform::FieldType::Text, 4}}};
    core::ScopedTable table(OpenOrCreateTable(path, def, in_.tablePassword));
    if (!table) return Fail(platform::TableErrorText("无法打开：" + platform::TableLastReason(), path));
    const auto ofAccount = [&](const platform::Record& r) { return r.Text("总账科目") == account; };
    // The rows of an earlier run go first, so that seeding again does not list a supplier or
    // customer twice.
    if (!platform::TableDeleteWhere(*table, ofAccount) || !platform::TablePurge(*table))
      return Fail(platform::TableErrorText(platform::TableLastReason(), path));
    // By name: the two leading fields stay blank, and a table of another layout still takes the rows.
    for (const auto& [name, amount] : details)
      if (!AppendNamed(
              *table, path,
              {{"总账科目", account}, {"明细科目", name}, {"金额", static_cast<double>(amount)}, {"方向", side}}))
        return false;
    return table.Close() || Fail(platform::TableErrorText(platform::TableLastReason(), path));
  }

  // Opens the customer table anew, as the save that wrote it has ended, and makes every index the
  // book registry lists for it.
  bool IndexCustomers() {
    const std::string folder = in_.customerFolder;
    const std::string customerTable = CustomerTableDef().file;
    core::ScopedTable table(platform::TableOpen(folder + "/" + customerTable, in_.tablePassword));
    // Carries the result through the loop: after a failed open or a failed index, the && keeps the
    // later calls from running, so a missing table is not touched.
    bool indexed = static_cast<bool>(table);
    for (const core::BookFile& index : IndexesOf(std::string(core::kCustomersFolder) + "/" + customerTable))
      indexed = indexed && platform::TableIndexCreate(*table, folder + "/" + index.name, index.indexKey);
    return indexed ||
           Fail(platform::TableErrorText("索引无法建立：" + platform::TableLastReason(), folder + "/" + customerTable));
  }

  const DemoDataInputs& in_;
  const DemoSources& src_;
  // In the order of the table's rows, which LeafPaths needs to find each row's parent.
  std::vector<TreeEntry> departments_;
  std::string error_;
};

}  // namespace

// In these modes only the departments and the staff are seeded; any other number, also an unknown
// one, gives the full run.
bool SeedsPersonnelOnly(int mode) { return mode == 5 || mode == 6 || mode == 7; }

// *error is written only on failure, so a caller's text stays as it was after a good run. A null
// `error` is allowed and just drops the reason.
bool RunDemoSeeds(const DemoDataInputs& inputs, const DemoSources& sources, std::string* error) {
  Seeder seeder(inputs, sources);
  const bool ok = seeder.Run();
  if (!ok && error != nullptr) *error = seeder.Error();
  return ok;
}

}  // namespace datamgmt
