#pragma once
// Forms built from a control table: each control has a name, a kind, a
// position and size in the form's client area, and properties given as texts.
// Controls are reached by name; events go to handlers registered per control.
#include <QImage>
#include <QRect>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/text/date_time.h"
#include "platform/win/win.h"

class QWidget;

namespace platform::grid {
class GridControl;
}
namespace platform::report {
class ReportViewer;
}

namespace platform::forms {

enum class ControlKind {
  Label,         // "text", "align" (left|center|right), "wrap"
  Button,        // "text" ("&" marks the access key), "default"
  CheckBox,      // "text", "checked"
  RadioButton,   // "text", "checked", "group" (radio buttons of one group exclude each other)
  GroupBox,      // "text"; a container
  Edit,          // "text", "password", "multiline", "readonly", "maxlength", "input" (text, integer =
                 // digits only, decimal = digits and one "."),
                 // "spin" ("min,max": arrows that step the number within the range;
                 // typed text and the wheel are not bounded by it)
  ListBox,       // "items" (one per line)
  ComboBox,      // "items", "editable", "text"
  CheckListBox,  // "items"
  TreeView,      // (items are added in code)
  StatusBar,     // "parts" (widths, comma separated; the last takes the rest), "text"
  DateBox,       // "date" (yyyy-MM-dd), "format"; the value is a platform::DateTime
  Timer,         // "interval" in ms; 0 = stopped. No widget
  PictureBox,    // "picture" (image file), "stretch"; a container
  ProgressBar,   // "min", "max", "value"
  TabBox,   // "tabs" (one per line); a container: a control with "parent" = the tab box and "page" = n lies on page n
  ToolBar,  // "items" (one per line, "-" a separator); Click reports the item's index
  Grid,     // a grid control (Form::Grid); "events" names the caller's event
            // numbering (see GridEventScheme in grid_control.h: "paysheet", else standard)
  ReportViewer,  // a report viewer (Form::ReportViewer)
  ColourPicker,  // "colour" (0x00BBGGRR as a number): a swatch button that opens the
                 // colour dialog; Change when the user chose a colour
  Shape,         // "shape" (rectangle|line), "colour" (0x00BBGGRR), "fill" (0x00BBGGRR): a drawn
                 // frame or rule; a line runs along the longer side, through the middle
  Custom,        // a widget made by ControlDefinition::create
};

// The input an edit box takes from the keyboard.
enum class EditInput {
  Any,
  Digits,         // 0-9 only
  DigitsAndPoint  // 0-9 and one "."
};

// Mouse pointers by number, as SetMousePointer takes them: 0 the control's own,
// 1 arrow, 2 cross, 3 I-beam, 5 size all, 7 size up-down, 9 size left-right,
// 11 busy (hourglass), 12 not allowed, 13 arrow and hourglass, 14 arrow and
// question mark, 15 size all, 16 pointing hand. Other numbers act as 0.
inline constexpr int kPointerDefault = 0;
inline constexpr int kPointerArrow = 1;
inline constexpr int kPointerBusy = 11;

// Properties every widget kind understands: "visible", "enabled" ("0"/"1"),
// "font" (face), "fontsize" (pixels), "bold", "parent" (name of a GroupBox,
// PictureBox or TabBox that holds the control; its position is then relative
// to it), "page" (the TabBox page), "tooltip" (the balloon tip shown when the
// mouse rests on the control).
struct ControlDefinition {
  ControlDefinition() = default;
  ControlDefinition(std::string name, ControlKind kind, int x, int y, int width, int height,
                    std::map<std::string, std::string> properties = {},
                    std::function<QWidget*(QWidget* parent)> create = {})
      : name(std::move(name)),
        kind(kind),
        x(x),
        y(y),
        width(width),
        height(height),
        properties(std::move(properties)),
        create(std::move(create)) {}

  std::string name;
  ControlKind kind = ControlKind::Label;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  std::map<std::string, std::string> properties;
  std::function<QWidget*(QWidget* parent)> create;  // ControlKind::Custom
};

// A menu item; items with children are sub-menus. A top-level item of the
// form's menu is a group that PopupMenu can show at the cursor.
struct MenuDefinition {
  MenuDefinition() = default;
  MenuDefinition(std::string name, std::string caption, std::string shortcut = "", bool checkable = false,
                 std::vector<MenuDefinition> items = {})
      : name(std::move(name)),
        caption(std::move(caption)),
        shortcut(std::move(shortcut)),
        checkable(checkable),
        items(std::move(items)) {}

  std::string name;
  std::string caption;   // "-" makes a separator
  std::string shortcut;  // e.g. "Ctrl+N", "F5"
  bool checkable = false;
  std::vector<MenuDefinition> items;
};

struct FormDefinition {
  std::string name;
  std::string caption;
  int x = -1;  // -1: centred
  int y = -1;
  int width = 400;
  int height = 300;
  bool frameless = false;
  bool resizable = true;
  bool maximized = false;
  std::vector<ControlDefinition> controls;
  std::vector<MenuDefinition> menus;
};

enum class EventKind {
  Created,      // form: before it is first shown
  QueryClose,   // form: set Event::cancel to keep it open
  Destroyed,    // form: after it closed
  Resized,      // form
  Click,        // button, check box, radio, label, picture, list item, combo item picked by the user (index;
                // the shown one too, after the Change when the pick changed it)
  DoubleClick,  // list item (index), tree item (index), viewer row (index), edit, label, grid (row, column, x, y)
  Change,       // edit text, list/combo/check-list/tree selection (index), check state, date, tab page (index),
                // colour picker, grid content after a user's edit (row, column), viewer row chosen (index)
  EditChange,   // editable combo: the typed text
  DropDown,     // combo: its list is about to open
  ItemCheck,    // check list: an item's tick changed (index)
  KeyDown,      // key = Windows key code (Enter 13, Esc 27, arrows 37-40, Delete 46,
                // F1-F12 112-123, letters 65-90); set handled to keep the key from the control
  Char,         // text = the character typed; set handled to drop it
  MouseDown,    // x, y (in the control's client area, inside its frame), button (1 left,
                // 2 right); grids add row, column
  MouseUp,      // as MouseDown
  Wheel,        // delta = +1 per notch away from the user, -1 towards; a control that
                // scrolls (grid, list, tree, viewer) still scrolls unless handled is set
  FocusIn,
  FocusOut,
  Timer,      // timer control
  Menu,       // control = the menu item's name
  GridEvent,  // grid: index = the event's number in the grid's scheme, row, column
};

struct Event {
  EventKind kind = EventKind::Click;
  std::string control;  // "" for the form itself
  int index = -1;
  int key = 0;
  int modifiers = 0;  // Qt::KeyboardModifiers
  int x = 0;
  int y = 0;
  int button = 0;
  int delta = 0;
  int row = -1;  // grid events
  int column = -1;
  std::string text;
  bool handled = false;
  bool cancel = false;
};

using EventHandler = std::function<void(Event&)>;

class FormWindow;

class Form {
 public:
  explicit Form(FormDefinition definition);
  ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  const std::string& Name() const;
  QWidget* Window() const;
  platform::win::HWND Handle() const;  // the window as a win handle (the UI kit attaches to it)
  bool IsOpen() const;                 // shown by OpenForm and not closed since
  bool IsModal() const;

  // control "" = the form itself. One handler per control and kind.
  void On(const std::string& control, EventKind kind, EventHandler handler);

  // ---- any control -----------------------------------------------------------
  // Everything here belongs to the GUI thread, except SetText, SetCaption,
  // SetVisible, SetEnabled, SetValue and StatusBarSetPart: called from another
  // thread they take effect shortly after, in the GUI thread.
  QWidget* Control(const std::string& name) const;  // nullptr for unknown names and timers
  bool Has(const std::string& name) const;
  // The grid or report viewer of that name; nullptr when there is none.
  platform::grid::GridControl* Grid(const std::string& name) const;
  platform::report::ReportViewer* ReportViewer(const std::string& name) const;
  // Text of a label, button, check box, radio, group box, edit, combo (its
  // edit text or chosen item), status bar (first part), date box; "" else.
  std::string Text(const std::string& name) const;
  void SetText(const std::string& name, const std::string& text);
  std::string Caption() const;
  void SetCaption(const std::string& text);
  bool Visible(const std::string& name) const;
  void SetVisible(const std::string& name, bool visible);
  // Any kind; a disabled timer keeps its interval and does not fire.
  bool Enabled(const std::string& name) const;
  void SetEnabled(const std::string& name, bool enabled);
  // Colours 0x00BBGGRR; -1 gives back the control's own colour. -1 when unset.
  void SetColours(const std::string& name, std::int64_t text, std::int64_t back);
  std::int64_t TextColour(const std::string& name) const;
  std::int64_t BackColour(const std::string& name) const;
  // The pointer over the control ("" = the form), numbered as kPointer*.
  void SetMousePointer(const std::string& name, int pointer);
  int MousePointer(const std::string& name) const;
  void SetToolTip(const std::string& name, const std::string& text);
  std::string ToolTip(const std::string& name) const;
  QRect Geometry(const std::string& name) const;
  void Move(const std::string& name, int x, int y, int width, int height);
  void Focus(const std::string& name);
  // As a user's click: buttons click, check boxes toggle, others get Click.
  void Click(const std::string& name);
  bool Checked(const std::string& name) const;
  void SetChecked(const std::string& name, bool checked);
  int Value(const std::string& name) const;  // progress bar
  void SetValue(const std::string& name, int value);
  void SetFont(const std::string& name, const std::string& face, int pixelSize, bool bold = false);
  // Stacking among the controls of the same holder.
  void BringToFront(const std::string& name);
  void SendToBack(const std::string& name);

  // ---- edit box ---------------------------------------------------------------------
  bool ReadOnly(const std::string& name) const;
  void SetReadOnly(const std::string& name, bool readOnly);
  // What typing may enter; text already in the box stays.
  EditInput InputMode(const std::string& name) const;
  void SetInputMode(const std::string& name, EditInput input);
  // Positions and lengths in GBK bytes (a Chinese character counts 2).
  void EditSelection(const std::string& name, int* start, int* length) const;
  void SetEditSelection(const std::string& name, int start, int length);
  void MoveCaretToEnd(const std::string& name);

  // ---- tab box ----------------------------------------------------------------------
  int TabIndex(const std::string& name) const;  // -1 when none
  void SetTabIndex(const std::string& name, int index);
  void SetTabEnabled(const std::string& name, int index, bool enabled);
  bool TabEnabled(const std::string& name, int index) const;

  // ---- list box, combo box, check-list box ------------------------------------
  void ListClear(const std::string& name);
  int ListAddItem(const std::string& name, const std::string& text);  // index, -1 on failure
  bool ListInsertItem(const std::string& name, int index, const std::string& text);
  bool ListDeleteItem(const std::string& name, int index);
  bool ListSetItemText(const std::string& name, int index, const std::string& text);
  std::string ListItemText(const std::string& name, int index) const;  // "" out of range
  int ListCount(const std::string& name) const;
  int ListIndex(const std::string& name) const;  // -1 when none is chosen (selected)
  void SetListIndex(const std::string& name, int index);
  bool ListItemChecked(const std::string& name, int index) const;
  void SetListItemChecked(const std::string& name, int index, bool checked);

  // ---- tree view: items are numbered 0..count-1 from the top, parents before children
  int TreeAddItem(const std::string& name, int parent, const std::string& text, int image = -1,
                  int selectedImage = -1);                  // -1 parent: a top-level item; returns the index or -1
  bool TreeDeleteItem(const std::string& name, int index);  // with its sub-items
  void TreeClear(const std::string& name);
  int TreeItemCount(const std::string& name) const;
  std::string TreeItemText(const std::string& name, int index) const;
  bool TreeSetItemText(const std::string& name, int index, const std::string& text);
  int TreeItemLevel(const std::string& name, int index) const;   // 1 for top-level items, 0 for no item
  int TreeParentItem(const std::string& name, int index) const;  // -1 for top-level items
  bool TreeHasChildren(const std::string& name, int index) const;
  int TreeItemValue(const std::string& name, int index) const;  // 0 for no item
  bool TreeSetItemValue(const std::string& name, int index, int value);
  // All items at once as a byte image: per item its text (GBK), a zero byte,
  // then image, selected image, value, position flag (3 first, 0 last, 2
  // between; 3 for a single item) and level (1 = top), each a 32-bit
  // little-endian integer. Setting it replaces the items; a short image gives
  // the items its complete entries describe.
  bool TreeSetItemsImage(const std::string& name, const std::string& image);
  std::string TreeItemsImage(const std::string& name) const;
  bool TreeEditItem(const std::string& name, int index);  // opens the item's text for editing
  int TreeItemImage(const std::string& name, int index) const;
  int TreeItemSelectedImage(const std::string& name, int index) const;
  bool TreeExpandItem(const std::string& name, int index, bool expand = true);
  bool TreeItemExpanded(const std::string& name, int index) const;
  bool TreeEnsureVisible(const std::string& name, int index);
  int TreeCurrentItem(const std::string& name) const;  // -1 when none
  void TreeSetCurrentItem(const std::string& name, int index);
  void TreeSetImages(const std::string& name, const std::vector<QImage>& images);

  // ---- status bar, date box, timer, picture box --------------------------------
  void StatusBarSetPart(const std::string& name, int part, const std::string& text);
  std::string StatusBarPart(const std::string& name, int part) const;
  platform::DateTime DateValue(const std::string& name) const;                 // the date alone; empty for no date box
  void SetDateValue(const std::string& name, const platform::DateTime& date);  // an invalid date changes nothing
  int TimerInterval(const std::string& name) const;                            // 0 = stopped
  void SetTimerInterval(const std::string& name, int ms);
  bool SetPicture(const std::string& name, const QImage& image);

  // ---- colour picker (0x00BBGGRR) ----------------------------------------------------
  std::int64_t ColourValue(const std::string& name) const;  // -1 for no picker
  void SetColourValue(const std::string& name, std::int64_t colour);

  // ---- menus (by item name) -----------------------------------------------------
  bool HasMenuItem(const std::string& item) const;
  void SetMenuChecked(const std::string& item, bool checked);
  bool MenuChecked(const std::string& item) const;
  void SetMenuEnabled(const std::string& item, bool enabled);
  // Fires the item's Menu event as a user's choice would.
  void TriggerMenu(const std::string& item);

  // Internal: used by the runtime and the control wiring.
  struct Impl;
  Impl* impl() const { return impl_.get(); }
  void Fire(Event& event);

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::forms
