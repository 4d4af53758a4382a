// 数据修复 over books a report refuses: one block of unit 1001's vouchers damaged,
// 开始修复 clicked on the screen. The summary box names "hsk/1001/pz.edb" with what the
// user can do, never "没有错误", the repair log names it too, and the table keeps every
// byte. Screenshots of the whole screen into build/test-output/e2e.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <optional>
#include <string>

#include "datamgmt/repair.h"
#include "datamgmt/repair_window.h"
#include "e2e_program.h"
#include "platform/forms/form.h"
#include "platform/fs/file_io.h"
#include "platform/table/table.h"
#include "platform/text/gbk.h"
#include "screen_checks.h"
#include "support/table_damage.h"
#include "support/window_closing.h"

namespace repair_over_damaged_books {

using e2e::BecomesTrue;
using platform::forms::Form;

class RepairOverDamagedBooks : public e2e::ScreenProgramTest {
 protected:
  std::string Bytes(const std::string& relative) const {
    std::string bytes;
    platform::ReadFileBytes(folder / relative, bytes);
    return bytes;
  }
};

TEST_F(RepairOverDamagedBooks, TheSummaryNamesTheTableAndNeverSaysNoErrors) {
  ASSERT_NO_FATAL_FAILURE(Start());
  platform::TableCloseAll();
  testsupport::DamageRecordBlocks(folder / "hsk/1001/pz.edb");
  const std::string vouchers = Bytes("hsk/1001/pz.edb");

  ASSERT_TRUE(ClickToolsMenuItem({"数据管理", "数据修复"}));
  Form* repair = FormOnScreen(datamgmt::kRepairWindowName);
  ASSERT_NE(repair, nullptr) << "the tools menu opened no 数据修复";
  const QPointer<QWidget> window = repair->Window();
  const std::optional<QPoint> start = testsupport::DrawnButtonPlace(window, "开始修复");
  ASSERT_TRUE(start) << "数据修复 draws no 开始修复";
  HeldClick(window->mapToGlobal(*start));
  ASSERT_TRUE(BecomesTrue([&] { return !repair->Text("错误汇总框").empty(); })) << "the pass never ended";
  SaveScreen("repair_over_damaged_vouchers");

  const std::string summary = repair->Text("错误汇总框");
  EXPECT_EQ(summary.rfind("“hsk/1001/pz.edb”不能读取：", 0), 0u) << summary;
  EXPECT_NE(summary.find("请在“数据备份”中恢复此前的备份"), std::string::npos) << summary;
  EXPECT_EQ(summary.find(datamgmt::kNoErrors), std::string::npos) << summary;
  std::string log;
  platform::GbkToUtf8(Bytes(datamgmt::kRepairLogFile), log);
  EXPECT_NE(log.find("“hsk/1001/pz.edb”不能读取："), std::string::npos) << log;
  platform::TableCloseAll();
  EXPECT_TRUE(Bytes("hsk/1001/pz.edb") == vouchers) << "the damaged vouchers were written";

  x.Key(XK_Escape);
  EXPECT_TRUE(e2e::LeavesScreen(window)) << "Esc left 数据修复 open";
}

}  // namespace repair_over_damaged_books
