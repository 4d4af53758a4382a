// The pick-list window: the first opening lists the designed columns; values
// added, removed and a column deleted as the buttons allow; refresh adds what
// the design has and the tree lacks; save writes the keys.
#include "personnel/option_list_window.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <filesystem>

#include "personnel/option_list.h"
#include "personnel_card_fixture.h"
#include "platform/forms/form.h"
#include "platform/forms/modal.h"
#include "platform/forms/runtime.h"
#include "platform/forms/unasked_close.h"
#include "platform/ini/ini_file.h"
#include "platform/table/table.h"
#include "support/key_typing.h"
#include "support/leaving_typed_work.h"
#include "support/test_support.h"

using namespace personnel::editing;
using platform::forms::Form;

namespace {

class OptionListWindowTest : public ::testing::Test {
 protected:
  void TearDown() override {
    if (Form* f = platform::forms::FindForm(kOptionWindowName)) platform::forms::CloseFormUnasked(f);
    platform::forms::ProcessEvents();
    platform::TableCloseAll();
  }
  Form& Open() {
    EXPECT_TRUE(OpenOptionListWindow(folder.books(), folder.path(), nullptr, false));
    platform::forms::ProcessEvents();
    return *platform::forms::FindForm(kOptionWindowName);
  }
  int Find(Form& form, const std::string& text) {
    for (int i = 0; i < form.TreeItemCount(kOptionTree); ++i)
      if (form.TreeItemText(kOptionTree, i) == text) return i;
    return -1;
  }

  personnelcard::StaffFolder folder;
  std::vector<std::string> messages;  // of the message boxes, in order
  platform::forms::ScopedModalHandler answers{[this](const platform::forms::ModalRequest& r) {
    messages.push_back(r.text);
    return platform::forms::ModalAnswer{};
  }};
};

}  // namespace

// The test folder has no manual: F1 says so instead of opening it.
TEST_F(OptionListWindowTest, F1OpensTheManualOrSaysItIsMissing) {
  testsupport::SendKey(Open().Window(), Qt::Key_F1);
  EXPECT_EQ(messages, std::vector<std::string>{"说明书不存在，需要下载"});
}

TEST_F(OptionListWindowTest, EditRefreshAndSave) {
  const std::string ini = folder.path() + "/rsk/dycc.ini";
  platform::IniWrite(ini, "创建字段表", "表格字段", "文化程度!10!10&职称!10!10");
  Form& form = Open();
  ASSERT_EQ(form.TreeItemCount(kOptionTree), 2);
  ASSERT_EQ(form.TreeItemCount(kDesignTree), 2);

  // Two values under 文化程度: one from the column, one beside a value.
  form.TreeSetCurrentItem(kOptionTree, Find(form, "文化程度"));
  form.Click("按钮1");
  form.TreeSetItemText(kOptionTree, form.TreeCurrentItem(kOptionTree), "本科");
  form.Click("按钮1");
  form.TreeSetItemText(kOptionTree, form.TreeCurrentItem(kOptionTree), "大专");
  EXPECT_EQ(form.TreeParentItem(kOptionTree, Find(form, "大专")), Find(form, "文化程度"));

  // "-" on a column does nothing; "删除" on a value asks for a column.
  form.TreeSetCurrentItem(kOptionTree, Find(form, "职称"));
  form.Click("按钮3");
  EXPECT_GE(Find(form, "职称"), 0);
  form.TreeSetCurrentItem(kOptionTree, Find(form, "大专"));
  form.Click("按钮4");
  EXPECT_EQ(messages, std::vector<std::string>{"请选择一级分类"});
  form.Click("按钮3");
  EXPECT_EQ(Find(form, "大专"), -1);
  form.TreeSetCurrentItem(kOptionTree, Find(form, "职称"));
  form.Click("按钮4");
  EXPECT_EQ(Find(form, "职称"), -1);

  // 刷新 brings back the designed column the tree lost, once.
  form.Click("按钮5");
  form.Click("按钮5");
  EXPECT_EQ(form.TreeItemCount(kOptionTree), 3);

  form.Click("按钮2");
  EXPECT_EQ(messages.back(), "保存完成！");
  EXPECT_EQ(platform::IniRead(ini, "人事可选", "文化程度"), "本科");
  EXPECT_EQ(platform::IniRead(ini, "人事可选", "职称", "缺"), "");
  std::string error;
  EXPECT_EQ(ReadOptionTree(folder.books(), folder.path(), &error),
            (std::vector<OptionItem>{{"文化程度", 1}, {"本科", 2}, {"职称", 1}}));
}

// An item too long for the table: 保存 shows it chosen and says the limit,
// and nothing is written.
TEST_F(OptionListWindowTest, SaveChoosesTheItemTooLongAndWritesNothing) {
  platform::IniWrite(folder.path() + "/rsk/dycc.ini", "创建字段表", "表格字段", "文化程度!10!10&职称!10!10");
  Form& form = Open();
  form.TreeSetCurrentItem(kOptionTree, Find(form, "职称"));
  form.Click("按钮1");
  const std::string name = testsupport::Repeated("长", 200);
  form.TreeSetItemText(kOptionTree, form.TreeCurrentItem(kOptionTree), name);
  form.TreeSetCurrentItem(kOptionTree, Find(form, "文化程度"));

  form.Click("按钮2");
  EXPECT_EQ(messages, std::vector<std::string>{"可选项目太长：最多100个字节（50个汉字）"});
  EXPECT_EQ(form.TreeCurrentItem(kOptionTree), Find(form, name));
  EXPECT_FALSE(std::filesystem::exists(folder.path() + "/" + kOptionTableFile));
  EXPECT_EQ(platform::IniRead(folder.path() + "/rsk/dycc.ini", "人事可选", "职称", "缺"), "缺");
}

namespace {

// The in-place editor the option tree has open, or null.
QLineEdit* OpenOptionEditor(Form& form) {
  for (QLineEdit* editor : form.Control(kOptionTree)->findChildren<QLineEdit*>())
    if (editor->isVisible()) return editor;
  return nullptr;
}

}  // namespace

// An option added and not saved: Esc or the close button asks first; 是 saves it, 否 drops
// it, 取消 keeps the window with it.
TEST_F(OptionListWindowTest, LeavingWithAnOptionAddedAsksFirst) {
  platform::IniWrite(folder.path() + "/rsk/dycc.ini", "创建字段表", "表格字段", "文化程度!10!10");
  const std::string question = "是否保存当前可选项目？";
  std::vector<OptionItem> saved = {{"文化程度", 1}};
  int added = 0;
  for (const testsupport::LeavingCase& c : testsupport::LeavingCases()) {
    SCOPED_TRACE(c.name);
    const std::string name = "学历" + std::to_string(++added);
    Form& form = Open();
    form.TreeSetCurrentItem(kOptionTree, Find(form, "文化程度"));
    form.Click("按钮1");
    QLineEdit* editor = OpenOptionEditor(form);
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    editor->insert(QString::fromStdString(name));
    testsupport::SendKey(editor, Qt::Key_Return);
    messages.clear();
    {
      platform::forms::ScopedModalHandler answering([&](const platform::forms::ModalRequest& r) {
        messages.push_back(r.text);
        platform::forms::ModalAnswer answer;
        if (r.text == question) answer.button = c.answer;
        return answer;
      });
      ASSERT_TRUE(testsupport::Leave(form.Window(), c));
    }
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages[0], question);
    Form* open = platform::forms::FindForm(kOptionWindowName);
    EXPECT_EQ(open != nullptr, !c.closes);
    if (open) platform::forms::CloseFormUnasked(open);
    platform::forms::ProcessEvents();
    if (c.saves) saved.push_back({name, 2});
    std::string error;
    EXPECT_EQ(ReadOptionTree(folder.books(), folder.path(), &error), saved);
  }
}
