// The repair and clean-up windows on the kit: what they show, the repair run
// from its button, Esc closing them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QProgressBar>
#include <QWidget>
#include <filesystem>
#include <string>

#include "core/installation_settings.h"
#include "core/password_store.h"
#include "core/program_lifetime.h"
#include "datamgmt/cleanup_window.h"
#include "datamgmt/repair_window.h"
#include "datamgmt_demo_fixture.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/form.h"
#include "platform/forms/modal.h"
#include "platform/forms/runtime.h"
#include "support/kit_start.h"
#include "support/window_closing.h"
#include "uikit/dui_label.h"
#include "uikit/dui_window_registry.h"
#include "uikit/kit_instance.h"
#include "uikit/message_box.h"

namespace {

using namespace datamgmt_test;

// Each test gets a program folder of its own: SetUp copies the skin in and the test writes its
// tables there. The kit is started for the suite as a whole.
class DataWindows : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testsupport::StartKitsOnce(); }
  // The shipped skin pictures, so that the frame and the screenshots show them.
  void SetUp() override {
    // The folder must already exist, since the copy makes "skin" itself but no level above it. A
    // missing source throws here and fails the test before a window opens.
    std::filesystem::copy(std::string(TAVRIN_SOURCE_DIR) + "/resources/skin", folder_ / "skin",
                          std::filesystem::copy_options::recursive);
  }

  // The password is the one WriteTable seals its tables with, so the windows can open what a test
  // wrote. "1001" is the unit whose folder the clean-up test fills. Tables have to be in place
  // before the step that reads them, not before this call.
  datamgmt::DataWindowContext Context() const {
    core::InstallationSettings settings;
    settings.tablePassword = kPassword;
    return {folder_.path(), core::BuildPasswordStore(settings), "1001", 21, {}};
  }

  testsupport::ScopedProgramFolder folder_;
};

// The label the kit draws on the window with that text; null when it draws none.
uikit::DuiLabel* DrawnLabel(const platform::forms::Form& form, const std::string& text) {
  // The way goes from the form's handle to the registry index and from there to the window's
  // record. Controls of other kinds fail the cast and are passed over; of two labels with the same
  // text the first is returned.
  const uikit::DuiWindowRegistry& registry = core::Kit(core::KitGroup::System).Registry;
  const uikit::DuiWindowRecord* record = registry.At(registry.WindowIndexByHandle(form.Handle()));
  if (record == nullptr) return nullptr;
  for (const uikit::DuiControlRecord& control : record->Controls)
    if (auto* label = dynamic_cast<uikit::DuiLabel*>(control.Object); label && label->Text() == text) return label;
  return nullptr;
}

TEST_F(DataWindows, RepairShowsItsFindingsAndEscCloses) {
  WriteTable(folder_ / "spk/cksz.edb", {"编号", "仓库名称"}, {{"1", "总库"}});
  // G1 is the one faulty record: the first click must report it and also store the repair, because
  // the second click reads the table again and must find nothing.
  WriteTable(folder_ / "spk/spkc.edb", {"商品编号", "商品名称", "扩展方式", "表头"}, {{"G1", "甲", "1|7", "a&x"}});
  datamgmt::OpenRepairWindow(Context(), nullptr);
  platform::forms::Form* form = platform::forms::FindForm(datamgmt::kRepairWindowName);
  ASSERT_NE(form, nullptr);
  QApplication::processEvents();
  form->Click("按钮2");
  EXPECT_NE(form->Text("错误汇总框").find("扩展方式错误    商品编号：G1"), std::string::npos);
  platform::forms::GrabWindow(form->Window(), testsupport::OutputFolder("datamgmt") + "/repair_window.png");
  form->Click("按钮2");  // all mended now
  EXPECT_EQ(form->Text("错误汇总框"), "没有错误");
  testsupport::PressEscape(form->Window());
  // Events still waiting after the key are run before the form is looked up, so that the check
  // sees the finished closing.
  QApplication::processEvents();
  EXPECT_EQ(platform::forms::FindForm(datamgmt::kRepairWindowName), nullptr);
}

// Over many goods the bar moves while the pass runs and ends at 100; the
// window cannot be closed in the middle of the pass.
TEST_F(DataWindows, RepairStepsItsProgressBarAndStaysOpenUntilTheEnd) {
  WriteTable(folder_ / "spk/cksz.edb", {"编号", "仓库名称"}, {{"1", "总库"}});
  std::vector<std::vector<std::string>> goods;
  // The goods G0 to G2999 all carry the fault of the test above, which gives the pass enough work
  // for several steps of the bar.
  for (int i = 0; i < 3000; ++i) goods.push_back({"G" + std::to_string(i), "甲", "1|7", "a&x"});
  WriteTable(folder_ / "spk/spkc.edb", {"商品编号", "商品名称", "扩展方式", "表头"}, goods);
  datamgmt::OpenRepairWindow(Context(), nullptr);
  platform::forms::Form* form = platform::forms::FindForm(datamgmt::kRepairWindowName);
  ASSERT_NE(form, nullptr);
  QApplication::processEvents();
  auto* bar = form->Window()->findChild<QProgressBar*>();
  ASSERT_NE(bar, nullptr);
  // The status line the form keeps hidden is drawn hidden until the pass starts, and hidden
  // again once it ends.
  uikit::DuiLabel* status = DrawnLabel(*form, "修复正在运行中");
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->Visible(), 0) << "shown at the opening";
  std::vector<int> seen;
  bool statusShown = false;
  // The lambda refers to locals of this test and stays connected as long as the bar lives, so the
  // form is closed at the end, before those locals go.
  QObject::connect(bar, &QProgressBar::valueChanged, [&](int value) {
    // Closing is tried once, at the first value, because seen is filled from then on. A first
    // value of 0 would skip the attempt, but the check of seen.front() below would then fail.
    if (seen.empty() && value > 0) form->Window()->close();  // refused while the pass runs
    // The flag stays true once the label was visible at some step, as the label is hidden again by
    // the time it is checked.
    statusShown = statusShown || status->Visible() != 0;
    seen.push_back(value);
  });
  // The whole pass runs inside Click: the values are checked right after it, with no events
  // processed in between.
  form->Click("按钮2");
  // This has to stop the test when it fails, since front() and back() must not be called on an
  // empty vector.
  ASSERT_GE(seen.size(), 2u) << "steps, then 100 at the end";
  EXPECT_GT(seen.front(), 0);
  EXPECT_LT(seen.front(), 100) << "a step while the pass runs";
  EXPECT_EQ(seen.back(), 100);
  EXPECT_TRUE(statusShown) << "the status line while the pass runs";
  EXPECT_EQ(status->Visible(), 0) << "the status line after the pass";
  // The same pointer, not just some form of that name, shows that the close request left this
  // window open.
  EXPECT_EQ(platform::forms::FindForm(datamgmt::kRepairWindowName), form);
  // G2999 is the last of the goods, so finding it shows that the pass got to the end of the table.
  EXPECT_NE(form->Text("错误汇总框").find("商品编号：G2999"), std::string::npos);
  platform::forms::CloseForm(form);
  QApplication::processEvents();
}

TEST_F(DataWindows, CleanupListsTheUnitsAccountsAndEscCloses) {
  WriteTable(folder_ / "hsk/1001/zzkm.edb", {"总账科目"}, {{"库存现金"}, {"管理费用"}});
  // Two of the three detail accounts belong to 管理费用: 办公费 at index 0 and 差旅费 at index 1. 人民币
  // belongs to 库存现金 and must not show up in the second box.
  WriteTable(folder_ / "hsk/1001/slkm.edb", {"总账科目", "明细科目"},
             {{"管理费用", "办公费"}, {"库存现金", "人民币"}, {"管理费用", "差旅费"}});
  datamgmt::OpenCleanupWindow(Context(), nullptr);
  platform::forms::Form* form = platform::forms::FindForm(datamgmt::kCleanupWindowName);
  ASSERT_NE(form, nullptr);
  QApplication::processEvents();
  EXPECT_FALSE(form->TabEnabled("数据清理选择夹", 2));
  EXPECT_EQ(form->TabIndex("数据清理选择夹"), 0);
  EXPECT_EQ(form->ListCount("组合框70"), 2);
  platform::forms::GrabWindow(form->Window(), testsupport::OutputFolder("datamgmt") + "/cleanup_window.png");
  // Index 1 is 管理费用, the second row of the chart. It is chosen before the drop-down event, as the
  // detail list offered depends on it.
  form->SetListIndex("组合框70", 1);
  platform::forms::Event dropDown;
  dropDown.kind = platform::forms::EventKind::DropDown;
  dropDown.control = "组合框8";
  // The event stands in for the user opening the box; its list is checked after that.
  form->Fire(dropDown);
  ASSERT_EQ(form->ListCount("组合框8"), 2);
  EXPECT_EQ(form->ListItemText("组合框8", 1), "差旅费");
  form->SetTabIndex("数据清理选择夹", 1);
  QApplication::processEvents();
  platform::forms::GrabWindow(form->Window(), testsupport::OutputFolder("datamgmt") + "/cleanup_window_vouchers.png");

  // 按科目清理 with the two boxes as chosen: the voucher on 管理费用/差旅费 goes whole.
  form->SetListIndex("组合框8", 1);
  // Voucher 1 has one line on 管理费用/差旅费 and its counter line on 库存现金, and both must go. Voucher 2
  // is on 管理费用 too, but on 办公费, so it stays. The table is written with the window already open, so
  // the cleaning has to read it at the click.
  WriteTable(folder_ / "hsk/1001/pz.edb", {"年:n", "月:n", "日:n", "号:n", "总账科目", "明细科目"},
             {{"2026", "1", "5", "1", "管理费用", "差旅费"},
              {"2026", "1", "5", "1", "库存现金", "人民币"},
              {"2026", "1", "6", "2", "管理费用", "办公费"},
              {"2026", "1", "6", "2", "库存现金", "人民币"}});
  std::vector<std::string> said;
  {
    // Answers the dialogs in place of a user and notes their texts. It is in force for this block,
    // which therefore has to contain the click.
    platform::forms::ScopedModalHandler answers([&](const platform::forms::ModalRequest& r) {
      said.push_back(r.text);
      platform::forms::ModalAnswer yes;
      yes.button = uikit::MbYes;
      return yes;
    });
    form->SetChecked("单选框6", true);
    form->Click("按钮2");
  }
  // The exact list also proves the order, the question before the report, and that no further
  // dialog came up.
  EXPECT_EQ(said, (std::vector<std::string>{"确定要清除所有选择的凭证纪录吗", "删除成功"}));
  EXPECT_EQ(ReadRows(folder_ / "hsk/1001/pz.edb"),
            (std::vector<std::vector<std::string>>{{"2026", "1", "6", "2", "管理费用", "办公费"},
                                                   {"2026", "1", "6", "2", "库存现金", "人民币"}}));
  testsupport::PressEscape(form->Window());
  QApplication::processEvents();
  EXPECT_EQ(platform::forms::FindForm(datamgmt::kCleanupWindowName), nullptr);
}

}  // namespace
