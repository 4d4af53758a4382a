#include "documents/document_window.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>

#include "core/kit_form_surface.h"
#include "core/one_modeless_window.h"
#include "core/program_lifetime.h"
#include "core/quiet_change.h"
#include "core/typed_work.h"
#include "documents/document_print.h"
#include "documents/document_types.h"
#include "documents/travel_messages.h"
#include "platform/forms/control_adder.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/escape_closing.h"
#include "platform/forms/form.h"
#include "platform/forms/refused_box.h"
#include "platform/forms/runtime.h"
#include "platform/fs/file_io.h"
#include "platform/ini/encrypted_ini.h"
#include "platform/ini/ini_file.h"
#include "platform/report/report_api.h"
#include "platform/text/date_time.h"
#include "uikit/dui_check_box.h"

namespace documents {

using platform::forms::ControlAdder;
using platform::forms::ControlKind;
using platform::forms::Event;
using platform::forms::EventKind;
using platform::forms::Form;

namespace {

constexpr const char* kTypeBox = "单据类型选择框";
constexpr const char* kNumberBox = "单据编号框";
constexpr const char* kYearBox = "年编辑框";
constexpr const char* kMonthBox = "月编辑框";
constexpr const char* kDayBox = "日编辑框";
constexpr const char* kDateBox = "日期框";
constexpr const char* kNumberingBox = "编号方式框";
constexpr const char* kAmountBox = "实际发生金额";
constexpr const char* kPartyBox = "单位名称框";
constexpr const char* kShortcutBox = "编辑框1";
constexpr const char* kShortcutList = "列表框1";
constexpr const char* kFundTypeBox = "组合框6";
constexpr const char* kFundBox = "资金科目框";
constexpr const char* kBalanceBox = "资金平衡框";
constexpr const char* kBankBox = "银行账号框";
constexpr const char* kExpenseBox = "费用金额框";
constexpr const char* kExpenseAccountBox = "费用明细科目框";
constexpr const char* kViewer = "查询显示器1";
constexpr const char* kReconciliationBox = "对账信息框";
constexpr const char* kDrawUpButton = "按钮2";
constexpr const char* kPrintButton = "按钮5";
constexpr const char* kPrintSetupButton = "按钮1";
constexpr const char* kSaveButton = "按钮4";

// The text boxes of the entry, by name.
struct TextBox {
  const char* name;
  std::string DocumentEntry::*text;
};
constexpr TextBox kTextBoxes[] = {
    {kNumberBox, &DocumentEntry::number},       {kYearBox, &DocumentEntry::yearText},
    {kMonthBox, &DocumentEntry::monthText},     {kDayBox, &DocumentEntry::dayText},
    {kAmountBox, &DocumentEntry::amountText},   {kPartyBox, &DocumentEntry::party},
    {kFundBox, &DocumentEntry::fundText},       {kBankBox, &DocumentEntry::bankAccount},
    {kExpenseBox, &DocumentEntry::expenseText}, {kExpenseAccountBox, &DocumentEntry::expenseAccount},
    {"用途框", &DocumentEntry::purpose},        {kReconciliationBox, &DocumentEntry::reconciliation},
    {"会计框", &DocumentEntry::accountant},     {"出纳框", &DocumentEntry::cashier},
    {"审核框", &DocumentEntry::reviewer},       {"经手框", &DocumentEntry::handler},
    {"制单人框", &DocumentEntry::maker},        {"备注框", &DocumentEntry::remark},
    {"部门框", &DocumentEntry::department},     {"附件框", &DocumentEntry::attachments},
};

// The boxes of a document being drawn up, as the operator fills them.
std::vector<std::string> DocumentBoxes() {
  std::vector<std::string> boxes{kDateBox, kFundTypeBox, kBalanceBox};
  for (const TextBox& box : kTextBoxes) boxes.push_back(box.name);
  return boxes;
}

// The field groups: their controls, shown or hidden together.
struct Group {
  unsigned bit;
  std::vector<const char*> controls;
};
const std::vector<Group>& Groups() {
  static const std::vector<Group> groups{
      {kAmountAndParty, {"标签10", kAmountBox, "标签14", "标签2", kPartyBox}},
      {kFundType, {"资金类型标签", kFundTypeBox, kFundBox}},
      {kFundBalance, {"资金平衡标签", kBalanceBox}},
      {kExpense, {"标签5", kExpenseBox, "标签3", kExpenseAccountBox}},
  };
  return groups;
}

std::string Lines(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : "\n") + item;
  return text;
}

platform::forms::FormDefinition DocumentWindowDefinition() {
  platform::forms::FormDefinition d;
  d.name = kDocumentsWindowName;
  d.caption = kDocumentsWindowName;
  d.x = 50;
  d.y = 50;
  d.width = 1024;
  d.height = 566;
  const ControlAdder add(d);
  add("标签40", ControlKind::Label, 262, 36, 500, 40,
      {{"text", "付款凭据"}, {"align", "center"}, {"font", "仿宋"}, {"fontsize", "26"}});
  add("标签1", ControlKind::Label, 20, 84, 76, 22, {{"text", "*单据类别"}});
  add(kTypeBox, ControlKind::ComboBox, 96, 84, 150, 22, {{"items", Lines(DocumentTypeItems())}});
  add("日期标签", ControlKind::Label, 262, 84, 40, 22, {{"text", "日期"}});
  add(kYearBox, ControlKind::Edit, 302, 84, 50, 22, {{"maxlength", "4"}});
  add("年标签", ControlKind::Label, 354, 84, 16, 22, {{"text", "年"}});
  add(kMonthBox, ControlKind::Edit, 372, 84, 30, 22, {{"maxlength", "2"}});
  add("月标签", ControlKind::Label, 404, 84, 16, 22, {{"text", "月"}});
  add(kDayBox, ControlKind::Edit, 422, 84, 30, 22, {{"maxlength", "2"}});
  add("日标签", ControlKind::Label, 454, 84, 16, 22, {{"text", "日"}});
  add(kDateBox, ControlKind::DateBox, 474, 84, 120, 22);
  add(kNumberingBox, ControlKind::CheckBox, 632, 108, 152, 16, {{"text", "手工编号"}});
  add("编号标签", ControlKind::Label, 760, 84, 40, 22, {{"text", "NO："}});
  add(kNumberBox, ControlKind::Edit, 800, 84, 200, 22, {{"readonly", "1"}});

  add("标签10", ControlKind::Label, 20, 132, 76, 22, {{"text", "金额"}});
  // The figure boxes keep what is typed, letters too, so that 开单 names what does not read.
  add(kAmountBox, ControlKind::Edit, 96, 132, 120, 22);
  add("标签14", ControlKind::Label, 218, 132, 30, 22, {{"text", "元"}});
  add("标签2", ControlKind::Label, 262, 132, 76, 22, {{"text", "收款单位"}});
  add(kPartyBox, ControlKind::ComboBox, 338, 132, 210, 22, {{"editable", "1"}});
  add(kShortcutBox, ControlKind::Edit, 338, 132, 210, 22, {{"visible", "0"}});
  add(kShortcutList, ControlKind::ListBox, 338, 156, 210, 184, {{"visible", "0"}});
  add("资金类型标签", ControlKind::Label, 566, 132, 64, 22, {{"text", "资金类型"}});
  add(kFundTypeBox, ControlKind::ComboBox, 630, 132, 90, 22, {{"items", "现金\n银行存款\n支票\n其他"}});
  add(kFundBox, ControlKind::Edit, 722, 132, 90, 22, {{"readonly", "1"}});
  add("资金平衡标签", ControlKind::Label, 566, 132, 64, 22, {{"text", "资金平衡"}, {"visible", "0"}});
  add(kBalanceBox, ControlKind::ComboBox, 630, 132, 120, 22, {{"items", "有应退回款\n还应付给"}, {"visible", "0"}});
  add("银行账号标签", ControlKind::Label, 820, 132, 64, 22, {{"text", "银行账号"}, {"visible", "0"}});
  add(kBankBox, ControlKind::ComboBox, 884, 132, 120, 22, {{"editable", "1"}, {"visible", "0"}});
  add("标签5", ControlKind::Label, 20, 160, 96, 22, {{"text", "抵作费用金额"}, {"visible", "0"}});
  add(kExpenseBox, ControlKind::Edit, 116, 160, 100, 22, {{"visible", "0"}});
  add("标签3", ControlKind::Label, 262, 160, 76, 22, {{"text", "费用科目"}, {"visible", "0"}});
  add(kExpenseAccountBox, ControlKind::ComboBox, 338, 160, 210, 22, {{"editable", "1"}, {"visible", "0"}});

  add(kReconciliationBox, ControlKind::Edit, 20, 190, 984, 240, {{"multiline", "1"}});
  add(kViewer, ControlKind::ReportViewer, 20, 190, 984, 240);

  const char* band[][2] = {{"用途", "用途框"}, {"备注", "备注框"}, {"部门", "部门框"}, {"附件", "附件框"}};
  const int bandWidths[] = {300, 250, 110, 60};
  for (int i = 0, x = 20; i < 4; x += 44 + bandWidths[i] + 16, ++i) {
    add(std::string(band[i][1]) + "标签", ControlKind::Label, x, 440, 40, 22, {{"text", band[i][0]}});
    add(band[i][1], ControlKind::Edit, x + 44, 440, bandWidths[i], 22);
  }
  const char* signers[][2] = {{"会计", "会计框"}, {"出纳", "出纳框"}, {"审核", "审核框"}, {"经手", "经手框"}};
  for (int i = 0; i < 4; ++i) {
    add(std::string(signers[i][1]) + "标签", ControlKind::Label, 20 + 160 * i, 470, 40, 22, {{"text", signers[i][0]}});
    add(signers[i][1], ControlKind::ComboBox, 64 + 160 * i, 470, 110, 22, {{"editable", "1"}});
  }
  add("制单人标签", ControlKind::Label, 660, 470, 50, 22, {{"text", "制单人"}});
  add("制单人框", ControlKind::Edit, 712, 470, 100, 22, {{"readonly", "1"}});

  const char* buttons[][2] = {
      {kDrawUpButton, "开单"}, {kPrintButton, "打印"}, {kPrintSetupButton, "打印设置"}, {kSaveButton, "保存"}};
  for (int i = 0; i < 4; ++i)
    add(buttons[i][0], ControlKind::Button, 640 + 92 * i, 508, 84, 32, {{"text", buttons[i][1]}});
  return d;
}

class DocumentsWindow {
 public:
  DocumentsWindow(Form* form, DocumentsWindowContext context)
      : form_(form),
        context_(std::move(context)),
        session_(context_.place, context_.settings, context_.today),
        document_(*form, DocumentBoxes()) {
    platform::forms::KeepEscape(*form);  // Esc never drops a document being drawn up; the close button closes
  }

  void Wire();
  void Closed() {
    captions_.clear();
    numbering_.reset();
    if (kit_) kit_->Detach();
  }
  Form* form() const { return form_; }
  DocumentSession& session() { return session_; }
  uikit::DuiCheckBox* numbering() const { return numbering_.get(); }
  uikit::DuiLabel* caption(const std::string& name) const {
    auto it = captions_.find(name);
    return it == captions_.end() ? nullptr : it->second.label;
  }

 private:
  bool Created();
  void AttachKit();
  void ReadEntry();
  void ShowEntry();
  void ShowLayout();
  // A combo's list filled anew keeps the text the box shows (a list emptied would empty it): a
  // choice elsewhere never drops what was typed or picked here.
  void RefillList(const char* box, const std::vector<std::string>& items);
  void Say(const DocumentMessage& message) const;
  void ShowForm();
  // The question over a document being drawn up, at the window's close and before
  // another type replaces it.
  core::CloseQuestion DocumentQuestion();
  // A type picked in the type box: over typed work the window asks first, and on 取消
  // the box shows the document's own type again. A separator changes nothing.
  void TypePicked();
  // The type box on `row`, chosen by the window.
  void ShowTypeRow(int row);
  void ChooseType();
  // 开单 and 保存 first read the date box: false once a date that does not read was named.
  bool DateBoxReads() const;
  void DrawUp();
  void Save();
  void LoadEmptyPaymentVoucher();
  void Print();
  void SearchParties();
  void OpenShortcutEdit();
  void PutShortcutAway();
  void PickFromShortcutList();
  void DrawCaptions();
  void SetCaption(const std::string& name, const std::string& text);
  void Show(const std::string& name, bool shown);

  Form* form_;
  DocumentsWindowContext context_;
  DocumentSession session_;
  core::TypedWork document_;  // the boxes as the window last filled them: a type chosen, a document saved
  platform::report::ReportHandle report_;
  std::unique_ptr<core::KitFormSurface> kit_;
  std::unique_ptr<uikit::DuiCheckBox> numbering_;  // the drawn twin of the numbering box
  // The drawn twins of the form's captions, shown or not (a caption not shown draws no text).
  struct Caption {
    uikit::DuiLabel* label;
    bool shown;
  };
  std::map<std::string, Caption> captions_;
  bool quiet_ = false;         // boxes changed by the window, not by the operator
  int shownType_ = -1;         // the type box's row of the document shown
  int typeListShownRow_ = -1;  // the row shown when the type list was opened, until a pick or a change
};

DocumentsWindow*& DocumentsWindowSlot() {
  static DocumentsWindow* open = nullptr;
  return open;
}

void DocumentsWindow::Say(const DocumentMessage& m) const {
  const int icon = m.icon == MessageIcon::Question ? platform::forms::kIconQuestion
                   : m.icon == MessageIcon::Error  ? platform::forms::kIconError
                                                   : 0;
  const auto tell = [&] { SayInGroupBox(*form_, core::KitGroup::Documents, m.text, 0, icon); };
  // The keyboard goes to the box the message names, also one that takes no typing (the number
  // 开单 makes): a key typed after the message then changes no other box.
  const TextBox* named = std::find_if(std::begin(kTextBoxes), std::end(kTextBoxes),
                                      [&](const TextBox& box) { return m.box && box.text == m.box; });
  if (named == std::end(kTextBoxes))
    tell();
  else
    platform::forms::RefuseIn(*form_, named->name, tell);
}

void DocumentsWindow::ReadEntry() {
  DocumentEntry& e = session_.Entry();
  for (const TextBox& box : kTextBoxes) e.*box.text = form_->Text(box.name);
  e.typeIndex = form_->ListIndex(kTypeBox);
  e.typeText = form_->ListItemText(kTypeBox, e.typeIndex);
  e.date = form_->DateValue(kDateBox);
  e.fundIndex = form_->ListIndex(kFundTypeBox);
  e.balanceIndex = form_->ListIndex(kBalanceBox);
  session_.numberingByHand = form_->Checked(kNumberingBox);
}

void DocumentsWindow::ShowEntry() {
  const core::QuietChange quietly(quiet_);
  const DocumentEntry& e = session_.Entry();
  for (const TextBox& box : kTextBoxes)
    if (form_->Text(box.name) != e.*box.text) form_->SetText(box.name, e.*box.text);
  // The date being typed stays as it is while it reads as the document's date.
  if (form_->DateValue(kDateBox) != e.date) form_->SetDateValue(kDateBox, e.date);
}

void DocumentsWindow::ShowLayout() {
  const core::QuietChange quietly(quiet_);
  const DocumentLayout& l = session_.Layout();
  SetCaption("标签40", l.title);
  SetCaption("标签2", l.partyLabel);
  SetCaption("标签10", l.amountLabel);
  SetCaption("标签5", l.expenseLabel);
  SetCaption("标签3", l.expenseAccountLabel);
  for (const Group& g : Groups())
    for (const char* control : g.controls) Show(control, (l.groups & g.bit) != 0);
  Show("银行账号标签", l.bankGroup);
  Show(kBankBox, l.bankGroup);
  RefillList(kPartyBox, l.partyNames);
  RefillList(kExpenseAccountBox, l.expenseAccounts);
}

void DocumentsWindow::RefillList(const char* box, const std::vector<std::string>& items) {
  const std::string shown = form_->Text(box);
  form_->ListClear(box);
  for (const std::string& item : items) form_->ListAddItem(box, item);
  form_->SetText(box, shown);
}

void DocumentsWindow::ShowForm() {
  ReadEntry();
  report_ = MakeDocumentReport(session_.Entry(), context_.settings.organisation);
  if (platform::report::ReportViewer* viewer = form_->ReportViewer(kViewer)) {
    platform::ReportViewerStop(*viewer);
    if (!report_) return;
    platform::ReportViewerSetReport(*viewer, report_);
    platform::ReportViewerStart(*viewer);
  }
}

core::CloseQuestion DocumentsWindow::DocumentQuestion() {
  return {"是否保存当前单据？", [this] { return document_.Unsaved(); }, [this] { Save(); }, core::KitGroup::Documents};
}

void DocumentsWindow::TypePicked() {
  const int picked = form_->ListIndex(kTypeBox);
  // A row that is no type (a separator) is no choice: the shown type and the work stay.
  if (!DocumentTypeAt(picked)) return ShowTypeRow(shownType_);
  // Asked over the document's own type: a 是 saves the document as it was drawn up.
  if (!core::MayLeaveShownChoice(*form_, DocumentQuestion(), [this] { ShowTypeRow(shownType_); })) return;
  ShowTypeRow(picked);
  ChooseType();
}

void DocumentsWindow::ShowTypeRow(int row) {
  const core::QuietChange quietly(quiet_);
  form_->SetListIndex(kTypeBox, row);
}

void DocumentsWindow::ChooseType() {
  shownType_ = form_->ListIndex(kTypeBox);
  ReadEntry();
  const std::optional<DocumentMessage> refused = session_.ChooseType(form_->ListIndex(kTypeBox));
  if (platform::report::ReportViewer* viewer = form_->ReportViewer(kViewer)) platform::ReportViewerStop(*viewer);
  {
    const core::QuietChange quietly(quiet_);
    form_->SetListIndex(kFundTypeBox, -1);
    form_->SetListIndex(kBalanceBox, -1);
  }
  ShowEntry();
  if (refused) {
    Say(*refused);
    document_.KeepAsSaved();
    return;
  }
  ShowLayout();
  document_.KeepAsSaved();
  form_->Focus(kAmountBox);
}

bool DocumentsWindow::DateBoxReads() const {
  // A date that reads as none is named and kept in its box to be mended.
  const std::string why = platform::TypedDateRefusal("日期", form_->Text(kDateBox));
  if (!why.empty()) platform::forms::RefuseIn(*form_, kDateBox, [&] { Say({why, MessageIcon::None}); });
  return why.empty();
}

void DocumentsWindow::DrawUp() {
  if (!DateBoxReads()) return;
  ReadEntry();
  const DrawUpOutcome out = session_.DrawUp();
  for (const DocumentMessage& m : out.messages) Say(m);
  ShowEntry();
  if (out.preview) ShowForm();
}

void DocumentsWindow::Save() {
  if (!DateBoxReads()) return;
  ReadEntry();
  const DocumentSaveResult r = session_.Save();
  if (r.done) document_.KeepAsSaved();
  for (std::size_t i = 0; i < r.messages.size(); ++i) {
    const bool last = i + 1 == r.messages.size();
    Say({r.messages[i], last ? r.icon : MessageIcon::None, last ? r.box : nullptr});
  }
}

void DocumentsWindow::LoadEmptyPaymentVoucher() {
  DocumentEntry empty;
  empty.typeText = "付货款";
  report_ = MakeDocumentReport(empty, context_.settings.organisation);
}

void DocumentsWindow::Print() {
  if (!report_) LoadEmptyPaymentVoucher();  // before any preview
  if (report_) platform::ReportPreview(report_, form_->Window());
}

void DocumentsWindow::SearchParties() {
  const std::string typed = form_->Text(kShortcutBox);
  if (typed.empty()) return;
  session_.Entry().partyCode.clear();  // the party is being chosen again
  form_->ListClear(kShortcutList);
  for (const std::string& name : session_.SearchParties(typed)) form_->ListAddItem(kShortcutList, name);
  form_->SetVisible(kShortcutList, true);
  form_->BringToFront(kShortcutList);
}

// The shortcut edit takes the party box's place, empty, for a search by the typed letters.
void DocumentsWindow::OpenShortcutEdit() {
  form_->SetText(kShortcutBox, "");
  form_->SetVisible(kShortcutBox, true);
  form_->SetVisible(kPartyBox, false);
  form_->Focus(kShortcutBox);
}

// The party box is back, the shortcut edit and its list gone.
void DocumentsWindow::PutShortcutAway() {
  form_->SetVisible(kShortcutList, false);
  form_->SetVisible(kShortcutBox, false);
  form_->SetVisible(kPartyBox, true);
}

void DocumentsWindow::PickFromShortcutList() {
  const std::string name = form_->ListItemText(kShortcutList, form_->ListIndex(kShortcutList));
  form_->SetVisible(kShortcutBox, false);
  form_->SetVisible(kShortcutList, false);
  form_->SetVisible(kPartyBox, true);
  if (name.empty()) return;
  session_.ChooseParty(name);
  ShowEntry();
}

// The captions are drawn by the kit in the skin's caption look (the form's own labels are
// black, which vanishes on the dark skins); the form labels keep the texts the window reads.
void DocumentsWindow::DrawCaptions() {
  for (const platform::forms::ControlDefinition& control : DocumentWindowDefinition().controls) {
    if (control.kind != ControlKind::Label) continue;
    uikit::LabelOptions look = core::SkinCaptionLook();
    if (control.name == "标签40") {  // the document's title
      look.Font.Name = "仿宋";
      look.Font.Size = 26;
      look.Alignment = 4;  // centred
    }
    const bool shown = form_->Visible(control.name);
    uikit::DuiLabel& label = kit_->DrawLabel(control.name, look);
    if (!shown) label.Text("");
    captions_[control.name] = {&label, shown};
  }
}

void DocumentsWindow::SetCaption(const std::string& name, const std::string& text) {
  form_->SetText(name, text);
  if (auto it = captions_.find(name); it != captions_.end() && it->second.shown) it->second.label->Text(text);
}

void DocumentsWindow::Show(const std::string& name, bool shown) {
  auto it = captions_.find(name);
  if (it == captions_.end()) return form_->SetVisible(name, shown);
  if (it->second.shown == shown) return;
  it->second.shown = shown;
  it->second.label->Text(shown ? form_->Text(name) : std::string());
  it->second.label->ShowOnScreen(shown);
}

void DocumentsWindow::AttachKit() {
  if (!core::GlobalsExist()) return;
  const std::string folder = context_.place.books.ProgramFolder();
  core::KitFormSurfaceSetup setup =
      core::CloseAndSkinWindowSetup(folder, kDocumentsWindowName, core::KitGroup::Documents);
  kit_ = std::make_unique<core::KitFormSurface>(
      *form_, setup,
      [this](const uikit::KitControlEvent& event) {
        if (numbering_ && event.ControlId == numbering_->GetId())
          form_->SetChecked(kNumberingBox, numbering_->Checked() != 0);
      },
      [](int, int) {});
  kit_->Attach();
  DrawCaptions();
  numbering_ = std::make_unique<uikit::DuiCheckBox>(kit_->Host().Kit());
  // Its caption reads as the window's other captions do on the skin (the box's own default,
  // black, vanishes on the dark skins).
  const uikit::LabelOptions caption = core::SkinCaptionLook();
  uikit::CheckBoxOptions look;
  look.TextColour = caption.TextColour;
  look.TextEffect = caption.TextEffect;
  // As wide as its caption needs, short of the "NO：" label beside it, which takes its own clicks.
  numbering_->Create(kit_->Host(), form_->Text(kNumberingBox), 632, 80, 120, 16, 0, look);
  form_->SetVisible(kNumberingBox, false);
  // Until the skin button chose one, the window wears the picture "skin/bl.ini" names.
  if (kit_->SavedSkinPath().empty()) {
    const std::string stored = platform::IniRead(folder + "/skin/bl.ini", "底图路径", "记录", "2");
    kit_->SwitchSkin(std::stoi(DocumentSkinPicture(stored)));
  }
}

bool DocumentsWindow::Created() {
  AttachKit();
  const std::string folder = context_.place.books.ProgramFolder();
  const std::string password = context_.settingsPassword ? context_.settingsPassword() : std::string();
  const std::string settings = folder + "/cdk.ini";
  // "真" (the default, also when the file cannot be read) numbers documents by 开单;
  // "假" ticks the box, whose caption says what a tick means: numbers typed by hand.
  form_->SetChecked(kNumberingBox,
                    platform::ReadEncryptedIni(settings, password, "单据编号", "商品单据", "真") == "假");
  if (numbering_) numbering_->Checked(form_->Checked(kNumberingBox) ? 1 : 0);
  SetCaption("标签14", BaseCurrencyName(platform::ReadEncryptedIni(settings, password, "金额控制", "货币名称", "元"),
                                        platform::ReadEncryptedIni(settings, password, "金额控制", "货币比例", "1"),
                                        form_->Text("标签14")));
  form_->SetText(kSaveButton, context_.settings.mode == VoucherMakingMode::Plain ? "制作凭证" : "保存");
  form_->SetToolTip(kTypeBox, "这是操作的第一步，选择其中某一项");
  form_->SetToolTip(kDrawUpButton, "在选择和填列全部数据后进行操作");
  form_->SetToolTip(kNumberBox, "系统自动填写不能手动填写");
  for (const char* signer : {"经手框", "会计框", "出纳框", "审核框"})
    for (const PickRow& row : session_.Staff()) form_->ListAddItem(signer, row.name);
  ShowEntry();
  // A year without its document table is no notice: its first save creates it.
  if (!platform::FileExists(context_.place.books.VoucherLines()))
    SayInGroupBox(*form_, core::KitGroup::Documents, "数据库尚未建立2");
  session_.ChooseType(4);
  ShowLayout();
  form_->SetListIndex(kTypeBox, -1);
  // The empty payment voucher in the viewer; the preview waits for 打印.
  LoadEmptyPaymentVoucher();
  if (platform::report::ReportViewer* viewer = form_->ReportViewer(kViewer)) {
    platform::ReportViewerSetReport(*viewer, report_);
    platform::ReportViewerStart(*viewer);
  }
  document_.KeepAsSaved();
  return true;
}

void DocumentsWindow::Wire() {
  form_->On("", EventKind::Created, [this](Event&) {
    if (!Created()) platform::forms::CloseForm(form_);
  });
  form_->On(kTypeBox, EventKind::Change, [this](Event&) {
    if (quiet_) return;
    typeListShownRow_ = -1;  // the pick changed the row: the Change takes it
    TypePicked();
  });
  // The shown type picked again from the open list starts a new document from
  // the type's defaults (fund type, bank account). A pick that changed the
  // row, even one refused and put back, was the Change's.
  form_->On(kTypeBox, EventKind::Click, [this](Event& e) {
    const bool again = !quiet_ && typeListShownRow_ >= 0 && e.index == typeListShownRow_;
    typeListShownRow_ = -1;
    if (again) TypePicked();
  });
  core::AskBeforeClosing(*form_, DocumentQuestion());
  form_->On(kTypeBox, EventKind::DropDown, [this](Event&) {
    typeListShownRow_ = form_->ListIndex(kTypeBox);
    PutShortcutAway();
  });
  form_->On(kTypeBox, EventKind::KeyDown, [this](Event& e) {
    if (e.key == 13) form_->Focus(kAmountBox);
  });
  form_->On(kFundTypeBox, EventKind::Change, [this](Event&) {
    if (quiet_) return;
    ReadEntry();
    const int fund = form_->ListIndex(kFundTypeBox);
    session_.ChooseFundType(fund, form_->ListItemText(kFundTypeBox, fund));
    ShowEntry();
    Show("银行账号标签", session_.Layout().bankGroup);
    Show(kBankBox, session_.Layout().bankGroup);
  });
  form_->On(kBankBox, EventKind::DropDown, [this](Event&) { RefillList(kBankBox, session_.BankAccounts()); });
  form_->On(kBalanceBox, EventKind::Change, [this](Event&) {
    if (quiet_) return;
    ReadEntry();
    if (std::optional<DocumentMessage> refused = session_.ChooseFundBalance(form_->ListIndex(kBalanceBox))) {
      Say(*refused);
      return;
    }
    ShowLayout();
  });
  // The 年, 月 and 日 boxes show the date box's figures, a day the calendar lacks too
  // ("1985-02-30"): never beside them some of a date typed on the way there ("1985-02-3").
  form_->On(kDateBox, EventKind::Change, [this](Event&) {
    const platform::DateTime typed = platform::TypedDateFields(form_->Text(kDateBox));
    if (quiet_ || typed.IsEmpty()) return;  // a date being typed, or none
    ReadEntry();
    session_.ChangeDate(typed);
    ShowEntry();
  });
  form_->On(kPartyBox, EventKind::Change, [this](Event&) {
    if (quiet_) return;
    ReadEntry();
    session_.ChooseParty(form_->ListItemText(kPartyBox, form_->ListIndex(kPartyBox)));
    ShowEntry();
  });
  form_->On(kPartyBox, EventKind::DoubleClick, [this](Event&) { OpenShortcutEdit(); });
  form_->On(kPartyBox, EventKind::KeyDown, [this](Event& e) {
    if (e.key != 13) return;
    form_->SetVisible(kShortcutList, true);
    form_->BringToFront(kShortcutList);
    OpenShortcutEdit();
  });
  form_->On(kPartyBox, EventKind::DropDown, [this](Event&) { PutShortcutAway(); });
  form_->On(kShortcutBox, EventKind::Change, [this](Event&) { SearchParties(); });
  form_->On(kShortcutBox, EventKind::KeyDown, [this](Event& e) {
    if (e.key != 13) return;
    form_->Focus(kShortcutList);
    form_->SetListIndex(kShortcutList, 0);
  });
  form_->On(kShortcutBox, EventKind::DoubleClick, [this](Event&) { PutShortcutAway(); });
  form_->On(kShortcutList, EventKind::DoubleClick, [this](Event&) { PickFromShortcutList(); });
  form_->On(kShortcutList, EventKind::KeyDown, [this](Event& e) {
    if (e.key == 13) PickFromShortcutList();
  });
  form_->On(kNumberBox, EventKind::FocusIn,
            [this](Event&) { form_->SetReadOnly(kNumberBox, !form_->Checked(kNumberingBox)); });
  form_->On(kDrawUpButton, EventKind::Click, [this](Event&) { DrawUp(); });
  form_->On(kPrintButton, EventKind::Click, [this](Event&) { Print(); });
  form_->On(kSaveButton, EventKind::Click, [this](Event&) { Save(); });
}

}  // namespace

void OpenDocumentsWindow(const DocumentsWindowContext& context) {
  core::OpenOneModelessWindow(DocumentsWindowSlot(), DocumentWindowDefinition, context, context.owner);
}

platform::forms::Form* OpenDocumentsForm() { return DocumentsWindowSlot() ? DocumentsWindowSlot()->form() : nullptr; }

DocumentSession* OpenDocumentSession() { return DocumentsWindowSlot() ? &DocumentsWindowSlot()->session() : nullptr; }

uikit::DuiCheckBox* OpenDocumentsNumberingBox() {
  return DocumentsWindowSlot() ? DocumentsWindowSlot()->numbering() : nullptr;
}

uikit::DuiLabel* OpenDocumentsCaption(const std::string& name) {
  return DocumentsWindowSlot() ? DocumentsWindowSlot()->caption(name) : nullptr;
}

}  // namespace documents
