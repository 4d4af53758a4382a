/*
 * Lays a drawn kit window over an ordinary form and keeps the two in step. Attach creates the host
 * and has to come before banners and labels, which are created on it; DrawList does nothing
 * without one. Drawn labels and lists take their place and text from form controls, which are then
 * hidden. A click on a drawn list goes to the form list, whose row change moves the drawn
 * highlight in turn. The skin's path is kept in "dycc.ini", read at opening and rewritten when
 * another picture is chosen.
 */
#include "core/kit_form_surface.h"

#include <QAction>
#include <QListWidget>
#include <QMenuBar>
#include <QWidget>
#include <algorithm>

#include "core/program_lifetime.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/fs/file_io.h"
#include "platform/fs/program_folder.h"
#include "platform/ini/ini_file.h"
#include "platform/text/random_number.h"
#include "uikit/caption_button.h"
#include "uikit/dui_picture.h"
#include "uikit/dui_window_registry.h"
#include "uikit/kit_color.h"
#include "uikit/kit_input.h"
#include "uikit/text_drawing.h"

namespace core {

namespace {

constexpr int kCaptionTooltipOperation = 2;
// A list's columns with their one-pixel separators fit its width less this without a sideways
// scroll bar (the list's frame and inner margin).
constexpr int kListColumnMargin = 6;

// Asked for 200 on a list 150 wide, the column gets 144 (150 - 6). On a list 5 wide the difference
// is -1, and the result is held at 1.
int FittedColumnWidth(int asked, int listWidth) { return std::max(1, std::min(asked, listWidth - kListColumnMargin)); }

}  // namespace

std::vector<std::uint8_t> PictureBytes(const std::string& path) {
  std::string bytes;
  platform::ReadFileBytes(path, bytes);
  return {bytes.begin(), bytes.end()};
}

KitFormSurfaceSetup ModuleWindowSetup(const std::string& programFolder, const std::string& skinKey, int frameStyle,
                                      uikit::ColorRef themeColour, const std::string& skinTooltip, KitGroup group) {
  KitFormSurfaceSetup setup;
  setup.group = group;
  setup.programFolder = programFolder;
  setup.skinKey = skinKey;
  setup.options.ThemeColour = themeColour;
  setup.options.CaptionFlags =
      uikit::CaptionClose | uikit::CaptionMaximize | uikit::CaptionMinimize | kSkinCaptionButton;
  setup.options.FrameStyle = frameStyle;
  setup.options.StretchSkin = 1;  // the skin pictures are smaller than the window
  setup.skinTooltip = skinTooltip;
  return setup;
}

KitFormSurfaceSetup CloseAndSkinWindowSetup(const std::string& programFolder, const std::string& skinKey,
                                            KitGroup group) {
  // Only the caption flags differ from a module window's, so a change to the stretching or the
  // skin in ModuleWindowSetup reaches these windows too.
  KitFormSurfaceSetup setup = ModuleWindowSetup(programFolder, skinKey, 0, 0xFFFFFF, {}, group);
  setup.options.CaptionFlags = uikit::CaptionClose | kSkinCaptionButton;
  return setup;
}

uikit::LabelOptions BannerTitleLook(float size, int alpha) {
  uikit::LabelOptions look;
  look.TextColour = uikit::ColorToArgb(0xFFFFFF, alpha);
  look.Font.Name = "黑体";
  look.Font.Size = size;
  return look;
}

uikit::LabelOptions SkinCaptionLook() {
  uikit::LabelOptions look;
  look.TextColour = uikit::ColorToArgb(0xFFFFFF, 250);
  look.TextEffect = uikit::EffectHalo;
  return look;
}

KitFormSurface::KitFormSurface(platform::forms::Form& form, KitFormSurfaceSetup setup,
                               std::function<void(const uikit::KitControlEvent&)> clicked,
                               std::function<void(int, int)> sized)
    : form_(form), setup_(std::move(setup)), clicked_(std::move(clicked)), sized_(std::move(sized)) {
  // The fallback is settled once here, so SwitchSkin and SavedSkinPath use the saved key without a
  // test. Attach and AddBanner go on reading `skinKey`, also when the setup names another key for
  // saving.
  if (setup_.skinSavedKey.empty()) setup_.skinSavedKey = setup_.skinKey;
}

// The row connections capture this object and have no receiver that would end them. The form can
// outlive the surface, so they are cut before the drawn lists go.
KitFormSurface::~KitFormSurface() { StopFollowingLists(); }

void KitFormSurface::Attach() {
  host_ = std::make_unique<uikit::DuiWindow>(Kit(setup_.group));
  // Both handlers are set before the host attaches, so a size or click reported from then on finds
  // them in place.
  host_->SetOnClick([this](const uikit::KitControlEvent& event) { Clicked(event); });
  host_->SetOnSized([this](int width, int height) {
    if (sized_) sized_(width, height);
  });
  const std::string skinPath = platform::IniRead(setup_.programFolder + "/dycc.ini", "皮肤", setup_.skinKey,
                                                 platform::InstalledPath(setup_.programFolder, "skin/bk/3.jpg"));
  host_->Attach(form_, PictureBytes(skinPath), setup_.options);
  if (!setup_.skinTooltip.empty())
    host_->CaptionButtonOp(kSkinCaptionButton, kCaptionTooltipOperation, setup_.skinTooltip);
  // The drawn caption lies where the menu bar would: the bar hides and its items' shortcuts
  // stay with the window.
  QWidget* window = form_.Window();
  if (auto* bar = window->findChild<QMenuBar*>()) {
    bar->hide();
    // Qt does not fire a shortcut whose action sits only on hidden widgets, hence the second home
    // on the window. The search is recursive, so it also finds the items of menus that are
    // children of the bar.
    for (QAction* item : bar->findChildren<QAction*>())
      if (!item->shortcut().isEmpty()) window->addAction(item);
  }
}

void KitFormSurface::Detach() {
  // Following ends first, so a row change in the form list during the detaching no longer reaches
  // a drawn list. This part also runs when there is no attached host.
  StopFollowingLists();
  if (host_ && host_->IsAttached()) host_->DetachNow();
}

void KitFormSurface::Clicked(const uikit::KitControlEvent& event) {
  // The skin button's click is used up here and never reaches the window's handler; the other
  // caption buttons' clicks that arrive here are passed on like those of drawn controls.
  if (event.Kind == uikit::KindCaptionButton && host_->CaptionButtonId(event.ControlId) == kSkinCaptionButton) {
    SwitchSkin(platform::RandomNumber(1, 6));
    return;
  }
  if (clicked_) clicked_(event);
}

void KitFormSurface::AddBanner(int top, int height) {
  // Read from the same key and with the same default as in Attach, so the banner opens with the
  // window's picture.
  const std::string skinPath = platform::IniRead(setup_.programFolder + "/dycc.ini", "皮肤", setup_.skinKey,
                                                 platform::InstalledPath(setup_.programFolder, "skin/bk/3.jpg"));
  banner_ = std::make_unique<uikit::DuiPicture>(host_->Kit());
  banner_->Create(*host_, 0, top, form_.Window()->width(), height, PictureBytes(skinPath), false, false, 0);
}

void KitFormSurface::StretchBanner(int width) {
  // A window without a banner can call this from its size handler all the same.
  if (!banner_) return;
  banner_->Move(std::nullopt, std::nullopt, width);
  banner_->SetZOrder(0, false);  // behind the other drawn controls
}

void KitFormSurface::PlaceBanner(int x, int y, int width, int height) {
  if (!banner_) return;
  banner_->Move(x, y, width, height);
  banner_->SetZOrder(0, false);
}

uikit::DuiLabel& KitFormSurface::AddLabel(const std::string& text, int x, int y, int width, int height,
                                          const uikit::LabelOptions& look) {
  auto label = std::make_unique<uikit::DuiLabel>(host_->Kit());
  label->Create(*host_, text, x, y, width, height, look);
  labels_.push_back(std::move(label));
  // The labels are held by pointer, so this reference stays valid when later labels make the
  // vector grow.
  return *labels_.back();
}

uikit::DuiLabel& KitFormSurface::DrawLabel(const std::string& name, const uikit::LabelOptions& look) {
  const QRect place = form_.Geometry(name);
  uikit::DuiLabel& label = AddLabel(form_.Text(name), place.x(), place.y(), place.width(), place.height(), look);
  // A label the form keeps hidden (a status line until its work starts) stays hidden drawn:
  // off the screen too, where its creation painted it.
  if (!form_.Visible(name)) label.ShowOnScreen(false);
  // Hidden only after the test above: in the other order the form label would always read as
  // hidden, and so would every twin.
  form_.SetVisible(name, false);
  return label;
}

void KitFormSurface::DrawList(const std::string& name, const std::string& column, int columnWidth,
                              const uikit::ListOptions& look, std::function<void(int row)> rowClicked) {
  if (!host_) return;
  const QRect place = form_.Geometry(name);
  auto list = std::make_unique<uikit::DuiList>(host_->Kit());
  list->Create(*host_, place.x(), place.y(), place.width(), place.height(), look);
  list->InsertColumn({}, column, FittedColumnWidth(columnWidth, place.width()));
  // The width asked for is kept, not the fitted one, so the column can grow back. Asked for 200,
  // it is 144 on a list 150 wide and 200 again once PlaceList makes the list 300 wide.
  columnWidths_[name] = columnWidth;
  // Reported once the click has chosen its row (a click that only ends a hover reports none).
  list->SetOnRowClick([this, name, rowClicked = std::move(rowClicked)](int row) {
    if (rowClicked) return rowClicked(row - 1);
    // The row is chosen before the click, so a handler that reads the form list's index gets the
    // clicked row. Drawn rows count from 1 and form rows from 0: drawn row 3 is index 2.
    form_.SetListIndex(name, row - 1);
    form_.Click(name);
  });
  // Stored before the rows are filled in, because ShowListRows finds the drawn list by its name.
  lists_[name] = std::move(list);
  ShowListRows(name);
  form_.SetVisible(name, false);
  // The twin's highlight follows the form list's row however it is chosen (by the twin, by
  // the keyboard or by the window's code), so the row shown is the row the window acts on.
  if (auto* formList = qobject_cast<QListWidget*>(form_.Control(name)))
    listFollowers_.push_back(QObject::connect(formList, &QListWidget::currentRowChanged,
                                              [this, name](int row) { ShowChosenRow(name, row); }));
}

void KitFormSurface::ShowChosenRow(const std::string& name, int chosen) {
  auto it = lists_.find(name);
  if (it == lists_.end()) return;
  uikit::DuiList& list = *it->second;
  // No chosen row is -1 in the form and 0 in the drawn list. Writing only a difference keeps a
  // click on the twin, which comes back here through the form list, from setting the same row
  // again.
  if (list.SelectedRow() != chosen + 1) list.SelectedRow(chosen + 1);
  if (chosen >= 0) list.EnsureRowVisible(chosen + 1);
}

void KitFormSurface::StopFollowingLists() {
  for (const QMetaObject::Connection& follower : listFollowers_) QObject::disconnect(follower);
  listFollowers_.clear();
}

void KitFormSurface::ShowListRows(const std::string& name) {
  std::vector<std::string> rows;
  for (int i = 0; i < form_.ListCount(name); ++i) rows.push_back(form_.ListItemText(name, i));
  ShowListRows(name, rows, form_.ListIndex(name));
}

void KitFormSurface::ShowListRows(const std::string& name, const std::vector<std::string>& rows, int chosen) {
  auto it = lists_.find(name);
  if (it == lists_.end()) return;
  uikit::DuiList& list = *it->second;
  // The counts are compared first, so rows[i] stays within range in the loop, which stops at the
  // first difference. Unchanged rows are left alone; with A, B drawn and A, C wanted, the whole
  // list is built anew.
  bool same = list.RowCount() == static_cast<int>(rows.size());
  for (int i = 0; same && i < list.RowCount(); ++i) same = list.CellText(i + 1, 1) == rows[i];
  if (!same) {
    list.DeleteAllRows();
    for (const std::string& row : rows) list.InsertRow({}, row);
  }
  // Done after any rebuild, since the row must exist to be highlighted, and also for unchanged
  // rows, since the choice alone may have moved.
  ShowChosenRow(name, chosen);
}

uikit::DuiList* KitFormSurface::DrawnList(const std::string& name) const {
  auto it = lists_.find(name);
  return it == lists_.end() ? nullptr : it->second.get();
}

void KitFormSurface::PlaceList(const std::string& name, int x, int y, int width, int height) {
  auto it = lists_.find(name);
  if (it == lists_.end()) return;
  uikit::DuiList& list = *it->second;
  // Fitted afresh from the width asked for in DrawList, and written only when it differs from the
  // present one.
  if (const int fitted = FittedColumnWidth(columnWidths_[name], width); list.ColumnWidth(1) != fitted)
    list.ColumnWidth(1, fitted);
  list.Move(x, y, width, height);
}

void KitFormSurface::SwitchSkin(int number) {
  const std::string path = platform::InstalledPath(setup_.programFolder, "skin/bk/" + std::to_string(number) + ".jpg");
  const std::vector<std::uint8_t> skin = PictureBytes(path);
  // Window and banner get the same bytes from one read, so they cannot show different pictures
  // after a switch.
  host_->Compose(&skin);
  if (banner_) banner_->SetImage(skin);
  platform::IniWrite(setup_.programFolder + "/dycc.ini", "皮肤", setup_.skinSavedKey, path);
}

void KitFormSurface::ClickSkinButton() {
  for (const auto& button : host_->CaptionButtons)
    if (button && host_->CaptionButtonId(button->GetId()) == kSkinCaptionButton) uikit::SimulateClick(*button);
}

std::string KitFormSurface::SavedSkinPath() const {
  // Empty when nothing is saved under the key; the default picture that Attach falls back to is
  // not reported here.
  return platform::IniRead(setup_.programFolder + "/dycc.ini", "皮肤", setup_.skinSavedKey, "");
}

}  // namespace core
