// The birthday reminder with the date given: month and day must match, 29
// February only on 29 February, and the birth field named by the setting.
#include "personnel/birthday.h"

#include <gtest/gtest.h>

#include "personnel_card_fixture.h"
#include "platform/ini/ini_file.h"

using namespace personnel::editing;
using personnelcard::StaffFolder;
using platform::MakeDateTime;

namespace {

std::vector<std::pair<std::string, int>> People(const BirthdayList& list) {
  std::vector<std::pair<std::string, int>> people;
  for (const BirthdayPerson& p : list.people) people.emplace_back(p.name, p.age);
  return people;
}

}  // namespace

TEST(Birthday, ListsThoseBornOnTodaysMonthAndDay) {
  StaffFolder folder({{"A1", "张三", "", MakeDateTime(1980, 3, 5)},
                      {"A2", "李四", "", MakeDateTime(1984, 2, 29)},
                      {"A3", "王五", "", MakeDateTime(2030, 3, 5)},
                      {"A4", "赵六", "", MakeDateTime(1990, 3, 6)},
                      {"A5", "无日期", "", {}}});
  struct Case {
    platform::DateTime today;
    std::vector<std::pair<std::string, int>> people;
  };
  const Case cases[] = {
      {MakeDateTime(2024, 3, 5), {{"张三", 44}, {"王五", -6}}},  // a birth year to come gives a negative age
      {MakeDateTime(2024, 2, 29), {{"李四", 40}}},
      {MakeDateTime(2023, 2, 28), {}},  // not on 28 February
      {MakeDateTime(2023, 3, 1), {}},   // nor on 1 March
      {MakeDateTime(2024, 1, 1), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::DateToText(c.today));
    const BirthdayList list = FindBirthdays(folder.books(), folder.staffTable(), "出生年月", c.today);
    EXPECT_TRUE(list.fieldFound);
    EXPECT_EQ(People(list), c.people);
  }
  EXPECT_EQ(BirthdayLine(MakeDateTime(2024, 1, 1), 0), "今天  2024年1月1日  共0人");
  EXPECT_EQ(BirthdayFirstLine(MakeDateTime(2024, 1, 1)), "今天    2024年1月1日");
}

TEST(Birthday, TextFieldIsReadAsDatesAndAnUnknownFieldIsReported) {
  StaffFolder folder({{"A1", "张三", "1980/3/5"}, {"A2", "李四", "不详"}, {"A3", "王五", "1981-03-05"}});
  const BirthdayList list = FindBirthdays(folder.books(), folder.staffTable(), "文化程度", MakeDateTime(2024, 3, 5));
  EXPECT_EQ(People(list), (std::vector<std::pair<std::string, int>>{{"张三", 44}, {"王五", 43}}));
  EXPECT_FALSE(FindBirthdays(folder.books(), folder.staffTable(), "生日", MakeDateTime(2024, 3, 5)).fieldFound);
}

TEST(Birthday, TheFieldSettingFallsBackToTheDefaultWhenEmpty) {
  StaffFolder folder;
  EXPECT_EQ(BirthFieldName(folder.path()), "出生年月");
  ASSERT_TRUE(SetBirthFieldName(folder.path(), "生日"));
  EXPECT_EQ(BirthFieldName(folder.path()), "生日");
  EXPECT_EQ(platform::IniRead(folder.path() + "/rsk/dycc.ini", "生日提示窗", "出生年月"), "生日");
  // An empty name is stored as typed, but never used: it would match no field.
  ASSERT_TRUE(SetBirthFieldName(folder.path(), ""));
  EXPECT_EQ(BirthFieldName(folder.path()), "出生年月");
}
