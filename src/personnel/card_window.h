#pragma once
// What the two card windows (the card designer and the staff editor) share:
// the size they were last left at, their place at the owner's right edge, the
// drawn surface with the child-window skin, the size written at every resize,
// and one open window of each caption at a time.
#include <memory>
#include <string>

#include "core/kit_form_surface.h"
#include "core/unit_books.h"
#include "personnel/card_view.h"
#include "platform/forms/form.h"

namespace platform::grid {
class GridControl;
}
namespace uikit {
struct KitControlEvent;
}

namespace personnel::editing {

struct CardWindow {
  explicit CardWindow(std::string windowCaption) : caption(std::move(windowCaption)) {}
  virtual ~CardWindow() = default;
  CardWindow(const CardWindow&) = delete;
  CardWindow& operator=(const CardWindow&) = delete;

  const std::string caption;  // the window's, and its section of the personnel settings
  platform::forms::Form* form = nullptr;
  core::UnitBooks books;
  std::string programFolder;
  int zoom = kDefaultCardZoom;
  std::unique_ptr<core::KitFormSurface> surface;  // absent when no kit instance runs

  // A whole number above 0 kept in the window's section under `key`, else `fallback`.
  int Setting(const char* key, int fallback) const;
  // The size written, then the controls placed for it.
  void Resized(int width, int height);
  // The drawn surface with the child-window skin and the caption buttons `captionFlags`
  // (nothing without a running kit instance); its clicks go to `Clicked`.
  void AttachSurface(int captionFlags);
  // Once the card shows: its cell (2, 2) current, the window as wide as the card at its
  // first opening, the controls placed, the drawn ones redrawn.
  void Shown(platform::grid::GridControl& grid);

  // Places the window's controls for a client area `width` x `height`.
  virtual void Arrange(int width, int height) = 0;
  // A click on one of the window's drawn controls.
  virtual void Clicked(const uikit::KitControlEvent& event) = 0;
};

// The form of a card window: `caption`, the size it was last left at (800 x 600 at first)
// and, with an owner, its right edge `rightGap` inside the owner's width, its top at the
// owner's (opened, it stands below the owner's caption band, clear of its caption buttons).
platform::forms::FormDefinition CardWindowDefinition(const std::string& programFolder, const std::string& caption,
                                                     platform::forms::Form* owner, int rightGap);

// True when a window with `caption` is open already; it comes back (restored, in front, with the keyboard).
bool BringBackCardWindow(const std::string& caption);
// The card window open under `caption`, or null.
CardWindow* OpenCardWindow(const std::string& caption);
// Opens the window's form (set beforehand), owned by `owner`: a resize without the drawn
// surface is `Resized`, and when the form goes the surface lets go of it. False, the form
// deleted, when it does not open.
bool ShowCardWindow(const std::shared_ptr<CardWindow>& window, platform::forms::Form* owner, bool modal);

}  // namespace personnel::editing
