/*
 * Builds the form definition that the form tests share, as plain data: one table of controls with
 * their places and properties, and one of menus. The caller gets its own copy and may rename, move
 * or extend it before constructing a form from it. The tests address the entries by name and rely
 * on their starting values, so changing an entry here can break tests elsewhere.
 */
#include "sample_form.h"

#include <QLabel>

namespace formtest {

using namespace platform::forms;

FormDefinition SampleFormDefinition(const std::string& name) {
  FormDefinition definition;
  definition.name = name;
  definition.caption = "样例窗口";
  definition.width = 480;
  definition.height = 360;
  // Each row is name, kind, x, y, width, height and then properties as text. 编辑框1 has no text and
  // 时钟1 has interval 0 because tests expect an empty box and a stopped timer at the start. The two
  // radio buttons share the group 对齐, with the left one checked.
  definition.controls = {
      {"标签1", ControlKind::Label, 10, 10, 100, 20, {{"text", "姓名："}}},
      {"按钮1", ControlKind::Button, 10, 40, 80, 26, {{"text", "保存(&W)"}}},
      {"选择框1", ControlKind::CheckBox, 100, 40, 80, 20, {{"text", "全部"}}},
      {"单选框1", ControlKind::RadioButton, 190, 40, 60, 20, {{"text", "左"}, {"checked", "1"}, {"group", "对齐"}}},
      {"单选框2", ControlKind::RadioButton, 250, 40, 60, 20, {{"text", "右"}, {"group", "对齐"}}},
      {"分组框1", ControlKind::GroupBox, 300, 10, 170, 120, {{"text", "范围"}}},
      {"编辑框1", ControlKind::Edit, 10, 20, 120, 22, {{"parent", "分组框1"}}},
      {"密码框", ControlKind::Edit, 10, 70, 120, 22, {{"password", "1"}}},
      {"多行框", ControlKind::Edit, 10, 100, 120, 50, {{"multiline", "1"}, {"text", "甲\n乙"}}},
      {"数字框", ControlKind::Edit, 140, 70, 60, 22, {{"input", "integer"}}},
      {"列表框1", ControlKind::ListBox, 10, 160, 100, 80, {{"items", "一\n二\n三"}}},
      {"组合框1", ControlKind::ComboBox, 120, 160, 100, 22, {{"items", "打开\n关闭"}}},
      {"组合框2",
       ControlKind::ComboBox,
       120,
       190,
       100,
       22,
       {{"items", "A4\nA5"}, {"editable", "1"}, {"text", "自定义"}}},
      {"选择列表框1", ControlKind::CheckListBox, 230, 160, 100, 80, {{"items", "张三\n李四"}}},
      {"树型框1", ControlKind::TreeView, 340, 140, 130, 120, {}},
      {"日期框1", ControlKind::DateBox, 10, 250, 110, 22, {{"date", "2024-03-05"}}},
      {"时钟1", ControlKind::Timer, 0, 0, 0, 0, {{"interval", "0"}}},
      {"图片框1", ControlKind::PictureBox, 130, 250, 60, 40, {}},
      {"进度条1", ControlKind::ProgressBar, 200, 250, 120, 18, {{"value", "30"}}},
      {"状态条", ControlKind::StatusBar, 0, 0, 0, 0, {{"parts", "120,120,0"}, {"text", "就绪"}}},
  };
  // The popup test expects 工具 to offer 备份 and then 清理, so their names and order matter.
  definition.menus = {
      {"文件",
       "文件(&F)",
       "",
       false,
       {{"新建", "&新建", "Ctrl+N", false, {}}, {"", "-", "", false, {}}, {"网格", "显示网格", "", true, {}}}},
      {"工具", "工具", "", false, {{"备份", "数据备份", "", false, {}}, {"清理", "数据清理", "", false, {}}}}};
  return definition;
}

}  // namespace formtest
