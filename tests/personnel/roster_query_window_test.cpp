// The query window: columns offered by type, the value list from the pick
// lists, each query handed to the roster with its description, the refusals.
#include "personnel/roster_query_window.h"

#include <gtest/gtest.h>

#include "personnel_card_fixture.h"
#include "platform/forms/form.h"
#include "platform/forms/modal.h"
#include "platform/forms/runtime.h"
#include "platform/ini/ini_file.h"
#include "platform/table/table.h"

using namespace personnel::editing;
using platform::MakeDateTime;
using platform::forms::Form;

namespace {

class RosterQueryWindowTest : public ::testing::Test {
 protected:
  // The form is looked up by name because it may already be closed. Pending events are handled
  // before the tables are closed, while the folder still exists.
  void TearDown() override {
    if (Form* f = platform::forms::FindForm(kQueryWindowName)) platform::forms::CloseForm(f);
    platform::forms::ProcessEvents();
    platform::TableCloseAll();
  }

  Form& Open() {
    // The callback stands in for the roster: each hand-over is kept as mode, space and
    // description, so a plain listing with no description becomes "1 " with the space at its end.
    EXPECT_TRUE(OpenRosterQueryWindow({folder.books(), folder.staffTable(), folder.resultTable()}, folder.path(),
                                      nullptr, [this](int mode, const std::string& description) {
                                        shown.push_back(std::to_string(mode) + " " + description);
                                      }));
    platform::forms::ProcessEvents();
    return *platform::forms::FindForm(kQueryWindowName);
  }

  personnelcard::StaffFolder folder{{{"A1", "张三", "本科", MakeDateTime(1980, 3, 5), "总部\\销售部"},
                                     {"A2", "李四", "大专", MakeDateTime(1990, 3, 5), "总部\\销售部二组"}}};
  std::vector<std::string> shown;
};

}  // namespace

TEST_F(RosterQueryWindowTest, QueriesGoToTheRosterAndEmptyOnesAreRefused) {
  std::vector<std::string> messages;
  // Keeps the text of each message and gives a default answer, so that a refusal does not hold up
  // the test.
  platform::forms::ScopedModalHandler answers([&](const platform::forms::ModalRequest& r) {
    messages.push_back(r.text);
    return platform::forms::ModalAnswer{};
  });
  // Written before the window opens. The two values joined by & become the two entries of 组合框3
  // once 文化程度 is chosen.
  platform::IniWrite(folder.path() + "/rsk/dycc.ini", "人事可选", "文化程度", "本科&大专");
  Form& form = Open();
  EXPECT_EQ(form.ListCount("组合框1"), 3);  // 档案编号, 姓名, 文化程度
  EXPECT_EQ(form.ListCount("组合框2"), 2);

  // Nothing is chosen yet, so this click gives the first refusal and no entry in shown.
  form.Click("按钮1");
  form.SetListIndex("组合框1", 2);
  EXPECT_EQ(form.ListCount("组合框3"), 2);
  form.SetText("组合框3", "大专");
  form.Click("按钮1");

  form.SetListIndex("组合框2", 0);
  form.SetDateValue("日期框1", MakeDateTime(1980, 3, 5));
  form.SetDateValue("日期框2", MakeDateTime(1985, 1, 1));
  form.Click("按钮2");
  // A1 was born on the first day of the range and is found. A2, born in 1990, lies after its end.
  EXPECT_EQ(folder.Numbers(folder.resultTable()), std::vector<std::string>{"A1"});

  form.Click("按钮3");  // no department chosen
  form.Click("按钮4");
  // Four buttons and five clicks give three hand-overs and two messages, so a refused click never
  // reaches the roster.
  EXPECT_EQ(shown, (std::vector<std::string>{"2 文化程度：大专", "2 出生年月：1980年3月5日-1985年1月1日", "1 "}));
  EXPECT_EQ(messages, (std::vector<std::string>{"没有填写查询内容", "没有选择任何部门"}));
}
