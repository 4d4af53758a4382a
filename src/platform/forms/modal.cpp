#include "platform/forms/modal.h"

#include "platform/win/win.h"

namespace platform::forms {
namespace {
ModalHandler& Current() {
  static ModalHandler handler;
  return handler;
}
}  // namespace

namespace {
// Popup menus of the window layer (the kit's system menu) are modal waits too.
platform::win::UINT_PTR AskForMenuChoice(platform::win::HWND, const std::vector<platform::win::MenuChoice>& items) {
  ModalRequest request;
  request.kind = ModalKind::PopupMenu;
  for (const auto& item : items) request.choices.push_back(item.text);
  std::optional<ModalAnswer> answer = AskModalHandler(request);
  if (!answer) return 0;
  for (const auto& item : items) {
    if (item.text == answer->text) return item.id;
  }
  return 0;
}
}  // namespace

ModalHandler SetModalHandler(ModalHandler handler) {
  ModalHandler previous = std::move(Current());
  Current() = std::move(handler);
  if (Current())
    platform::win::SetPopupMenuHook(&AskForMenuChoice);
  else
    platform::win::SetPopupMenuHook(nullptr);
  return previous;
}

std::optional<ModalAnswer> AskModalHandler(const ModalRequest& request) {
  if (!Current()) return std::nullopt;
  // A copy, so that a handler may replace itself while it runs.
  ModalHandler handler = Current();
  return handler(request);
}

}  // namespace platform::forms
