/*
 * Runs the modal set-up form that edits a page layout kept in an ini file together with the column
 * widths of a live grid. Open builds the controls and wires handlers that share one WindowState.
 * Scaling and restoring change the grid at once, while the ini file is written only by the save
 * button. The opener's own width list is touched only after the form has closed, and only if the
 * defaults were restored.
 */
#include "printing/column_print_setup_window.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/typed_figure.h"
#include "platform/forms/control_adder.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/form.h"
#include "platform/grid/grid_operations.h"
#include "platform/ini/ini_file.h"
#include "printing/layout_block.h"

namespace printing {

using platform::forms::ControlAdder;
using platform::forms::ControlKind;
using platform::forms::EventKind;

namespace {

constexpr int kWidestColumn = 100000;  // pixels; a runaway percentage stops here
// The scale box's percentages: -100 lays every column flat, 1000 makes it eleven times as wide.
constexpr int kLeastScale = -100, kMostScale = 1000;
constexpr const char* kScaleName = "同步缩放列宽";

// Clamps before the cast, since converting a double outside int's range is undefined. 33 scaled by
// 50 percent is 49.5 and becomes 49.
int WholeWidth(double width) { return static_cast<int>(std::clamp(std::floor(width), 0.0, double{kWidestColumn})); }

// A width as kept: a figure 0..kWidestColumn, or none (a damaged settings file).
std::optional<double> KeptWidth(const std::string& text) { return core::ReadTypedFigure(text, 0, kWidestColumn); }

// `current` is a working copy, so scaling does not alter the opener's list. It stays empty when
// the opener passes no widths, and scaling then finds nothing to scale.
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

  // Held by shared pointer because the handlers capture by value: a plain struct would give each
  // its own copy, and scaling would not see what restoring had set.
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
    // Both checks come before the first write, so a refused save leaves the stored widths and
    // layout alone. The layout's reason goes first; a scale box that is empty or holds only spaces
    // is accepted.
    std::string why = block->Refusal();
    const std::string scale = form->Text(kScaleBox);
    if (why.empty() && scale.find_first_not_of(' ') != std::string::npos)
      why = core::FigureRefusal(kScaleName, scale, kLeastScale, kMostScale);
    if (!why.empty()) return ShowSetupMessage(*form, why);
    platform::IniWrite(setup.iniFile, setup.section, kColumnWidthsKey, ColumnWidthsText(state->current));
    const bool saved = WritePageLayout(setup.iniFile, setup.section, block->Take());
    platform::forms::RuntimeMessageBox(saved ? "完成" : "保存失败",
                                       saved ? platform::forms::kIconInformation : platform::forms::kIconError, "",
                                       form->Window());
  });
  form->On(kRestoreWidthsButton, EventKind::Click, [=](platform::forms::Event&) {
    if (setup.fixedColumns == 1) return;
    // Resetting the working copy too makes the next percentage start from the defaults instead of
    // the scaled widths.
    state->current = setup.defaultWidths;
    ApplyColumnWidths(setup.grid, setup.defaultWidths);
    state->defaultsUsed = true;
  });
  // Every keystroke scales the widths the previous one left, so edits compound. A text that
  // reads as no percentage ("-" on the way to "-50", "abc") scales nothing; 保存 names it.
  form->On(kScaleBox, EventKind::Change, [=](platform::forms::Event&) {
    if (setup.fixedColumns == 1) return;
    // With a width of 100, typing "50" first applies 5 percent (105), then 50 percent to that,
    // giving 157.
    if (const std::optional<double> percent = core::ReadTypedFigure(form->Text(kScaleBox), kLeastScale, kMostScale))
      ScaleColumnWidths(setup.grid, state->current, *percent);
  });
  if (!RunSetupForm(form)) return;
  // Writes through the opener's pointer, so its list must outlive the modal run. It receives the
  // defaults themselves, even if they were scaled after being restored.
  if (state->defaultsUsed && setup.currentWidths) *setup.currentWidths = setup.defaultWidths;
}

}  // namespace

// Grid and `widths` change together, and the rounded width is what gets stored, so the next step
// starts from what the grid shows.
void ScaleColumnWidths(platform::grid::GridControl* grid, std::vector<std::string>& widths, double percent) {
  if (!grid) return;
  const int columns = platform::GridColumnCount(*grid);
  for (int c = 0; c < columns; ++c) {
    // A column scaled down to 0 counts as hidden from then on, and later percentages pass it by
    // until a width is applied to it again.
    if (platform::GridColumnWidth(*grid, c) == 0) continue;  // hidden
    if (c >= static_cast<int>(widths.size())) break;
    const std::optional<double> kept = KeptWidth(widths[c]);
    if (!kept) continue;
    const int width = WholeWidth(*kept * (percent / 100 + 1));
    platform::GridSetColumnWidth(*grid, c, width);
    widths[c] = std::to_string(width);
  }
}

// Unlike scaling, this does not skip hidden columns: one whose listed width is above 0 gets that
// width.
void ApplyColumnWidths(platform::grid::GridControl* grid, const std::vector<std::string>& widths) {
  if (!grid) return;
  for (size_t c = 0; c < widths.size(); ++c)
    if (const std::optional<double> kept = KeptWidth(widths[c]))
      platform::GridSetColumnWidth(*grid, static_cast<int>(c), WholeWidth(*kept));
}

// Both windows are the same form and differ only in the name given to its definition.
void OpenColumnPrintSetup(const ColumnPrintSetup& setup) { Open(kColumnPrintSetupWindowName, setup); }
void OpenPersonnelPrintSetup(const ColumnPrintSetup& setup) { Open(kPersonnelPrintSetupWindowName, setup); }

}  // namespace printing
