#pragma once
// The documents window "财务单据": one financial document at a time drawn up,
// previewed on its form, printed and saved, on the window's own skin.
#include <functional>
#include <string>

#include "documents/document_session.h"

namespace platform::forms {
class Form;
}
namespace uikit {
class DuiCheckBox;
class DuiLabel;
}  // namespace uikit

namespace documents {

inline constexpr const char* kDocumentsWindowName = "财务单据";

struct DocumentsWindowContext {
  DocumentPlace place;
  DocumentsModuleSettings settings;
  // The settings password of "cdk.ini", revealed only for the reads at opening.
  std::function<std::string()> settingsPassword;
  platform::DateTime today;
  // The window it stays above and closes with (the main window); none: on its own.
  platform::forms::Form* owner = nullptr;
};

// Opens the window modeless and returns at once; one already open is brought back instead.
void OpenDocumentsWindow(const DocumentsWindowContext& context);

// Test seams: the open window's form and session (null when none is open).
platform::forms::Form* OpenDocumentsForm();
DocumentSession* OpenDocumentSession();
// The drawn numbering box (null without a kit).
uikit::DuiCheckBox* OpenDocumentsNumberingBox();
// The drawn twin of caption `name` (null without a kit or for no caption).
uikit::DuiLabel* OpenDocumentsCaption(const std::string& name);

}  // namespace documents
