#include "operators/chart_import_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <functional>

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

// Two units, 演示单位 (1001) and 分公司 (1002), each with its own chart files.
class ChartImportWindow : public ::testing::Test {
 protected:
  void SetUp() override {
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
  }

  // Opens the window for 分公司 and hands it to `drive`; the messages shown are kept.
  void Run(const std::function<void(platform::forms::Form&)>& drive) {
    platform::forms::ScopedModalHandler handler([&](const ModalRequest& request) {
      if (request.kind == ModalKind::KitMessageBox) messages.push_back(request.text);
      if (request.kind == ModalKind::Form && request.form) drive(*request.form);
      return ModalAnswer{};
    });
    operators::ShowAccountingSettingsImport(nullptr,
                                            {folder.path(), folder / "hsk/1002", fixture::kTablePassword, &kit});
  }

  std::string ChartOf(const char* unit) {
    std::string bytes;
    EXPECT_TRUE(platform::ReadFileBytes(folder / (std::string("hsk/") + unit + "/zzkm.edb"), bytes));
    return bytes;
  }

  // The window made active and the focus given to its unit list, as a click
  // into the list would; the list, or null when the form has none.
  static QListWidget* FocusUnitList(platform::forms::Form& form) {
    QWidget* window = form.Window();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    form.Focus("核算单位列表");
    platform::forms::ProcessEvents();
    return qobject_cast<QListWidget*>(form.Control("核算单位列表"));
  }

  static void ClickImport(platform::forms::Form& form) {
    platform::forms::Event click;
    click.control = "按钮1";
    form.Fire(click);
  }

  testsupport::ScopedProgramFolder folder;
  uikit::KitInstance kit{"ledger"};
  std::vector<std::string> messages;
};

TEST_F(ChartImportWindow, ListsUnitsAndCopiesTheChosenChart) {
  Run([&](platform::forms::Form& form) {
    EXPECT_EQ(form.ListCount("核算单位列表"), 2);
    EXPECT_EQ(form.ListItemText("列表框2", 1), "1002");
    ClickImport(form);  // nothing chosen yet
    form.SetListIndex("核算单位列表", 0);
    EXPECT_EQ(form.ListIndex("列表框2"), 0) << "the code list follows the name list";
    ClickImport(form);
    platform::forms::GrabWindow(form.Window(), testsupport::OutputFolder("operators") + "/chart_import.png");
  });
  EXPECT_EQ(messages, (std::vector<std::string>{"请选择一个被导入单位", "导入成功"}));
  EXPECT_EQ(ChartOf("1002"), "hsk/1001/zzkm.edb");
}

// The unit list taking the focus gets a current row the user never chose:
// that is no choice, and the unit's own chart stays.
TEST_F(ChartImportWindow, AFocusedListWithNoUnitChosenImportsNothing) {
  Run([&](platform::forms::Form& form) {
    QListWidget* list = FocusUnitList(form);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->hasFocus());
    EXPECT_EQ(list->currentRow(), 0) << "the focus gave the list a current row";
    EXPECT_EQ(form.ListIndex("核算单位列表"), -1);
    ClickImport(form);
  });
  EXPECT_EQ(messages, (std::vector<std::string>{"请选择一个被导入单位"}));
  EXPECT_EQ(ChartOf("1002"), "hsk/1002/zzkm.edb");
}

// A click on the first unit after the focus made it current selects it
// without a change of row: it is chosen all the same.
TEST_F(ChartImportWindow, TheFirstUnitClickedAfterTheFocusIsChosen) {
  Run([&](platform::forms::Form& form) {
    QListWidget* list = FocusUnitList(form);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->currentRow(), 0);
    list->item(0)->setSelected(true);  // what the click does to the current row
    ClickImport(form);
  });
  EXPECT_EQ(messages, (std::vector<std::string>{"导入成功"}));
  EXPECT_EQ(ChartOf("1002"), "hsk/1001/zzkm.edb");
}

}  // namespace
