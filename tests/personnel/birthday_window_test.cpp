// The birthday reminder window on a given day: the list and its line, the
// message when the birth field is unknown, and linking another field.
#include "personnel/birthday_window.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "personnel/birthday.h"
#include "personnel_card_fixture.h"
#include "platform/forms/form.h"
#include "platform/forms/modal.h"
#include "platform/forms/runtime.h"
#include "platform/table/table.h"
#include "support/kit_start.h"

using namespace personnel::editing;
using platform::MakeDateTime;
using platform::forms::Form;
using platform::forms::ModalKind;

namespace {

class BirthdayWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::StartKitsOnce();
    folder.CopySkins();
  }
  void TearDown() override { Close(); }
  // Looks the form up first, so it can run again in TearDown after a test has closed the window
  // itself.
  void Close() {
    if (Form* f = platform::forms::FindForm(kBirthdayWindowName)) platform::forms::CloseForm(f);
    platform::forms::ProcessEvents();
    platform::TableCloseAll();
  }

  // The caller must keep the returned handler in a variable while the window is used. It answers
  // input boxes with the text in typed and records other requests as messages.
  platform::forms::ScopedModalHandler Answering() {
    return platform::forms::ScopedModalHandler([this](const platform::forms::ModalRequest& request) {
      platform::forms::ModalAnswer a;
      if (request.kind == ModalKind::InputBox) {
        prompts.push_back(request.text + "|" + request.title + "|" + request.initialText);
        a.accepted = true;
        a.text = typed;
        return a;
      }
      messages.push_back(request.text);
      return a;
    });
  }

  // One birthday on 29 February and one on the day after, to show that neither stands in for the
  // other.
  personnelcard::StaffFolder folder{
      {{"A1", "张三", "", MakeDateTime(1980, 2, 29)}, {"A2", "李四", "", MakeDateTime(1990, 3, 1)}}};
  std::vector<std::string> messages, prompts;
  std::string typed;
};

using Rows = std::vector<std::pair<std::string, std::string>>;

}  // namespace

TEST_F(BirthdayWindowTest, ListsTodaysBirthdaysWithTheirAge) {
  auto answers = Answering();
  ASSERT_TRUE(OpenBirthdayReminder(folder.books(), folder.path(), nullptr, MakeDateTime(2024, 2, 29)));
  platform::forms::ProcessEvents();
  // 2024 - 1980 = 44.
  EXPECT_EQ(BirthdayRows(), (Rows{{"张三", "44"}}));
  EXPECT_EQ(BirthdayDateLine(), "今天  2024年2月29日  共1人");
  platform::forms::GrabWindow(platform::forms::FindForm(kBirthdayWindowName)->Window(),
                              testsupport::OutputFolder("personnel") + "/birthday.png");
  Close();

  // In a year without 29 February, 张三 is not moved to the 28th.
  ASSERT_TRUE(OpenBirthdayReminder(folder.books(), folder.path(), nullptr, MakeDateTime(2023, 2, 28)));
  EXPECT_EQ(BirthdayRows(), Rows{});
  EXPECT_EQ(BirthdayDateLine(), "今天  2023年2月28日  共0人");
  EXPECT_TRUE(messages.empty());
}

TEST_F(BirthdayWindowTest, UnknownFieldIsReportedAndAnotherCanBeLinked) {
  auto answers = Answering();
  // Stored before opening, because the window takes the field name from the setting. The staff
  // table has no field of this name.
  ASSERT_TRUE(SetBirthFieldName(folder.path(), "生日"));
  ASSERT_TRUE(OpenBirthdayReminder(folder.books(), folder.path(), nullptr, MakeDateTime(2024, 3, 1)));
  platform::forms::ProcessEvents();
  ASSERT_EQ(messages.size(), 1u);
  // rfind from position 0 tests only how the message starts.
  EXPECT_EQ(messages[0].rfind("数据库对出生年月的认知失败", 0), 0u);
  // With no field to search, the line carries the date without a count.
  EXPECT_EQ(BirthdayDateLine(), "今天    2024年3月1日");

  typed = "出生年月";
  ASSERT_TRUE(ClickBirthFieldButton());
  // The box starts with 出生年月, not with the stored 生日.
  EXPECT_EQ(prompts, std::vector<std::string>{"填写出生年月在数据库中的名称|出生年月名称链接|出生年月"});
  EXPECT_EQ(messages.back(), "设置完成，请重启本窗口");
  EXPECT_EQ(BirthdayRows(), Rows{});  // the open list stays as it was
  Close();

  // Only a newly opened window uses the linked field: 2024 - 1990 = 34.
  ASSERT_TRUE(OpenBirthdayReminder(folder.books(), folder.path(), nullptr, MakeDateTime(2024, 3, 1)));
  EXPECT_EQ(BirthdayRows(), (Rows{{"李四", "34"}}));
}
