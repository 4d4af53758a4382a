#include "printing/column_print_setup_window.h"

#include <cmath>

#include "platform/forms/control_adder.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/form.h"
#include "platform/grid/grid_operations.h"
#include "platform/ini/ini_file.h"
#include "platform/text/number_text.h"
#include "printing/layout_block.h"

namespace printing {

using platform::forms::ControlAdder;
using platform::forms::ControlKind;
using platform::forms::EventKind;

namespace {

constexpr double kWidestColumn = 100000;  // pixels; a runaway percentage stops here

int WholeWidth(double width) { return static_cast<int>(std::clamp(std::floor(width), 0.0, kWidestColumn)); }

struct WindowState {
  ColumnPrintSetup setup;
  std::vector<std::string> current;
  bool defaultsUsed = false;
};

void Open(const char* windowName, const ColumnPrintSetup& setup) {
  platform::forms::FormDefinition definition = SetupFormDefinition(windowName, 290);
  definition.controls = LayoutBlockControls(10, 10, "方向");
  const ControlAdder add(definition);
  add("分组框2", ControlKind::GroupBox, 10, 170, 400, 64, {{"text", "表格设置"}});
  definition.controls.push_back(SetupLabel("标签缩放", 14, 26, "同步缩放列宽：", "分组框2", 110));
  const ControlAdder inTable(definition, "分组框2");
  inTable(kScaleBox, ControlKind::Edit, 124, 26, 70, 22);
  inTable(kRestoreWidthsButton, ControlKind::Button, 230, 24, 140, 26, {{"text", "恢复列宽默认值"}});
  for (auto& button : SetupButtons(30, 246)) definition.controls.push_back(button);

  auto state = std::make_shared<WindowState>();
  state->setup = setup;
  if (setup.currentWidths) state->current = *setup.currentWidths;

  auto* form = new platform::forms::Form(definition);
  auto block = std::make_shared<LayoutBlock>(*form, "方向");
  block->Wire();
  form->On("", EventKind::Created, [=](platform::forms::Event&) {
    block->Open(ReadPageLayout(setup.iniFile, setup.section, kGridLayoutDefault, kPageLayoutFields));
  });
  form->On(kDefaultsButton, EventKind::Click,
           [=](platform::forms::Event&) { block->Show(FitLayoutFields(kGridLayoutDefault, kPageLayoutFields)); });
  form->On(kSaveButton, EventKind::Click, [=](platform::forms::Event&) {
    platform::IniWrite(setup.iniFile, setup.section, kColumnWidthsKey, ColumnWidthsText(state->current));
    const bool saved = WritePageLayout(setup.iniFile, setup.section, block->Take());
    platform::forms::RuntimeMessageBox(saved ? "完成" : "保存失败",
                                       saved ? platform::forms::kIconInformation : platform::forms::kIconError, "",
                                       form->Window());
  });
  form->On(kRestoreWidthsButton, EventKind::Click, [=](platform::forms::Event&) {
    if (setup.fixedColumns == 1) return;
    state->current = setup.defaultWidths;
    ApplyColumnWidths(setup.grid, setup.defaultWidths);
    state->defaultsUsed = true;
  });
  // Every keystroke scales the widths the previous one left, so edits compound.
  form->On(kScaleBox, EventKind::Change, [=](platform::forms::Event&) {
    if (setup.fixedColumns == 1) return;
    ScaleColumnWidths(setup.grid, state->current, platform::ToNumber(form->Text(kScaleBox)));
  });
  if (!RunSetupForm(form)) return;
  if (state->defaultsUsed && setup.currentWidths) *setup.currentWidths = setup.defaultWidths;
}

}  // namespace

void ScaleColumnWidths(platform::grid::GridControl* grid, std::vector<std::string>& widths, double percent) {
  if (!grid) return;
  const int columns = platform::GridColumnCount(*grid);
  for (int c = 0; c < columns; ++c) {
    if (platform::GridColumnWidth(*grid, c) == 0) continue;  // hidden
    if (c >= static_cast<int>(widths.size())) break;
    const int width = WholeWidth(platform::ToNumber(widths[c]) * (percent / 100 + 1));
    platform::GridSetColumnWidth(*grid, c, width);
    widths[c] = std::to_string(width);
  }
}

void ApplyColumnWidths(platform::grid::GridControl* grid, const std::vector<std::string>& widths) {
  if (!grid) return;
  for (size_t c = 0; c < widths.size(); ++c)
    platform::GridSetColumnWidth(*grid, static_cast<int>(c), WholeWidth(platform::ToNumber(widths[c])));
}

void OpenColumnPrintSetup(const ColumnPrintSetup& setup) { Open(kColumnPrintSetupWindowName, setup); }
void OpenPersonnelPrintSetup(const ColumnPrintSetup& setup) { Open(kPersonnelPrintSetupWindowName, setup); }

}  // namespace printing
