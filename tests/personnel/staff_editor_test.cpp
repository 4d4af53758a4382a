// The staff record editor's card: a record shown on the default card, and the
// saves behind "保存", "修改" and "删除", with their refusals.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "personnel/card_shape.h"
#include "personnel/staff_editor_record.h"
#include "personnel/staff_editor_store.h"
#include "personnel_card_fixture.h"
#include "platform/fs/file_io.h"
#include "platform/table/table_types.h"
#include "platform/text/date_time.h"

using namespace personnel::editing;
using personnelcard::Staff;
using personnelcard::StaffFolder;
using platform::MakeDateTime;

namespace {

// The default card as the editor uses it, with a number, a name and a birth date typed.
CardPages TypedCard(const std::string& number, const std::string& name, const std::string& born = "") {
  CardPages pages = DefaultCardPages();
  MarkCardCellsForUse(pages);
  SetCellText(pages.card, 2, 2, number);
  SetCellText(pages.card, 2, 4, name);
  SetCellText(pages.card, 3, 4, born);
  return pages;
}

struct Editor {
  StaffFolder& folder;
  bool queryMode = false;
  CardLocations cells = LocateCardCells(DefaultCardPages().reference);
  StaffCardHolders holders;

  StaffTables Tables() const {
    return {folder.books(), folder.staffTable(), queryMode ? folder.resultTable() : std::string()};
  }
  StaffEditResult Save(const CardPages& pages) { return SaveNewStaffRecord(Tables(), pages, cells, holders); }
  StaffEditResult Update(const CardPages& pages) { return UpdateStaffRecord(Tables(), pages, cells, holders); }
  StaffEditResult Delete() { return DeleteStaffRecord(Tables(), holders); }

  // The card as ShowStaffCard fills it from the record with that number.
  CardPages Show(const std::string& table, const std::string& number) {
    CardPages pages = DefaultCardPages();
    core::ScopedTable t = folder.books().Open(table);
    EXPECT_TRUE(platform::TableFind(*t, [&](const platform::Record& r) { return r.Text("档案编号") == number; }));
    FillCardFromRecord(pages, *t, cells, holders);
    return pages;
  }
};

std::vector<Staff> TwoPeople() {
  return {{"A001", "张三", "本科", MakeDateTime(1980, 5, 6), "集团总部\\销售部\\销售一部"},
          {"A002", "李四", "大专", {}, "集团总部\\财务部"}};
}

}  // namespace

TEST(StaffEditor, ShownRecordFillsValueCellsAndKeepsTheWholeDepartment) {
  StaffFolder folder(TwoPeople());
  Editor editor{folder};
  CardPages pages = editor.Show(folder.staffTable(), "A001");
  EXPECT_EQ(CellText(pages.card, 2, 2), "A001");
  EXPECT_EQ(CellText(pages.card, 2, 4), "张三");
  EXPECT_EQ(CellText(pages.card, 3, 4), "1980-05-06");
  EXPECT_EQ(CellText(pages.card, 4, 4), "销售一部");  // the last level only
  EXPECT_EQ(CellText(pages.card, 6, 2), "本科");
  EXPECT_EQ(CellText(pages.card, 2, 1), "档案编号");  // labels stay
  EXPECT_EQ(editor.holders.number, "A001");
  EXPECT_EQ(editor.holders.departmentPath, "集团总部\\销售部\\销售一部");

  // 修改 without touching the department keeps its whole path.
  SetCellText(pages.card, 6, 2, "硕士");
  ASSERT_EQ(editor.Update(pages).outcome, StaffEditOutcome::Done);
  EXPECT_EQ(folder.Read(folder.staffTable(), "A001", "部门"), "集团总部\\销售部\\销售一部");
  EXPECT_EQ(folder.Read(folder.staffTable(), "A001", "文化程度"), "硕士");

  // An empty date shows as an empty cell.
  pages = editor.Show(folder.staffTable(), "A002");
  EXPECT_EQ(CellText(pages.card, 3, 4), "");
}

TEST(StaffEditor, BlankCardSavesAndADuplicateNumberIsRefused) {
  StaffFolder folder(TwoPeople());
  Editor editor{folder};
  const StaffEditResult saved = editor.Save(TypedCard("A003", "王五", "1990年2月3日"));
  EXPECT_EQ(saved.outcome, StaffEditOutcome::Done);
  EXPECT_EQ(saved.message, "保存完成！");
  EXPECT_EQ(editor.holders.number, "A003");
  EXPECT_EQ(folder.Read(folder.staffTable(), "A003", "出生年月"), platform::ValueToText(MakeDateTime(1990, 2, 3)));

  // Saving the shown card again, or another card with a taken number, adds nothing.
  for (const char* number : {"A003", "A001"}) {
    SCOPED_TRACE(number);
    const StaffEditResult again = editor.Save(TypedCard(number, "赵六"));
    EXPECT_EQ(again.outcome, StaffEditOutcome::Refused);
    EXPECT_EQ(again.message, "编号重复，请修改");
    EXPECT_EQ(again.icon, 16);
  }
  EXPECT_EQ(folder.Numbers(folder.staffTable()), (std::vector<std::string>{"A001", "A002", "A003"}));
}

// A record without a number could not be shown for 修改 or 删除 again.
TEST(StaffEditor, AnEmptyNumberIsRefusedOnSaveAndOnChange) {
  StaffFolder folder(TwoPeople());
  for (const char* number : {"", "  "}) {
    SCOPED_TRACE(std::string("number \"") + number + "\"");
    Editor blank{folder};
    const StaffEditResult saved = blank.Save(TypedCard(number, "王五"));
    EXPECT_EQ(saved.outcome, StaffEditOutcome::Refused);
    EXPECT_EQ(saved.message, "档案编号不能为空，请填写");
    EXPECT_TRUE(blank.holders.number.empty());

    Editor editor{folder};
    CardPages shown = editor.Show(folder.staffTable(), "A002");
    SetCellText(shown.card, 2, 2, number);
    const StaffEditResult changed = editor.Update(shown);
    EXPECT_EQ(changed.outcome, StaffEditOutcome::Refused);
    EXPECT_EQ(changed.message, "档案编号不能为空，请填写");
    EXPECT_EQ(editor.holders.number, "A002");
  }
  EXPECT_EQ(folder.Numbers(folder.staffTable()), (std::vector<std::string>{"A001", "A002"}));
  EXPECT_EQ(folder.Read(folder.staffTable(), "A002", "姓名"), "李四");
}

// The card with `field` bound on a row of its own (row 12), holding `text`.
CardPages WithARowFor(CardPages pages, const std::string& field, const std::string& code, const std::string& text) {
  EXPECT_TRUE(InsertCardRowBelow(pages, 11));
  EXPECT_TRUE(BindCardCell(pages, 12, 1, field, code));
  MarkCardCellsForUse(pages);
  SetCellText(pages.card, 12, 2, text);
  return pages;
}

// A card the staff table cannot take whole is refused, naming the field, before
// anything is written: a text longer than its field, a field placed twice whose
// copies differ, a date or a number that cannot be read (it would be stored as
// none or as 0) or kept to the fen. 保存 adds no record, 修改 leaves the record
// as it was.
TEST(StaffEditor, ACardTheTableCannotTakeWholeIsRefusedNamingTheField) {
  const std::string tooLongName = "姓名太长：最多20个字节（10个汉字）";
  auto typed = [](int row, int column, std::string text) {
    return [row, column, text](CardPages p) {
      SetCellText(p.card, row, column, text);
      return p;
    };
  };
  auto onARow = [](std::string field, std::string code, std::string text) {
    return [field, code, text](CardPages p) { return WithARowFor(p, field, code, text); };
  };
  struct Case {
    const char* what;
    std::function<CardPages(CardPages)> type;  // what is typed on a card showing 王五
    std::string refusal;                       // "" the card is taken
    const char* amount = nullptr;              // 应收款 as stored, when the case types one that is taken
    platform::DateTime birth{};                // 出生年月 as stored, when the case types one that is taken
  };
  const Case cases[] = {
      {"200 letters", typed(2, 4, std::string(200, 'n')), tooLongName},
      {"11 Chinese characters", typed(2, 4, "王五王五王五王五王五王"), tooLongName},
      {"10 Chinese characters", typed(2, 4, "王五王五王五王五王五"), ""},
      {"a number of 11 letters", typed(2, 2, "A0030000000"), "档案编号太长：最多10个字节（5个汉字）"},
      {"two names that differ", onARow("姓名", "10", "王六"), "登记卡上有两处姓名，内容不同，请改成一致后再保存"},
      {"two names that agree", onARow("姓名", "10", "王五"), ""},
      {"a birth date that is no date", typed(3, 4, "八月"), "出生年月不是日期：“八月”，请按“2024-03-05”的样式填写"},
      {"30 February", typed(3, 4, "1985-02-30"), "出生年月不是日期：“1985-02-30”，请按“2024-03-05”的样式填写"},
      // A date typed in any of the usual forms is that date, never a day near it.
      {"a date with dashes", typed(3, 4, "1985-03-20"), "", nullptr, MakeDateTime(1985, 3, 20)},
      {"a date with slashes", typed(3, 4, "1985/3/20"), "", nullptr, MakeDateTime(1985, 3, 20)},
      {"a date with dots", typed(3, 4, "1985.03.20"), "", nullptr, MakeDateTime(1985, 3, 20)},
      {"a date of eight digits", typed(3, 4, "19850320"), "", nullptr, MakeDateTime(1985, 3, 20)},
      {"an amount that is no number", onARow("应收款", "6", "12元"), "应收款只能填写数字"},
      {"an amount with a thousands separator", onARow("应收款", "6", "1,234.50"), "", "1234.5"},
      // The field is a double: what it cannot keep to the fen is refused, never rounded.
      {"a third decimal", onARow("应收款", "6", "12.345"), "应收款只能填写数字，最多两位小数"},
      {"zeros after the fen", onARow("应收款", "6", "12.340"), "", "12.34"},
      {"the largest amount kept to the fen", onARow("应收款", "6", "9999999999999.99"), "", "9999999999999.99"},
      {"an amount a double keeps one fen off", onARow("应收款", "6", "99999999999999.99"),
       "应收款超出金额范围（最大9,999,999,999,999.99）"},
      {"17 digits", onARow("应收款", "6", "12345678901234567"), "应收款超出金额范围（最大9,999,999,999,999.99）"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StaffFolder fresh(TwoPeople());
    Editor blank{fresh};
    const StaffEditResult saved = blank.Save(c.type(TypedCard("A003", "王五")));
    if (c.refusal.empty()) {
      EXPECT_EQ(saved.outcome, StaffEditOutcome::Done) << saved.message;
      EXPECT_EQ(fresh.Numbers(fresh.staffTable()), (std::vector<std::string>{"A001", "A002", "A003"}));
      if (c.amount) {
        EXPECT_EQ(fresh.Read(fresh.staffTable(), "A003", "应收款"), c.amount);
      }
      if (!c.birth.IsEmpty()) {
        EXPECT_EQ(fresh.Read(fresh.staffTable(), "A003", "出生年月"), platform::ValueToText(c.birth));
      }
      continue;
    }
    EXPECT_EQ(saved.outcome, StaffEditOutcome::Refused);
    EXPECT_EQ(saved.message, c.refusal);
    EXPECT_EQ(fresh.Numbers(fresh.staffTable()), (std::vector<std::string>{"A001", "A002"}));

    Editor editor{fresh};
    CardPages shown = editor.Show(fresh.staffTable(), "A002");
    SetCellText(shown.card, 2, 2, "A003");
    SetCellText(shown.card, 2, 4, "王五");
    const StaffEditResult changed = editor.Update(c.type(shown));
    EXPECT_EQ(changed.outcome, StaffEditOutcome::Refused);
    EXPECT_EQ(changed.message, c.refusal);
    EXPECT_EQ(fresh.Numbers(fresh.staffTable()), (std::vector<std::string>{"A001", "A002"}));
    EXPECT_EQ(fresh.Read(fresh.staffTable(), "A002", "姓名"), "李四");
  }
}

// The designer may put a clause above the number row: the number is still
// found, saved, shown again and changed.
TEST(StaffEditor, ACardWithAClauseAboveTheNumberSavesAndShowsItsRecord) {
  StaffFolder folder(TwoPeople());
  CardPages designed = DefaultCardPages();
  ASSERT_TRUE(InsertCardRowAbove(designed, 2));
  ASSERT_TRUE(BindCardCell(designed, 13, 1, "", ""));  // moved up from its default place
  ASSERT_TRUE(BindCardCell(designed, 2, 1, "个人简历", "12"));
  Editor editor{folder};
  editor.cells = LocateCardCells(designed.reference);

  CardPages typed = designed;
  MarkCardCellsForUse(typed);
  SetCellText(typed.card, 2, 2, "2001年入职");
  SetCellText(typed.card, 3, 2, "A003");
  SetCellText(typed.card, 3, 4, "王五");
  const StaffEditResult saved = editor.Save(typed);
  ASSERT_EQ(saved.outcome, StaffEditOutcome::Done) << saved.message;
  EXPECT_EQ(editor.holders.number, "A003");
  EXPECT_EQ(folder.Read(folder.staffTable(), "A003", "姓名"), "王五");
  EXPECT_EQ(folder.Read(folder.staffTable(), "A003", "个人简历"), "2001年入职");

  CardPages shown = designed;
  {
    core::ScopedTable t = folder.books().Open(folder.staffTable());
    ASSERT_TRUE(platform::TableFind(*t, [](const platform::Record& r) { return r.Text("档案编号") == "A003"; }));
    FillCardFromRecord(shown, *t, editor.cells, editor.holders);
  }
  EXPECT_EQ(CellText(shown.card, 3, 2), "A003");
  EXPECT_EQ(CellText(shown.card, 3, 4), "王五");
  EXPECT_EQ(CellText(shown.card, 2, 2), "2001年入职");

  SetCellText(shown.card, 3, 2, "B003");
  ASSERT_EQ(editor.Update(shown).outcome, StaffEditOutcome::Done);
  EXPECT_EQ(folder.Numbers(folder.staffTable()), (std::vector<std::string>{"A001", "A002", "B003"}));
}

// A card designed without the number cell is told as such, not as an empty number.
TEST(StaffEditor, ACardWithoutTheNumberCellSaysItLacksIt) {
  StaffFolder folder(TwoPeople());
  CardPages designed = DefaultCardPages();
  ASSERT_TRUE(BindCardCell(designed, 2, 1, "", ""));
  Editor editor{folder};
  editor.cells = LocateCardCells(designed.reference);
  MarkCardCellsForUse(designed);
  SetCellText(designed.card, 2, 4, "王五");
  const StaffEditResult r = editor.Save(designed);
  EXPECT_EQ(r.outcome, StaffEditOutcome::Refused);
  EXPECT_TRUE(r.message.starts_with("登记卡上没有档案编号一栏")) << r.message;
  EXPECT_EQ(r.icon, 16);
  EXPECT_EQ(folder.Numbers(folder.staffTable()), (std::vector<std::string>{"A001", "A002"}));
}

TEST(StaffEditor, UpdateRefusesUnsavedCardsAndNumbersOfOtherRecords) {
  StaffFolder folder(TwoPeople());
  Editor editor{folder};
  // Blank card: nothing to change.
  StaffEditResult r = editor.Update(TypedCard("A009", "某人"));
  EXPECT_EQ(r.message, "尚未保存本条信息，请先保存");
  EXPECT_EQ(r.icon, 16);

  CardPages pages = editor.Show(folder.staffTable(), "A002");
  SetCellText(pages.card, 2, 2, "A001");  // another record's number
  r = editor.Update(pages);
  EXPECT_EQ(r.outcome, StaffEditOutcome::Refused);
  EXPECT_EQ(r.message, "编号重复，请修改");
  EXPECT_EQ(folder.Numbers(folder.staffTable()), (std::vector<std::string>{"A001", "A002"}));

  // A new number of its own is taken, and the card now names it.
  SetCellText(pages.card, 2, 2, "B002");
  r = editor.Update(pages);
  EXPECT_EQ(r.outcome, StaffEditOutcome::Done);
  EXPECT_EQ(r.message, "修改完成！");
  EXPECT_EQ(editor.holders.number, "B002");
  EXPECT_EQ(folder.Numbers(folder.staffTable()), (std::vector<std::string>{"A001", "B002"}));
}

TEST(StaffEditor, DeleteRemovesEveryRecordOfTheNumber) {
  StaffFolder folder({{"A001", "张三"}, {"A002", "李四"}, {"A001", "张三副本"}});
  Editor editor{folder};
  EXPECT_EQ(editor.Delete().message, "请选择删除对象");
  editor.Show(folder.staffTable(), "A001");
  EXPECT_EQ(editor.Delete().outcome, StaffEditOutcome::Done);
  EXPECT_EQ(folder.Numbers(folder.staffTable()), (std::vector<std::string>{"A002"}));
}

TEST(StaffEditor, QueryModeChangesTheQueryResultToo) {
  StaffFolder folder(TwoPeople());
  {
    core::ScopedTable staff = folder.books().Open(folder.staffTable());
    ASSERT_TRUE(platform::TableCopyRecords(*staff, folder.resultTable(),
                                           [](const platform::Record& r) { return r.Text("档案编号") == "A001"; }));
  }
  Editor editor{folder, true};
  ASSERT_EQ(editor.Save(TypedCard("A003", "王五")).outcome, StaffEditOutcome::Done);
  EXPECT_EQ(folder.Numbers(folder.resultTable()), (std::vector<std::string>{"A001", "A003"}));

  CardPages pages = editor.Show(folder.resultTable(), "A001");
  SetCellText(pages.card, 2, 4, "张三丰");
  ASSERT_EQ(editor.Update(pages).outcome, StaffEditOutcome::Done);
  EXPECT_EQ(folder.Read(folder.resultTable(), "A001", "姓名"), "张三丰");
  EXPECT_EQ(folder.Read(folder.staffTable(), "A001", "姓名"), "张三丰");

  ASSERT_EQ(editor.Delete().outcome, StaffEditOutcome::Done);
  EXPECT_EQ(folder.Numbers(folder.resultTable()), (std::vector<std::string>{"A003"}));
  EXPECT_EQ(folder.Numbers(folder.staffTable()), (std::vector<std::string>{"A002", "A003"}));
}

TEST(StaffEditor, AFailedSaveLeavesBothTablesAsTheyWere) {
  StaffFolder folder(TwoPeople());
  Editor editor{folder, true};  // the query result does not exist: its open fails
  const StaffEditResult r = editor.Save(TypedCard("A003", "王五"));
  EXPECT_EQ(r.outcome, StaffEditOutcome::Failed);
  EXPECT_NE(r.message.find("保存失败"), std::string::npos);
  EXPECT_EQ(folder.Numbers(folder.staffTable()), (std::vector<std::string>{"A001", "A002"}));
  EXPECT_EQ(editor.holders.number, "");
}

TEST(StaffEditor, OnlyRegularImageFilesAreReadAsPhotos) {
  StaffFolder folder;
  const std::string photo = folder.path() + "/photo.png";
  QImage image(4, 4, QImage::Format_RGB32);
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(QString::fromStdString(photo)));
  platform::WriteFileBytes(folder.path() + "/notes.png", "not a picture");
  platform::WriteFileBytes(folder.path() + "/photo.txt", "text");
  std::filesystem::create_symlink(photo, folder.path() + "/link.png");
  std::filesystem::create_directories(folder.path() + "/folder.png");

  EXPECT_FALSE(ReadPhotoBytes(photo).empty());
  for (const char* other : {"notes.png", "photo.txt", "link.png", "folder.png", "missing.png"}) {
    SCOPED_TRACE(other);
    EXPECT_TRUE(ReadPhotoBytes(folder.path() + "/" + other).empty());
  }
  EXPECT_TRUE(ReadPhotoBytes("/dev/zero").empty());
  EXPECT_TRUE(ReadPhotoBytes("").empty());
}

// The 部门 cell against the tree: the held path while the cell shows its last level, the one
// department of a typed name, none for an emptied cell; an unknown or shared name is refused
// naming 部门, the held path kept.
TEST(StaffEditor, TheDepartmentCellNamesOneDepartmentOfTheTree) {
  const std::vector<std::string> tree = {"本部", "本部\\木工车间", "本部\\一组", "分厂", "分厂\\一组"};
  struct Case {
    const char* shown;
    const char* held;
    bool taken;
    const char* path;  // the path after
    const char* why;
  };
  const Case cases[] = {
      {"一组", "分厂\\一组", true, "分厂\\一组", ""},  // the picked one, though another shares its name
      {"木工车间", "", true, "本部\\木工车间", ""},
      {"木工车间", "分厂", true, "本部\\木工车间", ""},
      {"", "本部\\木工车间", true, "", ""},
      {"锅炉房", "本部", false, "本部", "部门“锅炉房”不在部门分类中，请在部门树中选择"},
      {"一组", "", false, "", "部门“一组”有2个，请在部门树中选择"},
      {"木工", "", false, "", "部门“木工”不在部门分类中，请在部门树中选择"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.shown) + " / " + c.held);
    std::string path = c.held, why;
    EXPECT_EQ(personnel::editing::DepartmentOfCell(c.shown, tree, path, &why), c.taken);
    EXPECT_EQ(path, c.path);
    EXPECT_EQ(why, c.why);
  }
}
