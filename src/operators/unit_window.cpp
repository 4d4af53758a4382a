/*
 * Lets the user add, change, delete and print accounting units, with a grid of the stored units
 * above five edit boxes. Selecting a grid row copies it into the boxes; a button press sends the
 * boxes or the current row to AddUnit, ModifyUnit or DeleteUnit, and the grid is altered only
 * after that call reports success. Changes and deletions are also collected in order, and
 * ShowUnitWindow returns them when the modal run ends. Opening needs Created to run first, since
 * it attaches the kit host and fills the grid.
 */
#include "unit_window.h"

#include <QImage>
#include <QObject>
#include <iterator>

#include "core/typed_work.h"
#include "operators/operator_tables.h"
#include "operators/units.h"
#include "operators/window_parts.h"
#include "platform/forms/control_adder.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/grid/grid_control.h"
#include "uikit/dui_window.h"
#include "uikit/message_box.h"

using platform::forms::ControlAdder;
using platform::forms::ControlKind;
using platform::forms::EventKind;

namespace operators {

namespace {

// The index of a box is also its grid column, its header and its label, and Boxes() passes the
// texts on in this order. Reordering one array alone would put values in the wrong field; the last
// box carries the phone value.
constexpr const char* kBoxes[] = {"代码编辑框", "名称编辑框", "地址编辑框", "法人编辑框", "税号编辑框"};
constexpr const char* kHeaders[] = {"单位代码", "单位名称", "单位地址", "法人代表", "联系电话"};
// Shares of kGridWidth, rounded down in Created: 620 * 23 / 100 gives 142. The five come to 95
// percent, or 587 of the 620.
constexpr int kWidthPercent[] = {12, 23, 28, 12, 20};
constexpr int kGridWidth = 620;

platform::forms::Form* g_activeUnitWindow = nullptr;
class UnitWindow;
UnitWindow* g_activeWindow = nullptr;

constexpr const char* kUnitButtons[][2] = {
    {"按钮1", "新建"}, {"按钮23", "保存"}, {"按钮2", "修改"}, {"按钮24", "删除"}, {"按钮3", "打印"}};

platform::forms::FormDefinition UnitForm() {
  platform::forms::FormDefinition d;
  d.name = kUnitWindowName;
  d.caption = kUnitWindowName;
  d.width = 660;
  d.height = 490;
  d.frameless = true;  // the kit draws frame, icon, title and close button
  d.resizable = false;
  const ControlAdder add(d);
  add(kUnitTableGrid, ControlKind::Grid, 20, 40, kGridWidth, 250);
  const char* labels[] = {"*单位编号：", "*单位名称：", "单位地址：", "法人代表：", "联系电话："};
  const int left[] = {20, 330, 20, 330, 20};
  const int top[] = {310, 310, 342, 342, 374};
  for (int i = 0; i < 5; ++i) {
    add(std::string("标签") + std::to_string(i + 1), ControlKind::Label, left[i], top[i] + 3, 80, 20,
        {{"text", labels[i]}});
    add(kBoxes[i], ControlKind::Edit, left[i] + 84, top[i], 210, 24);
  }
  // Buttons start at 110, 200, 290, 380 and 470; the last ends at 550, leaving 110 on each side of
  // the 660 wide form.
  for (int i = 0; i < 5; ++i)
    add(kUnitButtons[i][0], ControlKind::Button, 110 + 90 * i, 430, 80, 30, {{"text", kUnitButtons[i][1]}});
  add(kUnitSkinPicture, ControlKind::PictureBox, 0, 0, 0, 0, {{"visible", "0"}});
  return d;
}

// Holds the state of one showing of the window. The form's handlers share ownership of it with
// ShowUnitWindow, so it can outlive the form and still give its changes.
class UnitWindow {
 public:
  UnitWindow(platform::forms::Form& form, UnitWindowSetup setup)
      : form_(form), setup_(std::move(setup)), typed_(form, {std::begin(kBoxes), std::end(kBoxes)}) {}

  platform::grid::GridModel& Grid() { return form_.Grid(kUnitTableGrid)->model(); }

  ~UnitWindow() { host_.reset(); }

  uikit::DuiWindow* Host() const { return host_.get(); }

  void Created() {
    const std::vector<std::uint8_t> skin = MainSkinPicture(setup_.programFolder, setup_.mainCaption);
    form_.SetPicture(kUnitSkinPicture, QImage::fromData(skin.data(), static_cast<int>(skin.size())));
    // Without a kit there is no host, and Message shows nothing; Delete then does nothing either,
    // as it cannot ask its question.
    if (setup_.kit) {
      host_ = std::make_unique<uikit::DuiWindow>(*setup_.kit);
      uikit::AttachOptions options;
      options.ThemeColour = 0xFFFFFF;
      options.CaptionFlags = uikit::CaptionIcon | uikit::CaptionTitle | uikit::CaptionClose;
      options.FixedSize = true;
      host_->Attach(form_, skin, options);
    }

    std::vector<std::string> headers;
    std::vector<int> widths;
    for (int c = 0; c < 5; ++c) {
      headers.push_back(kHeaders[c]);
      widths.push_back(kGridWidth * kWidthPercent[c] / 100);
    }
    SetUpHeaderGrid(Grid(), headers, widths, false);
    std::vector<UnitRecord> units;
    std::string error;
    if (!ReadUnits(UnitTablePath(setup_.programFolder), setup_.tablePassword(), units, &error)) Message(error, 16);
    for (const auto& u : units) AppendRow({UnitCodeText(u.code), u.name, u.address, u.legal, u.phone});
    // Connected after the rows are in, so filling the grid does not copy rows into the boxes.
    QObject::connect(form_.Grid(kUnitTableGrid), &platform::grid::GridControl::currentCellChanged,
                     [this](int row, int) { ShowInBoxes(row); });
    typed_.KeepAsSaved();
  }

  // The boxes hold what was typed since a unit was shown, 新建 emptied them or a save took.
  bool Unsaved() const { return typed_.Unsaved(); }
  // The typed unit saved as its button would: a new one added, the unit shown modified.
  void SaveTyped() {
    // A refused save returns from Add or Modify before KeepAsSaved, so the boxes still count as
    // unsaved afterwards.
    if (shownRow_ < 0)
      Add();
    else
      Modify();
  }

  const std::vector<UnitListChange>& Changes() const { return changes_; }
  void Destroyed() {
    // The host is detached while the form is going away, because this object may live on until
    // ShowUnitWindow returns.
    if (host_ && host_->IsAttached()) host_->DetachNow();
  }

  void Click(const std::string& button) {
    if (button == "按钮1") ClearBoxes();
    if (button == "按钮23") Add();
    if (button == "按钮2") Modify();
    if (button == "按钮24") Delete();
    if (button == "按钮3" && setup_.print) setup_.print(Grid(), "核算单位汇总表");
  }

 private:
  UnitBoxes Boxes() const {
    return {form_.Text(kBoxes[0]), form_.Text(kBoxes[1]), form_.Text(kBoxes[2]), form_.Text(kBoxes[3]),
            form_.Text(kBoxes[4])};
  }
  // Built anew for each operation, so the password is asked for at the time of use.
  UnitSetup Setup() const {
    return {setup_.programFolder, setup_.templateUnitFolder, setup_.tablePassword(), setup_.signedInUnitCode};
  }
  // Row 0 is the header, so a current row of 0 or below means that no unit is selected.
  int CurrentDataRow() { return Grid().currentRow() >= 1 ? Grid().currentRow() : -1; }

  void AppendRow(const std::vector<std::string>& cells) {
    auto& grid = Grid();
    // The old row count is the index of the new row: with the header and three units it is 4, and
    // the unit lands in row 4.
    const int row = grid.rowCount();
    grid.setRowCount(row + 1);
    for (int c = 0; c < 5; ++c) grid.setText(row, c, cells[c]);
  }
  void ShowInBoxes(int row) {
    // The header or no current cell leaves the boxes and shownRow_ as they were.
    if (row < 1) return;
    for (int c = 0; c < 5; ++c) form_.SetText(kBoxes[c], Grid().text(row, c));
    shownRow_ = row;
    // What was just shown becomes the baseline, so only later typing makes Unsaved() true.
    typed_.KeepAsSaved();
  }
  void ClearBoxes() {
    for (const char* box : kBoxes) form_.SetText(box, "");
    shownRow_ = -1;
    typed_.KeepAsSaved();
  }
  void Show(const UnitOutcome& outcome) {
    // Only the last message can carry the error icon: of two messages with errorIcon set, the
    // first gets 0 and the second 16.
    for (std::size_t i = 0; i < outcome.messages.size(); ++i)
      Message(outcome.messages[i], i + 1 == outcome.messages.size() && outcome.errorIcon ? 16 : 0);
  }
  void Message(const std::string& text, int icon) {
    if (setup_.kit) uikit::ShowMessageBox(*setup_.kit, form_, text, 0, "提示：", icon);
  }

  void Add() {
    const UnitBoxes boxes = Boxes();
    const UnitOutcome outcome = AddUnit(Setup(), boxes);
    Show(outcome);
    if (!outcome.ok) return;
    // The typed code can go into the grid as it is: AddUnit accepts only digits without a leading
    // zero, so it equals what UnitCodeText would give after a reload.
    AppendRow({boxes.code, boxes.name, boxes.address, boxes.legal, boxes.phone});
    typed_.KeepAsSaved();
  }
  void Modify() {
    const int row = CurrentDataRow();
    if (row < 0) return;
    const UnitBoxes boxes = Boxes();
    // The grid still holds the stored code and name here, and ModifyUnit finds the record by both
    // of them, not by the boxes.
    const UnitOutcome outcome = ModifyUnit(Setup(), Grid().text(row, 0), Grid().text(row, 1), boxes);
    Show(outcome);
    if (!outcome.ok) return;
    // Recorded before the cells are overwritten, since column 0 still has the old code that the
    // operators' lists were searched for. A change of name alone is recorded too, with the same
    // code on both sides.
    changes_.push_back({Grid().text(row, 0), boxes.name, boxes.code});
    const std::string cells[] = {boxes.code, boxes.name, boxes.address, boxes.legal, boxes.phone};
    for (int c = 0; c < 5; ++c) Grid().setText(row, c, cells[c]);
    typed_.KeepAsSaved();
  }
  void Delete() {
    const int row = CurrentDataRow();
    if (row < 0 || !setup_.kit) return;
    if (uikit::ShowMessageBox(*setup_.kit, form_, kDeleteUnitQuestion, 1, "提示：", 0) != uikit::MbConfirm) return;
    const UnitOutcome outcome = DeleteUnit(Setup(), Grid().text(row, 0));
    Show(outcome);
    if (!outcome.ok) return;
    // The code must be read before removeRows; the empty newCode marks a deletion.
    changes_.push_back({Grid().text(row, 0), {}, {}});
    Grid().removeRows(row);
    // Runs after the removal, so the boxes end up empty even if removing the row selected another
    // one, and shownRow_ no longer points at a row that has gone.
    ClearBoxes();
  }

  platform::forms::Form& form_;
  UnitWindowSetup setup_;
  std::unique_ptr<uikit::DuiWindow> host_;
  std::vector<UnitListChange> changes_;
  core::TypedWork typed_;  // the five boxes as last shown or saved
  int shownRow_ = -1;      // the grid row the boxes show, -1 for a new unit
};

}  // namespace

platform::forms::Form* ActiveUnitWindow() { return g_activeUnitWindow; }
uikit::DuiWindow* ActiveUnitWindowHost() { return g_activeWindow ? g_activeWindow->Host() : nullptr; }

std::vector<UnitListChange> ShowUnitWindow(platform::forms::Form* owner, const UnitWindowSetup& setup) {
  auto* form = new platform::forms::Form(UnitForm());
  auto window = std::make_shared<UnitWindow>(*form, setup);
  form->On("", EventKind::Created, [window](platform::forms::Event&) { window->Created(); });
  form->On("", EventKind::Destroyed, [window](platform::forms::Event&) { window->Destroyed(); });
  core::AskBeforeClosing(*form, {"是否保存当前核算单位？", [window] { return window->Unsaved(); },
                                 [window] { window->SaveTyped(); }, core::KitGroup::System});
  for (const auto& button : kUnitButtons) {
    const std::string name = button[0];
    form->On(name, EventKind::Click, [window, name](platform::forms::Event&) { window->Click(name); });
  }
  // The earlier pointer is put back after the modal run, so ActiveUnitWindowHost never reaches
  // into a window that has ended.
  UnitWindow* previous = g_activeWindow;
  g_activeWindow = window.get();
  RunModal(form, owner, g_activeUnitWindow);
  g_activeWindow = previous;
  return window->Changes();
}

}  // namespace operators
