/*
 * Builds the two-page transfer window and turns its buttons into calls to ImportData and
 * ExportData. OpenTransferWindow creates the form, wires a TransferWindow to it and hands both to
 * OpenDataForm. Once the form is created, the drawn title, labels and tab are added if a kit is
 * there, and every page change then goes through PageChanged. A start button reads its page's
 * folder box, runs the transfer under a BusyGuard and shows the outcome. The handlers hold a bare
 * pointer to the TransferWindow, so it has to live as long as the form can raise events.
 */
#include "datamgmt/transfer_window.h"

#include <memory>

#include "core/kit_form_surface.h"
#include "datamgmt/transfer.h"
#include "platform/forms/control_adder.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "uikit/dui_label.h"
#include "uikit/dui_tab.h"
#include "uikit/kit_color.h"

namespace datamgmt {

using platform::forms::ControlAdder;
using platform::forms::ControlKind;
using platform::forms::Event;
using platform::forms::EventKind;

namespace {

constexpr const char* kImportLabel = "导入数据位置：";
constexpr const char* kExportLabel = "导出数据位置：";

// The import and export rows lie on the same spot: both labels at 32,124, both folder boxes at
// 120,120, both pick buttons at 510,120. One row must therefore be hidden whenever the other is
// shown, which PageChanged does.
platform::forms::FormDefinition TransferWindowDefinition() {
  platform::forms::FormDefinition d;
  d.name = kTransferWindowName;
  d.caption = kTransferWindowName;
  d.width = 646;
  d.height = 250;
  const ControlAdder add(d);
  // The form's own labels stand in for the drawn ones when no kit runs.
  add("标签1", ControlKind::Label, 0, 20, 626, 32, {{"text", kTransferWindowName}, {"align", "center"}});
  add("标签2", ControlKind::Label, 32, 124, 80, 16, {{"text", kImportLabel}});
  add("标签3", ControlKind::Label, 32, 124, 80, 16, {{"text", kExportLabel}});
  add(kImportFolderEdit, ControlKind::Edit, 120, 120, 380, 24);
  add(kImportPickButton, ControlKind::Button, 510, 120, 80, 24, {{"text", "打开"}});
  add(kExportFolderEdit, ControlKind::Edit, 120, 120, 380, 24);
  add(kExportPickButton, ControlKind::Button, 510, 120, 80, 24, {{"text", "打开"}});
  add(kImportButton, ControlKind::Button, 120, 196, 100, 30, {{"text", "开始导入"}});
  add(kExportButton, ControlKind::Button, 270, 196, 100, 30, {{"text", "开始导出"}});
  add(kTransferExitButton, ControlKind::Button, 420, 196, 100, 30, {{"text", "退出"}});
  return d;
}

class TransferWindow;
// Hands back a reference to the slot itself, so callers assign through it. The slot owns nothing
// and must be cleared before the window it points to goes away.
TransferWindow*& OpenWindow() {
  static TransferWindow* open = nullptr;
  return open;
}

class TransferWindow {
 public:
  TransferWindow(platform::forms::Form* form, DataWindowSetup setup) : form_(form), setup_(std::move(setup)) {}

  // Must run before OpenDataForm, so that the Created handler is already registered when the form
  // opens.
  void Wire() {
    form_->On("", EventKind::Created, [this](Event&) { Created(); });
    WireClosing(*form_, kTransferExitButton, busy_);
    form_->On(kImportButton, EventKind::Click, [this](Event&) { Import(); });
    form_->On(kExportButton, EventKind::Click, [this](Event&) { Export(); });
    form_->On(kImportPickButton, EventKind::Click, [this](Event&) { Pick(kImportFolderEdit, "请选择导入目录"); });
    form_->On(kExportPickButton, EventKind::Click, [this](Event&) { Pick(kExportFolderEdit, "请选择导出空白目录"); });
  }

  // The slot is cleared only while it still points here; a window opened later may have taken it
  // over, and that entry must stay.
  void Closed() {
    if (OpenWindow() == this) OpenWindow() = nullptr;
    if (kit_) kit_->Detach();
  }

  TransferSurface Surface() const {
    TransferSurface surface;
    surface.tab = tab_.get();
    surface.title = title_;
    surface.importLabel = importLabel_;
    surface.exportLabel = exportLabel_;
    return surface;
  }

 private:
  // Without a kit, tab_ and the label pointers stay null, and the form's own labels and buttons
  // carry the window.
  void Created() {
    kit_ = AttachDataWindowFrame(*form_, setup_);
    if (kit_) {
      uikit::LabelOptions titleLook;
      titleLook.TextColour = uikit::ColorToArgb(0xFFFFFF, 200);
      titleLook.Font.Size = 16;
      titleLook.Alignment = 4;  // centred
      title_ = &kit_->DrawLabel("标签1", titleLook);
      uikit::LabelOptions look;
      look.TextColour = uikit::ColorToArgb(0x000000, 200);
      look.Font.Size = 11;
      importLabel_ = &kit_->DrawLabel("标签2", look);
      exportLabel_ = &kit_->DrawLabel("标签3", look);
      // tab_ is set before its change handler is attached, so a PageChanged raised by the calls
      // below finds a tab and leaves the form's own labels alone.
      tab_ = std::make_unique<uikit::DuiTab>(kit_->Host().Kit());
      tab_->SetOnChanged([this](int page) { PageChanged(page); });
      tab_->Create(kit_->Host(), 16, 56, 614, 120);
      // Adding an item selects it: the window opens on 数据导出.
      tab_->AddItem("数据导入");
      tab_->AddItem("数据导出");
      // Each location label belongs to its page: the tab shows it with the page and hides it with the page.
      tab_->AttachControl(kImportPage, importLabel_->GetId());
      tab_->AttachControl(kExportPage, exportLabel_->GetId());
      tab_->SelectByProgram(kExportPage);
    }
    // Called outright because without a kit no tab reports a page. With one, a repeated call does
    // no harm: it sets the same states from the same page number.
    PageChanged(kExportPage);
  }

  // Only the current page's folder box, folder button, label and start command are live.
  void PageChanged(int page) {
    // Any page other than kImportPage counts as export. The two start buttons have places of their
    // own, so they are only disabled, while the overlapping folder rows are hidden.
    const bool import = page == kImportPage;
    form_->SetEnabled(kImportButton, import);
    form_->SetEnabled(kExportButton, !import);
    for (const char* name : {kImportFolderEdit, kImportPickButton}) form_->SetVisible(name, import);
    for (const char* name : {kExportFolderEdit, kExportPickButton}) form_->SetVisible(name, !import);
    if (!tab_) {  // without a kit the form's own labels stand in
      form_->SetVisible("标签2", import);
      form_->SetVisible("标签3", !import);
    }
  }

  void Pick(const char* edit, const char* prompt) {
    std::string path;
    platform::forms::FolderDialog(prompt, form_->Text(edit), &path, form_->Window());
    form_->SetText(edit, path);
  }

  // The buttons handed to BusyGuard for the length of a transfer; a new command button on this
  // window belongs in this list too.
  std::vector<std::string> Commands() const {
    return {kImportButton, kExportButton, kTransferExitButton, kImportPickButton, kExportPickButton};
  }

  // The result of ExportData is not needed here, since it fills the message on success, on failure
  // and for an empty folder alike. The inner block ends the guard before that message is shown.
  void Export() {
    if (busy_ || !MayAct(setup_)) return;
    std::string message;
    {
      BusyGuard guard(*form_, Commands(), busy_);
      ExportData(setup_.place, form_->Text(kExportFolderEdit), &message);
    }
    DataMessage(*form_, message);
  }

  // The cheap refusals come first, then the user's consent, then ReadyToReplaceData, and only then
  // is data replaced. The folder is read once, so the one checked is the one imported. ImportData
  // repeats the ImportRefusal check, which catches an archive that disappeared while the question
  // was open.
  void Import() {
    if (busy_) return;
    const std::string folder = form_->Text(kImportFolderEdit);
    if (const std::string refusal = ImportRefusal(folder); !refusal.empty()) {
      DataMessage(*form_, refusal);
      return;
    }
    if (!DataConfirm(*form_, "导入数据后，现有数据将全部被覆盖，确定吗？")) return;
    if (!ReadyToReplaceData(*form_, setup_)) return;
    std::string error;
    bool imported = false;
    {
      BusyGuard guard(*form_, Commands(), busy_);
      imported = ImportData(setup_.place, folder, &error);
    }
    if (!imported) {
      DataMessage(*form_, "导入失败\n" + error, 16);
      return;
    }
    DataMessage(*form_, "导入成功");
    // Reached only after a successful import; a failed one returns above without closing the
    // window.
    CloseOverReplacedData(*form_, setup_);
  }

  platform::forms::Form* form_;
  DataWindowSetup setup_;
  std::unique_ptr<core::KitFormSurface> kit_;
  // Declared after kit_ and so destroyed before it, which matters because the tab is built on the
  // kit and host that kit_ provides.
  std::unique_ptr<uikit::DuiTab> tab_;
  // The three labels are borrowed from kit_, which handed them out by reference; they are not to
  // be deleted here.
  uikit::DuiLabel* title_ = nullptr;
  uikit::DuiLabel* importLabel_ = nullptr;
  uikit::DuiLabel* exportLabel_ = nullptr;
  bool busy_ = false;
};

}  // namespace

// The closing callback holds a shared_ptr copy, which keeps the TransferWindow alive after this
// function returns. When no form was opened the slot is emptied, as the object it points to may
// end with this call.
platform::forms::Form* OpenTransferWindow(const DataWindowSetup& setup) {
  auto* form = new platform::forms::Form(TransferWindowDefinition());
  auto window = std::make_shared<TransferWindow>(form, setup);
  window->Wire();
  OpenWindow() = window.get();
  platform::forms::Form* open = OpenDataForm(form, setup.owner, false, [window] { window->Closed(); });
  if (open == nullptr) OpenWindow() = nullptr;
  return open;
}

TransferSurface OpenTransferSurface() {
  TransferWindow* window = OpenWindow();
  return window ? window->Surface() : TransferSurface{};
}

}  // namespace datamgmt
