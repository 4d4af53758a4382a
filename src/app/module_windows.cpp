#include "app/module_windows.h"

#include <algorithm>

#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/forms/unasked_close.h"

namespace app {

namespace {

// The newest open form not kept; null when none is left.
platform::forms::Form* NewestModuleWindow(const std::vector<const platform::forms::Form*>& kept) {
  const std::vector<platform::forms::Form*> open = platform::forms::OpenForms();
  for (auto it = open.rbegin(); it != open.rend(); ++it)
    if ((*it)->IsOpen() && std::find(kept.begin(), kept.end(), *it) == kept.end()) return *it;
  return nullptr;
}

}  // namespace

bool CloseModuleWindows(const std::vector<const platform::forms::Form*>& kept) {
  // A close may close others (owned forms go with their owner): look again after each.
  while (platform::forms::Form* form = NewestModuleWindow(kept))
    if (!platform::forms::CloseForm(form)) return false;
  return true;
}

void DropModuleWindows(const std::vector<const platform::forms::Form*>& kept) {
  while (platform::forms::Form* form = NewestModuleWindow(kept)) {
    platform::forms::CloseFormUnasked(form);
    if (form->IsOpen()) return;  // a form without a window cannot be closed
  }
}

}  // namespace app
