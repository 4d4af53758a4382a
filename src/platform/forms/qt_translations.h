#pragma once
// Qt's own texts in Chinese: the standard context menu of text boxes, the
// print, preview and file dialogs, the buttons of dialog button boxes.

namespace platform::forms {

// Installs Qt's Chinese translation into the running application, once. False
// when no application runs or the translation is not installed (then Qt's own
// texts stay in English); the program goes on either way.
bool LoadQtChineseTranslations();

}  // namespace platform::forms
