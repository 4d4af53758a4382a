/*
 * Shows the backup window and turns its buttons, grid and switches into calls on the backup
 * functions. Wire connects the form's events to one BackupWindow object, and Created then fills
 * the controls from the settings file. Backup and Restore each run under a BusyGuard, and `busy_`
 * keeps a second run from starting meanwhile. `loading_` tells a switch set by the code from one
 * set by the user, so that only the user's choice is written to the file.
 */
#include "datamgmt/backup_window.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/help_manual.h"
#include "core/kit_form_surface.h"
#include "datamgmt/backup.h"
#include "datamgmt/files_beside_the_books.h"
#include "datamgmt/kept_units.h"
#include "platform/forms/control_adder.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/fs/fs_error.h"
#include "platform/grid/grid_control.h"
#include "platform/grid/grid_types.h"
#include "platform/text/number_text.h"
#include "uikit/dui_label.h"

namespace datamgmt {

using platform::forms::ControlAdder;
using platform::forms::ControlKind;
using platform::forms::Event;
using platform::forms::EventKind;

namespace {

constexpr int kTimeColumn = 1;
constexpr int kChoiceColumn = 2;
// The position in this list is the stored value: "打开" is saved as "0" and "关闭" as "1". Swapping
// them would reverse the settings already saved.
constexpr const char* kOnOffItems = "打开\n关闭";
// Read by the same index as kSwitches, 0 for the start of the day and 1 for shutdown, so both
// arrays must keep the same order.
const char* const kSwitchSections[] = {"是否开机备份", "是否关机备份"};
const char* const kSwitches[] = {kStartSwitch, kShutdownSwitch};

platform::forms::FormDefinition BackupWindowDefinition() {
  platform::forms::FormDefinition d;
  d.name = kBackupWindowName;
  d.caption = kBackupWindowName;
  d.width = 654;
  d.height = 340;
  const ControlAdder add(d);
  add("标签1", ControlKind::Label, 24, 70, 80, 24, {{"text", "数据备份路径："}});
  add(kBackupFolderEdit, ControlKind::Edit, 110, 70, 420, 24);
  add(kBackupPickButton, ControlKind::Button, 540, 70, 80, 24, {{"text", "打开"}});
  add("标签2", ControlKind::Label, 24, 110, 80, 24, {{"text", "数据恢复选项：："}});
  add(kBackupGrid, ControlKind::Grid, 110, 106, 510, 106);
  add("标签4", ControlKind::Label, 24, 232, 100, 22, {{"text", "开机自动备份："}});
  add(kStartSwitch, ControlKind::ComboBox, 124, 232, 90, 22, {{"items", kOnOffItems}});
  add("标签5", ControlKind::Label, 330, 232, 100, 22, {{"text", "关机自动备份："}});
  add(kShutdownSwitch, ControlKind::ComboBox, 430, 232, 90, 22, {{"items", kOnOffItems}});
  add(kBackupButton, ControlKind::Button, 110, 270, 100, 30, {{"text", "备份"}});
  add(kRestoreButton, ControlKind::Button, 275, 270, 100, 30, {{"text", "恢复"}});
  add(kBackupExitButton, ControlKind::Button, 440, 270, 100, 30, {{"text", "退出"}});
  // The interval is 0 except during a backup: Backup sets 10 for the run and 0 again after it.
  add(kBackupTimer, ControlKind::Timer, 0, 0, 0, 0, {{"interval", "0"}});
  add(kBackupProgress, ControlKind::ProgressBar, 110, 310, 330, 16,
      {{"min", "0"}, {"max", "100"}, {"value", "0"}, {"visible", "0"}});
  add(kBackupRunningLabel, ControlKind::Label, 450, 308, 120, 20, {{"text", "备份正在运行"}, {"visible", "0"}});
  return d;
}

class BackupWindow {
 public:
  BackupWindow(platform::forms::Form* form, DataWindowSetup setup) : form_(form), setup_(std::move(setup)) {}

  // Has to run before the form is opened, so that the Created handler is in place. The handlers
  // hold a plain `this`, so the object must outlive the form's events.
  void Wire() {
    form_->On("", EventKind::Created, [this](Event&) { Created(); });
    WireClosing(*form_, kBackupExitButton, busy_);
    form_->On(kBackupButton, EventKind::Click, [this](Event&) { Backup(); });
    form_->On(kRestoreButton, EventKind::Click, [this](Event&) { Restore(); });
    form_->On(kBackupPickButton, EventKind::Click, [this](Event&) { PickFolder(); });
    form_->On(kBackupTimer, EventKind::Timer, [this](Event&) { Tick(); });
    form_->On(kBackupGrid, EventKind::GridEvent, [this](Event& e) {
      if (e.index == platform::grid::kEventCellClicked || e.index == platform::grid::kEventContentChanged)
        ChoiceClicked(e.row, e.column);
    });
    // The index is captured by value, because the loop variable is gone when an event arrives.
    for (int i = 0; i < 2; ++i)
      form_->On(kSwitches[i], EventKind::Change, [this, i](Event&) {
        if (!loading_) SwitchChanged(i);
      });
  }

  void Closed() {
    // `kit_` is null before Created has run, and stays null when no frame was attached.
    if (kit_) kit_->Detach();
  }

 private:
  platform::grid::GridModel& Grid() const { return form_->Grid(kBackupGrid)->model(); }

  void Created() {
    kit_ = AttachDataWindowFrame(*form_, setup_);
    if (kit_) {
      kit_->AddBanner(56, 164);
      kit_->PlaceBanner(15, 56, 624, 164);
      // On the window's skin, which is dark by default; the switches' captions as well.
      for (const char* caption : {"标签1", "标签2", "标签4", "标签5"})
        kit_->DrawLabel(caption, core::SkinCaptionLook());
    }
    // The rows must exist before the times below are put into them.
    SetUpGrid();
    const DataPlace& place = setup_.place;
    form_->SetText(kBackupFolderEdit, ReadDataSetting(place, "备份目录", "路径"));
    Grid().setText(kManualRow, kTimeColumn, ReadDataSetting(place, "备份目录", "备份时间"));
    Grid().setText(kStartOfDayRow, kTimeColumn, ReadDataSetting(place, "自动备份", "备份时间1"));
    Grid().setText(kShutdownRow, kTimeColumn, ReadDataSetting(place, "自动备份", "备份时间2"));
    for (int i = 0; i < 2; ++i) ShowStoredSwitch(i);
  }

  // The switch as the settings file holds it: "0" on, "1" off; anything else
  // read from the file counts as off.
  void ShowStoredSwitch(int which) {
    // The last "1" is the fallback, so a switch that was never saved shows as off.
    const std::string value = ReadDataSetting(setup_.place, kSwitchSections[which], "1", "1");
    // A Change event raised by SetListIndex would otherwise reach SwitchChanged and write back
    // what was only just read.
    loading_ = true;
    form_->SetListIndex(kSwitches[which], value == "0" ? 0 : 1);
    loading_ = false;
  }

  void SetUpGrid() {
    platform::grid::GridModel& grid = Grid();
    grid.setColumnCount(3);
    // One heading row and three choices. The grid's row numbers are the RestoreRow values 1 to 3,
    // which is why ticks and times can be addressed with them directly, while the titles array
    // needs `r - 1`.
    grid.setRowCount(4);
    grid.setFixedRows(1);
    grid.setFixedColumns(1);
    const char* const titles[] = {"备份名称", "备份时间", "从中恢复"};
    for (int c = 0; c < 3; ++c) grid.setText(0, c, titles[c]);
    for (int r = 1; r <= 3; ++r) grid.setText(r, 0, kRestoreRowTitles[r - 1]);
    const int width = form_->Geometry(kBackupGrid).width();
    const double shares[] = {0.30, 0.53, 0.15};
    // The cast cuts off fractions. A width of 510 gives 153, 270 and 76, together 499, and the
    // remaining 11 stay free at the right.
    for (int c = 0; c < 3; ++c) grid.setColumnWidth(c, static_cast<int>(width * shares[c]));
    grid.updateColumnFormat(kChoiceColumn, [](platform::grid::ColumnFormat& f) { f.type = platform::grid::kCheck; });
    // Four short rows that always fit: no scroll bars.
    grid.setAllRowHeights(22);
    // Four rows of 22 take 88 of the grid's defined height of 106.
    form_->Grid(kBackupGrid)->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    form_->Grid(kBackupGrid)->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  }

  void PickFolder() {
    std::string path;
    platform::forms::FolderDialog("请选择一个空白目录", form_->Text(kBackupFolderEdit), &path, form_->Window());
    form_->SetText(kBackupFolderEdit, path);
  }

  // The controls handed to the BusyGuard of both a backup and a restore. A new control that can
  // start or change something belongs in this list too.
  std::vector<std::string> Commands() const {
    return {kBackupButton,     kRestoreButton, kBackupExitButton, kBackupPickButton,
            kBackupFolderEdit, kBackupGrid,    kStartSwitch,      kShutdownSwitch};
  }

  void Backup() {
    if (busy_ || !MayAct(setup_)) return;
    const std::string folder = form_->Text(kBackupFolderEdit);
    if (folder.empty()) {
      DataMessage(*form_, "没有备份路径，请选择路径");
      return;
    }
    std::string time, error;
    std::vector<UndescribedBook> leftOut;
    bool done = false;
    {
      // The guard lives only in this block, so it is gone before a message is shown below.
      BusyGuard guard(*form_, Commands(), busy_);
      form_->SetTimerInterval(kBackupTimer, 10);
      form_->SetText(kBackupRunningLabel, "备份正在运行");
      form_->SetVisible(kBackupRunningLabel, true);
      form_->SetVisible(kBackupProgress, true);
      done = ManualBackup(setup_.place, folder, setup_.now(), &time, &error, &BusyGuard::Step, &leftOut);
      // Stopped before the bar is set to 100; a later tick would take it from there back to 1.
      form_->SetTimerInterval(kBackupTimer, 0);
    }
    if (!done) {
      form_->SetVisible(kBackupRunningLabel, false);
      form_->SetVisible(kBackupProgress, false);
      DataMessage(*form_, error, 16);
      return;
    }
    // The text ManualBackup recorded, shown without reading the settings again. After a failure
    // the row keeps the time of the last good backup.
    Grid().setText(kManualRow, kTimeColumn, time);
    form_->SetValue(kBackupProgress, 100);
    form_->SetText(kBackupRunningLabel, "备份完成");
    const std::string notice = LeftOutNotice(leftOut, "备份");
    DataMessage(*form_, notice.empty() ? std::string("备份完成") : "备份完成\n" + notice);
  }

  void Tick() {
    // The bar shows that work goes on, not how much is done: it climbs by 1 a tick, and the tick
    // after 100 sets it to 0 and then 1.
    if (form_->Value(kBackupProgress) >= 100) form_->SetValue(kBackupProgress, 0);
    form_->SetValue(kBackupProgress, form_->Value(kBackupProgress) + 1);
  }

  bool Ticked(int row) const { return Grid().text(row, kChoiceColumn) == "1"; }

  // At most one row is chosen: ticking one clears the others.
  void ChoiceClicked(int row, int column) {
    // Unticking a row returns here, so having no row chosen is possible. Clearing another row
    // below may raise a content event of its own; that row is no longer ticked by then, and the
    // nested call ends here as well.
    if (column != kChoiceColumn || row < kManualRow || row > kShutdownRow || !Ticked(row)) return;
    for (int other = kManualRow; other <= kShutdownRow; ++other)
      if (other != row && Ticked(other)) Grid().setText(other, kChoiceColumn, "0");
  }

  void SwitchChanged(int which) {
    const int index = form_->ListIndex(kSwitches[which]);
    if (index < 0) return;
    // Cleared first, so that a reason found after a failed write belongs to this write and not to
    // an earlier file error. If none was set, the message goes out without one.
    platform::SetFsLastError({});
    if (WriteDataSetting(setup_.place, kSwitchSections[which], "1", std::to_string(index))) return;
    const std::string why = platform::FsLastReason().empty() ? std::string() : "：" + platform::FsLastError();
    // The switch goes back to what stays stored, which the next start acts on.
    ShowStoredSwitch(which);
    DataMessage(*form_, "设置无法保存" + why, 16);
  }

  void Restore() {
    if (busy_) return;
    int row = 0;
    // Stops at the first ticked row; 0 is no RestoreRow value and so can stand for "none".
    for (int r = kManualRow; r <= kShutdownRow && row == 0; ++r)
      if (Ticked(r)) row = r;
    if (row == 0) {
      DataMessage(*form_, "恢复不能进行,请在表中选择一个恢复选项", 32);
      return;
    }
    // The time shown in the grid matters only for the automatic rows; the manual row ignores it.
    const RestoreSource source = SourceOfRow(setup_.place, row, Grid().text(row, kTimeColumn));
    if (source.archive.empty()) {
      DataMessage(*form_, "备份数据不存在", source.missingIcon);
      return;
    }
    // Both questions come before the guard and the restore, so a refusal at either leaves the data
    // untouched.
    if (!DataConfirm(*form_, "数据将要还原到" + source.timeText + "，恢复后将不可还原，确定吗")) return;
    if (!ReadyToReplaceData(*form_, setup_)) return;
    std::string error;
    std::vector<std::string> kept;
    bool restored = false;
    {
      BusyGuard guard(*form_, Commands(), busy_);
      restored = RestoreFromRow(setup_.place, row, source, &error, &kept);
    }
    if (!restored) {
      // A failure of the restore itself already says so; others are named here.
      DataMessage(*form_, error.starts_with("恢复失败") ? error : "恢复失败\n" + error, 16);
      return;
    }
    DataMessage(*form_, kept.empty() ? std::string("恢复成功") : "恢复成功\n" + KeptUnitsNotice(kept));
    // Comes last, after the message that is shown over this form.
    CloseOverReplacedData(*form_, setup_);
  }

  platform::forms::Form* form_;
  DataWindowSetup setup_;
  std::unique_ptr<core::KitFormSurface> kit_;
  // Handed to WireClosing and to each BusyGuard; Backup and Restore return at once while it is
  // true.
  bool busy_ = false;
  bool loading_ = false;
};

}  // namespace

platform::forms::Form* OpenBackupWindow(const DataWindowSetup& setup) {
  auto* form = new platform::forms::Form(BackupWindowDefinition());
  auto window = std::make_shared<BackupWindow>(form, setup);
  window->Wire();
  core::OpenManualOnF1(*form, setup.place.programFolder);
  // The closing callback holds the shared pointer, and nothing else does once this function
  // returns. It keeps the BackupWindow alive for the handlers that Wire connected.
  return OpenDataForm(form, setup.owner, false, [window] { window->Closed(); });
}

}  // namespace datamgmt
