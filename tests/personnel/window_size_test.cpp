// "窗口显示调整": the sizes typed apply to the target window at once, the
// table keeps its 16-pixel margins, and 保存 keeps the texts per window.
#include <gtest/gtest.h>

#include <QWidget>

#include "personnel/window_size_window.h"
#include "personnel_roster_fixture.h"
#include "platform/forms/control_adder.h"
#include "platform/forms/form.h"
#include "platform/forms/modal.h"
#include "platform/forms/runtime.h"
#include "platform/ini/ini_file.h"
#include "support/kit_start.h"

namespace {

using platform::forms::Form;
using platform::forms::ModalAnswer;
using platform::forms::ModalKind;
using platform::forms::ModalRequest;

TEST(WindowSize, TypedLengthsBelowTenOrNoNumberChangeNothing) {
  const struct {
    const char* text;
    std::optional<int> length;
  } cases[] = {
      {"9", std::nullopt}, {"9.99", std::nullopt},  {"10", 10},      {"800.7", 801},           {"abc", std::nullopt},
      {"", std::nullopt},  {"99999", std::nullopt}, {"1,200", 1200}, {"800abc", std::nullopt}, {"8.0.0", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(personnel::WindowLength(c.text), c.length) << c.text;
}

TEST(WindowSize, TheDialogResizesTheTargetAndKeepsTheTextsPerWindow) {
  testsupport::StartKitsOnce();
  personnel_roster::PersonnelFolder folder;
  const std::string ini = folder.Files().Settings();
  EXPECT_EQ(personnel::ReadWindowSize(ini, "花名册编辑").zoom, "136");

  platform::forms::FormDefinition d;
  d.name = d.caption = "花名册编辑";
  // The starting size of 700 by 500 differs from the 800 shown on opening and from the 600 by 400
  // typed later, so each resize is visible.
  d.width = 700;
  d.height = 500;
  const platform::forms::ControlAdder add(d);
  add("表格1", platform::forms::ControlKind::Label, 40, 60, 100, 100);
  auto* target = new Form(d);
  ASSERT_TRUE(platform::forms::OpenForm(target, nullptr, false));
  double zoomed = 0;
  std::vector<std::string> messages;
  // This handler plays the user. It records message texts, and when the size dialog opens it types
  // into it and clicks before answering, so no modal call waits for input.
  platform::forms::ScopedModalHandler handler([&](const ModalRequest& r) {
    if (r.kind == ModalKind::KitMessageBox) messages.push_back(r.text);
    if (r.kind == ModalKind::Form && r.form && r.form->Name() == personnel::kWindowSizeCaption) {
      Form& form = *r.form;
      EXPECT_EQ(form.Text("宽度框"), "800");
      form.SetText("宽度框", "9");
      EXPECT_EQ(target->Window()->width(), 800) << "the stored size applies on opening; below 10 is ignored";
      form.SetText("宽度框", "600");
      form.SetText("高度框", "400");
      // Opening the dialog may already have reported a zoom, so the value of that moment is kept
      // and compared.
      const double shown = zoomed;
      form.SetText("比例框", "1.5.0");  // no zoom: nothing applied, 保存 names it
      EXPECT_DOUBLE_EQ(zoomed, shown);
      // The first click meets the text 1.5.0 and yields the error message; the second, after 150
      // is typed, saves. The order of the recorded messages depends on this.
      form.Click("按钮1");
      form.SetText("比例框", "150");
      form.Click("按钮1");
    }
    return ModalAnswer{};
  });
  // All the typing above happens inside this call, so the final sizes can be checked as soon as it
  // returns.
  personnel::OpenWindowSizeDialog(ini, {target, "表格1", [&](double z) { zoomed = z; }});
  QWidget* table = target->Control("表格1");
  EXPECT_EQ(target->Window()->width(), 600);
  EXPECT_EQ(target->Window()->height(), 400);
  // With a 600 by 400 window and 16-pixel margins the table is 600 - 32 = 568 wide and its bottom
  // edge lies at 384.
  EXPECT_EQ(table->x(), 16);
  EXPECT_EQ(table->width(), 600 - 32);
  EXPECT_EQ(table->y() + table->height(), 400 - 16);
  EXPECT_DOUBLE_EQ(zoomed, 150);
  EXPECT_EQ(messages, (std::vector<std::string>{"表格缩放应为10至400之间的数：1.5.0", "保存完成"}));
  const personnel::WindowSizeTexts saved = personnel::ReadWindowSize(ini, "花名册编辑");
  EXPECT_EQ(saved.width, "600");
  EXPECT_EQ(saved.height, "400");
  EXPECT_EQ(saved.zoom, "150");
  platform::forms::CloseForm(target);
  platform::forms::ProcessEvents();
}

}  // namespace
