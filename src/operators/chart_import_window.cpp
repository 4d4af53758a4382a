/*
 * Shows a modal list of accounting units and imports the account settings of the chosen one into
 * the unit named in the setup. The form keeps two lists filled in step, visible names and hidden
 * codes, so that a row number leads from a name to its code. The import itself is done by
 * ImportAccountSettings, whose message is shown whether it succeeded or not.
 */
#include "chart_import_window.h"

#include "core/program_lifetime.h"
#include "core/sign_in_state.h"
#include "operators/operator_tables.h"
#include "operators/unit_import.h"
#include "operators/units.h"
#include "platform/forms/control_adder.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/fs/program_folder.h"
#include "uikit/message_box.h"

using platform::forms::ControlAdder;
using platform::forms::ControlKind;
using platform::forms::EventKind;

namespace operators {

namespace {

constexpr const char* kUnitNames = "核算单位列表";
constexpr const char* kUnitCodes = "列表框2";  // parallel to 核算单位列表: the unit codes

platform::forms::FormDefinition ChartImportForm() {
  platform::forms::FormDefinition d;
  d.name = kChartImportWindowName;
  d.caption = kChartImportWindowName;
  d.width = 280;
  d.height = 330;
  d.resizable = false;
  const ControlAdder add(d);
  add("标签1", ControlKind::Label, 16, 10, 240, 20, {{"text", "所有核算单位列表"}});
  add(kUnitNames, ControlKind::ListBox, 16, 34, 248, 230);
  // Hidden, since it only carries the code belonging to each row of the name list.
  add(kUnitCodes, ControlKind::ListBox, 16, 34, 10, 10, {{"visible", "0"}});
  add("按钮1", ControlKind::Button, 90, 276, 100, 28, {{"text", "开始导入"}});
  return d;
}

}  // namespace

void ShowAccountingSettingsImport(platform::forms::Form* owner, const ChartImportSetup& setup) {
  auto* form = new platform::forms::Form(ChartImportForm());
  form->On("", EventKind::Created, [form, setup](platform::forms::Event&) {
    std::vector<UnitRecord> units;
    std::string error;
    // No list rather than part of it: the units past a damaged block would be missing.
    if (!ReadUnits(UnitTablePath(setup.programFolder), setup.tablePassword, units, &error))
      uikit::ShowMessageBox(setup.kit ? *setup.kit : core::Kit(core::KitGroup::Ledger), *form, error, 0, "提示：", 16);
    // Both lists grow in the same pass and must stay unsorted relative to each other: row 2 of the
    // codes has to belong to row 2 of the names.
    for (const auto& unit : units) {
      form->ListAddItem(kUnitNames, unit.name);
      form->ListAddItem(kUnitCodes, UnitCodeText(unit.code));
    }
    // Starts with no unit chosen, so an import needs a deliberate choice.
    form->SetListIndex(kUnitNames, -1);
    form->SetListIndex(kUnitCodes, -1);
  });
  form->On(kUnitNames, EventKind::Change,
           [form](platform::forms::Event&) { form->SetListIndex(kUnitCodes, form->ListIndex(kUnitNames)); });
  form->On("按钮1", EventKind::Click, [form, setup](platform::forms::Event&) {
    // The name list's own choice: a click on the row the focus already made
    // current selects it without a change of row, so the code list may lag.
    const int index = form->ListIndex(kUnitNames);
    // With nothing chosen, an empty code goes on to ImportAccountSettings, and the user sees
    // whatever message it returns.
    const std::string code = index < 0 ? std::string() : form->ListItemText(kUnitCodes, index);
    const ChartImportResult result = ImportAccountSettings(setup.programFolder, setup.unitFolder, code);
    uikit::ShowMessageBox(setup.kit ? *setup.kit : core::Kit(core::KitGroup::Ledger), *form, result.message, 0,
                          "提示：", result.errorIcon ? 16 : 0);
  });
  // The form is deleted here only when it could not be opened.
  if (!platform::forms::OpenForm(form, owner, true)) delete form;
}

void ShowAccountingSettingsImport(platform::forms::Form* owner) {
  const core::SignInState& state = core::SignIn();
  // The setup is filled from the sign-in state at the moment of the call; the null kit selects the
  // ledger kit in the message boxes above.
  ShowAccountingSettingsImport(owner, {platform::ProgramFolder(), state.unitFolder,
                                       core::RevealPassword(state.passwords, core::kTablePasswordIndex), nullptr});
}

}  // namespace operators
