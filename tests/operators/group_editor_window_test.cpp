/*
 * Works the group editor window through its buttons, tree and keys, and checks the stored table
 * afterwards. The fixture stores two groups; Run opens the window over that table with a modal
 * handler that hands the form to the test's steps and collects message texts. The steps run while
 * ShowGroupEditor is still in progress, so the form is checked inside them and the table once Run
 * has returned. Runs within one test share the table, so what one saves the next one loads.
 */
#include "operators/group_editor_window.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTreeWidget>

#include "operator_fixture.h"
#include "operators/operator_tables.h"
#include "platform/forms/form.h"
#include "platform/forms/modal.h"
#include "platform/forms/runtime.h"
#include "platform/fs/folders.h"
#include "platform/table/table.h"
#include "support/key_typing.h"
#include "support/leaving_typed_work.h"
#include "support/test_support.h"
#include "uikit/kit_instance.h"

namespace {

using platform::forms::ModalAnswer;
using platform::forms::ModalKind;
using platform::forms::ModalRequest;
constexpr const char* kTree = operators::kGroupEditorTree;

void Click(platform::forms::Form& form, const char* button) {
  platform::forms::Event e;
  e.control = button;
  form.Fire(e);
}

class GroupEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    kit.DuiModuleInit();
    ASSERT_TRUE(platform::TableCreate(table, operators::OperatorGroupTableDef().fields, fixture::kTablePassword));
    platform::TableHandle h = platform::TableOpen(table, fixture::kTablePassword);
    using platform::Value;
    // The last three values are number, flag and level; 3 and 0 are the flags CategoryFlag gives
    // the first and last of two items.
    ASSERT_TRUE(platform::TableAppendRecord(h, {Value("管理员"), Value(0), Value(0), Value(1), Value(3), Value(1)}));
    ASSERT_TRUE(platform::TableAppendRecord(h, {Value("会计"), Value(0), Value(0), Value(2), Value(0), Value(1)}));
    platform::TableClose(h);
  }

  // `answer` gives the button a message box is answered with (0, none, by default).
  std::vector<std::string> Run(std::function<void(platform::forms::Form&)> drive,
                               std::function<int(const std::string&)> answer = {}) {
    std::vector<std::string> messages;
    // Must be in place before ShowGroupEditor, because the window itself arrives as a modal
    // request and the steps run from here.
    platform::forms::ScopedModalHandler handler([&](const ModalRequest& request) {
      ModalAnswer given;
      if (request.kind == ModalKind::MessageBox || request.kind == ModalKind::KitMessageBox) {
        messages.push_back(request.text);
        if (answer) given.button = answer(request.text);
      }
      if (request.kind == ModalKind::Form && request.form) drive(*request.form);
      return given;
    });
    operators::GroupEditorSetup setup;
    setup.kit = &kit;
    setup.tablePath = table;
    setup.tablePassword = fixture::kTablePassword;
    setup.treeFilePath = folder / "ggfl.dat";
    setup.title = "登录权限分组";
    // The operators come from this function, not from the group table. 会计 has one, and the refused
    // save in the first test rests on that.
    setup.operators = [] {
      return std::vector<operators::OperatorRecord>{fixture::Group("会计", {{"张三", "a", ""}})};
    };
    operators::ShowGroupEditor(nullptr, setup);
    return messages;
  }

  // Opens the table anew on each call, so it shows what was saved and not what a window held. Rows
  // keep their stored order, as in 会计/1.
  std::vector<std::string> Titles() {
    std::vector<std::string> titles;
    platform::TableHandle h = platform::TableOpen(table, fixture::kTablePassword);
    for (bool more = platform::TableFirst(h); more; more = platform::TableSkip(h))
      titles.push_back(platform::TableReadText(h, "标题") + "/" + platform::TableReadText(h, "层次"));
    platform::TableClose(h);
    return titles;
  }

  // Stays ahead of table, which is built from it: members are initialised in the order they are
  // declared.
  testsupport::ScopedProgramFolder folder;
  std::string table = folder / "ztfl.edb";
  uikit::KitInstance kit{"system"};
};

TEST_F(GroupEditor, AddsItemsWhereTheCurrentItemSaysAndSaves) {
  const auto messages = Run([](platform::forms::Form& f) {
    EXPECT_EQ(f.Text("标签2"), "   登录权限分组");
    ASSERT_EQ(f.TreeItemCount(kTree), 2);
    f.TreeSetCurrentItem(kTree, 1);
    Click(f, "下级按钮");  // 新子项目 under 会计
    f.TreeSetItemText(kTree, f.TreeCurrentItem(kTree), "出纳");
    Click(f, "同级按钮");  // beside 出纳
    EXPECT_EQ(f.TreeItemLevel(kTree, f.TreeCurrentItem(kTree)), 2);
    // Removes the second new item, which is the current one, so the save meets 出纳 alone under 会计.
    Click(f, "删除按钮");
    Click(f, "按钮2");
  });
  // 会计 gained a sub-group, so its operators would lose their group: refused.
  ASSERT_EQ(messages.size(), 1u);
  // Searching backwards from position 0 can match just the start of the text, so the rest of the
  // message is left open.
  EXPECT_EQ(messages[0].rfind("分组“会计”还有操作员", 0), 0u) << messages[0];
  EXPECT_EQ(Titles(), (std::vector<std::string>{"管理员/1", "会计/1"}));

  // The window reads the table again, so nothing of the refused edit remains. The sibling of 管理员
  // lands after 会计, at the end of the level, not directly below the current item.
  const auto saved = Run([](platform::forms::Form& f) {
    f.TreeSetCurrentItem(kTree, 0);
    Click(f, "同级按钮");
    f.TreeSetItemText(kTree, f.TreeCurrentItem(kTree), "出纳");
    Click(f, "按钮2");
  });
  EXPECT_EQ(saved, std::vector<std::string>{"完成"});
  EXPECT_EQ(Titles(), (std::vector<std::string>{"管理员/1", "会计/1", "出纳/1"}));
}

TEST_F(GroupEditor, WithoutACurrentItemOnlyASiblingIsAdded) {
  Run([](platform::forms::Form& f) {
    Click(f, "清空按钮");
    ASSERT_EQ(f.TreeItemCount(kTree), 0);
    // With no current item there is nothing to add under or delete, so both clicks leave the tree
    // empty.
    Click(f, "下级按钮");
    Click(f, "删除按钮");
    EXPECT_EQ(f.TreeItemCount(kTree), 0);
    Click(f, "同级按钮");
    EXPECT_EQ(f.TreeItemCount(kTree), 1);
    EXPECT_EQ(f.TreeItemText(kTree, 0), "新项目");
    EXPECT_EQ(f.TreeItemLevel(kTree, 0), 1);
  });
  // Closed without 保存: the table is as it was.
  EXPECT_EQ(Titles(), (std::vector<std::string>{"管理员/1", "会计/1"}));
}

// The in-place editor the tree has open, or null.
QLineEdit* OpenEditor(platform::forms::Form& f) {
  // A closed editor can linger as a hidden child until Qt deletes it, so being visible is what
  // counts.
  for (QLineEdit* editor : f.Control(kTree)->findChildren<QLineEdit*>())
    if (editor->isVisible()) return editor;
  return nullptr;
}

// A group read from the table is renamed as the user does it: select the
// item (or click it again, or double click it), type over its title, Enter.
TEST_F(GroupEditor, SelectingAGroupReadFromTheTableOpensItsTitleForRenaming) {
  const auto messages = Run([](platform::forms::Form& f) {
    // Pending events run first, so that an editor opened by a queued event would be seen by the
    // check.
    platform::forms::ProcessEvents();
    EXPECT_EQ(OpenEditor(f), nullptr) << "nothing is edited before the user selects";
    auto* tree = qobject_cast<QTreeWidget*>(f.Control(kTree));
    ASSERT_NE(tree, nullptr);
    tree->setCurrentItem(tree->topLevelItem(1));
    platform::forms::ProcessEvents();
    QLineEdit* editor = OpenEditor(f);
    ASSERT_NE(editor, nullptr);
    // Selecting the whole title makes insert replace it instead of adding to it; Enter then
    // commits it to the item.
    editor->selectAll();
    editor->insert(QString::fromUtf8("财务"));
    testsupport::SendKey(editor, Qt::Key_Return);
    EXPECT_EQ(f.TreeItemText(kTree, 1), "财务");

    // The first item, current since the window opened, by a double click.
    emit tree->itemDoubleClicked(tree->topLevelItem(0), 0);
    // The signal was raised by hand because setting an item that is already current changes
    // nothing; queued work runs before the editor is looked up.
    platform::forms::ProcessEvents();
    editor = OpenEditor(f);
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    editor->insert(QString::fromUtf8("系统管理员"));
    testsupport::SendKey(editor, Qt::Key_Return);
    EXPECT_EQ(f.TreeItemText(kTree, 0), "系统管理员");
    EXPECT_EQ(f.TreeItemText(kTree, 1), "财务");
  });
  // The steps end without Esc or the close button, so the renamed titles raise no question.
  EXPECT_EQ(messages, std::vector<std::string>{});
}

// A group added and not saved: Esc or the close button asks first; 是 saves it, 否 drops it,
// 取消 keeps the editor with it.
TEST_F(GroupEditor, LeavingWithAGroupAddedAsksFirst) {
  const std::string question = "是否保存当前登录权限分组？";
  // Grows with each case that saves, since later cases load the groups stored by earlier ones.
  std::vector<std::string> titles = Titles();
  int added = 0;
  for (const testsupport::LeavingCase& c : testsupport::LeavingCases()) {
    SCOPED_TRACE(c.name);
    // A name of its own per case shows which one left a row in the table.
    const std::string name = "出纳" + std::to_string(++added);
    bool openAfter = false;
    const auto messages = Run(
        [&](platform::forms::Form& f) {
          f.TreeSetCurrentItem(kTree, 0);
          Click(f, "同级按钮");
          QLineEdit* editor = OpenEditor(f);
          ASSERT_NE(editor, nullptr);
          editor->selectAll();
          editor->insert(QString::fromStdString(name));
          testsupport::SendKey(editor, Qt::Key_Return);
          ASSERT_TRUE(testsupport::Leave(f.Window(), c));
          // Has to be read inside the steps: it tells whether the answer closed the window, before
          // Run ends it in any case.
          openAfter = platform::forms::FindForm(operators::kGroupEditorName) != nullptr;
        },
        [&](const std::string& text) { return text == question ? c.answer : 0; });
    ASSERT_FALSE(messages.empty());
    // Just the first message is compared, as a save may add its own, such as 完成, which is answered
    // with 0.
    EXPECT_EQ(messages[0], question);
    EXPECT_EQ(openAfter, !c.closes);
    if (c.saves) titles.push_back(name + "/1");
    EXPECT_EQ(Titles(), titles);
  }
  // Nothing changed: the editor closes unasked.
  bool openAfter = true;
  // openAfter starts as true, so the last check also fails if the steps never run.
  const auto messages = Run([&](platform::forms::Form& f) {
    testsupport::PressEscape(f.Window());
    openAfter = platform::forms::FindForm(operators::kGroupEditorName) != nullptr;
  });
  EXPECT_TRUE(messages.empty());
  EXPECT_FALSE(openAfter);
}

}  // namespace
