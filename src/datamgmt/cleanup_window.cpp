/*
 * Builds the clean-up window and turns its buttons into calls of the clean-up operations.
 * OpenCleanupWindow hands the control layout to the shared opener, and Wire ties the events to
 * their handlers. A button first passes MayAct; then Context() gathers the passwords, the unit and
 * the callbacks for questions, messages and progress, and the operation runs with the window
 * disabled. The account lists come from the current unit's tables: the general accounts once on
 * creation, the detail accounts each time their list drops down.
 */
#include "datamgmt/cleanup_window.h"

#include <QApplication>
#include <QWidget>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/program_lifetime.h"
#include "core/scoped_table.h"
#include "core/table_walk.h"
#include "datamgmt/cleanup.h"
#include "datamgmt/data_window_frame.h"
#include "datamgmt/unit_book_paths.h"
#include "platform/forms/control_adder.h"
#include "platform/forms/form.h"
#include "platform/forms/refused_box.h"
#include "platform/forms/runtime.h"
#include "platform/table/table.h"
#include "platform/text/date_time.h"
#include "uikit/message_box.h"

namespace datamgmt {

using platform::forms::ControlAdder;
using platform::forms::ControlKind;
using platform::forms::Event;
using platform::forms::EventKind;

namespace {

// Names the tab box both as the parent of the controls placed on its pages and in the calls that
// switch or disable a page.
constexpr const char* kTabs = "数据清理选择夹";
constexpr const char* kExplanation =
    "    "
    "演示数据库：自动加载演示数据，在加载时系统会自动备份，如果想返回操作，请使用数据库恢复；系统执行后，原有设置及在软"
    "件运行中"
    "产生的记录将被清空，数据呈现初装时状态。请谨慎使用本工具。\n"
    "    空白数据库：将会提供空数据库。运行后，所有的设置及软件运行中产生的纪录将全被清空。请谨慎使用本工具。\n"
    "    "
    "数据库恢复：在上次使用演示数据库或空白数据时，系统自动备份了数据，执行恢复后，可以将数据恢复到备份状态，在操作演示"
    "数据库和空白"
    "数据库时，系统只留下一个备份，数据库恢复以最后一次操作为准，如果想留下各自备份记录，请务必手工备份或数据转移以留下"
    "备份。";

// Control names are the keys by which Wire and the handlers find the controls, so a name changed
// here must change there too. Pages count from 0 in the order of the "tabs" text: "first" fills
// page 0, "second" page 1, and with edition code 21 Created disables page 2.
platform::forms::FormDefinition CleanupWindowDefinition() {
  platform::forms::FormDefinition d;
  d.name = kCleanupWindowName;
  d.caption = kCleanupWindowName;
  d.width = 640;
  d.height = 460;
  const ControlAdder add(d);
  add("标题", ControlKind::Label, 20, 44, 300, 36, {{"text", "数据清理"}});
  add(kTabs, ControlKind::TabBox, 16, 100, 608, 344, {{"tabs", "数据初始化\n清理凭证纪录\n清理单据纪录"}});
  const ControlAdder first(d, kTabs, 0);
  first("标签13", ControlKind::Label, 16, 16, 570, 200, {{"text", kExplanation}, {"wrap", "1"}});
  first("大清理按钮1", ControlKind::Button, 40, 240, 140, 36, {{"text", "演示数据库"}});
  first("大清理按钮", ControlKind::Button, 230, 240, 140, 36, {{"text", "空白数据库"}});
  first("按钮1", ControlKind::Button, 420, 240, 140, 36, {{"text", "清理库恢复"}});
  // Hidden until the status callback in Context() replaces its text and shows it; of the
  // operations, only the demo load reports a status.
  first("标签1", ControlKind::Label, 40, 286, 400, 20, {{"text", "修复正在运行"}, {"visible", "0"}});
  const ControlAdder second(d, kTabs, 1);
  second("单选框5", ControlKind::RadioButton, 24, 20, 120, 22, {{"text", "按时间段"}, {"group", "1"}});
  second("单选框6", ControlKind::RadioButton, 24, 90, 120, 22, {{"text", "按科目清理"}, {"group", "1"}});
  second("单选框8", ControlKind::RadioButton, 24, 160, 120, 22, {{"text", "全部清空"}, {"group", "1"}});
  second("标签14", ControlKind::Label, 44, 50, 60, 22, {{"text", "时间段"}});
  second("日期框2", ControlKind::DateBox, 110, 50, 140, 22);
  second("标签26", ControlKind::Label, 258, 50, 30, 22, {{"text", "—>"}});
  second("日期框6", ControlKind::DateBox, 294, 50, 140, 22);
  second("标签7", ControlKind::Label, 44, 120, 60, 22, {{"text", "一级科目"}});
  second("组合框70", ControlKind::ComboBox, 110, 120, 140, 22);
  second("标签8", ControlKind::Label, 258, 120, 60, 22, {{"text", "二级科目"}});
  second("组合框8", ControlKind::ComboBox, 320, 120, 160, 22);
  second("标签21", ControlKind::Label, 24, 200, 560, 40,
         {{"text", "本工具只单独清理凭证，并不因此而清理引起凭证变化的商品单据和资金单据"}, {"wrap", "1"}});
  second("按钮2", ControlKind::Button, 460, 250, 110, 36, {{"text", "执行清理"}});
  return d;
}

// Keeps no clean-up state between clicks: each handler reads the controls and context_ again, so
// an operation works with what the window shows at that moment.
class CleanupWindow : public DataWindowBase<DataWindowContext> {
 public:
  CleanupWindow(platform::forms::Form* form, const DataWindowContext& context, std::string ownerCaption)
      : DataWindowBase(form, context, std::move(ownerCaption), context.programFolder) {}

  void Wire() {
    form_->On("", EventKind::Created, [this](Event&) { Created(); });
    form_->On("大清理按钮1", EventKind::Click, [this](Event&) { Run(LoadDemoData); });
    form_->On("大清理按钮", EventKind::Click, [this](Event&) { Run(ResetDatabases); });
    form_->On("按钮1", EventKind::Click, [this](Event&) { Run(RestoreCleanupBackup); });
    form_->On("组合框8", EventKind::DropDown, [this](Event&) { FillDetailAccounts(); });
    form_->On("按钮2", EventKind::Click, [this](Event&) { ClearChosenVouchers(); });
  }

 private:
  core::UnitBooks Books() const { return UnitBookPaths(context_.programFolder, context_.unitCode); }

  void Created() {
    frame_.Attach("标题", {}, {});
    // The document page belongs to another edition.
    if (std::to_string(context_.editionCode).starts_with("2")) form_->SetTabEnabled(kTabs, 2, false);
    // If the table does not open, the account list stays empty and the window is still usable for
    // the other operations.
    core::ScopedTable accounts(platform::TableOpen(Books().Accounts(), Password()));
    if (accounts) {
      std::vector<std::string> names;
      const core::Reading<std::size_t> walk =
          core::WalkTable(*accounts, [&](const platform::Record& r) { names.push_back(r.Text("总账科目")); });
      // Part of the chart would hide the accounts past a damaged block: none is offered then.
      if (walk)
        for (const std::string& name : names) form_->ListAddItem("组合框70", name);
      else
        Context().tell(walk.Refusal(), kIconError);
    }
    form_->SetTabIndex(kTabs, 0);
  }

  // Choosing another general account has no handler of its own; the detail list is matched to the
  // choice here, when the user drops it down. Names are collected during the walk and reach the
  // list only after the whole table was read.
  void FillDetailAccounts() {
    core::ScopedTable details(platform::TableOpen(Books().DetailAccounts(), Password()));
    if (!details) return;
    const std::string account = form_->Text("组合框70");
    std::vector<std::string> names;
    const core::Reading<std::size_t> walk = core::WalkTable(*details, [&](const platform::Record& r) {
      if (r.Text("总账科目") == account) names.push_back(r.Text("明细科目"));
    });
    if (!walk) {
      // The list would be incomplete: say so rather than offer part of it.
      Context().tell(walk.Refusal(), kIconError);
      return;
    }
    if (*walk == 0) return;
    form_->ListClear("组合框8");
    for (const std::string& name : names) form_->ListAddItem("组合框8", name);
  }

  // Revealed again at each call, so this class holds no plain copy of the password in a field.
  std::string Password() const { return core::RevealPassword(context_.passwords, core::kTablePasswordIndex); }

  // The callbacks capture this window, so the context must not outlive it; the callers below pass
  // it as a temporary that ends with the call.
  CleanupContext Context() {
    CleanupContext c;
    c.programFolder = context_.programFolder;
    c.tablePassword = Password();
    c.unitTablePassword = core::CopyTablePassword(context_.passwords);
    // The template set may be sealed with another password than the data, so it is looked up in
    // the installation settings beside the set.
    c.templatePassword = InstalledTemplatePassword(context_.programFolder);
    c.unitCode = context_.unitCode;
    c.editionCode = context_.editionCode;
    // The box's code goes back unchanged, and the operations compare it with kAnswerYes (5) or
    // kAnswerConfirm (0). Closing the box gives 1, which matches neither, so nothing is changed.
    c.ask = [this](const std::string& text, int buttons) {
      return uikit::ShowMessageBox(core::Kit(core::KitGroup::System), form_->Handle(), text, buttons);
    };
    c.tell = [this](const std::string& text, int icon) {
      uikit::ShowMessageBox(core::Kit(core::KitGroup::System), form_->Handle(), text, 0, "提示：", icon);
    };
    c.status = [this](const std::string& text) {
      form_->SetText("标签1", text);
      form_->SetVisible("标签1", true);
    };
    // Lets the window repaint between the folders of a long copy, while Qt holds back clicks and
    // keys so that no second operation can start from inside the first.
    c.onStep = [] { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    return c;
  }

  // The unit and the right the window was opened for are the sign-in's still.
  bool MayAct() const { return !context_.mayAct || context_.mayAct(); }

  // The window takes no clicks while an operation runs.
  void Run(void (*operation)(const CleanupContext&)) {
    if (!MayAct()) return;
    form_->Window()->setEnabled(false);
    operation(Context());
    // Reached after a failure or a refused question as well, since the operations report through
    // tell and return normally.
    form_->Window()->setEnabled(true);
  }

  void ClearChosenVouchers() {
    if (!MayAct()) return;
    // Stays None when no button is chosen; ClearVouchers then asks for a choice and deletes
    // nothing.
    VoucherCleanup kind = VoucherCleanup::None;
    if (form_->Checked("单选框5"))
      kind = VoucherCleanup::DateRange;
    else if (form_->Checked("单选框6"))
      kind = VoucherCleanup::ByAccount;
    else if (form_->Checked("单选框8"))
      kind = VoucherCleanup::All;
    // The typed dates matter only to this kind, so an unreadable date does not hold up a clean-up
    // by account or a full one.
    if (kind == VoucherCleanup::DateRange) {
      // A date that reads as none would clear vouchers of a period nobody typed.
      for (const auto& [box, what] : {std::pair{"日期框2", "开始日期"}, std::pair{"日期框6", "结束日期"}})
        if (std::string why = platform::TypedDateRefusal(what, form_->Text(box)); !why.empty())
          return platform::forms::RefuseIn(*form_, box, [&] { Context().tell(why, 0); });
    }
    form_->Window()->setEnabled(false);
    // Dates and accounts are passed whatever the kind: ClearVouchers uses the dates only for
    // DateRange and the accounts only for ByAccount. There an empty detail box means every line of
    // the general account, and an empty general account is refused.
    ClearVouchers(Context(), kind, form_->DateValue("日期框2"), form_->DateValue("日期框6"),
                  {form_->Text("组合框70"), form_->Text("组合框8")});
    form_->Window()->setEnabled(true);
  }
};

}  // namespace

void OpenCleanupWindow(const DataWindowContext& context, platform::forms::Form* owner) {
  OpenDataWindowOf<CleanupWindow>(CleanupWindowDefinition(), context, owner);
}

}  // namespace datamgmt
