#pragma once
// The designer print set-up window "打印设置": the print heading, margins and
// print options of the table designer's grid. It stores nothing in files; the
// designer loads it hidden when it opens and shows it from its menu, and the
// window hides (never closes) so its boxes keep what was last entered.
namespace platform::forms {
class Form;
}
namespace platform::grid {
class GridControl;
}

namespace printing {

inline constexpr const char* kDesignerPrintSetupWindowName = "设计打印设置";

// Loads the window hidden and not modal, for that grid, owned by `owner` (it stays above it
// and closes with it) or by none; the form lives until it is closed.
platform::forms::Form* LoadDesignerPrintSetup(platform::grid::GridControl& grid,
                                              platform::forms::Form* owner = nullptr);

// The menu item 设置打印表头: makes the window visible.
void ShowDesignerPrintSetup(platform::forms::Form& form);

}  // namespace printing
