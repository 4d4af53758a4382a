// A data folder filled through the program's own windows (a receipt from a
// customer, a pay sheet, a travel claim, a staff card, a multi-column account),
// backed up by hand in 数据备份与恢复,
// changed, and restored from that backup, every step a real click or key on a
// real X server: the books' files come back byte for byte as they were at the
// backup, and the operator signs in again through the login window.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "accounts/account_chart_window.h"
#include "accounts/general_account_editor.h"
#include "app/main_window.h"
#include "datamgmt/backup_window.h"
#include "datamgmt/book_files.h"
#include "documents/document_window.h"
#include "documents/travel_window.h"
#include "payroll/payroll_window.h"
#include "personnel/roster_window.h"
#include "personnel/staff_editor_window.h"
#include "platform/forms/form.h"
#include "platform/forms/modal.h"
#include "platform/forms/runtime.h"
#include "platform/fs/file_io.h"
#include "platform/grid/grid_control.h"
#include "platform/grid/grid_operations.h"
#include "platform/table/table.h"
#include "screen_checks.h"
#include "support/table_damage.h"
#include "support/test_support.h"
#include "support/window_closing.h"
#include "typed_work_steps.h"
#include "uikit/caption_button.h"
#include "uikit/dui_button.h"
#include "uikit/dui_image_button.h"
#include "uikit/dui_window.h"
#include "window_controls.h"

namespace {

using e2e::BecomesTrue;
using platform::forms::Form;
using Files = std::map<std::string, std::string>;

// The style of the main window's caption button that pops up the tools menu.
constexpr int kToolsButton = e2e::kToolsMenuButtonStyle;

// The files of the books below the data folder (what a backup packs), by their path below it.
Files BookFilesOf(const std::string& folder) {
  Files files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    const std::string relative = std::filesystem::relative(entry.path(), folder).generic_string();
    if (!datamgmt::IsBookFile(relative)) continue;
    std::string bytes;
    EXPECT_TRUE(platform::ReadFileBytes(entry.path().string(), bytes)) << relative;
    files[relative] = bytes;
  }
  return files;
}

// The paths whose bytes differ between the two, or that only one holds.
std::vector<std::string> Differences(const Files& before, const Files& after) {
  std::vector<std::string> differ;
  for (const auto& [path, bytes] : before)
    if (!after.contains(path) || after.at(path) != bytes) differ.push_back(path);
  for (const auto& [path, bytes] : after)
    if (!before.contains(path)) differ.push_back(path + " (new)");
  return differ;
}

class BackupByClicks : public e2e::ScreenProgramTest {
 protected:
  // Every kit message box answered on the screen: 确认 where a question offers it, else its only button.
  // A box whose text begins with `lookAt` is saved as a screenshot of that name first.
  platform::forms::ScopedModalHandler AnswerBoxes(const std::string& lookAt = {}, const std::string& shot = {}) {
    return platform::forms::ScopedModalHandler(BoxesAnsweredOnTheScreen(
        [this, lookAt, shot](const platform::forms::ModalRequest& r) -> std::string {
          if (!lookAt.empty() && r.text.starts_with(lookAt)) {
            QWidget* box = nullptr;
            if (BecomesTrue([&] { return (box = e2e::OpenMessageBox()) != nullptr; }) && e2e::SettlesOnScreen(x, box))
              SaveScreen(shot);
          }
          for (const std::string& choice : r.choices)
            if (choice == "确认" || choice == "是") return choice;
          return r.choices.empty() ? "确定" : r.choices.front();
        },
        boxes));
  }

  // A hand's click on a widget of the form's window, taken in.
  bool ClickWidget(Form& form, const char* control) {
    QWidget* widget = form.Control(control);
    if (widget == nullptr) {
      ADD_FAILURE() << form.Name() << " shows no " << control;
      return false;
    }
    return e2e::ClickWindowPointTakenIn(form, widget->mapTo(form.Window(), widget->rect().center()));
  }

  // The window left by its caption's close button where the kit draws one (财务单据 keeps
  // Esc for its document), else by Esc, once it has the keyboard; true once it is gone.
  bool Leave(Form& form) {
    const QPointer<QWidget> window = form.Window();
    if (!e2e::KeyboardComesTo(window)) return false;
    if (const uikit::DuiCaptionButton* close = testsupport::DrawnCaptionButton(window, uikit::CaptionClose))
      ClickDrawnOnScreen(window, *close);
    else
      x.Key(XK_Escape);
    return e2e::LeavesScreen(window);
  }

  // 工具帮助 › 数据管理 › 数据备份 clicked from the main window's caption.
  Form* OpenBackupWindow() {
    const uikit::DuiCaptionButton* tools = testsupport::DrawnCaptionButton(MainWidget(), kToolsButton);
    if (tools == nullptr || !e2e::KeyboardComesTo(MainWidget())) return nullptr;
    if (!ClickMenuItem(e2e::ScreenMiddleOf(MainWidget(), tools->GetRect()), {"数据管理", "数据备份"})) return nullptr;
    Form* form = FormOnScreen(datamgmt::kBackupWindowName);
    return form && e2e::KeyboardComesTo(form->Window()) ? form : nullptr;
  }

  // A receipt of `amount` from 华联商场 drawn up and saved (制作凭证) in 单据中心.
  void SaveReceipt(const std::string& amount, const std::string& purpose) {
    ASSERT_TRUE(e2e::KeyboardComesTo(MainWidget()));
    Form* documents = e2e::OpenByHand(*main->Form(), main->Tile(6), documents::kDocumentsWindowName);
    ASSERT_NE(documents, nullptr) << "单据中心 opened nothing";
    ASSERT_TRUE(e2e::DrawUpReceipt(*documents, amount, "华联商场", purpose));
    const std::size_t before = boxes.size();
    ASSERT_TRUE(ClickWidget(*documents, "按钮4"));  // 制作凭证
    ASSERT_TRUE(BecomesTrue([&] { return boxes.size() > before; })) << "制作凭证 said nothing";
    EXPECT_EQ(boxes.back(), "保存完成");
    ASSERT_TRUE(Leave(*documents)) << "财务单据 stayed open";
  }

  // A multi-column account added in 会计设置 › 科目设置 as a user adds one: the
  // general account typed into 一级科目编辑 beside the chart, 资产类 and 多栏
  // chosen, 保存; then each column typed and 添加, and the structure's 保存.
  void AddMultiColumnAccount(const std::string& number, const std::string& shortcut, const std::string& name,
                             const std::vector<std::string>& columns) {
    ASSERT_TRUE(e2e::KeyboardComesTo(MainWidget()));
    bool left = false;
    driver.DriveForm(accounts::kAccountChartFormName, [&](Form& chart) {
      Form* editor = FormOnScreen(accounts::kAccountEditorFormName);
      ASSERT_NE(editor, nullptr) << "科目设置 opened without its editor";
      ASSERT_TRUE(e2e::KeyboardComesTo(editor->Window()));
      for (const auto& typed :
           {std::pair<const char*, std::string>{"编号框", number}, {"快捷框", shortcut}, {"名称框", name}}) {
        const char* box = typed.first;
        ASSERT_TRUE(ClickWidget(*editor, box));
        x.Type(typed.second);
        ASSERT_TRUE(BecomesTrue([&] { return editor->Text(box) == typed.second; }))
            << box << " holds " << editor->Text(box);
      }
      for (const char* choice : {"单选框1", "多栏框"}) {  // 资产类, 多栏
        ASSERT_TRUE(ClickWidget(*editor, choice));
        ASSERT_TRUE(BecomesTrue([&] { return editor->Checked(choice); })) << choice << " did not take";
      }
      const std::size_t beforeAccount = boxes.size();
      ASSERT_TRUE(ClickWidget(*editor, "按钮1"));  // 保存
      // The editor empties its boxes once the account is in the chart, its row chosen.
      ASSERT_TRUE(BecomesTrue([&] { return editor->Text("名称框").empty() || boxes.size() > beforeAccount; }));
      ASSERT_EQ(boxes.size(), beforeAccount) << "保存 of the account said " << boxes.back();
      for (std::size_t i = 0; i < columns.size(); ++i) {
        ASSERT_TRUE(ClickWidget(chart, "编辑框2"));
        x.Type(columns[i]);
        ASSERT_TRUE(BecomesTrue([&] { return chart.Text("编辑框2") == columns[i]; }))
            << "the column box holds " << chart.Text("编辑框2");
        ASSERT_TRUE(ClickWidget(chart, "按钮2"));  // 添加
        ASSERT_TRUE(BecomesTrue([&] { return chart.ListCount("多栏列表框") == static_cast<int>(i + 1); }))
            << "添加 did not list " << columns[i];
      }
      const std::size_t beforeStructure = boxes.size();
      ASSERT_TRUE(ClickWidget(chart, "按钮3"));  // the structure's 保存
      ASSERT_TRUE(BecomesTrue([&] { return boxes.size() > beforeStructure; })) << "保存 of the columns said nothing";
      EXPECT_EQ(boxes.back(), name + "账户创建成功");
      SaveScreen("backup_by_clicks_multi_column_account");
      left = Leave(chart);
    });
    ASSERT_TRUE(ClickMenuItem(e2e::ScreenMiddleOf(MainWidget(), main->Link(7).GetRect()), {"科目设置"}))
        << "the menu of 会计设置 showed no 科目设置";
    ASSERT_TRUE(BecomesTrue([&] { return left; })) << "科目设置 did not open, or stayed open";
    driver.DriveForm(accounts::kAccountChartFormName, {});
  }

  // The window's drawn tool button with that caption, clicked by hand and taken in.
  bool ClickTool(Form& form, const std::string& caption) {
    for (uikit::DuiImageButton* button : e2e::DrawnControlsOf<uikit::DuiImageButton>(form, uikit::KindImageButton))
      if (button->Text() == caption) return e2e::ClickDrawnTakenIn(form, *button);
    ADD_FAILURE() << form.Name() << " shows no drawn button " << caption;
    return false;
  }

  // The backup window's 备份 clicked by hand into `picked`, typed into its folder box; the message it gives.
  std::string BackUpInto(Form& backup, const std::string& picked) {
    if (!ClickWidget(backup, datamgmt::kBackupFolderEdit)) return {};
    x.Key(XK_a, false, true);
    x.Type(picked);
    if (!BecomesTrue([&] { return backup.Text(datamgmt::kBackupFolderEdit) == picked; })) {
      ADD_FAILURE() << "the folder box holds " << backup.Text(datamgmt::kBackupFolderEdit);
      return {};
    }
    const std::size_t before = boxes.size();
    if (!ClickWidget(backup, datamgmt::kBackupButton)) return {};
    if (!BecomesTrue([&] { return boxes.size() > before; })) {
      ADD_FAILURE() << "备份 said nothing";
      return {};
    }
    return boxes.back();
  }

  // Row `row` of the restore choice ticked by hand and 恢复 clicked; true once the program asks for a new sign-in.
  bool RestoreRow(Form& backup, int row, std::size_t* boxesBefore) {
    platform::grid::GridControl* rows = backup.Grid(datamgmt::kBackupGrid);
    if (rows == nullptr) return false;
    const QPoint tick = rows->viewport()->mapToGlobal(rows->cellRect(row, 2).center());
    HeldClick(tick);
    if (!BecomesTrue([&] { return platform::GridGetCell(*rows, row, 2) == "1"; })) return false;
    *boxesBefore = boxes.size();
    const int loginsBefore = logins;
    if (!ClickWidget(backup, datamgmt::kRestoreButton)) return false;
    return BecomesTrue([&] { return logins == loginsBefore + 1; });
  }

  std::vector<std::string> boxes;  // the texts of the message boxes met, in order
};

TEST_F(BackupByClicks, AFolderMadeByTheWindowsComesBackByteForByte) {
  SignInByKeys();
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_EQ(logins, 1);
  const auto answers = AnswerBoxes();

  // A receipt from a customer, saved with its voucher.
  ASSERT_NO_FATAL_FAILURE(SaveReceipt("300", "收回货款"));

  // The demo pay sheet with a pay typed over 张明's 基本工资, saved.
  ASSERT_TRUE(e2e::KeyboardComesTo(MainWidget()));
  platform::grid::GridControl* grid = e2e::OpenDemoPaySheet(*main);
  ASSERT_NE(grid, nullptr) << "工资管理 showed no sheet";
  Form* payroll = payroll::OpenPayrollForm();
  ASSERT_NE(payroll, nullptr);
  // Plain names, not a structured binding: clang 14 refuses a binding captured by a lambda.
  const auto basePay = e2e::BasePayCell(*grid);
  const int row = basePay.first;
  const int column = basePay.second;
  ASSERT_GE(row, 0);
  ASSERT_GE(column, 0);
  ASSERT_TRUE(e2e::KeyboardComesTo(payroll->Window()));
  grid->scrollToCell(row, column);
  const QPoint cell = grid->viewport()->mapToGlobal(grid->cellRect(row, column).center());
  x.Click(cell.x(), cell.y());
  x.Type(e2e::kTypedPay);
  x.Key(XK_Return);
  ASSERT_TRUE(BecomesTrue([&] { return platform::GridGetCell(*grid, row, column) == e2e::kTypedPay; }))
      << "the cell holds " << e2e::TextInCell(*grid, row, column);
  const std::size_t beforePay = boxes.size();
  ASSERT_TRUE(e2e::ClickPayrollButtonByHand(*payroll, "保存"));
  // The demo voucher of the sheet is in a summary already: the save says so beside its own word.
  ASSERT_TRUE(BecomesTrue([&] { return std::find(boxes.begin() + beforePay, boxes.end(), "保持成功") != boxes.end(); }))
      << "保存 did not save: " << (boxes.size() > beforePay ? boxes.back() : "it said nothing");
  ASSERT_TRUE(Leave(*payroll)) << "工资管理 stayed open";

  // A travel claim, saved.
  ASSERT_TRUE(e2e::KeyboardComesTo(MainWidget()));
  Form* travel = e2e::OpenTypedClaim(*main);
  ASSERT_NE(travel, nullptr) << "差旅专管 opened nothing";
  const uikit::DuiButton* saveClaim = e2e::DrawnButtonOf<uikit::DuiButton>(*travel, "保存");
  ASSERT_NE(saveClaim, nullptr);
  const std::size_t beforeClaim = boxes.size();
  ASSERT_TRUE(e2e::ClickDrawnTakenIn(*travel, *saveClaim));
  ASSERT_TRUE(BecomesTrue([&] { return boxes.size() > beforeClaim; })) << "保存 said nothing";
  EXPECT_EQ(boxes.back(), "保存成功");
  ASSERT_TRUE(Leave(*travel)) << "差旅费专项管理 stayed open";

  // A new staff card from the roster, saved.
  ASSERT_TRUE(e2e::KeyboardComesTo(MainWidget()));
  ClickDrawnOnScreen(MainWidget(), main->Tile(4));  // 人事管理
  ASSERT_TRUE(BecomesTrue([] { return personnel::OpenRosterForm() != nullptr; })) << "人事管理 opened nothing";
  Form& roster = *personnel::OpenRosterForm();
  ASSERT_TRUE(e2e::KeyboardComesTo(roster.Window()));
  ASSERT_TRUE(ClickTool(roster, "新建"));
  Form* card = FormOnScreen(personnel::editing::kStaffEditorName);
  ASSERT_NE(card, nullptr) << "新建 opened no card";
  ASSERT_TRUE(e2e::KeyboardComesTo(card->Window()));
  platform::grid::GridControl& cardGrid = *card->Grid(personnel::editing::kStaffCardGrid);
  const QPoint numberCell = cardGrid.viewport()->mapToGlobal(cardGrid.cellRect(1, 1).center());
  x.Click(numberCell.x(), numberCell.y());
  ASSERT_TRUE(BecomesTrue([&] { return cardGrid.model().currentRow() == 1 && cardGrid.model().currentColumn() == 1; }));
  x.Type("K01");
  x.Key(XK_Return);
  const std::size_t beforeCard = boxes.size();
  ASSERT_TRUE(ClickTool(*card, "保存"));
  ASSERT_TRUE(BecomesTrue([&] { return boxes.size() > beforeCard; })) << "保存 said nothing";
  EXPECT_EQ(boxes.back(), "保存完成！");
  ASSERT_TRUE(Leave(*card)) << "the staff card stayed open";
  ASSERT_TRUE(Leave(roster)) << "花名册 stayed open";

  // A multi-column account with two columns: its ledger and structure tables are made.
  ASSERT_NO_FATAL_FAILURE(AddMultiColumnAccount("5604", "yffy", "研发费用", {"人工费", "材料费"}));

  // The backup by hand into a folder the user types.
  const std::string picked = folder / "picked";
  ASSERT_TRUE(std::filesystem::create_directories(picked));
  Form* backup = OpenBackupWindow();
  ASSERT_NE(backup, nullptr) << "数据备份 opened nothing";
  ASSERT_EQ(BackUpInto(*backup, picked), "备份完成");
  ASSERT_TRUE(platform::FileExists(picked + "/main.fg"));
  const Files backedUp = BookFilesOf(folder.path());
  // The compare below covers only what the books are said to be made of: the claim table among them.
  EXPECT_TRUE(backedUp.contains("hsk/1001/clbx.edb")) << "the travel claims are not among the books' files";
  for (const char* made : {"hsk/1001/研发费用fzpz.edb", "hsk/1001/研发费用fzpzmb.edb"})
    EXPECT_TRUE(backedUp.contains(made)) << made << " is not among the books' files";
  SaveScreen("backup_by_clicks_done");
  ASSERT_TRUE(Leave(*backup)) << "数据备份与恢复 stayed open";

  // A change after the backup: another receipt saved.
  ASSERT_NO_FATAL_FAILURE(SaveReceipt("45.60", "尾款"));
  ASSERT_FALSE(Differences(backedUp, BookFilesOf(folder.path())).empty()) << "the receipt changed no file";

  // The restore of the backup by hand: its row ticked, 恢复, the question confirmed.
  backup = OpenBackupWindow();
  ASSERT_NE(backup, nullptr) << "数据备份 opened nothing the second time";
  std::size_t beforeRestore = 0;
  ASSERT_TRUE(RestoreRow(*backup, 1, &beforeRestore)) << "the restore asked for no new sign-in";
  const std::vector<std::string> asked(boxes.begin() + beforeRestore, boxes.end());
  for (const std::string& text : asked) EXPECT_EQ(text.find("恢复失败"), std::string::npos) << text;
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.back(), "恢复成功");
  EXPECT_EQ(Differences(backedUp, BookFilesOf(folder.path())), std::vector<std::string>{});
  ASSERT_TRUE(e2e::SettlesOnScreen(x, MainWidget())) << "the main window did not come back on the screen";
  SaveScreen("backup_by_clicks_restored");
}

// A backup over a damaged voucher table, as a failing disk leaves it: 备份
// says so by name and what to do, the earlier archive stays byte for byte,
// and 恢复 of that row brings the books back.
TEST_F(BackupByClicks, ABackupOverADamagedTableIsRefusedAndTheEarlierOneRestores) {
  SignInByKeys();
  ASSERT_NO_FATAL_FAILURE(Start());
  const auto answers = AnswerBoxes("备份失败", "backup_by_clicks_damaged_refused");
  const std::string picked = folder / "picked";
  ASSERT_TRUE(std::filesystem::create_directories(picked));
  Form* backup = OpenBackupWindow();
  ASSERT_NE(backup, nullptr) << "数据备份 opened nothing";
  ASSERT_EQ(BackUpInto(*backup, picked), "备份完成");
  const Files good = BookFilesOf(folder.path());
  std::string archive;
  ASSERT_TRUE(platform::ReadFileBytes(picked + "/main.fg", archive));

  // The damage lands on the file on disk, as a disk or a crash leaves it.
  ASSERT_TRUE(platform::TableCloseAll());
  testsupport::DamageRecordBlocks(folder / "hsk/1001/pz.edb");
  const std::string refused = BackUpInto(*backup, picked);
  EXPECT_EQ(refused.rfind("备份失败：“hsk/1001/pz.edb”不能读取", 0), 0u) << refused;
  EXPECT_NE(refused.find("数据修复"), std::string::npos) << refused;
  std::string after;
  ASSERT_TRUE(platform::ReadFileBytes(picked + "/main.fg", after));
  EXPECT_TRUE(after == archive) << "the good archive was replaced";

  std::size_t beforeRestore = 0;
  ASSERT_TRUE(RestoreRow(*backup, 1, &beforeRestore)) << "the restore asked for no new sign-in";
  const std::vector<std::string> asked(boxes.begin() + beforeRestore, boxes.end());
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.back(), "恢复成功");
  EXPECT_EQ(Differences(good, BookFilesOf(folder.path())), std::vector<std::string>{});
  ASSERT_TRUE(e2e::SettlesOnScreen(x, MainWidget())) << "the main window did not come back on the screen";
}

}  // namespace
