#pragma once
// The runtime's own message box, the input box and the common file and folder
// dialogs. Each is a modal wait that a test can answer (modal.h).
#include <string>
#include <vector>

#include "platform/forms/modal.h"

class QWidget;

namespace platform::forms {

// Style = buttons + icon. Buttons: 0 确认; 1 确认 取消; 2 放弃 重试 忽略;
// 3 是 否 取消; 4 是 否; 5 重试 取消. Icons: 16 error, 32 question,
// 48 warning, 64 information.
inline constexpr int kButtonsOk = 0;
inline constexpr int kButtonsOkCancel = 1;
inline constexpr int kButtonsAbortRetryIgnore = 2;
inline constexpr int kButtonsYesNoCancel = 3;
inline constexpr int kButtonsYesNo = 4;
inline constexpr int kButtonsRetryCancel = 5;
inline constexpr int kIconError = 16;
inline constexpr int kIconQuestion = 32;
inline constexpr int kIconWarning = 48;
inline constexpr int kIconInformation = 64;
// Added to a style: the second button is the default one (Return), not the first.
inline constexpr int kSecondDefault = 256;

// Results: 确认 0, 取消 1, 放弃 2, 重试 3, 忽略 4, 是 5, 否 6. Esc or the
// close button give 取消 where the box has one, else 否, else 确认 / 放弃.
inline constexpr int kResultOk = 0;
inline constexpr int kResultCancel = 1;
inline constexpr int kResultAbort = 2;
inline constexpr int kResultRetry = 3;
inline constexpr int kResultIgnore = 4;
inline constexpr int kResultYes = 5;
inline constexpr int kResultNo = 6;

// The title of boxes called without one: the program's title, which the
// program sets once at start ("提示" until then).
void SetDefaultMessageBoxTitle(const std::string& title);
const std::string& DefaultMessageBoxTitle();

// An empty title shows the default title above. Beeps by icon type.
int RuntimeMessageBox(const std::string& text, int style = 0, const std::string& title = "", QWidget* owner = nullptr);

enum class InputMode { Text, Password, Number };
// True when confirmed; result holds the text then.
bool InputBox(const std::string& prompt, const std::string& title, const std::string& initialText, std::string* result,
              InputMode mode = InputMode::Text, QWidget* owner = nullptr);

// filter: "图片 (*.jpg *.bmp)" style entries separated by ";;", or the Win32
// form "图片|*.JPG;*.BMP|所有文件|*.*". True when a path was chosen.
bool OpenFileDialog(const std::string& title, const std::string& filter, const std::string& initialPath,
                    std::string* path, QWidget* owner = nullptr);
bool SaveFileDialog(const std::string& title, const std::string& filter, const std::string& initialPath,
                    std::string* path, QWidget* owner = nullptr);
bool FolderDialog(const std::string& prompt, const std::string& initialPath, std::string* path,
                  QWidget* owner = nullptr);

// font holds the initial font and, when confirmed (true), the chosen one.
bool FontDialog(FontChoice* font, QWidget* owner = nullptr);
// colour (0x00BBGGRR) holds the initial colour and, when confirmed, the chosen one.
bool ColourDialog(unsigned* colour, QWidget* owner = nullptr);

// Buttons of a style, as captions, in display order, with their result codes.
struct BoxButton {
  const char* caption;
  int result;
};
std::vector<BoxButton> ButtonsOfStyle(int style);
// The result that Esc or closing the box gives.
int EscapeResult(int style);

}  // namespace platform::forms
