#include "platform/forms/escape_closing.h"

#include "platform/forms/form.h"
#include "platform/forms/form_impl.h"

namespace platform::forms {

// FormWindow::keyPressEvent reads the flag.
void KeepEscape(Form& form) { form.impl()->escapeCloses = false; }

}  // namespace platform::forms
