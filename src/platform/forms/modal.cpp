#include "platform/forms/modal.h"

namespace platform::forms {
namespace {
ModalHandler& Current() {
  static ModalHandler handler;
  return handler;
}
}  // namespace

ModalHandler SetModalHandler(ModalHandler handler) {
  ModalHandler previous = std::move(Current());
  Current() = std::move(handler);
  return previous;
}

std::optional<ModalAnswer> AskModalHandler(const ModalRequest& request) {
  if (!Current()) return std::nullopt;
  // A copy, so that a handler may replace itself while it runs.
  ModalHandler handler = Current();
  return handler(request);
}

}  // namespace platform::forms
