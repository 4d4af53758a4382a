#pragma once
// Every modal wait of the program (message boxes, the input box, file and
// folder dialogs, popup menus, the about box, modal forms and the kit's own
// message box) first asks the process-wide modal handler. A test installs one
// and answers without a display; with none installed the real dialog runs.
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace platform::forms {

class Form;

// A font as the font dialog shows and returns it.
struct FontChoice {
  std::string name;
  double size = 9;  // points
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeout = false;
  unsigned colour = 0;  // 0x00BBGGRR
};

enum class ModalKind {
  MessageBox,     // RuntimeMessageBox
  KitMessageBox,  // the UI kit's own message box
  InputBox,
  OpenFile,
  SaveFile,
  Folder,
  PopupMenu,  // a form's menu group (choices = item names) or a window-layer
              // popup such as the system menu (choices = item texts)
  About,
  Font,
  Colour,
  Form,  // a form opened modally: the handler drives it
};

struct ModalRequest {
  ModalKind kind = ModalKind::MessageBox;
  std::string text;  // message, prompt
  std::string title;
  std::string initialText;                // input box, dialogs: initial text or path
  std::string filter;                     // file dialogs
  int style = 0;                          // message box style (buttons + icon)
  bool password = false;                  // input box masks its text
  std::vector<std::string> choices;       // button captions, or menu item names
  platform::forms::Form* form = nullptr;  // ModalKind::Form
  FontChoice font;                        // the font dialog's initial font
  unsigned colour = 0;                    // the colour dialog's initial colour (0x00BBGGRR)
  QWidget* owner = nullptr;
};

struct ModalAnswer {
  int button = 0;         // message boxes: the result code of the chosen button
  bool accepted = false;  // input box, dialogs: confirmed
  std::string text;       // input box text, chosen path, chosen menu item ("" = none)
  FontChoice font;        // font dialog
  unsigned colour = 0;    // colour dialog
};

// For ModalKind::Form the handler drives the form (texts, clicks) and may close
// it; the form is closed after it returns if it is still open. The answer is
// ignored then.
using ModalHandler = std::function<ModalAnswer(const ModalRequest&)>;

// Installs a handler (an empty one removes it); returns the previous one.
ModalHandler SetModalHandler(ModalHandler handler);
// The handler's answer, or nothing when no handler is installed (then the
// caller shows its real dialog).
std::optional<ModalAnswer> AskModalHandler(const ModalRequest& request);

// Installs a handler for the lifetime of the object and restores the previous one.
class ScopedModalHandler {
 public:
  explicit ScopedModalHandler(ModalHandler handler) : previous_(SetModalHandler(std::move(handler))) {}
  ~ScopedModalHandler() { SetModalHandler(std::move(previous_)); }
  ScopedModalHandler(const ScopedModalHandler&) = delete;
  ScopedModalHandler& operator=(const ScopedModalHandler&) = delete;

 private:
  ModalHandler previous_;
};

}  // namespace platform::forms
