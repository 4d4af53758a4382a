#include "personnel/staff_editor_window.h"

#include <QScrollBar>
#include <QString>
#include <QWidget>
#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/data_folders.h"
#include "core/kit_image_buttons.h"
#include "core/quiet_change.h"
#include "core/tree_loading.h"
#include "core/typed_work.h"
#include "personnel/card_editor_keys.h"
#include "personnel/card_messages.h"
#include "personnel/card_page.h"
#include "personnel/card_shape.h"
#include "personnel/card_view.h"
#include "personnel/card_window.h"
#include "personnel/card_window_settings.h"
#include "personnel/option_list.h"
#include "personnel/staff_editor_record.h"
#include "personnel/staff_editor_store.h"
#include "personnel/window_size_window.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/form.h"
#include "platform/forms/refused_box.h"
#include "platform/forms/runtime.h"
#include "platform/grid/grid_control.h"
#include "platform/grid/grid_model.h"
#include "platform/grid/grid_print.h"
#include "platform/grid/grid_types.h"
#include "platform/win/keyboard_place.h"
#include "platform/win/tab_chain.h"
#include "uikit/kit_color.h"
#include "uikit/kit_input.h"

namespace personnel::editing {

namespace {

using platform::forms::ControlKind;
using platform::forms::Event;
using platform::forms::EventKind;
using platform::forms::Form;

const std::vector<std::string> kTools{"新建", "修改", "删除", "打印", "保存", "上一个", "下一个", "窗口调整"};
constexpr int kToolWidth = 62;
constexpr int kToolsFromRight = 522;
constexpr int kBannerTop = 32;
constexpr int kBannerHeight = 100;
constexpr int kCardTop = 138;
// The menu "表格操作": tool commands by number.
const std::pair<int, const char*> kMenuCommands[] = {
    {6, "上一个"}, {7, "下一个"}, {4, "打印编辑表"}, {5, "保存编辑表"}};
constexpr int kTabKey = 9;  // Windows key codes, as key events report them
constexpr int kReturnKey = 13;
constexpr int kBackspaceKey = 8;
constexpr int kEscapeKey = 27;
const char* const kPopUps[] = {kCardDateBox, kCardComboBox, kCardMemoBox, kCardDepartmentTree};

struct StaffEditor : CardWindow {
  StaffEditor() : CardWindow(kStaffEditorName) {}

  RosterLink roster;
  CardPages pages;
  CardLocations cells;
  StaffCardHolders holders;
  int placedRow = 0, placedColumn = 0;  // the card cell (from 1) a pop-up editor writes into
  bool filling = false;                 // pop-up editors filled by the window, not typed
  std::string departmentTyped;          // keys typed since the department tree opened
  bool cardFailureSaid = false;         // the card files could not be read, and the user was told
  core::KitImageButtonRow tools;
  std::unique_ptr<core::TypedWork> cardTyped;  // the card as last laid out, shown or saved
  std::string keptPhotoPath;                   // the photo then
  core::CloseQuestion question;  // "是否保存当前卡片？", at the close and before a move replaces the card
  int followedRow = -1;          // the roster row the card shows (or showed when 新建 blanked it)
  bool switching = false;        // a move replaces the card: the roster rows it selects meanwhile are its own

  platform::grid::GridControl& Grid() const { return *form->Grid(kStaffCardGrid); }
  std::string StaffTable() const { return programFolder + "/" + kStaffTableFile; }
  std::string Reference(int row, int column) const { return CellText(pages.reference, row, column); }

  void Say(const std::string& text, int icon = 0) { SayInCardWindow(*form, text, 0, icon); }
  void Say(const StaffEditResult& r) {
    if (!r.message.empty()) Say(r.message, r.icon);
  }

  // ---- the card ----

  void LoadCardLayout() {
    std::string error;
    CardPages loaded;
    // Said once: the card is loaded again for every record shown.
    if (!LoadCardPagesOrDefault(programFolder, loaded, &error) && !cardFailureSaid) {
      cardFailureSaid = true;
      Say(error, 16);
    }
    pages = std::move(loaded);
    MarkCardCellsForUse(pages);
    HideCellEditors();
    holders.photoPath.clear();
    holders.departmentPath.clear();
    ShowCardPage(Grid(), pages.card, zoom);
    KeepAsSaved();
  }

  void ShowStaffCard() {
    LoadCardLayout();
    const std::string source = roster.sourceTable ? roster.sourceTable() : StaffTable();
    const std::size_t record = roster.currentRecord ? roster.currentRecord() : 0;
    core::ScopedTable table = books.Open(source);
    if (!table || record == 0 || record > platform::TableRecordCount(*table) || !platform::TableGoTo(*table, record))
      return;
    FillCardFromRecord(pages, *table, cells, holders);
    ShowCardPage(Grid(), pages.card, zoom);
    KeepAsSaved();
  }

  // What the card holds now is what was last laid out, shown or saved.
  void KeepAsSaved() {
    cardTyped->KeepAsSaved();
    keptPhotoPath = holders.photoPath;
  }
  // A photo picked is work as a text typed is.
  bool Unsaved() const { return cardTyped->Unsaved() || holders.photoPath != keptPhotoPath; }

  // The roster's current row changed: the card follows it, once what was typed
  // on the card may go; the roster selects the card's row while the question is
  // asked, and keeps it on 取消. A row the card already follows (a double click on
  // it) keeps the typed work.
  void Follow() {
    if (switching) return;
    const int row = SelectedRow();
    if (row == followedRow && Unsaved()) return;
    if (!MayReplaceCard([this] { Select(followedRow); })) return;
    Select(row);
    ShowRow();
  }

  // The card shows the roster's selected row.
  void ShowRow() {
    followedRow = SelectedRow();
    ShowStaffCard();
  }

  // Before a move replaces the card: true when nothing typed is left unsaved,
  // on 否, and on 是 once the save is taken. The save selects roster rows of its
  // own, which the card does not follow; so does `showCardRow`, for a move chosen
  // in the roster.
  bool MayReplaceCard(const std::function<void()>& showCardRow = {}) {
    const core::QuietChange quietly(switching);
    return core::MayLeaveShownChoice(*form, question, showCardRow);
  }

  void SetCell(int row, int column, const std::string& text) {
    SetCellText(pages.card, row, column, text);
    Grid().model().setText(row - 1, column - 1, text);
  }

  // ---- record commands ----

  StaffTables Tables() const {
    const bool query = roster.queryMode && roster.queryMode() && roster.sourceTable;
    return {books, StaffTable(), query ? roster.sourceTable() : std::string()};
  }
  int SelectedRow() const { return roster.selectedRow ? roster.selectedRow() : -1; }
  int RowCount() const { return roster.rowCount ? roster.rowCount() : 0; }
  // The card's own selection, which it does not follow as the roster's.
  void Select(int row) {
    const core::QuietChange quietly(switching);
    if (roster.selectRow) roster.selectRow(row);
  }
  void Refresh() {
    if (roster.refresh) roster.refresh();
  }

  void Command(int number) {
    switch (number) {
      case 1: return NewCard();
      case 6: return Step(-1);
      case 7: return Step(1);
      default: break;
    }
    HideCellEditors();
    switch (number) {
      case 2: return Update();
      case 3: return Delete();
      case 4:
        platform::grid::PrintGridOnDefaultPrinter(CardPrintModel(Grid().model(), pages.card), form->Window());
        return;
      case 5: return Save();
      case 8:
        OpenWindowSizeDialog(PersonnelSettingsFile(programFolder), {form, kStaffCardGrid, [this](double z) {
                                                                      zoom = static_cast<int>(z);
                                                                      ShowCardPage(Grid(), pages.card, zoom);
                                                                    }});
        return;
      default: return;
    }
  }

  // The 部门 cell names the department the record takes: the one picked in the tree, or
  // one whose name was typed there. A name of no department (or of several) is said.
  bool DepartmentAgrees() {
    if (cells.departmentRow == 0) return true;
    std::vector<std::string> paths;
    for (int item = 0; item < form->TreeItemCount(kCardDepartmentTree); ++item)
      paths.push_back(core::TreeItemPath(*form, kCardDepartmentTree, item));
    std::string why;
    if (DepartmentOfCell(CellText(pages.card, cells.departmentRow, cells.departmentColumn), paths,
                         holders.departmentPath, &why))
      return true;
    // The keyboard on the 部门 cell: the next key typed opens the tree on a name of its own.
    HideCellEditors();
    SetCurrentCardCell(Grid(), cells.departmentRow, cells.departmentColumn);
    Grid().scrollToCell(cells.departmentRow - 1, cells.departmentColumn - 1);
    platform::forms::RefuseIn(&Grid(), [&] { Say(why, 16); });
    return false;
  }

  void Save() {
    if (!DepartmentAgrees()) return;
    const StaffEditResult r = SaveNewStaffRecord(Tables(), pages, cells, holders);
    if (r.outcome == StaffEditOutcome::Done) {
      KeepAsSaved();
      Refresh();
      Select(RowCount() - 1);
    }
    Say(r);
  }

  void Update() {
    if (!DepartmentAgrees()) return;
    const int row = SelectedRow();
    const StaffEditResult r = UpdateStaffRecord(Tables(), pages, cells, holders);
    if (r.outcome == StaffEditOutcome::Done) {
      KeepAsSaved();
      Refresh();
      Select(row);
    }
    Say(r);
  }

  void Delete() {
    if (holders.number.empty()) return Say("请选择删除对象");
    if (SayInCardWindow(*form, "确定要删除选中的记录吗?", 1) != 0) return;
    const int row = SelectedRow();
    const StaffEditResult r = DeleteStaffRecord(Tables(), holders);
    if (r.outcome == StaffEditOutcome::Done) {
      Refresh();
      Select(row);
    }
    Say(r);
  }

  // What a close saves: the record shown, changed (修改), or the new card (保存).
  void SaveTyped() {
    HideCellEditors();
    if (holders.number.empty())
      Save();
    else
      Update();
  }

  // ---- moves that replace the card ----

  // A blank card, typed into from its first field as one just opened: the keyboard leaves the
  // tool button that was clicked.
  void NewCard() {
    if (!MayReplaceCard()) return;
    LoadCardLayout();
    holders.number.clear();
    SetCurrentCardCell(Grid(), 2, 2);
    platform::win::KeyboardTo(&Grid());
  }

  void Step(int by) {
    const int row = SelectedRow();
    if (by < 0 && row <= 0) return Say("已经是第一条");
    if (by > 0 && row >= RowCount() - 1) return Say("已经是最后一条");
    if (!MayReplaceCard()) return;
    Select(row + by);
    ShowRow();
  }

  // ---- pop-up editors ----

  void HideCellEditors() {
    for (const char* name : kPopUps) form->SetVisible(name, false);
  }

  void PlaceOver(const char* name, const QRect& block, bool keepHeight) {
    // A merged block (a clause) may reach beyond the card's view: the editor stays inside it.
    const QRect shown = block.intersected(Grid().viewport()->rect());
    const QRect cell = shown.isEmpty() ? block : shown;
    const QPoint at = Grid().viewport()->mapTo(form->Window(), cell.topLeft());
    const QRect now = form->Geometry(name);
    form->Move(name, at.x(), at.y(),
               keepHeight && name == std::string(kCardDepartmentTree) ? now.width() : cell.width(),
               keepHeight ? std::max(now.height(), cell.height()) : cell.height());
    form->SetVisible(name, true);
    form->BringToFront(name);
    form->Focus(name);
  }

  // An edit beginning on a value cell opens the pop-up editor its marker asks
  // for; the key that began it (`typed`) is typed into that editor.
  bool EditBegins(int row0, int column0, const QRect& cell, const QString& typed) {
    const int row = row0 + 1, column = column0 + 1;
    placedRow = row;
    placedColumn = column;
    HideCellEditors();
    const std::string marker = Reference(row, column);
    if (marker == kPhotoMarker) return true;  // the photo is picked when the cell is entered
    const std::string text = CellText(pages.card, row, column);
    filling = true;
    const char* editor = kCardMemoBox;
    if (Reference(row, column - 1) == kDepartmentField) {
      editor = kCardDepartmentTree;
      departmentTyped.clear();
      PlaceOver(editor, cell, true);
      filling = false;
      if (!typed.isEmpty()) DepartmentTyped(typed.toStdString());
      return true;
    } else if (cells.clauseStartRow == 0 || row < cells.clauseStartRow) {
      if (marker == kDateCode) {
        editor = kCardDateBox;
        // A text waiting to be mended comes back as it was typed.
        if (text.find_first_not_of(' ') == std::string::npos) {
          form->SetDateValue(editor, platform::DateOnly(platform::CurrentTime()));
        } else {
          form->SetText(editor, text);
        }
      } else {
        editor = kCardComboBox;
        form->SetText(editor, text);
      }
      PlaceOver(editor, cell, false);
    } else {
      form->SetText(editor, text);
      PlaceOver(editor, cell, false);
    }
    filling = false;
    if (!typed.isEmpty() && editor != kCardDepartmentTree) TypeCellKey(form->Control(editor), typed);
    return true;
  }

  void CellEntered(int row0, int column0) {
    form->SetVisible(kCardDateBox, false);
    if (row0 < 0) return;
    const int row = row0 + 1, column = column0 + 1;
    const std::string marker = Reference(row, column);
    if (marker == kPhotoMarker) return PickPhoto(row, column);
    if (marker != kTextCode) return;
    filling = true;
    form->ListClear(kCardComboBox);
    for (const std::string& item : OptionalItems(programFolder, CellText(pages.card, row, column - 1)))
      form->ListAddItem(kCardComboBox, item);
    form->SetText(kCardComboBox, CellText(pages.card, row, column));
    filling = false;
  }

  // A cancelled dialog, or a file that is not a picture, keeps the photo there is.
  void PickPhoto(int row, int column) {
    std::string path;
    if (!platform::forms::OpenFileDialog("选择照片", "图片|*.JPG;*.BMP;*.GIF;*.PNG", holders.photoPath, &path,
                                         form->Window()))
      return;
    const std::string bytes = ReadPhotoBytes(path);
    if (bytes.empty()) return Say("无法读取照片：" + path, 16);
    holders.photoPath = path;
    pages.card.setPicture(row - 1, column - 1, bytes);
    Grid().model().setPicture(row - 1, column - 1, bytes);
  }

  void Commit(const std::string& text) {
    if (!filling && placedRow > 0) SetCell(placedRow, placedColumn, text);
  }

  void DepartmentChosen(int item) {
    if (filling || item < 0 || placedRow == 0 || !form->Visible(kCardDepartmentTree)) return;
    SetCell(placedRow, placedColumn, form->TreeItemText(kCardDepartmentTree, item));
    holders.departmentPath = core::TreeItemPath(*form, kCardDepartmentTree, item);
    departmentTyped.clear();
    // Picked by a click too, the keyboard stays in the card, never on the window's next control.
    const platform::win::KeyboardHandOver handOver(form->Control(kCardDepartmentTree), &Grid());
    form->SetVisible(kCardDepartmentTree, false);
    handOver.Finish();
  }

  // Keys typed while the department tree is open spell a department's name in its cell;
  // the tree points at the first department whose name begins so, which Return or Tab
  // takes. A name the tree does not hold stays in the cell, and a save names it.
  void DepartmentTyped(const std::string& text) {
    departmentTyped = text;
    if (placedRow > 0) SetCell(placedRow, placedColumn, text);
    for (int item = 0; item < form->TreeItemCount(kCardDepartmentTree); ++item)
      if (!text.empty() && form->TreeItemText(kCardDepartmentTree, item).rfind(text, 0) == 0) {
        const core::QuietChange quietly(filling);
        form->TreeSetCurrentItem(kCardDepartmentTree, item);
        return;
      }
  }

  // Backspace takes back the last character typed into the department's name.
  bool DepartmentBackspace() {
    if (departmentTyped.empty()) return false;
    QString text = QString::fromStdString(departmentTyped);
    text.chop(1);
    DepartmentTyped(text.toStdString());
    return true;
  }

  // Return or Tab after a name typed: the department the tree points at, when its name begins so.
  void TakeTypedDepartment() {
    if (departmentTyped.empty()) return;
    const int item = form->TreeCurrentItem(kCardDepartmentTree);
    if (item >= 0 && form->TreeItemText(kCardDepartmentTree, item).rfind(departmentTyped, 0) == 0)
      DepartmentChosen(item);
    departmentTyped.clear();
  }

  void CloseEditor(const char* name) {
    if (name == std::string(kCardDepartmentTree)) departmentTyped.clear();
    form->SetVisible(name, false);
    form->Focus(kStaffCardGrid);
  }

  // Tab (Shift+Tab back) and Return leave a pop-up editor, whose text is stored as it is
  // typed, for the next field of the card, as they leave a cell of a grid that takes typed
  // values. In the multi-line box of a clause Return starts a new line. Esc closes the editor
  // and stays on its cell: the window closes only on an Esc typed on the card itself.
  bool LeaveEditor(const char* name, int key, int modifiers) {
    if (key == kEscapeKey && modifiers == Qt::NoModifier) {
      CloseEditor(name);
      return true;
    }
    const bool tab = key == kTabKey, back = (modifiers & Qt::ShiftModifier) != 0;
    if (!tab && !(key == kReturnKey && name != std::string(kCardMemoBox))) return false;
    if (name == std::string(kCardDepartmentTree)) TakeTypedDepartment();
    CloseEditor(name);
    // From the last field (Shift+Tab: the first) Tab goes on to the window's next control.
    if (!Grid().stepToNextCell(!(tab && back)) && tab) platform::win::MoveTabFocus(form->Window(), !back);
    return true;
  }

  // A field comes into view with the label left of it, so that one sees what one types.
  platform::grid::CellRange FieldWithItsLabel(int row0, int column0) const {
    const platform::grid::GridModel& card = Grid().model();
    const platform::grid::CellRange field = card.spanAt(row0, column0);
    if (field.left <= 0) return field;
    const platform::grid::CellRange label = card.spanAt(row0, field.left - 1);
    if (Grid().inEntryOrder(label.top, label.left) || card.text(label.top, label.left).empty()) return field;
    return {std::min(field.top, label.top), label.left, std::max(field.bottom, label.bottom), field.right};
  }

  // The cells a user types into in turn: those the card marks for a value. The blank
  // spacing and the photo (picked in a dialog as its cell is entered) are passed over, and
  // so are the labels, which are read-only.
  bool TakesValue(int row0, int column0) const {
    const std::string marker = Reference(row0 + 1, column0 + 1);
    return !marker.empty() && marker != kPhotoMarker;
  }

  void LoadDepartments() {
    const std::string path = core::DataSubfolder(programFolder, core::kPersonnelFolder) + "/rsbm.edb";
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return;
    core::ScopedTable departments = books.Open(path);
    if (departments) core::LoadTreeFromTable(*form, kCardDepartmentTree, path);
  }

  // ---- layout and creation ----

  void Arrange(int width, int height) override {
    if (surface) surface->StretchBanner(width);
    for (int i = 1; i <= tools.Count(); ++i) tools.PlaceLeft(i, width - kToolsFromRight + (i - 1) * kToolWidth);
    form->Move(kStaffCardGrid, 16, kCardTop, std::max(0, width - 32), std::max(0, height - kCardTop - 32));
  }

  void Created(bool newRecord) {
    AttachKit();
    LoadCardLayout();
    cells = LocateCardCells(pages.reference);
    Grid().editHook = [this](int row, int column, const QRect& cell, const QString& typed) {
      return EditBegins(row, column, cell, typed);
    };
    Grid().setDataEntry({.on = true, .takesValue = [this](int row, int column) { return TakesValue(row, column); }});
    Grid().keptInView = [this](int row, int column) { return FieldWithItsLabel(row, column); };
    QObject::connect(&Grid(), &platform::grid::GridControl::currentCellChanged, [this](int row, int column) {
      HideCellEditors();
      CellEntered(row, column);
    });
    QObject::connect(Grid().verticalScrollBar(), &QScrollBar::valueChanged, [this](int) { HideCellEditors(); });
    LoadDepartments();
    followedRow = SelectedRow();
    if (!newRecord) ShowStaffCard();
    Shown(Grid());
  }

  void AttachKit() {
    AttachSurface(uikit::CaptionIcon | uikit::CaptionTitle | uikit::CaptionClose | uikit::CaptionMinimize);
    if (!surface) return;
    surface->AddBanner(kBannerTop, kBannerHeight);
    core::ImageButtonRowLook look;
    look.fontSize = 14;
    look.textColour = uikit::ColorToArgb(0xFFFFFF, 200);
    tools.Create(surface->Host(), programFolder, kTools, look);
  }

  void Clicked(const uikit::KitControlEvent& e) override {
    if (e.Kind != uikit::KindImageButton) return;
    if (const int number = tools.NumberOf(e.ControlId)) Command(number);
  }
};

StaffEditor* OpenEditor() { return static_cast<StaffEditor*>(OpenCardWindow(kStaffEditorName)); }

platform::forms::FormDefinition StaffEditorDefinition(const std::string& programFolder, Form* owner) {
  platform::forms::FormDefinition d = CardWindowDefinition(programFolder, kStaffEditorName, owner, 20);
  d.controls.emplace_back(kStaffCardGrid, ControlKind::Grid, 16, kCardTop, d.width - 32, d.height - kCardTop - 32);
  d.controls.emplace_back(kCardDateBox, ControlKind::DateBox, 0, 0, 120, 24);
  d.controls.emplace_back(kCardComboBox, ControlKind::ComboBox, 0, 0, 120, 24,
                          std::map<std::string, std::string>{{"editable", "1"}});
  d.controls.emplace_back(kCardMemoBox, ControlKind::Edit, 0, 0, 300, 120,
                          std::map<std::string, std::string>{{"multiline", "1"}});
  d.controls.emplace_back(kCardDepartmentTree, ControlKind::TreeView, 0, 0, 200, 240);
  platform::forms::MenuDefinition table("菜单表格操作", "表格操作");
  for (const auto& [command, caption] : kMenuCommands)
    table.items.emplace_back("菜单" + std::to_string(command), caption);
  d.menus.push_back(std::move(table));
  return d;
}

void Wire(Form* form, const std::shared_ptr<StaffEditor>& editor, bool newRecord) {
  form->On("", EventKind::Created, [editor, newRecord](Event&) { editor->Created(newRecord); });
  form->On(kCardComboBox, EventKind::Change, [editor](Event& e) {
    if (e.index >= 0) editor->Commit(editor->form->ListItemText(kCardComboBox, e.index));
  });
  form->On(kCardComboBox, EventKind::EditChange, [editor](Event& e) { editor->Commit(e.text); });
  // A date is written in the card's form; a text that reads as none stays as typed, and 保存 names it.
  form->On(kCardDateBox, EventKind::Change, [editor](Event& e) {
    const platform::DateTime day = platform::ReadTypedDate(e.text);
    editor->Commit(day.IsEmpty() ? e.text : platform::DateToText(day));
  });
  form->On(kCardMemoBox, EventKind::Change, [editor](Event&) { editor->Commit(editor->form->Text(kCardMemoBox)); });
  form->On(kCardMemoBox, EventKind::DoubleClick, [editor](Event&) { editor->CloseEditor(kCardMemoBox); });
  form->On(kCardDepartmentTree, EventKind::Change, [editor](Event& e) { editor->DepartmentChosen(e.index); });
  // A click picks the department under it, also the one the tree already points at (its name
  // typed), which changes no current item.
  form->On(kCardDepartmentTree, EventKind::Click, [editor](Event& e) { editor->DepartmentChosen(e.index); });
  for (const auto& [command, caption] : kMenuCommands)
    form->On("菜单" + std::to_string(command), EventKind::Menu,
             [editor, command = command](Event&) { editor->Command(command); });
  for (const char* name : kPopUps)
    form->On(name, EventKind::KeyDown, [editor, name](Event& e) {
      e.handled = editor->LeaveEditor(name, e.key, e.modifiers) ||
                  (name == std::string(kCardDepartmentTree) && e.key == kBackspaceKey && editor->DepartmentBackspace());
    });
  form->On(kCardDepartmentTree, EventKind::Char, [editor](Event& e) {
    editor->DepartmentTyped(editor->departmentTyped + e.text);
    e.handled = true;
  });
}

}  // namespace

bool OpenStaffEditor(const core::UnitBooks& books, const std::string& programFolder, RosterLink roster, bool newRecord,
                     Form* owner) {
  if (BringBackCardWindow(kStaffEditorName)) return false;
  auto* form = new Form(StaffEditorDefinition(programFolder, owner));
  auto editor = std::make_shared<StaffEditor>();
  editor->form = form;
  editor->books = books;
  editor->programFolder = programFolder;
  editor->roster = std::move(roster);
  editor->zoom = editor->Setting("比例", kDefaultCardZoom);
  editor->cardTyped = std::make_unique<core::TypedWork>(*form, std::vector<std::string>{kStaffCardGrid});
  editor->question = {"是否保存当前卡片？", [editor = editor.get()] { return editor->Unsaved(); },
                      [editor = editor.get()] { editor->SaveTyped(); }, core::KitGroup::Personnel};
  core::AskBeforeClosing(*form, editor->question);
  Wire(form, editor, newRecord);
  return ShowCardWindow(editor, owner, false);
}

void ShowStaffCardInEditor() {
  if (StaffEditor* editor = OpenEditor(); editor && editor->form) editor->Follow();
}

bool ClickStaffEditorButton(const std::string& caption) {
  StaffEditor* editor = OpenEditor();
  if (!editor) return false;
  for (int i = 0; i < static_cast<int>(kTools.size()); ++i) {
    if (caption != kTools[i]) continue;
    if (editor->tools.Count() > 0)
      editor->tools.Click(i + 1);
    else
      editor->Command(i + 1);
    return true;
  }
  return false;
}

bool EditStaffCardCell(int row, int column) {
  StaffEditor* editor = OpenEditor();
  if (!editor) return false;
  editor->Grid().model().setCurrent(row - 1, column - 1);
  emit editor->Grid().currentCellChanged(row - 1, column - 1);
  editor->Grid().beginEdit();
  return true;
}

std::string StaffCardCellText(int row, int column) {
  StaffEditor* editor = OpenEditor();
  return editor ? CellText(editor->pages.card, row, column) : std::string();
}

std::string StaffCardDepartmentPath() {
  StaffEditor* editor = OpenEditor();
  return editor ? editor->holders.departmentPath : std::string();
}

std::string StaffCardPhotoPath() {
  StaffEditor* editor = OpenEditor();
  return editor ? editor->holders.photoPath : std::string();
}

}  // namespace personnel::editing
