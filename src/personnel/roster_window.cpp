/*
 * Runs the main staff window: a toolbar and links above a report viewer listing the staff table or
 * the last query's result. RosterWindow owns the RosterView that its report, its layout and the
 * other personnel windows work with. Toolbar, links, menus and the functions at the end all lead
 * to Command or OpenSetting by number. Rebuild makes a new report and is needed when the set of
 * columns changes, while Refresh updates the query label and has the viewer refresh the existing
 * report. A single slot holds the open window; with none open, the functions that reach it return
 * null or -1 or do nothing. Several other windows are reached through callbacks set beforehand
 * with SetRosterOpeners.
 */
#include "personnel/roster_window.h"

#include <QWidget>
#include <algorithm>
#include <memory>
#include <vector>

#include "core/kit_form_surface.h"
#include "core/kit_image_buttons.h"
#include "core/one_modeless_window.h"
#include "core/program_lifetime.h"
#include "core/scoped_table.h"
#include "core/table_lookup.h"
#include "core/table_transaction.h"
#include "core/window_helpers.h"
#include "personnel/column_designer_window.h"
#include "personnel/column_visibility_window.h"
#include "personnel/department_window.h"
#include "personnel/extension_window.h"
#include "personnel/personnel_dialogs.h"
#include "personnel/staff_table.h"
#include "platform/forms/control_adder.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/report/report_api.h"
#include "platform/table/table.h"
#include "printing/column_print_setup_window.h"
#include "uikit/dui_button.h"
#include "uikit/dui_label.h"
#include "uikit/message_box.h"

namespace personnel {

using platform::forms::ControlAdder;
using platform::forms::ControlKind;
using platform::forms::Event;
using platform::forms::EventKind;
using platform::forms::Form;

namespace {

// The place in this list, counted from 1, is the number Command switches on: "删除" is third and
// runs case 3. Reordering the captions means reordering the cases.
const std::vector<std::string> kToolCaptions{"新建", "修改", "删除", "打印", "打印设置", "查询", "表格扩展", "列调整"};
// Captions, widths and offsets are parallel arrays of five. The first four captions also form the
// names of the settings menu items, which Wire puts together again to attach its handlers.
const char* const kLinkCaptions[] = {"设置栏目", "设置卡片", "设置部门", "设置选填内容", "应用扩展"};
const int kLinkWidths[] = {70, 70, 70, 80, 75};
// At a window width of 1100 the first link starts at 1100 - 370 = 730 and, being 70 wide, ends at
// 800, where the second begins.
const int kLinkOffsets[] = {370, 300, 230, 160, 79};  // from the window's right edge
constexpr int kViewerTop = 138;
constexpr int kTitleLeft = 16, kTitleWidth = 800, kTitleGap = 8;
constexpr uikit::Argb kCaptionWhite = 0xC8FFFFFF;  // white, alpha 200

// Created on first use with empty callbacks, so each one is tested before it is called.
RosterOpeners& Openers() {
  static RosterOpeners openers;
  return openers;
}

class RosterWindow {
 public:
  // The context is taken by value, so moving its parts out does not disturb the caller's copy.
  RosterWindow(Form* form, PersonnelContext context) : form_(form), mayAct_(std::move(context.mayAct)) {
    view_.files = std::move(context.files);
    view_.title = context.registeredUnitName + kRosterTitleSuffix;
  }

  void Wire();
  // The links were created on the kit's host, so they are destroyed while the kit is still
  // attached.
  void Closed() {
    links_.clear();
    if (kit_) kit_->Detach();
  }
  Form* form() const { return form_; }
  RosterView& view() { return view_; }
  int SelectedRow() const;
  void Refresh();
  void Rebuild();
  void Command(int n);
  void OpenSetting(int n);

 private:
  bool Created();
  void AttachKit();
  void Layout(int width, int height);
  void KitClicked(const uikit::KitControlEvent& event);
  void Delete();
  // Reads the layout again after it may have been saved elsewhere. The columns must be loaded by
  // then, since their widths can decide the orientation.
  void ReloadLayout() {
    view_.layout = RosterPrintLayout(view_.files.Settings(), kRosterCaption, kRosterLayoutReloadDefault, view_.columns);
  }
  int Say(const std::string& text, int buttons = 0, int icon = 0) const;
  void CountShown(int count);
  // Can be null, so callers test the result before using it.
  platform::report::ReportViewer* Viewer() const { return form_->ReportViewer(kRosterViewer); }

  // Without a callback, acting is allowed.
  bool MayAct() const { return !mayAct_ || mayAct_(); }

  Form* form_;
  std::function<bool()> mayAct_;
  // The report's events refer to this member directly, so the window object must stay in place
  // while the report is in use.
  RosterView view_;
  // Empty until the first Rebuild, which is why printing and deleting test it.
  platform::report::ReportHandle report_;
  std::unique_ptr<core::KitFormSurface> kit_;
  core::KitImageButtonRow toolbar_;
  std::vector<std::unique_ptr<uikit::DuiButton>> links_;
  // These three point at labels drawn by the kit and stay null when the window runs without one.
  uikit::DuiLabel* titleLabel_ = nullptr;
  uikit::DuiLabel* countLabel_ = nullptr;
  uikit::DuiLabel* queryLabel_ = nullptr;
};

// Returned by reference so that OpenOneModelessWindow can write the slot itself.
RosterWindow*& RosterWindowSlot() {
  static RosterWindow* open = nullptr;
  return open;
}

platform::forms::FormDefinition RosterWindowDefinition() {
  platform::forms::FormDefinition d;
  d.name = kRosterCaption;
  d.caption = kRosterCaption;
  d.width = 1100;
  d.height = 700;
  const ControlAdder add(d);
  add("标题标签", ControlKind::Label, kTitleLeft, 39, kTitleWidth, 30);
  add("人数标签", ControlKind::Label, 16, 110, 184, 24);
  add("查询标签", ControlKind::Label, 210, 110, 300, 24);
  add(kRosterViewer, ControlKind::ReportViewer, 8, kViewerTop, 1084, 554);
  platform::forms::MenuDefinition settings("设置项目", "设置项目");
  for (int i = 0; i < 4; ++i) settings.items.emplace_back(std::string("菜单") + kLinkCaptions[i], kLinkCaptions[i]);
  d.menus.push_back(settings);
  platform::forms::MenuDefinition wake("唤醒", "唤醒");
  wake.items.emplace_back("菜单生日唤醒", "生日唤醒");
  d.menus.push_back(wake);
  return d;
}

int RosterWindow::Say(const std::string& text, int buttons, int icon) const {
  return ShowPersonnelMessage(*form_, text, buttons, icon);
}

// Called by the report after each fetch. The text is kept in the view because the extension report
// prints it from there.
void RosterWindow::CountShown(int count) {
  view_.countText = "共" + std::to_string(count) + "人";
  form_->SetText("人数标签", view_.countText);
  if (countLabel_) countLabel_->Text(view_.countText);
}

int RosterWindow::SelectedRow() const {
  platform::report::ReportViewer* viewer = Viewer();
  return viewer ? viewer->SelectedRow() : -1;
}

// Builds a new report from the current view and puts it in the viewer. Without a viewer the report
// is still made, so printing has something to work with.
void RosterWindow::Rebuild() {
  platform::report::ReportViewer* viewer = Viewer();
  // Read before the viewer is stopped and given another report, as the selection is to be restored
  // at the end.
  const int selected = SelectedRow();
  // The viewer is stopped before the report it shows is replaced.
  if (viewer) platform::ReportViewerStop(*viewer);
  platform::ReportCreate(report_);
  BuildRosterReport(*report_, view_, RosterReportKind::Roster);
  platform::ReportBindEvents(*report_,
                             RosterReportEvents(
                                 *report_, view_, RosterReportKind::Roster, [this](int count) { CountShown(count); },
                                 [this](const std::string& why) { Say("无法读出职工记录：" + why, 0, 16); }));
  if (!viewer) return;
  platform::ReportViewerSetReport(*viewer, report_);
  platform::ReportViewerStart(*viewer);
  // Restores the row by position, not by person: if the records have changed, another one may be
  // selected.
  viewer->SelectRow(selected);
}

// For changed records or a changed query. The report's columns are not built again here; that
// takes Rebuild.
void RosterWindow::Refresh() {
  form_->SetText("查询标签", view_.query);
  if (queryLabel_) queryLabel_->Text(view_.query);
  if (platform::report::ReportViewer* viewer = Viewer()) platform::ReportViewerRefresh(*viewer);
}

void RosterWindow::AttachKit() {
  // Without the globals the window does without the kit and keeps to its plain form controls; Wire
  // then handles resizing itself.
  if (!core::GlobalsExist()) return;
  core::KitFormSurfaceSetup setup = core::ModuleWindowSetup(view_.files.books.ProgramFolder(), "子窗", 5, 0xFFFFFF,
                                                            "点我可以换肤哟", core::KitGroup::Personnel);
  // The kit reports clicks and size changes through these two callbacks, so Layout does not also
  // have to run from the form's Resized event.
  kit_ = std::make_unique<core::KitFormSurface>(
      *form_, setup, [this](const uikit::KitControlEvent& event) { KitClicked(event); },
      [this](int width, int height) { Layout(width, height); });
  kit_->Attach();
  kit_->AddBanner(32, 100);
  uikit::LabelOptions look;
  look.TextColour = kCaptionWhite;
  look.Font.Style = 1;
  queryLabel_ = &kit_->DrawLabel("查询标签", look);
  core::ImageButtonRowLook toolLook;
  toolLook.textColour = kCaptionWhite;
  toolbar_.Create(kit_->Host(), view_.files.books.ProgramFolder(), kToolCaptions, toolLook);
  uikit::ButtonOptions linkLook;
  for (int i = 0; i < 5; ++i) {
    auto link = std::make_unique<uikit::DuiButton>(kit_->Host().Kit());
    // The x of 0 is provisional; Layout moves each link to its offset from the right edge.
    link->Create(kit_->Host(), kLinkCaptions[i], 0, 110, kLinkWidths[i], 22, linkLook);
    // The order of this list matters: KitClicked turns a link's index into the number for
    // OpenSetting.
    links_.push_back(std::move(link));
  }
  uikit::LabelOptions titleLook = core::BannerTitleLook(22, 200);
  titleLook.Font.Style = 1;
  titleLook.Alignment = 0;
  titleLabel_ = &kit_->DrawLabel("标题标签", titleLook);
  uikit::LabelOptions countLook = look;
  countLook.Font.Size = 14;
  countLook.Alignment = 1;
  countLabel_ = &kit_->DrawLabel("人数标签", countLook);
}

void RosterWindow::Layout(int width, int height) {
  // The window's real size replaces the arguments when there is a window, so the Resized handler
  // can pass zeros.
  if (QWidget* w = form_->Window()) {
    width = w->width();
    height = w->height();
  }
  if (kit_) kit_->StretchBanner(width);
  // At 1100 by 700 the viewer gets 1084 by 554, the same as in the form definition; on very small
  // windows it stops shrinking at 100.
  form_->Move(kRosterViewer, 8, kViewerTop, std::max(width - 16, 100), std::max(height - kViewerTop - 8, 100));
  // At a width of 1100 the tools start at 600 and the eighth stands at 600 + 7 * 62 = 1034. The
  // title may then use 600 - 16 - 8 = 576.
  const int toolsLeft = width - 500;
  for (int i = 1; i <= toolbar_.Count(); ++i) toolbar_.PlaceLeft(i, toolsLeft + (i - 1) * 62);
  // The title keeps left of the tools, which it would cover on a window narrower than the screen.
  if (titleLabel_) titleLabel_->Move({}, {}, std::clamp(toolsLeft - kTitleLeft - kTitleGap, 0, kTitleWidth));
  for (std::size_t i = 0; i < links_.size(); ++i) links_[i]->Move(width - kLinkOffsets[i]);
}

// Image buttons are looked up in the toolbar and plain buttons among the links by control id. An
// id found in neither does nothing.
void RosterWindow::KitClicked(const uikit::KitControlEvent& event) {
  if (event.Kind == uikit::KindImageButton) {
    if (const int n = toolbar_.NumberOf(event.ControlId); n > 0) Command(n);
  } else if (event.Kind == uikit::KindButton) {
    for (std::size_t i = 0; i < links_.size(); ++i)
      if (links_[i]->GetId() == event.ControlId) OpenSetting(static_cast<int>(i) + 1);
  }
}

bool RosterWindow::Created() {
  // Comes before loading, so that the drawn labels exist when the title, query and count texts are
  // set.
  AttachKit();
  std::string why;
  // The staff table is ensured first and the columns loaded second; if either fails, the reason is
  // shown and Wire closes the form.
  if (!EnsureStaffTable(view_.files, &why) || !LoadRosterColumns(view_.files, &view_.columns, &why)) {
    Say(why, 0, 16);
    return false;
  }
  // Needs the loaded columns, because a roster too wide for the default portrait page is turned to
  // landscape.
  view_.layout = RosterPrintLayout(view_.files.Settings(), kRosterCaption, kRosterLayoutDefault, view_.columns);
  view_.mode = 1;
  form_->SetText("标题标签", view_.title);
  if (titleLabel_) titleLabel_->Text(view_.title);
  // Runs once files, columns, layout and mode are all in place, since the report is built from
  // them.
  Rebuild();
  if (kit_) core::ToggleMaximizeToWorkArea(*form_);
  if (kit_) kit_->Host().RedrawControls(std::nullopt, 1);
  return true;
}

// The permission check stands before all commands, so callers coming through RosterCommand pass it
// too. Numbers outside 1 to 8 do nothing.
void RosterWindow::Command(int n) {
  if (!MayAct()) return;
  RosterOpeners& open = Openers();
  switch (n) {
    case 1:
    case 2:
      // The flag tells a new record (true) from editing the selected one (false); a double click
      // on a row also passes false.
      if (open.staffEditor) open.staffEditor(*form_, n == 1);
      break;
    case 3: Delete(); break;
    case 4:
      if (report_) {
        // The layout in the view may have been reloaded since the report was built, by the print
        // setup or before the extension window, so it is applied again before the preview.
        ApplyLayoutToReport(*report_, view_.layout);
        platform::ReportPreview(report_, form_->Window());
      }
      break;
    case 5: {
      printing::ColumnPrintSetup setup;
      setup.iniFile = view_.files.Settings();
      setup.section = kRosterCaption;
      setup.defaultLayout = kRosterLayoutDefault;
      printing::OpenPersonnelPrintSetup(setup);
      // The setup works on the settings file, not on the view, so the layout is read back from
      // there.
      ReloadLayout();
      break;
    }
    case 6:
      if (open.query) open.query(*form_);
      break;
    case 7:
      // The extension window is given this view, so the layout is brought up to date first.
      ReloadLayout();
      OpenExtensionWindow(view_);
      break;
    case 8: OpenColumnVisibilityWindow(view_); break;
    default: break;
  }
}

void RosterWindow::OpenSetting(int n) {
  if (!MayAct()) return;
  RosterOpeners& open = Openers();
  switch (n) {
    case 1:
      // Only when the designer returns true are the columns read again. The report is rebuilt if
      // that succeeds, because its fields and columns are made from them.
      if (OpenColumnDesigner(view_.files, form_)) {
        std::string why;
        if (LoadRosterColumns(view_.files, &view_.columns, &why)) Rebuild();
      }
      break;
    case 2:
      if (open.cardDesigner) open.cardDesigner(*form_);
      break;
    case 3:
      OpenDepartmentWindow(view_.files, form_);
      Refresh();
      break;
    case 4:
      if (open.optionLists) open.optionLists(*form_);
      break;
    case 5:
      if (open.birthday) open.birthday(*form_);
      break;
    default: break;
  }
}

// The selected record goes: in the roster that record, in a query's result
// the result's row and every staff record of its 档案编号. The record under
// the selection is checked against the shown row first, so a stale view
// never deletes another record.
void RosterWindow::Delete() {
  const int row = SelectedRow();
  // Covers no selection, no report yet, and a selection beyond the last record the report holds.
  if (row < 0 || !report_ || row >= static_cast<int>(report_->Records().size())) {
    Say("请选择删除对象", 0, 32);
    return;
  }
  // Anything but the confirm button, closing the box included, leaves the tables untouched.
  if (Say("确定要删除当前选中记录吗?", 1) != uikit::MbConfirm) return;
  // The number as the user sees it, taken from the report; below it is compared with the one read
  // from the table.
  const std::string shownNumber = report_->RecordText(row, "档案编号");
  std::string why;
  bool ok = true;
  // Begun before a table is opened, so that deletions in the query result and in the staff table
  // are kept or undone together.
  core::TableTransaction save;
  if (!save.Began()) {
    Say("无法删除：" + save.Error(), 0, 16);
    return;
  }
  {
    // The surrounding block ends this table's scope before Commit or Rollback is reached.
    core::ScopedTable source = view_.files.books.Open(view_.SourceTable());
    // The shown row's record: the row-th unmarked one, as the roster lists them.
    int passed = 0;
    // The counter rises with each record offered: for row 2 the test sees 0, 1, 2 and accepts the
    // third record.
    const core::Reading<std::size_t> at =
        source ? core::GoToFirstRecord(*source, [&](const platform::Record&) { return passed++ == row; })
               : core::Reading<std::size_t>::Refused(platform::TableLastError());
    // Two failures are kept apart: a refused reading brings its own reason, while position 0 means
    // that no such row exists any more and the view is out of date.
    ok = at && *at != 0;
    if (!at)
      why = at.Refusal();
    else if (!ok)
      why = "花名册已过时，请重新选择";
    // Read before the deletion, because the staff table is searched for this number after the
    // current record has been deleted.
    const std::string number = ok ? platform::TableReadText(*source, "档案编号") : "";
    if (ok && number != shownNumber) {
      why = "花名册已过时，请重新选择";
      ok = false;
    }
    // From here each step runs only if the ones before it succeeded, so the first failure skips
    // the rest.
    ok = ok && platform::TableDeleteCurrent(*source);
    if (ok && view_.mode != 1) {
      core::ScopedTable staff = view_.files.books.Open(view_.files.StaffTable());
      ok =
          static_cast<bool>(staff) &&
          platform::TableDeleteWhere(*staff, [&](const platform::Record& r) { return r.Text("档案编号") == number; }) &&
          platform::TablePurge(*staff);
    }
    ok = ok && platform::TablePurge(*source);
    // The error is fetched inside the block, before closing the tables could replace it; a reason
    // already set is kept.
    if (!ok && why.empty()) why = platform::TableLastError();
  }
  if (!ok) {
    // Undoes whatever part of the deletion had been done, then the roster is refreshed to show the
    // tables as they stand.
    save.Rollback();
    Say("无法删除：" + why, 0, 16);
    Refresh();
    return;
  }
  if (!save.Commit()) {
    Say("无法删除：" + save.Error(), 0, 16);
    return;
  }
  Refresh();
  // Selects the same position again, which now holds the record that followed the deleted one.
  if (platform::report::ReportViewer* viewer = Viewer()) viewer->SelectRow(row);
}

void RosterWindow::Wire() {
  // A roster that could not load its table or columns closes its own form after the message.
  form_->On("", EventKind::Created, [this](Event&) {
    if (!Created()) platform::forms::CloseForm(form_);
  });
  // With a kit, Layout is called by the kit's size callback, so this handler acts only without
  // one.
  form_->On("", EventKind::Resized, [this](Event&) {
    if (!kit_) Layout(0, 0);
  });
  // The index is captured by value, giving the four settings items the numbers 1 to 4; the
  // birthday item below uses 5.
  for (int i = 0; i < 4; ++i)
    form_->On(std::string("菜单") + kLinkCaptions[i], EventKind::Menu, [this, i](Event&) { OpenSetting(i + 1); });
  form_->On("菜单生日唤醒", EventKind::Menu, [this](Event&) { OpenSetting(5); });
  if (platform::report::ReportViewer* viewer = Viewer()) {
    // The viewer is also the context object, so the connection ends when the viewer is destroyed.
    // Editing by double click passes the same permission check as the toolbar.
    QObject::connect(viewer, &platform::report::ReportViewer::rowDoubleClicked, viewer, [this](int) {
      if (Openers().staffEditor && MayAct()) Openers().staffEditor(*form_, false);
    });
    // Reports each change of row without asking for permission, as it only tells a listener which
    // record is current.
    QObject::connect(viewer, &platform::report::ReportViewer::currentRowChanged, viewer, [](int row) {
      if (Openers().currentRecordChanged) Openers().currentRecordChanged(row);
    });
  }
}

}  // namespace

// Replaces the whole set, so a callback left empty in the argument is switched off.
void SetRosterOpeners(RosterOpeners openers) { Openers() = std::move(openers); }

// Closes the open tables before the window is opened or found open, so code calling this must not
// rely on table handles it still holds.
void OpenPersonnelModule(const PersonnelContext& context) {
  platform::TableCloseAll();
  core::OpenOneModelessWindow(RosterWindowSlot(), RosterWindowDefinition, context);
}

Form* OpenRosterForm() { return RosterWindowSlot() ? RosterWindowSlot()->form() : nullptr; }
// Points at the window's own view, so it is valid only while that window exists. Changes made
// through it show after RefreshRoster, or RebuildRoster for columns.
RosterView* OpenRosterView() { return RosterWindowSlot() ? &RosterWindowSlot()->view() : nullptr; }
// Gives -1 both when no roster is open and when it has no viewer.
int RosterSelectedRow() { return RosterWindowSlot() ? RosterWindowSlot()->SelectedRow() : -1; }
void RefreshRoster() {
  if (RosterWindowSlot()) RosterWindowSlot()->Refresh();
}
void RebuildRoster() {
  if (RosterWindowSlot()) RosterWindowSlot()->Rebuild();
}
// Takes the toolbar's numbers from 1 to 8 and obeys the same permission check as a click.
void RosterCommand(int n) {
  if (RosterWindowSlot()) RosterWindowSlot()->Command(n);
}
// Takes the link numbers from 1 to 5, again subject to the permission check in OpenSetting.
void OpenRosterSettingWindow(int n) {
  if (RosterWindowSlot()) RosterWindowSlot()->OpenSetting(n);
}

}  // namespace personnel
