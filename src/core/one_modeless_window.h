#pragma once
// A module window of which one is open at a time, modeless (above `owner` and closed with
// it, when one is given). Its object is made over a new form of `definition()` and wired;
// the form keeps it alive until the form is destroyed, which calls its Closed. `open`
// points at it while it is open. Whether one is open already is the program's entry's
// question (app's BroughtBack brings it back before the entry touches the sign-in or
// the tables): this opens a window while none is.
//
//   PayrollWindow*& OpenWindow();  // the open one, if any
//   core::OpenOneModelessWindow(OpenWindow(), Definition, state);
//
// `Window` offers Window(Form*, const Context&), Wire(), Closed() and form().
#include <memory>

#include "platform/forms/form.h"
#include "platform/forms/runtime.h"

namespace core {

template <typename Window, typename MakeDefinition, typename Context>
void OpenOneModelessWindow(Window*& open, MakeDefinition definition, const Context& context,
                           platform::forms::Form* owner = nullptr) {
  auto* form = new platform::forms::Form(definition());
  auto window = std::make_shared<Window>(form, context);
  window->Wire();
  form->On("", platform::forms::EventKind::Destroyed, [window, &open](platform::forms::Event&) {
    window->Closed();
    if (open == window.get()) open = nullptr;
  });
  open = window.get();
  if (!platform::forms::OpenForm(form, owner, false)) {
    open = nullptr;
    delete form;
  }
}

}  // namespace core
