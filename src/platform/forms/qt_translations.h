#pragma once
// Qt's own texts in Chinese: the standard context menu of text boxes, the
// print, preview and file dialogs, the buttons of dialog button boxes, and
// the names of months and week days (a date box's calendar).

namespace platform::forms {

// Makes Chinese (China) the default locale, whose month and day names Qt's
// widgets show, and installs Qt's Chinese translation into the running
// application, once. False when no application runs or the translation is not
// installed (then Qt's own texts stay in English); the program goes on either way.
bool LoadQtChineseTranslations();

}  // namespace platform::forms
