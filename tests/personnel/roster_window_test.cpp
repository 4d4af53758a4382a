// The roster "花名册" as a user works with it: the staff shown and counted,
// records deleted in the roster and in a query's result, the column designer,
// the column choice and the department window opened from it; screenshots
// into build/test-output/personnel.
#include "personnel/roster_window.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QRect>
#include <QWidget>
#include <filesystem>

#include "core/scoped_table.h"
#include "personnel/column_designer_window.h"
#include "personnel/column_visibility_window.h"
#include "personnel/department_tree.h"
#include "personnel/department_window.h"
#include "personnel/extension_window.h"
#include "personnel/staff_table.h"
#include "personnel_roster_fixture.h"
#include "platform/forms/form.h"
#include "platform/forms/modal.h"
#include "platform/forms/runtime.h"
#include "platform/grid/grid_control.h"
#include "platform/ini/ini_file.h"
#include "platform/report/report_preview.h"
#include "platform/report/report_viewer.h"
#include "platform/table/table.h"
#include "printing/column_print_setup_window.h"
#include "printing/layout_block.h"
#include "support/key_typing.h"
#include "support/kit_start.h"
#include "support/print_dialog_answer.h"
#include "support/test_support.h"
#include "support/window_closing.h"
#include "uikit/message_box.h"

namespace {

using personnel_roster::StaffRow;
using platform::forms::Form;
using platform::forms::ModalAnswer;
using platform::forms::ModalKind;
using platform::forms::ModalRequest;

// Each test has its own folder and opens the roster through Open(). Modal windows are answered
// from the fields below, which are read at the moment of each request, so a test can change them
// between two steps.
class RosterWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::StartKitsOnce();
    // Two records share the number 002, which tells a deletion by record from one by number. 销售二部
    // resembles 销售部 without being it, and the last record has no department.
    folder.MakeStaffTable(personnel_roster::SmallDesign(),
                          {{{"档案编号", "001"}, {"姓名", "张三"}, {"部门", "本部\\财务部"}},
                           {{"档案编号", "002"}, {"姓名", "李四"}, {"部门", "本部\\销售部"}},
                           {{"档案编号", "003"}, {"姓名", "王五"}, {"部门", "本部\\销售二部"}},
                           {{"档案编号", "002"}, {"姓名", "李四（重）"}}});
    const personnel::ColumnDesign design = personnel_roster::SmallDesign();
    // The design is stored in the settings as well, because the column designer shows its rows
    // from there and they have to match the table.
    platform::IniWrite(folder.Files().Settings(), "创建字段表", "表格字段",
                       personnel::FormatColumnList(design.columns));
    platform::IniWrite(folder.Files().Settings(), "创建字段表", "条款字段", personnel::FormatClauses(design.clauses));
  }
  // The roster is closed while the modal handler is still in place, so a question asked on closing
  // gets its answer. The tables are closed last, when no window uses them.
  void TearDown() override {
    if (Form* roster = personnel::OpenRosterForm()) platform::forms::CloseForm(roster);
    platform::forms::ProcessEvents();
    platform::TableCloseAll();
  }

  // Opens the roster; kit and runtime message boxes are answered with `answer`
  // and kept, modal forms are driven by `drive`.
  Form& Open() {
    // Installed before the module opens, so that a message during opening is answered too.
    handler_ = std::make_unique<platform::forms::ScopedModalHandler>([this](const ModalRequest& request) {
      if (request.kind == ModalKind::MessageBox || request.kind == ModalKind::KitMessageBox) {
        messages.push_back(request.text);
        ModalAnswer pressed;
        pressed.button = answer;
        return pressed;
      }
      if (request.kind == ModalKind::SaveFile) {
        ModalAnswer chosen;
        chosen.accepted = !savePath.empty();
        chosen.text = savePath;
        return chosen;
      }
      if (request.kind == ModalKind::InputBox) {
        ModalAnswer entered;
        entered.accepted = true;
        entered.text = typed;
        return entered;
      }
      if (request.kind == ModalKind::Form && request.form) {
        const std::string name = request.form->Name();  // the form may go while it is driven (Esc)
        platform::forms::ProcessEvents();
        // This runs inside the call that opened the modal form, so that call returns only after
        // the drive has finished and the form is gone. With no drive set the form is simply
        // closed.
        if (drive) drive(*request.form);
        // Asked by the name kept above, because the pointer must not be used once the drive has
        // closed the form.
        if (platform::forms::FormIsLoaded(name)) platform::forms::CloseForm(request.form);
      }
      return ModalAnswer{};
    });
    personnel::OpenPersonnelModule({folder.Files(), ""});
    platform::forms::ProcessEvents();
    Form* roster = personnel::OpenRosterForm();
    EXPECT_NE(roster, nullptr);
    return *roster;
  }

  platform::report::ReportViewer& Viewer(Form& roster) { return *roster.ReportViewer(personnel::kRosterViewer); }

  void Shot(Form& form, const std::string& name) {
    platform::forms::ProcessEvents();
    platform::forms::GrabWindow(form.Window(), testsupport::OutputFolder("personnel") + "/" + name + ".png");
  }

  // Reads the numbers from the staff table in its stored order, so it shows what was really
  // written and not what the viewer displays.
  std::vector<std::string> Numbers() {
    std::vector<std::string> numbers;
    for (const StaffRow& row : folder.ReadStaff()) numbers.push_back(row.at("档案编号"));
    return numbers;
  }

  personnel_roster::PersonnelFolder folder;
  std::vector<std::string> messages;
  int answer = uikit::MbConfirm;
  std::string typed;
  std::string savePath;  // the file a save dialog chooses ("" cancels it)
  // Called for each modal form that opens, so every drive first checks the form's name.
  std::function<void(Form&)> drive;
  // Declared last and therefore destroyed first, before the fields its callback reads.
  std::unique_ptr<platform::forms::ScopedModalHandler> handler_;
};

TEST_F(RosterWindowTest, ShowsAndCountsTheStaffUnderItsTitle) {
  Form& roster = Open();
  EXPECT_EQ(roster.Caption(), "花名册");
  EXPECT_EQ(Viewer(roster).RowCount(), 4);
  EXPECT_EQ(roster.Text("人数标签"), "共4人");
  EXPECT_EQ(roster.Text("标题标签"), "职工花名册");
  const personnel::RosterView* view = personnel::OpenRosterView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->columns.front()[0], "档案编号");
  // Each entry holds name, width and shown flag. The four characters of 档案编号 take 12 bytes in
  // UTF-8 and !10!1 another 5, which makes the 17 compared.
  EXPECT_EQ(platform::IniRead(folder.Files().Settings(), "创建字段表", "字段名").substr(0, 17), "档案编号!10!1");
  Shot(roster, "roster");
}

TEST_F(RosterWindowTest, DeleteAsksAndRemovesExactlyTheSelectedRecord) {
  Form& roster = Open();
  // No row is selected yet, so the command stops at this message and does not go on to ask for
  // confirmation.
  personnel::RosterCommand(3);
  ASSERT_EQ(messages, (std::vector<std::string>{"请选择删除对象"}));

  // Rows count from 0, so this is the first of the two records numbered 002.
  Viewer(roster).SelectRow(1);
  answer = uikit::MbCancel;
  personnel::RosterCommand(3);
  EXPECT_EQ(Numbers().size(), 4u) << "cancelled";

  answer = uikit::MbConfirm;
  personnel::RosterCommand(3);
  EXPECT_EQ(messages.back(), "确定要删除当前选中记录吗?");
  // The 002 that remains is the last record, 李四（重）. The deletion in the full roster goes by the
  // record and leaves others with the same number alone.
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"001", "003", "002"}));
  EXPECT_EQ(Viewer(roster).RowCount(), 3);
  EXPECT_EQ(Viewer(roster).SelectedRow(), 1) << "the next record moves under the selection";
  EXPECT_EQ(roster.Text("人数标签"), "共3人");
}

// A row of the result table is a copy, linked to the staff table only by its number. Deleting it
// therefore takes both records numbered 002, unlike the deletion in the full roster.
TEST_F(RosterWindowTest, DeleteInAQueryResultRemovesEveryRecordOfThatNumber) {
  const std::vector<platform::FieldDef> fields = personnel::StaffFieldsFor(personnel_roster::SmallDesign());
  std::filesystem::create_directories(folder.ProgramFolder() + "/lsk");
  platform::TableCreate(folder.Files().QueryResults(), fields, personnel_roster::kPassword);
  {
    const platform::TableHandle h = platform::TableOpen(folder.Files().QueryResults(), personnel_roster::kPassword);
    // Only the number is filled in, since the deletion needs nothing else to find the staff
    // records.
    for (const char* number : {"003", "002"}) {
      platform::TableAppendBlank(h);
      platform::TableWriteField(h, "档案编号", platform::Value(number));
    }
    // Closed before the roster opens the same table.
    platform::TableClose(h);
  }
  Form& roster = Open();
  // Mode 2 makes the roster show the result table instead of the staff table. Changing the view
  // alone shows nothing new; RefreshRoster below applies it.
  personnel::OpenRosterView()->mode = 2;
  personnel::OpenRosterView()->query = "部门：销售部";
  personnel::RefreshRoster();
  ASSERT_EQ(Viewer(roster).RowCount(), 2);
  // Row 1 is 002, the second number appended above.
  Viewer(roster).SelectRow(1);
  personnel::RosterCommand(3);
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"001", "003"}));
  EXPECT_EQ(Viewer(roster).RowCount(), 1);
  EXPECT_EQ(roster.Text("查询标签"), "部门：销售部");
}

// Goes the whole way from the designer's grid through the rebuilt staff table to the open roster,
// which takes over the new column without being reopened.
TEST_F(RosterWindowTest, TheColumnDesignerAddsAColumnAndTheRosterShowsIt) {
  Form& roster = Open();
  drive = [this](Form& form) {
    if (form.Name() != personnel::kColumnDesignerCaption) return;
    platform::grid::GridModel& grid = form.Grid(personnel::kColumnGrid)->model();
    ASSERT_EQ(grid.rowCount(), 4) << "the header and three designed columns";
    EXPECT_EQ(grid.text(3, 1), "日期型");
    // A clause may not take the name of a column: 岗位 is already one, so the clause is refused and
    // the message appears.
    form.SetText(personnel::kClauseEdit, "岗位");
    form.Click("添加");
    EXPECT_EQ(messages.back(), "栏目名称重复，请修改");
    form.Click("添加行");
    // The added row becomes the current one, which is how its position is found. Cell 0 takes the
    // name and cell 2 the width.
    const int row = grid.currentRow();
    grid.setText(row, 0, "籍贯");
    grid.setText(row, 2, "16");
    form.Click("保存");
    Shot(form, "column_designer");
  };
  personnel::OpenRosterSettingWindow(1);
  EXPECT_EQ(messages.back(), "保存成功！");
  // The table had nine fields before, so exactly one was added.
  EXPECT_EQ(folder.StaffFieldNames().size(), 10u);
  EXPECT_EQ(Numbers().size(), 4u) << "every record kept";
  // Fetched after the save, so that the view is seen as the designer left it. Its columns and
  // those of the report have to agree in number, because they are matched by index.
  const personnel::RosterView* view = personnel::OpenRosterView();
  ASSERT_EQ(view->columns.size(), 10u);
  EXPECT_EQ(Viewer(roster).GetReport()->Model().detail.columns.size(), 10u);
  EXPECT_EQ(Viewer(roster).RowCount(), 4);
}

// Names are checked at two moments. A name used by another row is turned back as soon as the cell
// is edited, while one of the roster's fixed names gets into the cell and is stopped only by the
// save.
TEST_F(RosterWindowTest, AGridNameOfAnotherRowIsPutBackAndAFixedOneIsLeftForTheSave) {
  Open();
  drive = [this](Form& form) {
    if (form.Name() != personnel::kColumnDesignerCaption) return;
    platform::grid::GridControl* grid = form.Grid(personnel::kColumnGrid);
    grid->model().setCurrent(2, 0);
    // Typed through the cell's editor as a user would, because the check belongs to the end of an
    // edit.
    testsupport::TypeIntoGridCell(grid, 2, 0, "岗位");
    EXPECT_EQ(messages.back(), "栏目名称重复，请修改");
    EXPECT_EQ(grid->model().text(2, 0), "手机号码") << "the name it had";
    testsupport::TypeIntoGridCell(grid, 2, 0, "姓名");
    EXPECT_EQ(grid->model().text(2, 0), "姓名") << "a fixed name stays in the cell";
    // The fixed name 姓名 still stands in the cell, so the save fails as a whole and the staff table
    // keeps its nine fields.
    form.Click("保存");
    EXPECT_EQ(messages.back(), "保存失败！");
  };
  personnel::OpenRosterSettingWindow(1);
  EXPECT_EQ(folder.StaffFieldNames().size(), 9u) << "the table as it was";
}

TEST_F(RosterWindowTest, TheExtensionShowsTheStaffWithTheViewerTools) {
  Open();
  const std::string out = testsupport::OutputFolder("personnel");
  // Captures the local path by reference, which holds because the drive runs within
  // RosterCommand(7) below, before this test's variables go.
  drive = [&](Form& form) {
    if (form.Name() != personnel::kExtensionCaption) return;
    platform::report::ReportViewer* viewer = form.ReportViewer(personnel::kExtensionViewer);
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->ToolsShown());
    // The note line sits at the foot of the client area, below the viewer
    // (on lines of its own when the window is too narrow for it).
    const QWidget* note = form.Control("透明标签1");
    ASSERT_NE(note, nullptr);
    const QRect noteBox = note->geometry();
    EXPECT_GE(noteBox.height(), 24);
    // The note ends 8 pixels above the foot of its parent. The sum is used because QRect::bottom()
    // gives one less than top plus height.
    EXPECT_EQ(noteBox.top() + noteBox.height(), note->parentWidget()->height() - 8);
    EXPECT_LE(noteBox.bottom(), note->parentWidget()->height());
    EXPECT_LE(form.Control(personnel::kExtensionViewer)->geometry().bottom(), noteBox.top());
    EXPECT_EQ(viewer->RowCount(), 4);
    EXPECT_EQ(viewer->GetReport()->Model().detail.columns[0].contentBackground, 0u) << "no marked columns";
    platform::report::ReportViewOptions options;
    options.search = "李四";
    viewer->SetViewOptions(options);
    // The search finds parts of a text, so 李四 brings up both 李四 and 李四（重）.
    EXPECT_EQ(viewer->RowCount(), 2);

    // Sorted by name the other way round, 姓名 moved to the front, three rows.
    options = {"姓名", true, "", {}, {"姓名"}, 3};
    // The whole options are replaced, so the search for 李四 is gone and the limit of 3 cuts the
    // four records. These options still hold when the csv file is written.
    viewer->SetViewOptions(options);
    EXPECT_EQ(viewer->RowCount(), 3);
    Shot(form, "extension");

    // Every export format through the save dialog, with the message after it.
    for (const platform::report::ExportFormat& format : platform::report::ExportFormats()) {
      savePath = out + "/extension." + format.extension;
      // A file left by an earlier run would make the check for its existence pass without any
      // export.
      std::filesystem::remove(savePath);
      // Sent as the viewer's own signal. The handler then asks for a file name and gets savePath,
      // which is why that is set first.
      emit viewer->exportRequested(QString::fromStdString(format.name));
      EXPECT_TRUE(std::filesystem::exists(savePath)) << format.name;
      EXPECT_EQ(messages.back(), "导出完成！") << format.name;
    }
    // An empty path makes the save dialog answer as cancelled, and the old messages are cleared so
    // that a new one would show.
    savePath.clear();
    messages.clear();
    emit viewer->exportRequested("csv");
    EXPECT_TRUE(messages.empty()) << "a cancelled save dialog exports nothing and says nothing";

    platform::report::ReportPreviewWindow* preview = viewer->OpenPreview();
    ASSERT_NE(preview, nullptr);
    preview->resize(900, 700);
    platform::forms::ProcessEvents();
    platform::forms::GrabWindow(preview, out + "/extension_preview.png");
    preview->close();
    const std::string pdf = out + "/extension_print.pdf";
    {
      // The answer to the print dialog applies within these braces, so it is withdrawn once the
      // report has been printed to the file.
      testsupport::PrintDialogAnswer toPdf(pdf);
      EXPECT_TRUE(viewer->Print());
    }
    EXPECT_TRUE(std::filesystem::exists(pdf));
  };
  personnel::RosterCommand(7);
  std::string csv = folder.FileBytes(out + "/extension.csv");
  ASSERT_FALSE(csv.empty());
  // The file starts with the three bytes of the UTF-8 mark, followed by 姓名, which the options
  // moved in front of 档案编号.
  EXPECT_TRUE(csv.starts_with("\xEF\xBB\xBF姓名,档案编号,")) << csv.substr(0, 60);
  // By pinyin the other way round: 张三, 王五, 李四（重）, and 李四 cut off as the fourth.
  EXPECT_LT(csv.find("张三"), csv.find("王五")) << csv;
  EXPECT_LT(csv.find("王五"), csv.find("李四（重）")) << csv;
  // The comma matters: without it the search would also hit 李四（重）, which belongs in the file.
  EXPECT_EQ(csv.find("李四,"), std::string::npos) << csv;
}

// The values typed have to arrive in two places, the layout of the open view and the settings text
// read at the next start.
TEST_F(RosterWindowTest, ThePrintSetUpKeepsTheRosterMarginsUnderItsCaption) {
  Open();
  drive = [](Form& form) {
    if (form.Name() != printing::kPersonnelPrintSetupWindowName) return;
    form.SetText(printing::kLeftBox, "30");
    form.SetText(printing::kTopBox, "12");
    form.Click(printing::kSaveButton);
  };
  personnel::RosterCommand(5);
  const std::vector<std::string>& layout = personnel::OpenRosterView()->layout;
  ASSERT_EQ(layout.size(), 10u);
  // The left margin is field 0 and the top margin field 2. Field 1 was not touched, so the stored
  // text begins 30,20,12 with the default 20 between them.
  EXPECT_EQ(layout[0], "30");
  EXPECT_EQ(layout[2], "12");
  EXPECT_EQ(platform::IniRead(folder.Files().Settings(), "花名册", "边距文本").substr(0, 9), "30,20,12,");
}

TEST_F(RosterWindowTest, EscClosesTheRoster) {
  Form& roster = Open();
  testsupport::PressEscape(roster.Window());
  // The closing may need pending events to complete, so they are handled before the roster is
  // looked for. The reference to the form is not used after this.
  platform::forms::ProcessEvents();
  EXPECT_EQ(personnel::OpenRosterForm(), nullptr);
}

// Ticking all and then taking one tick away changes two columns in opposite directions: 部门, hidden
// at first, comes into view and 姓名 disappears.
TEST_F(RosterWindowTest, ColumnChoiceHidesTheUntickedColumns) {
  Form& roster = Open();
  drive = [](Form& form) {
    if (form.Name() != personnel::kColumnVisibilityCaption) return;
    EXPECT_TRUE(form.ListItemChecked(personnel::kColumnChoiceList, 0));
    EXPECT_FALSE(form.ListItemChecked(personnel::kColumnChoiceList, 5)) << "部门";
    form.Click("全部选择框");
    EXPECT_TRUE(form.ListItemChecked(personnel::kColumnChoiceList, 5));
    // Choosing all columns takes the tick from the default choice, since the list no longer
    // matches it.
    EXPECT_FALSE(form.Checked("默认选择框"));
    form.SetListItemChecked(personnel::kColumnChoiceList, 1, false);
    form.Click("保存按钮");
  };
  personnel::RosterCommand(8);
  // Hidden columns stay in the report's model, so the list positions 1 and 5 are valid indexes
  // here as well.
  const auto& columns = Viewer(roster).GetReport()->Model().detail.columns;
  EXPECT_FALSE(columns[1].visible);
  EXPECT_TRUE(columns[5].visible);
  // The third part of an entry is the shown flag: 姓名 now has 0 and keeps its width of 20.
  EXPECT_TRUE(
      platform::IniRead(folder.Files().Settings(), "创建字段表", "字段名").starts_with("档案编号!10!1! &姓名!20!0! &"));
}

TEST_F(RosterWindowTest, TheDepartmentWindowRenamesIntoTheStaffPathsAndSaves) {
  std::string why;
  // Stored before the window opens, which loads its four items from it. The last number of an
  // entry is its depth, 1 for 本部 and 2 for the departments below, matching the paths in the staff
  // records.
  ASSERT_TRUE(personnel::SaveDepartmentTree(
      folder.Files(), {{"本部", 0, 0, 1, 1}, {"财务部", 0, 0, 2, 2}, {"销售部", 0, 0, 3, 2}, {"销售二部", 0, 0, 4, 2}},
      &why));
  Open();
  drive = [this](Form& form) {
    if (form.Name() != personnel::kDepartmentCaption) return;
    ASSERT_EQ(form.TreeItemCount(personnel::kDepartmentTree), 4);
    // Items count from 0 in tree order, so this is 销售部.
    form.TreeSetCurrentItem(personnel::kDepartmentTree, 2);
    EXPECT_TRUE(messages.empty()) << "choosing an item asks nothing";
    // A name wider than the tree table's 标题 (60 bytes) is refused by that
    // limit before any staff record takes it; the message does not repeat it.
    const std::string staff = folder.FileBytes(folder.Files().StaffTable());
    const std::string departments = folder.FileBytes(folder.Files().Departments());
    // By the message's own measure a character takes 2 bytes, so 30 fill the 60 exactly and 31
    // make 62, the shortest such name over the limit. 200 is far beyond it.
    for (int characters : {31, 200}) {
      typed = testsupport::Repeated("营", characters);
      form.Click("修改");
      ASSERT_FALSE(messages.empty());
      EXPECT_EQ(messages.back(), "部门名称太长：最多60个字节（30个汉字）");
      EXPECT_EQ(form.TreeItemText(personnel::kDepartmentTree, 2), "销售部");
      // Comparing whole files also shows a change that a reading by field would miss.
      EXPECT_EQ(folder.FileBytes(folder.Files().StaffTable()), staff);
      EXPECT_EQ(folder.FileBytes(folder.Files().Departments()), departments);
    }

    typed = "营销部";
    form.Click("修改");
    form.Click("保存(&W)");
    Shot(form, "departments");
  };
  personnel::OpenRosterSettingWindow(3);
  EXPECT_EQ(messages.back(), "保存完成！");
  std::vector<std::string> paths;
  for (const StaffRow& row : folder.ReadStaff()) paths.push_back(row.at("部门"));
  // Only the path with 销售部 as a complete part is changed. 销售二部 and the record without a department
  // stay as they were.
  EXPECT_EQ(paths, (std::vector<std::string>{"本部\\财务部", "本部\\营销部", "本部\\销售二部", ""}));
  std::vector<core::TreeFileEntry> tree;
  // The tree is loaded again from its file, so the new name is seen as stored and not just as
  // shown in the window.
  ASSERT_TRUE(personnel::LoadDepartmentTree(folder.Files(), &tree, &why));
  EXPECT_EQ(tree[2].title, "营销部");
}

// A department added and not saved: Esc asks as the close button does. 取消 keeps the window
// with the new item, 否 closes it and the stored tree stays as it was; a tree as loaded closes
// unasked.
TEST_F(RosterWindowTest, EscOverAnUnsavedDepartmentAsksFirst) {
  std::string why;
  ASSERT_TRUE(personnel::SaveDepartmentTree(folder.Files(), {{"本部", 0, 0, 1, 1}, {"财务部", 0, 0, 2, 2}}, &why));
  // The bytes of the stored tree are the measure for all cases, since none of them may save.
  const std::string stored = folder.FileBytes(folder.Files().Departments());
  Open();
  struct Case {
    const char* name;
    bool addOne;
    int answer;
    std::vector<std::string> asked;
    bool closed;
  } cases[] = {
      {"as loaded", false, uikit::MbNo, {}, true},
      {"取消", true, uikit::MbCancel, {"是否保存当前部门分类？"}, false},
      {"否", true, uikit::MbNo, {"是否保存当前部门分类？"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages.clear();
    answer = c.answer;
    // Shows that the department window really opened; otherwise the checks inside the drive would
    // be skipped without a sign.
    bool driven = false;
    drive = [&](Form& form) {
      if (form.Name() != personnel::kDepartmentCaption) return;
      driven = true;
      if (c.addOne) {
        typed = "市场部";
        form.Click("加同级(&S)");
        // Two stored items and the added one. The ASSERT leaves only the drive and not the test.
        ASSERT_EQ(form.TreeItemCount(personnel::kDepartmentTree), 3);
      }
      // A QPointer turns null when its widget is destroyed, so the check after Esc works whether
      // the window was deleted or merely hidden.
      const QPointer<QWidget> window = form.Window();
      testsupport::PressEscape(window);
      EXPECT_EQ(messages, c.asked);
      EXPECT_EQ(!window || !window->isVisible(), c.closed);
      answer = uikit::MbNo;  // the window kept by 取消 is closed without its new item
    };
    personnel::OpenRosterSettingWindow(3);
    EXPECT_TRUE(driven);
    EXPECT_EQ(folder.FileBytes(folder.Files().Departments()), stored);
  }
}

}  // namespace
