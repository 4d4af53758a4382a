#include "operators/chart_import_window.h"

#include <gtest/gtest.h>

#include "operator_fixture.h"
#include "operators/operator_tables.h"
#include "platform/forms/form.h"
#include "platform/forms/modal.h"
#include "platform/forms/runtime.h"
#include "platform/fs/file_io.h"
#include "platform/fs/folders.h"
#include "platform/table/table.h"
#include "support/test_support.h"
#include "uikit/kit_instance.h"

namespace {

using platform::forms::ModalAnswer;
using platform::forms::ModalKind;
using platform::forms::ModalRequest;

TEST(ChartImportWindow, ListsUnitsAndCopiesTheChosenChart) {
  testsupport::ScopedProgramFolder folder;
  uikit::KitInstance kit{"ledger"};
  kit.DuiModuleInit();
  ASSERT_TRUE(platform::CreateFolder(folder / "cdk"));
  ASSERT_TRUE(platform::TableCreate(operators::UnitTablePath(folder.path()), operators::UnitTableDef().fields,
                                    fixture::kTablePassword));
  platform::TableHandle h = platform::TableOpen(operators::UnitTablePath(folder.path()), fixture::kTablePassword);
  ASSERT_TRUE(platform::TableAppendRecord(h, {platform::Value(1001), platform::Value("演示单位")}));
  ASSERT_TRUE(platform::TableAppendRecord(h, {platform::Value(1002), platform::Value("分公司")}));
  platform::TableClose(h);
  for (const char* file : {"hsk/1001/zzkm.edb", "hsk/1001/slkm.edb", "hsk/1002/zzkm.edb", "hsk/1002/slkm.edb"}) {
    ASSERT_TRUE(platform::CreateFolder(folder / std::string(file).substr(0, 8)));
    ASSERT_TRUE(platform::WriteFileBytes(folder / file, file));
  }

  std::vector<std::string> messages;
  platform::forms::ScopedModalHandler handler([&](const ModalRequest& request) {
    if (request.kind == ModalKind::KitMessageBox) messages.push_back(request.text);
    if (request.kind == ModalKind::Form && request.form) {
      platform::forms::Form& form = *request.form;
      EXPECT_EQ(form.ListCount("核算单位列表"), 2);
      EXPECT_EQ(form.ListItemText("列表框2", 1), "1002");
      platform::forms::Event click;
      click.control = "按钮1";
      form.Fire(click);  // nothing chosen yet
      form.SetListIndex("核算单位列表", 0);
      EXPECT_EQ(form.ListIndex("列表框2"), 0) << "the code list follows the name list";
      form.Fire(click);
      platform::forms::GrabWindow(form.Window(), testsupport::OutputFolder("operators") + "/chart_import.png");
    }
    return ModalAnswer{};
  });
  operators::ShowAccountingSettingsImport(nullptr, {folder.path(), folder / "hsk/1002", fixture::kTablePassword, &kit});
  EXPECT_EQ(messages, (std::vector<std::string>{"请选择一个被导入单位", "导入成功"}));
  std::string bytes;
  ASSERT_TRUE(platform::ReadFileBytes(folder / "hsk/1002/zzkm.edb", bytes));
  EXPECT_EQ(bytes, "hsk/1001/zzkm.edb");
}

}  // namespace
