/*
 * Runs the statement designer: a grid, the list of the unit's statements, and the buttons and
 * menus that work on them. Form events are the way in; when the drawn kit surface exists, its
 * button clicks are turned into clicks of the hidden form buttons, so both looks share the same
 * handlers. Created prepares the grid and helper windows that the later handlers rely on. The
 * grid's file text, remembered after each load or successful save, decides whether there is
 * unsaved work. While the window is open, a static slot lets OpenDesignerSurface reach its drawn
 * parts.
 */
#include "statements/designer_window.h"

#include <QWidget>
#include <algorithm>
#include <memory>
#include <optional>

#include "core/kit_form_surface.h"
#include "core/kit_image_buttons.h"
#include "core/program_lifetime.h"
#include "core/typed_work.h"
#include "core/window_helpers.h"
#include "platform/forms/control_adder.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/grid/grid_control.h"
#include "platform/grid/grid_file.h"
#include "platform/grid/grid_operations.h"
#include "platform/text/date_time.h"
#include "printing/designer_print_setup_window.h"
#include "printing/grid_print.h"
#include "statements/designer_dialogs.h"
#include "statements/designer_grid_commands.h"
#include "statements/designer_grid_files.h"
#include "statements/designer_statement_store.h"
#include "statements/statement_table.h"
#include "uikit/dui_button.h"
#include "uikit/dui_label.h"
#include "uikit/kit_color.h"
#include "uikit/message_box.h"

namespace statements {

using platform::forms::ControlAdder;
using platform::forms::ControlKind;
using platform::forms::Event;
using platform::forms::EventKind;
using platform::grid::GridControl;

namespace {

// Places are in pixels of the client area. At width 1200 the grid runs from x 8 to 1034 (1200 -
// 174 wide) and the list starts at 1042 (1200 - 150 - 8), which leaves 8 px between them.
constexpr int kDesignerGridTop = 138;
constexpr int kDesignerListWidth = 150;
constexpr int kDesignerTitleLess = 339;     // the title is the window's width less this
// At width 1200 button 1 starts at 830, and each further one lies 80 px to the right.
constexpr int kStatementButtonsFrom = 370;  // statement button 1 lies this far left of the right edge
constexpr int kSmallButtonsFrom = 565;      // and grid button 6
constexpr int kStatusBarHeight = 22;
constexpr int kRowNumberWidth = 39;
constexpr const char* kTitle = "Tavrin软件财务报告设置中心";
constexpr const char* kStatusParts[] = {"选择起始行：0", "选择起始列：0", "选择终止行：0",  "选择终止列：0",
                                        "光标所在行：0", "光标所在列：0", "编辑状态：就绪", "显示表格当前状态"};

// Comes to 468. Grid button 5 starts at 368 and ends at 456, so the status text stands 12 px clear
// of it.
constexpr int kStatusLeft = 16 + 4 * 88 + 100;  // 100 right of grid button 5
constexpr int kStatusWidth = 200;
constexpr int kGap = 4;

struct Place {
  int x, y, width, height;
};
// Grid buttons 1 to 5 on the left under the banner; 6 to 10 smaller, towards the right.
// In a window too narrow for their usual place they move right, clear of the status
// text, as far as 8 px from the window's right edge.
Place GridButtonPlace(int number, int width) {
  if (number <= 5) return {16 + (number - 1) * 88, 110, 88, 26};
  // The wish is width - 565, but not left of 672 (468 + 200 + 4), and button 10 must end 8 px
  // inside the window. Width 1400 gives 835; width 1200 gives 672, since 635 would cover the
  // status text; width 1000 gives 592, where the right edge wins.
  const int first =
      std::min(std::max(width - kSmallButtonsFrom, kStatusLeft + kStatusWidth + kGap), width - 8 - 5 * 80);
  return {first + (number - 6) * 80, 118, 80, 20};
}
// The status text between grid buttons 5 and 6, cut where button 6 begins.
Place StatusPlace(int width) {
  // At width 1200 the room is 672 - 4 - 468 = 200, the full width. At 1000 it is 592 - 4 - 468 =
  // 120, and at 800 it is -80, which the clamp turns into 0.
  const int room = GridButtonPlace(6, width).x - kGap - kStatusLeft;
  return {kStatusLeft, 110, std::clamp(room, 0, kStatusWidth), 24};
}

// These places are a start only: LayOut computes them again on creation and on resizing. Grid
// buttons 1 to 5 are the exception, as their place does not depend on the width and LayOut leaves
// them alone.
platform::forms::FormDefinition DesignerWindowDefinition() {
  platform::forms::FormDefinition d;
  d.name = kDesignerWindowName;
  d.caption = kDesignerWindowName;
  d.width = 1200;
  d.height = 760;
  const ControlAdder add(d);
  add("标题", ControlKind::Label, 16, 39, d.width - kDesignerTitleLess, 30, {{"text", kTitle}});
  for (int n = 1; n <= kStatementButtonCount; ++n)
    add(StatementButtonName(n), ControlKind::Button, d.width - kStatementButtonsFrom + (n - 1) * 80, 32, 76, 60,
        {{"text", kStatementButtonCaptions[n - 1]}});
  for (int n = 1; n <= kGridButtonCount; ++n) {
    const Place p = GridButtonPlace(n, d.width);
    add(GridButtonName(n), ControlKind::Button, p.x, p.y, p.width, p.height, {{"text", kGridButtonCaptions[n - 1]}});
  }
  add(kDesignerGrid, ControlKind::Grid, 8, kDesignerGridTop, d.width - 174, 500);
  add(kTemplateList, ControlKind::ListBox, d.width - kDesignerListWidth - 8, kDesignerGridTop, kDesignerListWidth, 500);
  add(kDesignerStatusLabel, ControlKind::Label, kStatusLeft, 110, kStatusWidth, 24);
  // Starts hidden at the corner; EditColumnTitle moves it over a title cell and shows it.
  add(kColumnTitleBox, ControlKind::Edit, 0, 0, 80, 22, {{"visible", "0"}});
  add(kDesignerStatusBar, ControlKind::StatusBar, 0, d.height - kStatusBarHeight, d.width, kStatusBarHeight,
      {{"parts", "110,110,110,110,110,110,110"}});
  d.menus = DesignerMenus();
  return d;
}

// Holds the state behind one open designer form. The handlers capture `this`, so the object has to
// live as long as the form can raise events; OpenDesignerWindow sees to that by sharing ownership
// with the Destroyed handler.
class DesignerWindow {
 public:
  DesignerWindow(platform::forms::Form* form, DesignerWindowContext context)
      : form_(form), context_(std::move(context)) {}

  // Has to run before the form is opened, or the Created event would find no handler and the
  // window would stay unprepared.
  void Wire() {
    form_->On("", EventKind::Created, [this](Event&) { Created(); });
    // With a kit, resizing reaches LayOut through the callback given to the kit surface, so this
    // handler serves the plain form only.
    form_->On("", EventKind::Resized, [this](Event&) {
      if (!kit_) LayOut(ClientWidth(), ClientHeight());
    });
    form_->On(kTemplateList, EventKind::Click, [this](Event&) { ShowTemplate(); });
    for (int n = 1; n <= kStatementButtonCount; ++n)
      form_->On(StatementButtonName(n), EventKind::Click, [this, n](Event&) { TemplateCommand(n); });
    for (int n = 1; n <= kGridButtonCount; ++n)
      form_->On(GridButtonName(n), EventKind::Click, [this, n](Event&) { ToolbarCommand(n); });
    form_->On(kDesignerGrid, EventKind::GridEvent, [this](Event& e) { GridEvent(e.index, e.row, e.column); });
    form_->On(kDesignerGrid, EventKind::DoubleClick, [this](Event&) { OpenFormulaWindow(); });
    form_->On(kDesignerGrid, EventKind::MouseUp, [this](Event& e) {
      if (e.button == 2) platform::forms::PopupMenu(form_, kDesignerMenu);
    });
    // The question holds callbacks rather than a result, so unsaved work is judged when the window
    // is closing, not now.
    core::AskBeforeClosing(*form_, SaveGridQuestion());
    form_->On(kColumnTitleBox, EventKind::Change, [this](Event&) { ApplyColumnTitle(); });
    // Hiding the box loses nothing: each Change has already written its text into the grid.
    form_->On(kColumnTitleBox, EventKind::FocusOut, [this](Event&) { form_->SetVisible(kColumnTitleBox, false); });
    // `item` is captured by value because the handler runs long after the loop. The targets are
    // built anew for each command.
    for (const std::string& item : DesignerGridCommandItems())
      form_->On(item, EventKind::Menu, [this, item](Event&) { RunDesignerGridCommand(item, Targets()); });
    form_->On(kNewGridItem, EventKind::Menu, [this](Event&) { NewDesignerGrid(Grid(), form_->Window()); });
    form_->On(kOpenGridItem, EventKind::Menu, [this](Event&) { OpenDesignerGridFile(Grid(), form_->Window()); });
    form_->On(kSaveGridItem, EventKind::Menu, [this](Event&) { SaveDesignerGridFile(Grid(), form_->Window()); });
    form_->On(kOpenTableItem, EventKind::Menu, [this](Event&) { OpenDatabaseIntoGrid(Grid(), form_->Window()); });
  }

  // Hands out plain pointers to parts this object owns, so they must not be kept after the window
  // closes. Without a kit the surface stays at its defaults.
  DesignerSurface Surface() {
    DesignerSurface surface;
    if (!kit_) return surface;
    surface.kit = kit_.get();
    surface.statementButtons = &statementButtons_;
    for (const auto& button : gridButtons_) surface.gridButtons.push_back(button.get());
    surface.title = title_;
    surface.status = status_;
    return surface;
  }

  // The two helper windows were built on this form's grid, so they are destroyed when the form
  // goes, not left until the object itself is released.
  void Closed() {
    tableProperties_.reset();
    cellColours_.reset();
    if (printSetup_) {
      platform::forms::HideForm(printSetup_);
      platform::forms::CloseForm(printSetup_);
      // Cleared so that the print setup command, which tests this pointer, finds nothing to show.
      printSetup_ = nullptr;
    }
    if (kit_) kit_->Detach();
  }

 private:
  // Dereferences without a test, so it may be called only while the form has its grid control.
  GridControl& Grid() const { return *form_->Grid(kDesignerGrid); }
  // Measured on the grid's parent widget, because that is what the grid's coordinates are relative
  // to.
  int ClientWidth() const { return form_->Control(kDesignerGrid)->parentWidget()->width(); }
  int ClientHeight() const { return form_->Control(kDesignerGrid)->parentWidget()->height(); }

  void AttachKit() {
    // Leaving here keeps kit_ null, and the other methods take that as the sign to use the form's
    // own controls.
    if (!core::GlobalsExist()) return;
    const core::KitFormSurfaceSetup setup =
        core::ModuleWindowSetup(context_.programFolder, kDesignerWindowName, 5, 0xFFFFFF, "点我可以换肤哟");
    kit_ = std::make_unique<core::KitFormSurface>(
        *form_, setup, [this](const uikit::KitControlEvent& event) { KitClicked(event); },
        [this](int width, int height) { LayOut(width, height); });
    kit_->Attach();
    kit_->AddBanner(32, 100);
    title_ = &kit_->DrawLabel("标题", core::BannerTitleLook(22, 200));

    core::ImageButtonRowLook imageLook;
    imageLook.width = 95;
    imageLook.height = 80;
    imageLook.fontSize = 16;
    imageLook.textColour = uikit::ColorToArgb(0xFFFFFF, 200);
    statementButtons_.Create(kit_->Host(), context_.programFolder,
                             {std::begin(kStatementButtonCaptions), std::end(kStatementButtonCaptions)}, imageLook);
    // The form buttons are hidden, not removed: KitClicked still sends its clicks through them,
    // and their geometry places the drawn grid buttons.
    for (int n = 1; n <= kStatementButtonCount; ++n) form_->SetVisible(StatementButtonName(n), false);

    for (int n = 1; n <= kGridButtonCount; ++n) {
      uikit::ButtonOptions look;
      look.Font.Size = n <= 5 ? 13 : 12;
      if (n > 5) look.TextColour = uikit::ColorToArgb(0xFFFFFF, 200);
      const QRect place = form_->Geometry(GridButtonName(n));
      auto button = std::make_unique<uikit::DuiButton>(core::Kit(core::KitGroup::Ledger));
      button->Create(kit_->Host(), kGridButtonCaptions[n - 1], place.x(), place.y(), place.width(), place.height(),
                     look);
      // Appended in button order, so button n sits at index n - 1; KitClicked and LayOut both
      // count on that.
      gridButtons_.push_back(std::move(button));
      form_->SetVisible(GridButtonName(n), false);
    }

    uikit::ListOptions listLook;
    listLook.TextColour = uikit::ColorToArgb(0xFFFFFF, 220);
    listLook.BackColour = uikit::ColorToArgb(0xFF8800, 180);
    listLook.HeaderColour = uikit::ColorToArgb(0xFF8800, 230);  // the title row reads on a light skin too
    kit_->DrawList(kTemplateList, " 报表标题 ", kDesignerListWidth - 5, listLook);

    uikit::LabelOptions statusLook;
    statusLook.TextColour = uikit::ColorToArgb(0xFFFFFF, 220);
    statusLook.Font.Size = 12;
    status_ = &kit_->DrawLabel(kDesignerStatusLabel, statusLook);
  }

  // Translates a click on a drawn button into a click of the form button with the same number, so
  // the handlers from Wire run unchanged. Image buttons are the statement row; the others are
  // found by comparing control ids.
  void KitClicked(const uikit::KitControlEvent& event) {
    if (event.Kind == uikit::KindImageButton) {
      if (const int n = statementButtons_.NumberOf(event.ControlId); n > 0) form_->Click(StatementButtonName(n));
    } else if (event.Kind == uikit::KindButton) {
      for (int n = 1; n <= kGridButtonCount; ++n)
        if (gridButtons_[n - 1]->GetId() == event.ControlId) form_->Click(GridButtonName(n));
    }
  }

  void Created() {
    // Comes first, because FillTemplateList copies its rows into the drawn list and LayOut moves
    // the drawn controls.
    AttachKit();
    // The bound 8 is the length of kStatusParts and has to follow it.
    for (int part = 0; part < 8; ++part) form_->StatusBarSetPart(kDesignerStatusBar, part, kStatusParts[part]);
    GridControl& grid = Grid();
    // Two columns here and two rows from FillTemplateList come before the fixed row and column are
    // set, so that cell (1, 1) exists and can become the current one.
    platform::GridSetColumnCount(grid, 2);
    FillTemplateList();
    platform::GridSetFixedRows(grid, 1);
    platform::GridSetFixedColumns(grid, 1);
    // The settings are read, changed and written back whole, so those not named here keep their
    // values.
    platform::grid::GridSettings settings = platform::GridGetSettings(grid);
    settings.displaySwitch[0] = false;
    settings.displaySwitch[1] = true;
    settings.displaySwitch[2] = false;
    settings.displayColour = 0xFAE6D5;  // RGB(213, 230, 250)
    platform::GridSetSettings(grid, settings);
    platform::GridSetCurrentCell(grid, 1, 1);
    ShowDesignerStatus();
    tableProperties_ = std::make_unique<TablePropertiesWindow>(form_->Window(), grid);
    cellColours_ = std::make_unique<CellColourWindow>(form_->Window(), grid);
    // Owned by the designer, so that it shows above it (with or without a window manager).
    printSetup_ = printing::LoadDesignerPrintSetup(grid, form_);
    // The check mark is taken from the grid's own setting, so menu and grid start in agreement.
    form_->SetMenuChecked(kBlockSelectionItem, settings.blockSelection);
    platform::GridSetColumnWidth(grid, 0, kRowNumberWidth);
    platform::GridSetEditable(grid, true);
    LayOut(ClientWidth(), ClientHeight());
    if (kit_) core::ToggleMaximizeToWorkArea(*form_);
    // Taken after the set-up is done; otherwise the changes made above would count as unsaved work
    // at the first close.
    KeepShownAsSaved();
    // Said last, when the window is complete, since the message box waits for an answer.
    if (!listError_.empty()) Say("报表目录无法读取：" + listError_);
  }

  void LayOut(int width, int height) {
    // At height 760 this is 760 - 138 - 8 - 22 = 592: the space between the grid's top and the
    // status bar, less an 8 px gap.
    const int gridHeight = height - kDesignerGridTop - 8 - kStatusBarHeight;
    form_->Move(kDesignerGrid, 8, kDesignerGridTop, width - 174, gridHeight);
    form_->Move(kTemplateList, width - kDesignerListWidth - 8, kDesignerGridTop, kDesignerListWidth, gridHeight);
    form_->Move(kDesignerStatusBar, 0, height - kStatusBarHeight, width, kStatusBarHeight);
    form_->Move("标题", 16, 39, width - kDesignerTitleLess, 30);
    for (int n = 1; n <= kStatementButtonCount; ++n) {
      const int left = width - kStatementButtonsFrom + (n - 1) * 80;
      form_->Move(StatementButtonName(n), left, 32, 76, 60);
      statementButtons_.PlaceLeft(n, left);
    }
    // Starts at 6 because only these buttons move with the width. The drawn twin takes the same
    // place as the form button.
    for (int n = 6; n <= kGridButtonCount; ++n) {
      const Place p = GridButtonPlace(n, width);
      form_->Move(GridButtonName(n), p.x, p.y, p.width, p.height);
      if (!gridButtons_.empty()) gridButtons_[n - 1]->Move(p.x, p.y, p.width, p.height);
    }
    const Place status = StatusPlace(width);
    form_->Move(kDesignerStatusLabel, status.x, status.y, status.width, status.height);
    if (!kit_) return;
    kit_->StretchBanner(width);
    if (title_) title_->Move({}, {}, width - kDesignerTitleLess);
    if (status_) status_->Move(status.x, status.y, status.width, status.height);
    kit_->PlaceList(kTemplateList, width - kDesignerListWidth - 8, kDesignerGridTop, kDesignerListWidth, gridHeight);
  }

  // ---- the statement list and the statement buttons ----

  void FillTemplateList() {
    form_->ListClear(kTemplateList);
    // Kept optional so that a list that cannot be read differs from one without names. Only a
    // successful read clears listError_; otherwise the text waits for Created to show it.
    std::optional<std::vector<std::string>> names;
    if (EnsureStatementTable(context_.books, &listError_)) names = ReadStatementNames(context_.books, &listError_);
    if (names) {
      listError_.clear();
      for (const std::string& name : *names) form_->ListAddItem(kTemplateList, name);
    }
    if (kit_) kit_->ShowListRows(kTemplateList);
    platform::GridSetRowCount(Grid(), 2);
  }

  std::string ChosenName() const {
    const int index = form_->ListIndex(kTemplateList);
    return index >= 0 ? form_->ListItemText(kTemplateList, index) : std::string();
  }

  void ShowTemplate() {
    if (form_->ListIndex(kTemplateList) < 0) return;
    GridControl& grid = Grid();
    std::string error;
    const LayoutShown shown = LoadDesignedStatement(grid, context_.books, ChosenName(), &error);
    // Done for all three outcomes, because loading or emptying replaced the cells that hold the
    // row numbers.
    RenumberDesignerRows(grid);
    if (shown == LayoutShown::Loaded) {
      platform::GridSetEditable(grid, true);
      ShowDesignerStatus();
    } else {
      SetStatus("行：-1 列：-1 宽：0");
    }
    // Comes after the renumbering, so that the numbers just written do not count as the user's
    // edits.
    KeepShownAsSaved();
    // Only a damaged file is reported. A missing one simply shows the empty grid, as for a
    // statement that has no layout yet.
    if (shown == LayoutShown::Damaged) Say(error);
  }

  void TemplateCommand(int number) {
    if (number == 1) NewTemplate();
    if (number == 2) DeleteTemplate();
    if (number == 3) SaveTemplate();
    if (number == 4) PrintTemplate();
  }

  // What a close, and a move away from the grid on screen, asks over unsaved edits.
  core::CloseQuestion SaveGridQuestion() {
    // The lambdas read the window's state when called. If SaveTemplate fails, the remembered text
    // stays as it was, so HoldsTypedWork still gives true afterwards.
    core::CloseQuestion question{kSaveGridQuestion, [this] { return HoldsTypedWork(); }, [this] { SaveTemplate(); }};
    question.title = kSaveGridQuestionTitle;
    return question;
  }

  void NewTemplate() {
    // The new statement's empty grid replaces the one on screen: its edits are asked about first.
    if (!core::MayLeaveShownChoice(*form_, SaveGridQuestion(), {})) return;
    std::string created;
    // When the dialog creates nothing, list, choice and grid stay as they are.
    if (!OpenNewStatementWindow(form_->Window(), context_.books, &created)) return;
    // The new statement is chosen at once, so that the next 保存报表 goes to it
    // and not to the statement shown before; it opens as the empty grid.
    form_->ListAddItem(kTemplateList, created);
    // The new name is the last entry: with five entries its index is 4.
    form_->SetListIndex(kTemplateList, form_->ListCount(kTemplateList) - 1);
    if (kit_) kit_->ShowListRows(kTemplateList);
    ShowTemplate();
  }

  void DeleteTemplate() {
    const int index = form_->ListIndex(kTemplateList);
    if (index < 0) {
      Say(kNoStatementChosen);
      return;
    }
    // Only 确认 is offered: Esc or the close button keep the statement.
    if (Say(kDeleteQuestion) == 1) return;
    std::string error;
    // The entry leaves the list on screen only after the stored rows are gone, so a failed delete
    // keeps both.
    if (!DeleteDesignedStatement(context_.books, ChosenName(), &error)) {
      Say(DeleteFailedMessage(error));
      return;
    }
    form_->ListDeleteItem(kTemplateList, index);
    // After removal the same index names the following statement. Of three entries, deleting index
    // 1 leaves its successor at 1, which is shown next; deleting index 2 leaves a count of 2, so
    // nothing is chosen and the grid is emptied.
    if (form_->ListCount(kTemplateList) <= index) {
      form_->SetListIndex(kTemplateList, -1);
      if (kit_) kit_->ShowListRows(kTemplateList);
      LoadDesignedStatement(Grid(), context_.books, "", nullptr);  // the empty 2 x 2 grid
      RenumberDesignerRows(Grid());
      SetStatus("行：-1 列：-1 宽：0");
      // Edits to the deleted statement no longer matter, so the emptied grid becomes the new state
      // to compare with.
      KeepShownAsSaved();
      return;
    }
    form_->SetListIndex(kTemplateList, index);
    if (kit_) kit_->ShowListRows(kTemplateList);
    ShowTemplate();
  }

  void SaveTemplate() {
    if (form_->ListIndex(kTemplateList) < 0) {
      Say(kNoStatementChosen);
      return;
    }
    std::string error;
    if (SaveDesignedStatement(Grid(), context_.books, ChosenName(), &error)) {
      // Only after success: a failed save must leave the edits marked as unsaved.
      KeepShownAsSaved();
      Say("保存成功");
    } else {
      Say(SaveFailedMessage(error));
    }
  }

  // What the grid held when it was last loaded or saved: anything else is work
  // a close asks about.
  void KeepShownAsSaved() { shownAsSaved_ = platform::grid::GridFileText(Grid().model()); }
  // Compares the whole text instead of keeping a changed flag, so an edit that is undone by hand
  // is no longer unsaved work.
  bool HoldsTypedWork() const { return platform::grid::GridFileText(Grid().model()) != shownAsSaved_; }

  void PrintTemplate() {
    // Prints the grid as it stands on screen, unsaved edits included. With no statement chosen the
    // title is empty.
    printing::OpenGridPrint(DesignerPrintRequest(context_, ChosenName()), Grid().model(), form_->Window());
  }

  // ---- the grid buttons and the grid's events ----

  void ToolbarCommand(int number) {
    GridControl& grid = Grid();
    // The numbers are positions in kGridButtonCaptions, so reordering the captions means
    // reordering these cases.
    switch (number) {
      case 1: platform::forms::PopupMenu(form_, kPrintMenu); break;
      case 2: platform::forms::PopupMenu(form_, kCellMenu); break;
      case 3: platform::forms::PopupMenu(form_, kEditMenu); break;
      case 4: OpenFormulaWindow(); break;
      case 5: tableProperties_->Show(); break;
      case 6: AddRowAfterCurrent(grid); break;
      case 7: AddColumnAfterCurrent(grid); break;
      case 8: DeleteCurrentRow(grid); break;
      case 9: DeleteCurrentColumn(grid); break;
      case 10: ClearDesignerCells(grid); break;
      default: break;
    }
  }

  DesignerCommandTargets Targets() {
    DesignerCommandTargets targets;
    targets.form = form_;
    targets.grid = &Grid();
    targets.showTableProperties = [this] { tableProperties_->Show(); };
    targets.showCellColours = [this] { cellColours_->Show(); };
    targets.showPrintSetup = [this] {
      // Tested when the command runs, as Closed sets the pointer to null.
      if (printSetup_) printing::ShowDesignerPrintSetup(*printSetup_);
    };
    targets.selectRange = [this] { OpenRangeSelection(form_->Window(), Grid()); };
    return targets;
  }

  void OpenFormulaWindow() { OpenItemProperties(form_->Window(), Grid(), context_.books); }

  void GridEvent(int code, int row, int column) {
    switch (code) {
      case platform::grid::kEventCurrentCellChanged:
      case platform::grid::kEventSelectionChanged:
      case platform::grid::kEventSizeChanged: ShowDesignerStatus(); break;
      // A refused edit switches editing back on, so the designer's grid does not stay locked.
      case platform::grid::kEventEditRefused: platform::GridSetEditable(Grid(), true); break;
      case platform::grid::kEventTitleCellClicked: EditColumnTitle(row, column); break;
      default: break;
    }
  }

  void ShowDesignerStatus() {
    const GridControl& grid = Grid();
    const int row = platform::GridCurrentRow(grid), column = platform::GridCurrentColumn(grid);
    // A negative column width is shown as 0.
    SetStatus("行：" + std::to_string(row) + " 列：" + std::to_string(column) + " 宽：" +
              std::to_string(std::max(0, platform::GridColumnWidth(grid, column))));
  }

  void SetStatus(const std::string& text) {
    // The form's label is set even when the drawn one shows, so both hold the same text.
    form_->SetText(kDesignerStatusLabel, text);
    if (status_) status_->Text(text);
  }

  // The title box laid over title cell (row, column) with its text.
  void EditColumnTitle(int row, int column) {
    GridControl& grid = Grid();
    const QRect cell = grid.cellRect(row, column);
    const QRect place = form_->Geometry(kDesignerGrid);
    const QPoint viewport = grid.viewport()->pos();
    titleColumn_ = -1;  // setting its text is no edit
    // cellRect is relative to the viewport, so the grid's place in the form and the viewport's
    // offset within the grid are added. With the grid at x 8, the viewport at 1 and the cell at
    // 39, the box goes to 48.
    form_->Move(kColumnTitleBox, place.x() + viewport.x() + cell.x(), place.y() + viewport.y() + cell.y(), cell.width(),
                cell.height());
    form_->SetText(kColumnTitleBox, platform::GridGetCell(grid, 0, column));
    // Set only once the text is in, so that ApplyColumnTitle skips the Change raised by filling
    // the box.
    titleColumn_ = column;
    // Shown before it is focused, because a hidden widget cannot take the keyboard.
    form_->SetVisible(kColumnTitleBox, true);
    form_->BringToFront(kColumnTitleBox);
    form_->Focus(kColumnTitleBox);
    form_->MoveCaretToEnd(kColumnTitleBox);
  }

  // Runs for each change of the box, so the title cell follows the typing and needs no closing
  // step. Every write also makes the cell bold and centred.
  void ApplyColumnTitle() {
    if (titleColumn_ < 0) return;
    GridControl& grid = Grid();
    platform::GridSetCell(grid, 0, titleColumn_, form_->Text(kColumnTitleBox));
    platform::GridRangeFontStyle(grid, 0, titleColumn_, 0, titleColumn_, platform::grid::kBold);
    platform::GridRangeAlignment(grid, 0, titleColumn_, 0, titleColumn_, platform::grid::kAlignCentre);
  }

  // The kit's message box with 确认 alone: 0 when confirmed, 1 when left by Esc or its close button.
  int Say(const std::string& text) const {
    return uikit::ShowMessageBox(core::Kit(core::KitGroup::Ledger), form_->Handle(), text);
  }

  platform::forms::Form* form_;
  DesignerWindowContext context_;
  // Why the statement list could not be read; empty after a successful read.
  std::string listError_;
  std::string shownAsSaved_;
  // The column whose title is being edited, or -1 while changes of the title box are to be
  // ignored.
  int titleColumn_ = -1;
  std::unique_ptr<TablePropertiesWindow> tableProperties_;
  std::unique_ptr<CellColourWindow> cellColours_;
  platform::forms::Form* printSetup_ = nullptr;
  // The drawn surface; absent when no kit runs (the form's own controls show then).
  std::unique_ptr<core::KitFormSurface> kit_;
  // Declared after kit_, and members are destroyed in reverse order, so the drawn buttons go
  // before the surface that hosts them.
  core::KitImageButtonRow statementButtons_;
  std::vector<std::unique_ptr<uikit::DuiButton>> gridButtons_;
  // These two point to labels that belong to the kit surface, and stay null without one.
  uikit::DuiLabel* title_ = nullptr;
  uikit::DuiLabel* status_ = nullptr;
};

// Returns a reference to the static pointer, so callers can set it as well as read it. It does not
// own the window.
DesignerWindow*& DesignerWindowSlot() {
  static DesignerWindow* open = nullptr;
  return open;
}

}  // namespace

// The definition, the handlers, the hiding and the forwarded clicks all find a button by this
// text, so it is built in one place.
std::string StatementButtonName(int number) { return "报表按钮" + std::to_string(number); }
std::string GridButtonName(int number) { return "表格按钮" + std::to_string(number); }

printing::GridPrintRequest DesignerPrintRequest(const DesignerWindowContext& context, const std::string& name) {
  printing::GridPrintRequest request;
  request.title = name;
  request.leftHeader = "核算单位：" + context.books.Name();
  // The date comes from the context the designer was opened with, not from the clock.
  request.centreHeader = platform::DateToText(platform::MakeDateTime(context.year, context.month, context.day));
  request.iniFile = context.programFolder + "/dycc.ini";
  request.section = kDesignerWindowName;
  return request;
}

std::string SaveFailedMessage(const std::string& reason) { return "保存失败：" + reason; }
std::string DeleteFailedMessage(const std::string& reason) { return "删除失败：" + reason; }

void OpenDesignerWindow(const DesignerWindowContext& context) {
  auto* form = new platform::forms::Form(DesignerWindowDefinition());
  auto window = std::make_shared<DesignerWindow>(form, context);
  window->Wire();
  // The handler holds a share of the window object, so the object outlives the events of its form
  // and is still there for Closed.
  form->On("", EventKind::Destroyed, [window](Event&) { window->Closed(); });
  // Filled before OpenForm, because the surface is asked for while that call is running.
  DesignerWindowSlot() = window.get();
  // If opening fails, the form is still owned here and has to be deleted.
  if (!platform::forms::OpenForm(form, nullptr, true)) delete form;
  // Cleared on both outcomes, so the slot never points to a window that has gone.
  DesignerWindowSlot() = nullptr;
}

DesignerSurface OpenDesignerSurface() {
  DesignerWindow* window = DesignerWindowSlot();
  // With no designer open the caller gets an empty surface, not an error.
  return window ? window->Surface() : DesignerSurface{};
}

}  // namespace statements
