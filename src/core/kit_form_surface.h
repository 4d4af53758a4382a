#pragma once
// A form drawn over by the kit: the host window with the window's own skin
// (the program's "dycc.ini", section "皮肤"), the caption's skin button, the
// skin picture as a banner under the caption, and drawn twins of form labels
// and list boxes. The form controls stay the window's state: a twin shows
// what its hidden form control holds, so the window's code reads and writes
// the form whether a kit runs or not. Esc closes the window as its caption's
// close button does, by the forms' own rule (escape_closing.h).
#include <QMetaObject>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/program_lifetime.h"
#include "uikit/dui_label.h"
#include "uikit/dui_list.h"
#include "uikit/dui_window.h"
#include "uikit/kit_color.h"
#include "uikit/kit_events.h"

namespace platform::forms {
class Form;
}
namespace uikit {
class DuiPicture;
}

namespace core {

inline constexpr int kSkinCaptionButton = 64;

struct KitFormSurfaceSetup {
  std::string programFolder;
  std::string skinKey;       // the key of "皮肤" read at opening (usually the caption)
  std::string skinSavedKey;  // the key the skin button writes; empty: `skinKey`
  uikit::AttachOptions options;
  std::string skinTooltip;  // the skin button's tooltip; empty: none
  // The window group whose kit instance draws the window and its controls.
  KitGroup group = KitGroup::Ledger;
};

// A skin picture's bytes; a missing picture gives none (the control is drawn without it).
std::vector<std::uint8_t> PictureBytes(const std::string& path);

// A module window's frame: the skin under `skinKey`, stretched over the window, and the
// caption buttons close, maximise, minimise and the skin button.
KitFormSurfaceSetup ModuleWindowSetup(const std::string& programFolder, const std::string& skinKey, int frameStyle,
                                      uikit::ColorRef themeColour = 0xFFFFFF, const std::string& skinTooltip = {},
                                      KitGroup group = KitGroup::Ledger);
// A module window sized by the program (a document form): on a frameless white frame, its
// caption carries only the close and the skin buttons.
KitFormSurfaceSetup CloseAndSkinWindowSetup(const std::string& programFolder, const std::string& skinKey,
                                            KitGroup group);
// A window title on the banner: 黑体 of `size`, white at `alpha`.
uikit::LabelOptions BannerTitleLook(float size, int alpha);
// A caption on a window's skin: white with a dark halo, which reads on the dark skins and
// still on the light ones (black vanishes on the dark ones).
uikit::LabelOptions SkinCaptionLook();

class KitFormSurface {
 public:
  // Clicks on drawn controls other than the skin button go to `clicked`; `sized` hears the
  // client width and height (also when the window is first shown).
  KitFormSurface(platform::forms::Form& form, KitFormSurfaceSetup setup,
                 std::function<void(const uikit::KitControlEvent&)> clicked, std::function<void(int, int)> sized);
  ~KitFormSurface();
  KitFormSurface(const KitFormSurface&) = delete;
  KitFormSurface& operator=(const KitFormSurface&) = delete;

  // The host attached with the saved skin; the form's menu bar hides (its shortcuts stay).
  void Attach();
  void Detach();
  uikit::DuiWindow& Host() { return *host_; }
  platform::forms::Form& Form() const { return form_; }
  const std::string& ProgramFolder() const { return setup_.programFolder; }

  // The skin picture under the caption, `top` down and `height` high, as wide as the window.
  void AddBanner(int top, int height);
  // The banner as wide as `width`, behind every other drawn control.
  void StretchBanner(int width);
  // The banner as a panel of its own place (a window that centres its form on the skin).
  void PlaceBanner(int x, int y, int width, int height);
  const uikit::DuiPicture* Banner() const { return banner_.get(); }

  // A drawn label of its own (a title, a prompt); kept by the surface.
  uikit::DuiLabel& AddLabel(const std::string& text, int x, int y, int width, int height,
                            const uikit::LabelOptions& look);
  // The drawn twin of form label `name`, at its place with its text, shown only when the form
  // label was; the form label hides.
  uikit::DuiLabel& DrawLabel(const std::string& name, const uikit::LabelOptions& look);
  // The drawn twin of form list `name` at the form list's place, with one column titled
  // `column`, `columnWidth` wide or, on a narrower list, as wide as the list holds without a
  // sideways scroll bar. A click on a row chooses that row of the form list and
  // clicks it, so the form's handlers act; or, given `rowClicked`, is handed to it (the row
  // from 0, -1 beside the rows).
  void DrawList(const std::string& name, const std::string& column, int columnWidth,
                const uikit::ListOptions& look = {}, std::function<void(int row)> rowClicked = {});
  // The twin shows the form list's rows and chosen row again.
  void ShowListRows(const std::string& name);
  void ShowListRows(const std::string& name, const std::vector<std::string>& rows, int chosen);
  uikit::DuiList* DrawnList(const std::string& name) const;
  // Moves the twin list of `name` (nothing when it has none); its column fits it again.
  void PlaceList(const std::string& name, int x, int y, int width, int height);

  // Skin picture `number` (1 to 6) on the window and the banner, its path kept.
  void SwitchSkin(int number);
  // Test seam: the caption's skin button, clicked as the mouse gives it.
  void ClickSkinButton();
  std::string SavedSkinPath() const;

 private:
  void Clicked(const uikit::KitControlEvent& event);
  void ShowChosenRow(const std::string& name, int chosen);
  void StopFollowingLists();

  platform::forms::Form& form_;
  KitFormSurfaceSetup setup_;
  std::function<void(const uikit::KitControlEvent&)> clicked_;
  std::function<void(int, int)> sized_;
  std::unique_ptr<uikit::DuiWindow> host_;
  std::unique_ptr<uikit::DuiPicture> banner_;
  std::vector<std::unique_ptr<uikit::DuiLabel>> labels_;
  std::map<std::string, std::unique_ptr<uikit::DuiList>> lists_;
  std::map<std::string, int> columnWidths_;             // the twins' column widths as asked for
  std::vector<QMetaObject::Connection> listFollowers_;  // the form lists' row changes
};

}  // namespace core
