/*
 * Offers the units of the unit table as a check list and hands back the caller's units with the
 * ticked ones merged in. The Created handler fills the list through ReadUnits, and the button's
 * handler writes the outcome into a local of ShowUnitImport, which returns it once the modal run
 * ends. Closing the window any other way leaves that local without a value, unlike pressing the
 * button with nothing ticked.
 */
#include "unit_import_window.h"

#include "operators/unit_import.h"
#include "operators/units.h"
#include "operators/window_parts.h"
#include "platform/forms/control_adder.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"

using platform::forms::ControlAdder;
using platform::forms::ControlKind;
using platform::forms::EventKind;

namespace operators {

namespace {

constexpr const char* kNames = "选择列表框1";
constexpr const char* kCodes = "列表框1";  // parallel to 选择列表框1: the unit codes
platform::forms::Form* g_activeUnitImportWindow = nullptr;

}  // namespace

platform::forms::Form* ActiveUnitImport() { return g_activeUnitImportWindow; }

std::optional<std::vector<UnitChoice>> ShowUnitImport(platform::forms::Form* owner, const std::string& unitTablePath,
                                                      const std::string& tablePassword,
                                                      const std::vector<UnitChoice>& listed) {
  platform::forms::FormDefinition d;
  d.name = kUnitImportWindowName;
  d.caption = kUnitImportWindowName;
  d.width = 260;
  d.height = 320;
  d.resizable = false;
  const ControlAdder add(d);
  add(kNames, ControlKind::CheckListBox, 14, 14, 232, 240);
  add(kCodes, ControlKind::ListBox, 14, 14, 10, 10, {{"visible", "0"}});
  add("添加钮", ControlKind::Button, 90, 266, 80, 28, {{"text", "导入"}});
  auto* form = new platform::forms::Form(d);
  std::optional<std::vector<UnitChoice>> result;
  form->On("", EventKind::Created, [form, unitTablePath, tablePassword](platform::forms::Event&) {
    std::vector<UnitRecord> units;
    std::string error;
    // No list rather than part of it: the units past a damaged block would be missing.
    if (!ReadUnits(unitTablePath, tablePassword, units, &error))
      platform::forms::RuntimeMessageBox(error, 16, "错误", form->Window());
    for (const auto& unit : units) {
      // Name and code are added as a pair so that one index serves both lists; sorting or
      // filtering one alone would import wrong codes.
      form->ListAddItem(kNames, unit.name);
      form->ListAddItem(kCodes, UnitCodeText(unit.code));
    }
  });
  // The references to result and listed hold because RunModal keeps this call waiting while the
  // button can be pressed.
  form->On("添加钮", EventKind::Click, [form, &result, &listed](platform::forms::Event&) {
    const int count = form->ListCount(kNames);
    // An empty table or a failed read leaves nothing to choose, so the window just stays open.
    if (count == 0) return;
    std::vector<UnitChoice> ticked;
    for (int i = 0; i < count; ++i)
      if (form->ListItemChecked(kNames, i))
        ticked.push_back({form->ListItemText(kNames, i), form->ListItemText(kCodes, i)});
    result = MergeUnitsByName(listed, ticked);
    platform::forms::CloseForm(form);
  });
  RunModal(form, owner, g_activeUnitImportWindow);
  return result;
}

}  // namespace operators
