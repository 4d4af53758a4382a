/*
 * Edits the registration card as a pair of pages held in memory, with a grid as their view.
 * Buttons and menu items both end in Command, which changes the pages and redraws the grid from
 * them; text typed into the grid is written back to the card page. Cells below the title are not
 * typed but bound to a staff field through a combo box laid over the cell. The pages carry design
 * markers while the window is open and are switched to their form for use only while being saved.
 * Rows and columns count from 0 in the grid and from 1 in the pages.
 */
#include "personnel/card_designer_window.h"

#include <QComboBox>
#include <QWidget>
#include <array>
#include <map>
#include <memory>
#include <vector>

#include "personnel/card_messages.h"
#include "personnel/card_shape.h"
#include "personnel/card_view.h"
#include "personnel/card_window.h"
#include "personnel/card_window_settings.h"
#include "personnel/window_size_window.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/grid/grid_operations.h"
#include "uikit/dui_button.h"
#include "uikit/kit_input.h"

namespace personnel::editing {

namespace {

using platform::forms::ControlKind;
using platform::forms::Event;
using platform::forms::EventKind;
using platform::forms::Form;

// The position is the command number less one: "合并行列" at index 6 is case 7 in Command. Clicks,
// menu items and the test function all count on this order, so a new caption needs its case at the
// same place.
constexpr std::array<const char*, 11> kButtons{"上插入行", "下插入行", "删除行", "前插入列", "后插入列", "删除列",
                                               "合并行列", "分开合并", "保存",   "预览",     "窗口调整"};
constexpr int kButtonWidth = 60;
constexpr int kButtonHeight = 28;
// The 11 buttons take 660, which leaves 20 free on the right: at a width of 1000 they run from 320
// to 980.
constexpr int kButtonsFromRight = 680;
constexpr int kGridTop = 64;

struct CardDesigner : CardWindow {
  CardDesigner() : CardWindow(kCardDesignerName) {}

  CardPages pages;
  std::vector<std::string> fieldNames, fieldCodes;  // the chooser's items and their type codes
  std::vector<std::unique_ptr<uikit::DuiButton>> buttons;
  // Counted from 1 as in the pages; row 0 means the chooser has not been shown over a cell yet.
  int chooserRow = 0, chooserColumn = 0;  // the cell the chooser was shown over

  platform::grid::GridControl& Grid() const { return *form->Grid(kCardDesignerGrid); }
  QComboBox* Chooser() const { return qobject_cast<QComboBox*>(form->Control(kFieldChooser)); }

  void Show() { ShowCardPage(Grid(), pages.card, zoom); }

  // ---- commands ----

  void Command(int number) {
    // A command may move or remove the cell under the chooser, so the chooser is hidden first.
    HideChooser();
    const CardCursor at = CurrentCardCell(Grid());
    bool changed = false;
    switch (number) {
      case 1: changed = InsertCardRowAbove(pages, at.row); break;
      case 2: changed = InsertCardRowBelow(pages, at.row); break;
      case 3: changed = DeleteCardRow(pages, at.row); break;
      case 4: changed = InsertCardColumnBefore(pages, at.column); break;
      case 5: changed = InsertCardColumnAfter(pages, at.column); break;
      case 6: changed = DeleteCardColumn(pages, at.column); break;
      case 7: changed = MergeCardCells(pages, at.row, at.column, at.rows, at.columns); break;
      case 8: changed = SplitCardCells(pages, at.row, at.column); break;
      case 9: Save(); return;
      case 10: PreviewCard(Grid().model(), pages.card, form->Window()); return;
      case 11: return ResizeWindow();
      default: return;
    }
    // The edits work on the pages, not on the grid, so the grid must be filled anew; a refused
    // edit changes nothing and needs no redraw.
    if (changed) Show();
  }

  // The size dialog gets a callback that takes the new zoom, cut to a whole number, and redraws
  // the card with it.
  void ResizeWindow() {
    OpenWindowSizeDialog(PersonnelSettingsFile(programFolder), {form, kCardDesignerGrid, [this](double z) {
                                                                  zoom = static_cast<int>(z);
                                                                  Show();
                                                                }});
  }

  void Save() {
    MarkCardCellsForUse(pages);
    CopyCardGeometry(pages);
    std::string error;
    const bool saved = SaveCardPages(programFolder, pages, &error);
    // Switched back before the result is looked at, so that editing can go on after a failed save
    // as well.
    MarkCardCellsForDesign(pages);
    if (!saved) {
      SayInCardWindow(*form, "保存失败：" + error, 0, 16);
      return;
    }
    SayInCardWindow(*form, "保存完成！");
  }

  // ---- the field chooser ----

  // An edit beginning on a cell below the title shows the chooser over it instead.
  bool EditBegins(int row, int column, const QRect& cell) {
    // False leaves the edit to the grid's own editor; true means the chooser has taken it.
    if (row == 0) return false;  // the title is typed
    chooserRow = row + 1;
    chooserColumn = column + 1;
    QComboBox* chooser = Chooser();
    const QPoint at = Grid().viewport()->mapTo(form->Window(), cell.topLeft());
    chooser->setGeometry(at.x(), at.y(), cell.width(), std::max(cell.height(), 24));
    // Setting the index here is not a choice by the user. With signals on, a chooser still visible
    // from another cell would raise Change and bind the field at once. Text that is no field name
    // gives index -1, so nothing is selected.
    chooser->blockSignals(true);
    chooser->setCurrentIndex(
        chooser->findText(QString::fromStdString(CellText(pages.card, chooserRow, chooserColumn))));
    chooser->blockSignals(false);
    chooser->show();
    chooser->raise();
    chooser->setFocus();
    return true;
  }

  void HideChooser() {
    if (QComboBox* chooser = Chooser()) chooser->hide();
  }

  void Bind(int item) {
    // Index -1, a chooser with nothing selected, is turned away here along with a Change that
    // comes before any cell was picked.
    if (chooserRow == 0 || item < 0 || item >= static_cast<int>(fieldNames.size())) return;
    // A field may stand on the card only once; choosing it again for its own cell is allowed.
    if (FieldBoundElsewhere(pages, fieldNames[item], chooserRow, chooserColumn)) {
      HideChooser();
      SayInCardWindow(*form, fieldNames[item] + "已在登记卡上", 0, 16);
      return;
    }
    BindCardCell(pages, chooserRow, chooserColumn, fieldNames[item], fieldCodes[item]);
    HideChooser();
    Show();
  }

  // Names and type codes are filled in step, since Bind uses one index for both. If the table
  // cannot be opened, only the empty item is offered.
  void ReadFields(const std::string& staffTable) {
    core::ScopedTable staff = books.Open(staffTable);
    if (staff)
      for (const platform::FieldDef& field : platform::TableFields(*staff)) {
        fieldNames.push_back(field.name);
        fieldCodes.push_back(std::to_string(static_cast<int>(field.type)));
      }
    // The last item has an empty name and code, and Bind hands these on like those of a field.
    fieldNames.emplace_back();
    fieldCodes.emplace_back();
    for (const std::string& name : fieldNames) form->ListAddItem(kFieldChooser, name);
  }

  // ---- layout ----

  void Arrange(int width, int height) override {
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i)
      buttons[i]->Move(width - kButtonsFromRight + i * kButtonWidth, 32);
    form->Move(kCardDesignerGrid, 16, kGridTop, std::max(0, width - 32), std::max(0, height - kGridTop - 32));
  }

  void Created(const std::string& staffTable) {
    AttachKit();
    std::string error;
    // On failure the pages hold the default card, so the window carries on after the message.
    if (!LoadCardPagesOrDefault(programFolder, pages, &error)) SayInCardWindow(*form, error, 0, 16);
    // The files hold the form for use, so the markers are changed after loading, the reverse of
    // Save.
    MarkCardCellsForDesign(pages);
    ReadFields(staffTable);
    HideChooser();
    Grid().editHook = [this](int row, int column, const QRect& cell, const QString&) {
      return EditBegins(row, column, cell);
    };
    QObject::connect(
        &Grid(), &platform::grid::GridControl::cellValueChanged,
        [this](int row, int column, const std::string& text) { SetCellText(pages.card, row + 1, column + 1, text); });
    // The chooser belongs to the cell it was opened over and must not stay there when another
    // becomes current.
    QObject::connect(&Grid(), &platform::grid::GridControl::currentCellChanged, [this](int, int) { HideChooser(); });
    Show();
    Shown(Grid());
  }

  void AttachKit() {
    AttachSurface(uikit::CaptionIcon | uikit::CaptionTitle | uikit::CaptionClose);
    if (!surface) return;
    uikit::ButtonOptions look;
    look.Font.Size = 12;
    for (const char* caption : kButtons) {
      auto button = std::make_unique<uikit::DuiButton>(surface->Host().Kit());
      // Created just outside the left edge, at -60; Arrange gives each button its place.
      button->Create(surface->Host(), caption, -kButtonWidth, 32, kButtonWidth, kButtonHeight, look);
      buttons.push_back(std::move(button));
    }
  }

  void Clicked(const uikit::KitControlEvent& e) override {
    if (e.Kind != uikit::KindButton) return;
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i)
      if (buttons[i]->GetId() == e.ControlId) return Command(i + 1);
  }
};

// The cast holds as long as no other kind of card window is opened under this name.
CardDesigner* OpenDesigner() { return static_cast<CardDesigner*>(OpenCardWindow(kCardDesignerName)); }

platform::forms::FormDefinition CardDesignerDefinition(const std::string& programFolder, Form* owner) {
  platform::forms::FormDefinition d = CardWindowDefinition(programFolder, kCardDesignerName, owner, 0);
  d.controls.emplace_back(kCardDesignerGrid, ControlKind::Grid, 16, kGridTop, d.width - 32, d.height - kGridTop - 32);
  d.controls.emplace_back(kFieldChooser, ControlKind::ComboBox, 0, 0, 120, 24);
  // The menu offers the first nine commands; "分开行列" is 分开合并.
  platform::forms::MenuDefinition table("菜单表格操作", "表格操作");
  // The number in the item's name is the command number: index 7 becomes "菜单8" and runs the split.
  // Preview and window size have buttons only.
  for (int i = 0; i < 9; ++i)
    table.items.emplace_back("菜单" + std::to_string(i + 1), i == 7 ? std::string("分开行列") : kButtons[i]);
  d.menus.push_back(std::move(table));
  return d;
}

}  // namespace

bool OpenCardDesigner(const core::UnitBooks& books, const std::string& programFolder, const std::string& staffTable,
                      Form* owner, bool modal) {
  // False also when the designer was already open and has only been brought back.
  if (BringBackCardWindow(kCardDesignerName)) return false;
  auto* form = new Form(CardDesignerDefinition(programFolder, owner));
  auto designer = std::make_shared<CardDesigner>();
  designer->form = form;
  designer->books = books;
  designer->programFolder = programFolder;
  designer->zoom = designer->Setting("比例", kDefaultCardZoom);
  form->On("", EventKind::Created, [designer, staffTable](Event&) { designer->Created(staffTable); });
  form->On(kFieldChooser, EventKind::Change, [designer](Event& e) {
    // Only a visible chooser stands over a cell, so a Change raised while it is hidden binds
    // nothing.
    if (designer->Chooser() && designer->Chooser()->isVisible()) designer->Bind(e.index);
  });
  for (int i = 1; i <= 9; ++i)
    form->On("菜单" + std::to_string(i), EventKind::Menu, [designer, i](Event&) { designer->Command(i); });
  return ShowCardWindow(designer, owner, modal);
}

CardPages* OpenCardDesignerPages() {
  CardDesigner* designer = OpenDesigner();
  return designer ? &designer->pages : nullptr;
}

bool ClickCardDesignerButton(const std::string& caption) {
  CardDesigner* designer = OpenDesigner();
  if (!designer) return false;
  for (int i = 0; i < static_cast<int>(kButtons.size()); ++i) {
    if (caption != kButtons[i]) continue;
    // Without a kit there are no buttons to click, so the command runs directly with the same
    // number.
    if (i < static_cast<int>(designer->buttons.size()))
      uikit::SimulateClick(*designer->buttons[i]);
    else
      designer->Command(i + 1);
    return true;
  }
  return false;
}

bool ChooseCardDesignerField(int row, int column, int item) {
  CardDesigner* designer = OpenDesigner();
  if (!designer) return false;
  SetCurrentCardCell(designer->Grid(), row, column);
  if (!designer->Grid().beginEdit()) {
    // The hook took the edit: the chooser is over the cell now.
  }
  // Row 1 is the title: the hook declines it, the chooser stays hidden and the result is false.
  if (!designer->Chooser()->isVisible()) return false;
  // The index change reaches Bind through the Change event. True therefore does not prove a
  // binding, since Bind refuses a field that stands elsewhere.
  designer->form->SetListIndex(kFieldChooser, item);
  return true;
}

}  // namespace personnel::editing
