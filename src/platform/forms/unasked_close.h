#pragma once
// Closing a form without asking it, for the few callers that must: the end of
// the program, and windows whose data was replaced under them.
namespace platform::forms {

class Form;

// Closes the form without asking it (its QueryClose does not run), as EndProgram does.
void CloseFormUnasked(Form* form);

}  // namespace platform::forms
