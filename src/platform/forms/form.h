#pragma once
// Forms built from a control table: each control has a name, a kind, a
// position and size in the form's client area, and properties given as texts.
// Controls are reached by name; events go to handlers registered per control.
#include <QDate>
#include <QImage>
#include <QRect>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/win.h"

class QWidget;

namespace platform::forms {

enum class ControlKind {
  Label,        // "text", "align" (left|center|right), "wrap"
  Button,       // "text" ("&" marks the access key), "default"
  CheckBox,     // "text", "checked"
  RadioButton,  // "text", "checked", "group" (radio buttons of one group exclude each other)
  GroupBox,     // "text"; a container
  Edit,         // "text", "password", "multiline", "readonly", "maxlength", "input" (text|integer|decimal)
  ListBox,      // "items" (one per line)
  ComboBox,     // "items", "editable", "text"
  CheckListBox, // "items"
  TreeView,     // (items are added in code)
  StatusBar,    // "parts" (widths, comma separated; the last takes the rest), "text"
  DateBox,      // "date" (yyyy-MM-dd), "format"
  Timer,        // "interval" in ms; 0 = stopped. No widget
  PictureBox,   // "picture" (image file), "stretch"; a container
  ProgressBar,  // "min", "max", "value"
  TabBox,       // "tabs" (one per line); a container: a control with "parent" = the tab box and "page" = n lies on page n
  ToolBar,      // "items" (one per line, "-" a separator); Click reports the item's index
  Custom,       // a widget made by ControlDefinition::create (grid, report viewer)
};

// Properties every widget kind understands: "visible", "enabled" ("0"/"1"),
// "font" (face), "fontsize" (pixels), "bold", "parent" (name of a GroupBox,
// PictureBox or TabBox that holds the control; its position is then relative
// to it), "page" (the TabBox page), "tooltip".
struct ControlDefinition {
  ControlDefinition() = default;
  ControlDefinition(std::string name, ControlKind kind, int x, int y, int width, int height,
              std::map<std::string, std::string> properties = {},
              std::function<QWidget*(QWidget* parent)> create = {})
      : name(std::move(name)), kind(kind), x(x), y(y), width(width), height(height),
        properties(std::move(properties)), create(std::move(create)) {}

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
      : name(std::move(name)), caption(std::move(caption)), shortcut(std::move(shortcut)), checkable(checkable),
        items(std::move(items)) {}

  std::string name;
  std::string caption;  // "-" makes a separator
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
  Click,        // button, check box, radio, label, picture, list item
  DoubleClick,  // list item (index), tree item (index), edit, label
  Change,       // edit text, list/combo/check-list/tree selection (index), check state, date, tab page (index)
  EditChange,   // editable combo: the typed text
  DropDown,     // combo: its list is about to open
  ItemCheck,    // check list: an item's tick changed (index)
  KeyDown,      // key = virtual-key code; set handled to keep the key from the control
  Char,         // text = the character typed; set handled to drop it
  MouseDown,    // x, y, button (1 left, 2 right)
  Wheel,        // delta = +1 per notch away from the user, -1 towards
  FocusIn,
  FocusOut,
  Timer,        // timer control
  Menu,         // control = the menu item's name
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
  // Text of a label, button, check box, radio, group box, edit, combo (its
  // edit text or chosen item), status bar (first part), date box; "" else.
  std::string Text(const std::string& name) const;
  void SetText(const std::string& name, const std::string& text);
  std::string Caption() const;
  void SetCaption(const std::string& text);
  bool Visible(const std::string& name) const;
  void SetVisible(const std::string& name, bool visible);
  bool Enabled(const std::string& name) const;
  void SetEnabled(const std::string& name, bool enabled);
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

  // ---- edit box: positions and lengths in GBK bytes (a Chinese character counts 2)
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
  int ListIndex(const std::string& name) const;  // -1 when none
  void SetListIndex(const std::string& name, int index);
  bool ListItemChecked(const std::string& name, int index) const;
  void SetListItemChecked(const std::string& name, int index, bool checked);

  // ---- tree view: items are numbered 0..count-1 from the top, parents before children
  int TreeAddItem(const std::string& name, int parent, const std::string& text, int image = -1,
                  int selectedImage = -1);  // -1 parent: a top-level item; returns the index or -1
  bool TreeDeleteItem(const std::string& name, int index);  // with its sub-items
  void TreeClear(const std::string& name);
  int TreeItemCount(const std::string& name) const;
  std::string TreeItemText(const std::string& name, int index) const;
  bool TreeSetItemText(const std::string& name, int index, const std::string& text);
  int TreeItemLevel(const std::string& name, int index) const;  // 1 for top-level items, 0 for no item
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
  QDate DateValue(const std::string& name) const;
  void SetDateValue(const std::string& name, const QDate& date);
  int TimerInterval(const std::string& name) const;  // 0 = stopped
  void SetTimerInterval(const std::string& name, int ms);
  bool SetPicture(const std::string& name, const QImage& image);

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
