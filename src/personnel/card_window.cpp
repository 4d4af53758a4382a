/*
 * Carries a card window from its definition to its end: the form starts at the size kept in the
 * settings, is registered under its caption while it opens, saves its size at each resize and is
 * forgotten when destroyed. The register holds plain pointers; the form's event handlers hold the
 * shared pointer that keeps the window object alive. Resizes come through the drawn surface when
 * there is one, and through the form's own event otherwise.
 */
#include "personnel/card_window.h"

#include <QRect>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>
#include <map>
#include <optional>

#include "core/program_lifetime.h"
#include "personnel/card_window_settings.h"
#include "platform/forms/runtime.h"
#include "platform/grid/grid_control.h"
#include "platform/grid/grid_model.h"
#include "uikit/kit_events.h"

namespace personnel::editing {

namespace {

using platform::forms::Event;
using platform::forms::EventKind;

std::map<std::string, CardWindow*>& OpenWindows() {
  static std::map<std::string, CardWindow*> open;
  return open;
}

void Forget(const CardWindow* window) {
  auto& open = OpenWindows();
  // The pointer is compared too, because a later window with the same caption takes over the
  // entry, and the earlier one must not remove it.
  if (auto it = open.find(window->caption); it != open.end() && it->second == window) open.erase(it);
}

}  // namespace

int CardWindow::Setting(const char* key, int fallback) const {
  return CardWindowSetting(programFolder, caption, key, fallback);
}

void CardWindow::Resized(int width, int height) {
  SaveCardWindowSize(programFolder, caption, width, height);
  Arrange(width, height);
}

void CardWindow::AttachSurface(int captionFlags) {
  // The surface then stays null, which the resize handler and the redraw after showing both test
  // for.
  if (!core::GlobalsExist()) return;
  core::KitFormSurfaceSetup setup =
      core::ModuleWindowSetup(programFolder, "子窗", 5, 0xFFFFFF, {}, core::KitGroup::Personnel);
  setup.options.CaptionFlags = captionFlags;
  surface = std::make_unique<core::KitFormSurface>(
      *form, setup, [this](const uikit::KitControlEvent& e) { Clicked(e); },
      [this](int width, int height) { Resized(width, height); });
  surface->Attach();
}

void CardWindow::Shown(platform::grid::GridControl& grid) {
  SetCurrentCardCell(grid, 2, 2);
  // At its first opening the window takes the card's whole width, as far as the screen has
  // room, its right edge kept; later it opens at the size it was left at.
  QWidget* window = form->Window();
  // Stored widths below 1 are never returned, so 0 can only be the fallback: no usable width has
  // been saved yet.
  if (Setting("宽度", 0) == 0 && window->screen()) {
    const QRect area = window->screen()->availableGeometry();
    // What the window needs beside the card's columns: with a window of 800, a grid of 760, a
    // frame of 1 and a scroll bar of 16 this is 40 + 2 + 16 = 58, so a card 900 wide asks for 958.
    const int margins = window->width() - grid.width() + 2 * grid.frameWidth() +
                        grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &grid);
    const int width = std::min(area.width(), std::max(window->width(), grid.model().totalWidth() + margins));
    const int right = window->x() + window->width();
    // Growing from 800 to 958 with the right edge at 1200 moves the left edge from 400 to 242, but
    // never past the screen's left.
    window->setGeometry(std::max(area.left(), right - width), window->y(), width, window->height());
  }
  Arrange(form->Window()->width(), form->Window()->height());
  if (surface) surface->Host().RedrawControls(std::nullopt, 1);
}

platform::forms::FormDefinition CardWindowDefinition(const std::string& programFolder, const std::string& caption,
                                                     platform::forms::Form* owner, int rightGap) {
  platform::forms::FormDefinition d;
  d.name = caption;
  d.caption = caption;
  d.width = CardWindowSetting(programFolder, caption, "宽度", 800);
  d.height = CardWindowSetting(programFolder, caption, "高度", 600);
  // An owner 1200 wide, a window of 800 and a gap of 10 give x = 390; a window too wide for its
  // owner starts at 0.
  if (owner && owner->Window()) {
    // Its top at the owner's: opening places it clear of the owner's caption buttons.
    d.x = std::max(0, owner->Window()->width() - d.width - rightGap);
    d.y = owner->Window()->y();
  }
  return d;
}

bool BringBackCardWindow(const std::string& caption) {
  platform::forms::Form* open = platform::forms::FindForm(caption);
  if (!open) return false;
  platform::forms::ShowForm(open);
  return true;
}

CardWindow* OpenCardWindow(const std::string& caption) {
  auto it = OpenWindows().find(caption);
  return it == OpenWindows().end() ? nullptr : it->second;
}

bool ShowCardWindow(const std::shared_ptr<CardWindow>& window, platform::forms::Form* owner, bool modal) {
  platform::forms::Form* form = window->form;
  // The handler captures the shared pointer by value, so the window lives as long as the form
  // keeps its handlers. The surface is detached first, while the form pointer is still set.
  form->On("", EventKind::Destroyed, [window](Event&) {
    if (window->surface) window->surface->Detach();
    window->form = nullptr;
    Forget(window.get());
  });
  form->On("", EventKind::Resized, [window](Event&) {
    // With a surface, its own callback already calls `Resized`; handling the event here as well
    // would save and arrange twice.
    if (!window->surface && window->form)
      window->Resized(window->form->Window()->width(), window->form->Window()->height());
  });
  // Registered before opening, so a lookup made while the form opens finds the window; a failed
  // opening takes it out again.
  OpenWindows()[window->caption] = window.get();
  if (platform::forms::OpenForm(form, owner, modal)) return true;
  Forget(window.get());
  delete form;
  return false;
}

}  // namespace personnel::editing
