// The chart's renames and deletions over a unit whose figures are spread over
// every table that names an account: the chart, details, columns, schemes,
// voucher lines, summaries, both balance tables and a multi-column account's
// own tables. After each change every ledger and trial balance shows the same
// figures as before (under the new name after a rename), no table names what
// was renamed or deleted, and a deletion that would leave figures behind is
// refused with the tables as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "accounts/account_rows.h"
#include "accounts/detail_accounts.h"
#include "accounts/general_accounts.h"
#include "accounts/multi_column_accounts.h"
#include "core/scoped_table.h"
#include "core/table_walk.h"
#include "core/unit_books.h"
#include "core/unit_tables.h"
#include "ledgers/general_ledger_window.h"
#include "ledgers/multi_column_ledger.h"
#include "ledgers/three_column_ledger_window.h"
#include "platform/table/table.h"
#include "statement_fixture.h"
#include "statements/trial_balance.h"
#include "support/test_support.h"

namespace chart_changes {

using platform::Value;
using Fields = std::vector<std::pair<std::string, platform::FieldValue>>;
using Texts = std::vector<std::string>;

constexpr int kYear = 2024;

// An account or a detail whose figures the test reads, by its name before any change.
struct Entry {
  // An empty detail means the general account itself. The side is "真" for debit accounts and "假"
  // for credit ones.
  std::string account, detail, side;
};
// The columns of 管理费用 are not entries, because their figures are read through its multi-column
// ledger.
const Entry kEntries[] = {
    {"库存现金", "", "真"},           {"利润分配", "", "假"},
    {"利润分配", "未分配利润", "假"}, {"利润分配", "提取盈余公积", "假"},
    {"管理费用", "", "真"},           {"实收资本", "", "假"},
    {"短期借款", "", "假"},           {"应付票据", "", "假"},
    {"应付票据", "甲公司", "假"},
};

// A new unit with the same figures each time it is constructed. The tables are created first, then
// filled with the chart and after that with the figures.
class Books {
 public:
  Books() {
    for (const platform::TableDef* def :
         {&core::AccountTableDef(), &core::DetailAccountTableDef(), &core::MultiColumnAccountTableDef(),
          &core::AllocationSchemeTableDef(), &core::VoucherTableDef(), &core::SummaryTableDef(),
          &core::AccountBalanceTableDef(), &core::DetailBalanceTableDef()})
      books.Create(books.Path(def->file), def->fields);
    Chart();
    Figures();
  }

  void Add(const std::string& file, const std::vector<Fields>& rows) const {
    core::ScopedTable table = books.Open(books.Path(file));
    // The fields are set only if the blank record was appended. A row that fails is reported with
    // its file name and the next one is still tried.
    for (const Fields& row : rows)
      if (!platform::TableAppendBlank(*table) || !platform::TableSetFields(*table, row)) ADD_FAILURE() << file;
  }

  // The folder has to be declared before the books, since members are initialised in this order
  // and the books are built from its path.
  testsupport::ScopedProgramFolder folder;
  core::UnitBooks books = statementfixture::BooksOver(folder.path(), statementfixture::kPassword);

 private:
  void Chart() const {
    // The kind follows the numbers FormOf uses: 2 for an account with details, 3 for one with
    // columns, and 1 here for those with neither. The name also serves as the shortcut, so it
    // stands in two text fields of the row.
    const auto account = [](const char* name, const char* side, int kind) {
      return Fields{{"总账科目", Value(name)}, {"方向", Value(side)}, {"快捷方式", Value(name)}, {"属性", Value(kind)}};
    };
    Add("zzkm.edb", {account("库存现金", "真", 1), account("利润分配", "假", 2), account("管理费用", "真", 3),
                     account("实收资本", "假", 1), account("短期借款", "假", 1), account("应付票据", "假", 2)});
    const auto detail = [](const char* owner, const char* name) {
      return Fields{{"总账科目", Value(owner)}, {"明细科目", Value(name)}, {"方向", Value("假")}};
    };
    Add("slkm.edb",
        {detail("利润分配", "未分配利润"), detail("利润分配", "提取盈余公积"), detail("应付票据", "甲公司")});
    // The columns of a multi-column account are kept in this table, apart from the details of the
    // other accounts in "slkm.edb".
    Add("dlkm.edb", {detail("管理费用", "工资"), detail("管理费用", "房租"), detail("管理费用", "差旅")});
    // The scheme splits 40 to 60 between 工资 and 房租. 差旅 is in no scheme, which leaves its empty
    // balance row and its ledger column as what its deletion has to deal with.
    Add("fpfa.edb", {{{"总账科目", Value("管理费用")},
                      {"方案名称", Value("常用")},
                      {"明细科目", Value("工资")},
                      {"分配比例", Value(40.0)}},
                     {{"总账科目", Value("管理费用")},
                      {"方案名称", Value("常用")},
                      {"明细科目", Value("房租")},
                      {"分配比例", Value(60.0)}}});
    // The account's own tables have the fixed fields and then one amount field for each column.
    // Their file names begin with the account's name, so renaming the account has to move the
    // files as well.
    std::vector<platform::FieldDef> columns = core::MultiColumnLedgerFixedFields();
    for (const char* column : {"工资", "房租", "差旅"}) columns.push_back({column, platform::FieldType::Double});
    for (const char* suffix : {core::kAllocationStructureSuffix, core::kAllocationLedgerSuffix})
      books.Create(books.Path(std::string("管理费用") + suffix), columns);
  }

  // Last December's balances, three months of lines and their summaries.
  void Figures() const {
    const auto balance = [](const char* account, const char* detail, double debit, double credit, const char* side) {
      Fields row{{"年", Value(kYear - 1)},   {"月", Value(12)},           {"总账科目", Value(account)},
                 {"借方金额", Value(debit)}, {"贷方金额", Value(credit)}, {"方向", Value(side)}};
      // The detail field is written only when there is one, so the rows for "bb.edb" do not
      // mention it.
      if (*detail) row.emplace_back("明细科目", Value(detail));
      return row;
    };
    // The 305,000 of 利润分配 is the sum of its two details below, 300,000 and 5,000. 短期借款 has a row
    // that holds nothing, which is the case where an account can be deleted despite being named in
    // a balance table.
    Add("bb.edb", {balance("库存现金", "", 12000, 0, "真"), balance("利润分配", "", 0, 305000, "假"),
                   balance("实收资本", "", 0, 100000, "假"), balance("短期借款", "", 0, 0, "假")});
    // 甲公司 and 差旅 have rows of zeros, so deleting them loses no figure, while 提取盈余公积 has 5,000 that
    // a deletion would leave behind.
    Add("mxbb.edb",
        {balance("利润分配", "未分配利润", 0, 300000, "假"), balance("利润分配", "提取盈余公积", 0, 5000, "假"),
         balance("应付票据", "甲公司", 0, 0, "假"), balance("管理费用", "差旅", 0, 0, "真")});
    const auto line = [](int month, int number, int lineNo, const char* account, const char* carrying,
                         const char* detail, double debit, double credit, const char* side) {
      return Fields{{"年", Value(kYear)},         {"月", Value(month)},          {"日", Value(10)},
                    {"号", Value(number)},        {"行次", Value(lineNo)},       {"摘要", Value("业务")},
                    {"总账科目", Value(account)}, {"核算科目", Value(carrying)}, {"明细科目", Value(detail)},
                    {"借方金额", Value(debit)},   {"贷方金额", Value(credit)},   {"方向", Value(side)}};
    };
    // The last line of February repeats the 800 of the line above it for the detail and leaves the
    // general account empty. No line names 实收资本, 短期借款, 应付票据 or 差旅, so whether those can be deleted
    // rests on their balances.
    Add("pz.edb", {line(1, 1, 1, "管理费用", "管理费用", "工资", 500, 0, "真"),
                   line(1, 1, 2, "库存现金", "库存现金", "", 0, 500, "真"),
                   line(2, 1, 1, "库存现金", "库存现金", "", 800, 0, "真"),
                   line(2, 1, 2, "利润分配", "利润分配", "", 0, 800, "假"),
                   line(2, 1, 3, "", "利润分配", "未分配利润", 0, 800, "假"),
                   line(3, 1, 1, "管理费用", "管理费用", "房租", 200, 0, "真"),
                   line(3, 1, 2, "库存现金", "库存现金", "", 0, 200, "真"),
                   line(3, 2, 1, "管理费用", "管理费用", "", 300, 0, "真"),
                   line(3, 2, 2, "库存现金", "库存现金", "", 0, 300, "真")});
    const auto posting = [](int month, const char* account, double debit, double credit, const char* side) {
      return Fields{{"年", Value(kYear)},       {"月", Value(month)},        {"日", Value(28)},
                    {"号", Value(month)},       {"摘要", Value("1&1&1&28")}, {"总账科目", Value(account)},
                    {"借方金额", Value(debit)}, {"贷方金额", Value(credit)}, {"方向", Value(side)}};
    };
    // One row for each account and month, agreeing with the lines above: the 500 of 管理费用 in March
    // is 200 from the first voucher and 300 from the second.
    Add("zzk.edb", {posting(1, "管理费用", 500, 0, "真"), posting(1, "库存现金", 0, 500, "真"),
                    posting(2, "库存现金", 800, 0, "真"), posting(2, "利润分配", 0, 800, "假"),
                    posting(3, "管理费用", 500, 0, "真"), posting(3, "库存现金", 0, 500, "真")});
    Add("管理费用fzpz.edb", {{{"年", Value(kYear)},
                              {"月", Value(3)},
                              {"日", Value(10)},
                              {"号", Value(2)},
                              {"行次", Value(1)},
                              {"借方金额", Value(300.0)},
                              {"工资", Value(100.0)},
                              {"房租", Value(200.0)}}});
  }
};

// Debit, credit and balance become one text, so that two readings can be compared as plain lists
// and a difference can be read in the failure.
std::string Amounts(core::Money debit, core::Money credit, core::Money balance) {
  return debit.ToText() + " " + credit.ToText() + " " + balance.ToText();
}

void AddLedger(Texts& out, const std::string& title, const ledgers::LedgerView& view) {
  // The carried-forward amounts come first, so a lost opening balance shows up even if no row of
  // the period changes.
  out.push_back(title + " " + view.carriedLabel + " " +
                Amounts(view.carried.debit, view.carried.credit, view.carried.balance));
  for (const ledgers::LedgerRow& row : view.rows)
    out.push_back(title + " " + row.month + "/" + row.day + "#" + row.number + " " + row.summary + " " +
                  Amounts(row.debit, row.credit, row.balance));
}

// Every figure the ledgers and the trial balances show, for February to March:
// each entry's three-column ledger and (for an account) its general ledger,
// 管理费用's multi-column ledger and the three trial balances. Names are the
// entries' names before the change (`current` gives what they are called now);
// an entry in `gone` is not read.
Texts FiguresOf(const core::UnitBooks& books, const std::map<std::string, std::string>& current,
                const std::vector<std::string>& gone = {}) {
  // Turns a name from before the change into the present one, for asking the ledgers. A name that
  // was not changed is returned as it is.
  const auto now = [&](const std::string& name) {
    const auto it = current.find(name);
    return it == current.end() ? name : it->second;
  };
  // The opposite direction, for the trial balances, which answer with present names: 利润分配甲 is
  // written down as 利润分配, and so equals the line taken before the rename.
  const auto before = [&](const std::string& name) {
    for (const auto& [old, renamed] : current)
      if (renamed == name) return old;
    return name;
  };
  Texts out;
  // February to March leaves January outside the period, so the January postings and last year's
  // balances have to arrive through the carried-forward amounts.
  const ledgers::LedgerPeriod period = *ledgers::LedgerPeriod::Of(kYear, 2, 3);
  for (const Entry& e : kEntries) {
    const std::string title = e.account + "/" + e.detail;
    // An entry is matched by its own name, which is the detail if it has one and the account
    // otherwise.
    if (std::find(gone.begin(), gone.end(), e.detail.empty() ? e.account : e.detail) != gone.end()) continue;
    const ledgers::LedgerRequest request{period, now(e.account), e.detail.empty() ? "" : now(e.detail), e.side};
    std::string error;
    const std::optional<ledgers::LedgerView> threeColumn = ledgers::ReadThreeColumnLedger(books, request, &error);
    // A ledger that cannot be read fails the test with its reason, and the remaining entries are
    // still read.
    if (!threeColumn) ADD_FAILURE() << title << ": " << error;
    if (threeColumn) AddLedger(out, "三栏 " + title, *threeColumn);
    // The general ledger is read for accounts only, so an entry with a detail ends here.
    if (!e.detail.empty()) continue;
    const std::optional<ledgers::LedgerView> general = ledgers::ReadGeneralLedger(books, request, &error);
    if (!general) ADD_FAILURE() << title << ": " << error;
    if (general) AddLedger(out, "总账 " + title, *general);
  }
  const ledgers::MultiColumnLedger columns = ledgers::LoadMultiColumnLedger({period, now("管理费用"), "", "真"}, books);
  // The ledger's message is one of the compared texts, so a change that makes it report something
  // different counts as a difference.
  out.push_back("多栏 " + columns.message);
  for (const ledgers::MultiColumnViewRow& row : ledgers::MultiColumnLedgerView(columns, "真")) {
    std::string text = "多栏 " + row.month + "/" + row.day + "#" + row.number + " " + row.summary + " " +
                       Amounts(row.debit, row.credit, row.balance);
    // A column of no amount is no figure: a column deleted without any shows none.
    for (std::size_t i = 0; i < row.columns.size() && i < columns.columnNames.size(); ++i)
      if (row.columns[i] != core::Money()) text += " " + columns.columnNames[i] + "=" + row.columns[i].ToText();
    out.push_back(text);
  }
  for (const statements::BalanceReport report :
       {statements::BalanceReport::Month, statements::BalanceReport::YearActual,
        statements::BalanceReport::Cumulative}) {
    statements::TwoSidedBalance balance;
    std::string error;
    // Each report is taken for March 2024. One that fails is recorded and skipped, as its sides
    // would hold no result to compare.
    if (!statements::ComputeBalanceReport(books, report, *core::YearMonth::Of(kYear, 3), &balance, &error)) {
      ADD_FAILURE() << error;
      continue;
    }
    for (const statements::BalanceSide* side : {&balance.debitSide, &balance.creditSide}) {
      // Rows of zeros are left out, because deleting an account that holds nothing may take its
      // row away without changing any figure.
      for (const statements::BalanceSideRow& row : side->rows)
        if (row.debit != core::Money() || row.credit != core::Money() || row.balance != core::Money())
          out.push_back("平衡表 " + before(row.account) + " " + Amounts(row.debit, row.credit, row.balance));
      // The totals are always written, even when they are zero.
      out.push_back("平衡表 累计 " + Amounts(side->debit, side->credit, side->balance));
    }
  }
  return out;
}

// Where any table of the unit folder still holds the name in a text field, or a file is named by it.
Texts PlacesNaming(const Books& unit, const std::string& name) {
  Texts places;
  for (const auto& item : std::filesystem::directory_iterator(unit.folder.path())) {
    const std::string file = item.path().filename().string();
    // The account's own files are found by name, before the contents are looked at, since a file
    // left behind by a rename would still belong to the old account.
    if (file == name + core::kAllocationLedgerSuffix || file == name + core::kAllocationStructureSuffix)
      places.push_back(file);
    if (!file.ends_with(".edb")) continue;
    core::ScopedTable table = unit.books.Open(item.path().string());
    // A table that could not be opened is entered as a place, because the callers expect an empty
    // list and would otherwise take it for one without the name.
    if (!table) {
      places.push_back(file + " cannot be opened");
      continue;
    }
    const std::vector<platform::FieldDef> fields = platform::TableFields(*table);
    // Whole values are compared, not parts of them. The new names begin with the old ones, so a
    // search for 利润分配 inside the text would also find 利润分配甲.
    const core::Reading<std::size_t> walk = core::WalkTable(*table, [&](const platform::Record& r) {
      for (const platform::FieldDef& field : fields)
        if (field.type == platform::FieldType::Text && r.Text(field.name) == name)
          places.push_back(file + " " + field.name);
    });
    // A walk that was refused is entered for the same reason: its remaining records were not read.
    if (!walk) places.push_back(walk.Refusal());
  }
  return places;
}

// The figures only one of the two shows, each marked with the side that shows it.
Texts Differences(const Texts& before, const Texts& after) {
  Texts differ;
  for (const std::string& figure : before)
    if (std::find(after.begin(), after.end(), figure) == after.end()) differ.push_back("before: " + figure);
  for (const std::string& figure : after)
    if (std::find(before.begin(), before.end(), figure) == before.end()) differ.push_back("after: " + figure);
  // This is reached when neither list has a figure the other lacks and they are still unequal, be
  // it in order or in how often a figure is repeated.
  if (differ.empty() && before != after) differ.push_back("the same figures in another order");
  return differ;
}

accounts::GeneralAccountForm FormOf(const std::string& name, bool liability, int kind) {
  accounts::GeneralAccountForm form;
  form.name = name;
  // The chart rows use the account's name as shortcut. A different one is given here, so that an
  // old shortcut carried over by a rename would be found by PlacesNaming.
  form.shortcut = "kj";
  form.asset = !liability;
  form.liability = liability;
  // Any kind other than 2 and 3 leaves both flags false.
  form.threeColumn = kind == 2;
  form.multiColumn = kind == 3;
  return form;
}

// One change to the chart and what is expected of it. The refusal decides both whether the change
// must succeed and which text explains it, and the two name lists tell FiguresOf how to read the
// unit afterwards.
struct Case {
  const char* what;
  // The reason is filled only by the changes that save a column structure; the others explain
  // themselves in the outcome's message.
  std::function<accounts::ChartOutcome(const core::UnitBooks&, std::string& reason)> change;
  std::string refusal;                         // empty: done
  std::map<std::string, std::string> renamed;  // old name -> new
  std::vector<std::string> gone;               // deleted: no table names it after
};

TEST(ChartChanges, EveryFigureOfTheLedgersAndTrialBalancesStaysWhereItWas) {
  // Renames, deletions that must go through and deletions that must be refused. 利润分配 has both
  // lines and an opening balance, and the refusal expected for it is the one about use, not the
  // one about the balance.
  const Case cases[] = {
      {"rename of a general account",
       [](auto& b, auto&) { return accounts::ModifyGeneralAccount(b, "利润分配", FormOf("利润分配甲", true, 2)); },
       "",
       {{"利润分配", "利润分配甲"}},
       {}},
      {"rename of a multi-column account",
       [](auto& b, auto&) { return accounts::ModifyGeneralAccount(b, "管理费用", FormOf("管理费用甲", false, 3)); },
       "",
       {{"管理费用", "管理费用甲"}},
       {}},
      {"rename of a detail with an opening balance and lines",
       [](auto& b, auto&) { return accounts::ModifyDetailAccount(b, "利润分配", "未分配利润", "未分配利润甲", "假"); },
       "",
       {{"未分配利润", "未分配利润甲"}},
       {}},
      {"deletion of a general account whose lines have amounts",
       [](auto& b, auto&) { return accounts::DeleteGeneralAccount(b, "利润分配"); },
       accounts::kAccountInUseMessage,
       {},
       {}},
      {"deletion of a general account with an opening balance",
       [](auto& b, auto&) { return accounts::DeleteGeneralAccount(b, "实收资本"); },
       accounts::kBalanceLeftMessage,
       {},
       {}},
      {"deletion of a general account whose balance rows hold nothing",
       [](auto& b, auto&) { return accounts::DeleteGeneralAccount(b, "短期借款"); },
       "",
       {},
       {"短期借款"}},
      {"deletion of a detail used by a voucher",
       [](auto& b, auto&) { return accounts::DeleteDetailAccount(b, "利润分配", "未分配利润", nullptr); },
       accounts::kDetailInUseMessage,
       {},
       {}},
      {"deletion of a detail with an opening balance",
       [](auto& b, auto&) { return accounts::DeleteDetailAccount(b, "利润分配", "提取盈余公积", nullptr); },
       accounts::kBalanceLeftMessage,
       {},
       {}},
      {"deletion of a detail whose balance row holds nothing",
       [](auto& b, auto&) { return accounts::DeleteDetailAccount(b, "应付票据", "甲公司", nullptr); },
       "",
       {},
       {"甲公司"}},
      {"deletion of a column used by a voucher",
       [](auto& b, auto& reason) {
         // A column is deleted by leaving it out of the list. 房租 is missing here, and it has a
         // line of 200 in March, so the save is refused.
         return accounts::SaveMultiColumnStructure(b, "管理费用", {"工资", "差旅"}, "真", &reason);
       },
       "明细科目“房租”：" + std::string(accounts::kDetailInUseMessage),
       {},
       {}},
      {"deletion of a column whose balance row holds nothing",
       [](auto& b, auto& reason) {
         // Here 差旅 is the one left out; no line uses it and its balance row holds zeros.
         return accounts::SaveMultiColumnStructure(b, "管理费用", {"工资", "房租"}, "真", &reason);
       },
       "",
       {},
       {"差旅"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case has a unit to itself, so no change reaches the next case.
    const Books unit;
    // A deleted entry's ledgers are no longer asked for: the others', and the trial balances, stay.
    const Texts before = FiguresOf(unit.books, {}, c.gone);
    std::string reason;
    const accounts::ChartOutcome outcome = c.change(unit.books, reason);
    // An empty refusal stands for a change that must succeed.
    EXPECT_EQ(outcome.ok, c.refusal.empty());
    // The structure save says which account failed, and why beside it.
    if (!c.refusal.empty()) EXPECT_EQ(reason.empty() ? outcome.message : reason, c.refusal);
    // Refused changes are compared as well. Their name lists are empty, so the same names are read
    // again and every figure has to be where it was.
    EXPECT_EQ(Differences(before, FiguresOf(unit.books, c.renamed, c.gone)), Texts{});
    for (const auto& [old, renamed] : c.renamed) EXPECT_EQ(PlacesNaming(unit, old), Texts{}) << old;
    for (const std::string& name : c.gone) EXPECT_EQ(PlacesNaming(unit, name), Texts{}) << name;
  }
}

// The figures the cases compare are the books' own: the detail's opening
// balance is carried into February, the column's lines and allocations are there.
TEST(ChartChanges, TheUnitsFiguresAreThere) {
  // Without this check the comparison above could pass on two equally empty readings.
  const Books unit;
  const Texts figures = FiguresOf(unit.books, {});
  const auto has = [&](const std::string& text) {
    return std::find(figures.begin(), figures.end(), text) != figures.end();
  };
  // The 300,000 comes from last December and nothing moved it in January, so February begins with
  // debit 0, credit 300,000 and a balance of 300,000.
  EXPECT_TRUE(has("三栏 利润分配/未分配利润 上月结转 0 300000 300000"));
  EXPECT_TRUE(has("平衡表 实收资本 0 100000 100000"));
  EXPECT_TRUE(std::any_of(figures.begin(), figures.end(), [](const std::string& f) {
    // This is the March line of 300 with its split. 差旅 has no amount in it and is not written, so
    // 房租 ends the text.
    return f.starts_with("多栏") && f.ends_with("工资=100 房租=200");
  }));
}

}  // namespace chart_changes
