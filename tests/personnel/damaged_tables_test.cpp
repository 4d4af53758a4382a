// The personnel tables with a damaged block: the roster, the birthday search,
// the department tree, the option lists and the writers over the staff table
// say so, naming the table, instead of taking the records before the damage
// for all of them; a writer leaves every stored byte as it was.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/tree_loading.h"
#include "personnel/birthday.h"
#include "personnel/department_tree.h"
#include "personnel/option_list.h"
#include "personnel/roster_report.h"
#include "personnel/staff_table.h"
#include "personnel_roster_fixture.h"
#include "platform/report/report_api.h"
#include "platform/report/report_builder.h"
#include "platform/table/table.h"
#include "platform/text/date_time.h"
#include "support/table_damage.h"

namespace damaged_personnel_tables {

using personnel_roster::PersonnelFolder;

// More records than one block holds, so that the damage lies past the first.
constexpr int kRecords = 300;
// Month and day match the "1980-05-06" that Fill gives the staff, so a birthday search over a
// whole table must find 300 people. Changing either date means changing the other.
const platform::DateTime kToday = platform::MakeDateTime(2024, 5, 6, 9, 0);

// Staff of one department, every one born on kToday's day; departments and
// options as many.
void Fill(const PersonnelFolder& folder) {
  // The file numbers run from 1000 to 1299, so no two records share one.
  std::vector<personnel_roster::StaffRow> staff;
  for (int i = 0; i < kRecords; ++i)
    staff.push_back({{"档案编号", std::to_string(1000 + i)},
                     {"姓名", "职工" + std::to_string(i)},
                     {"出生年月", "1980-05-06"},
                     {"部门", "本部\\销售部"}});
  folder.MakeStaffTable(personnel_roster::SmallDesign(), staff);
  // One department at level 1 comes first and 299 follow at level 2, because SaveDepartmentTree
  // refuses a tree that starts lower or skips a level.
  std::vector<core::TreeFileEntry> departments{{"本部", 0, 0, 1, 1}};
  for (int i = 1; i < kRecords; ++i) departments.push_back({"部门" + std::to_string(i), 0, 0, i + 1, 2});
  std::string why;
  EXPECT_TRUE(personnel::SaveDepartmentTree(folder.Files(), departments, &why)) << why;
  // One column at level 1 and 299 values at level 2. The option case below relies on this: a level
  // 2 item in its result can only have come from the stored table.
  std::vector<personnel::editing::OptionItem> options{{"岗位", 1}};
  for (int i = 1; i < kRecords; ++i) options.push_back({"岗位" + std::to_string(i), 2});
  EXPECT_TRUE(personnel::editing::SaveOptionTree(folder.Files().books, folder.ProgramFolder(), options, &why)) << why;
}

// The roster as the window shows it: its rows, or why there are none.
std::string Roster(const PersonnelFolder& folder, std::size_t* rows) {
  // The view is filled in steps, files first, since the columns and the layout are both read
  // through them. The report is built only once all three are in place.
  personnel::RosterView view;
  view.files = folder.Files();
  std::string why;
  // This also runs when the staff table is damaged, so the columns must load there too. The
  // refusal is expected later, when the records are read.
  EXPECT_TRUE(personnel::LoadRosterColumns(view.files, &view.columns, &why)) << why;
  view.layout = personnel::ReadRosterLayout(view.files.Settings(), "花名册", personnel::kRosterLayoutDefault);
  platform::ReportHandle report;
  platform::ReportCreate(report);
  personnel::BuildRosterReport(*report, view, personnel::RosterReportKind::Roster);
  std::string failed;
  // The callback writes into the local failed, so the events must be bound before Generate runs
  // and must not fire after this function returns.
  platform::ReportBindEvents(*report, personnel::RosterReportEvents(*report, view, personnel::RosterReportKind::Roster,
                                                                    {}, [&](const std::string& w) { failed = w; }));
  platform::report::LaidReport laid;
  // Generate is expected to succeed even when the staff cannot be read. The refusal comes only
  // through the callback, and failed stays empty when there was none.
  EXPECT_TRUE(report->Generate(laid));
  *rows = report->Records().size();
  return failed;
}

// One reader or writer under test. The damaged name serves twice: TablePath turns it into the path
// to damage, and the refusal text must contain it.
struct Case {
  const char* what;
  const char* damaged;  // the table's file
  bool writes;
  // Runs the reader or writer: its refusal, empty when it went through
  // (then it checks what it gave against the whole table).
  std::function<std::string(const PersonnelFolder&)> run;
};

// Both tests below run this list, so a run must cope with a whole table and a damaged one, and
// choose its expected counts by whether it was refused.
const Case kCases[] = {
    {"the roster", "hmc.edb", false,
     [](const PersonnelFolder& f) {
       std::size_t rows = 0;
       const std::string why = Roster(f, &rows);
       // The 0u makes the whole conditional unsigned, so it compares with the size without a sign
       // mismatch.
       EXPECT_EQ(rows, why.empty() ? kRecords : 0u) << "no part of the staff is shown";
       return why;
     }},
    {"the birthday search", "hmc.edb", false,
     [](const PersonnelFolder& f) {
       const personnel::editing::BirthdayList list =
           personnel::editing::FindBirthdays(f.Files().books, f.Files().StaffTable(), "出生年月", kToday);
       EXPECT_EQ(list.people.size(), list.error.empty() ? kRecords : 0u) << "no part of the staff is reminded";
       return list.error;
     }},
    {"a department renamed in the staff records", "hmc.edb", true,
     [](const PersonnelFolder& f) {
       std::size_t changed = 0;
       std::string why;
       // A refusal must report 0 changed records, not the number passed before the damage was met.
       const bool ok = personnel::RenameDepartmentInStaff(f.Files(), "本部\\销售部", "本部\\营销部", &changed, &why);
       EXPECT_EQ(changed, ok ? kRecords : 0u);
       return ok ? std::string() : why;
     }},
    {"the staff carried into a new column design", "hmc.edb", true,
     [](const PersonnelFolder& f) {
       // One column more than the design Fill stored, so the design being saved really differs
       // from the staff table.
       personnel::ColumnDesign design = personnel_roster::SmallDesign();
       design.columns.push_back({"籍贯", false, "20"});
       std::string why;
       core::TextTable roster;
       return personnel::SaveColumnDesign(f.Files(), design, &roster, &why) ? std::string() : why;
     }},
    {"the department tree", "rsbm.edb", false,
     [](const PersonnelFolder& f) {
       // The caller's old tree has one entry. After a good load the size must be 300, not 301,
       // which shows that the old entry is replaced and not added to; after a refusal it stays 1.
       std::vector<core::TreeFileEntry> tree{{"旧的", 0, 0, 1, 1}};
       std::string why;
       const bool ok = personnel::LoadDepartmentTree(f.Files(), &tree, &why);
       EXPECT_EQ(tree.size(), ok ? kRecords : 1u) << "a refused tree keeps what the caller had";
       return ok ? std::string() : why;
     }},
    {"the option lists", "rssz.edb", false,
     [](const PersonnelFolder& f) {
       std::string why;
       // The list comes back even on a refusal, so why alone tells the two outcomes apart.
       const auto items = personnel::editing::ReadOptionTree(f.Files().books, f.ProgramFolder(), &why);
       if (why.empty()) {
         EXPECT_EQ(items.size(), static_cast<std::size_t>(kRecords));
       }
       for (const auto& item : items) EXPECT_TRUE(why.empty() || item.level == 1) << "only the designed columns";
       return why;
     }},
};

// A name other than the two tested here falls through to the option table, so a case over a
// further table needs its own line.
std::string TablePath(const PersonnelFolder& f, const std::string& file) {
  if (file == "hmc.edb") return f.Files().StaffTable();
  if (file == "rsbm.edb") return f.Files().Departments();
  return f.ProgramFolder() + "/" + personnel::editing::kOptionTableFile;
}

TEST(PersonnelOverDamagedTables, WholeTablesGiveEveryRecord) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    PersonnelFolder folder;
    Fill(folder);
    // Closes whatever the filling left open, so that the run has to open its table again.
    platform::TableCloseAll();
    EXPECT_EQ(c.run(folder), "");
  }
}

TEST(PersonnelOverDamagedTables, RefusedNamingTheTableWithEveryByteKept) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    PersonnelFolder folder;
    Fill(folder);
    platform::TableCloseAll();
    const std::string path = TablePath(folder, c.damaged);
    testsupport::DamageRecordBlocks(path);
    // Taken after the damage, so the later comparison is with the damaged file, not with the one
    // Fill wrote.
    const std::string before = folder.FileBytes(path);
    // FileBytes gives back an empty string when it read nothing, and two empty strings would pass
    // as unchanged bytes.
    ASSERT_FALSE(before.empty()) << path;
    const std::string why = c.run(folder);
    EXPECT_NE(why, "") << "went through over a damaged table";
    EXPECT_NE(why.find(c.damaged), std::string::npos) << "names the damaged table: " << why;
    // Tables are closed before the comparison, so the bytes are those the writer finally leaves on
    // disk.
    platform::TableCloseAll();
    if (c.writes) {
      EXPECT_EQ(folder.FileBytes(path), before);
    }
  }
}

}  // namespace damaged_personnel_tables
