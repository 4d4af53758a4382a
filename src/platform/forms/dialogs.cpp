// The runtime's message box, input box and common dialogs.
#include "platform/forms/dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStringList>

#include "platform/colour/colour.h"
#include "platform/forms/box_text.h"
#include "platform/forms/modal.h"
#include "platform/forms/qt_text.h"
#include "platform/forms/runtime.h"
#include "platform/win/keyboard_place.h"

namespace platform::forms {
namespace {

// One string for the whole program, built on the first call, so it can be used however early the
// title is set. The accessors below and TitleOr share it by reference.
std::string& DefaultTitle() {
  static std::string title;
  return title;
}

// Falls back in two steps: the caller's title, then the program's default, then "提示". An empty
// default counts as none.
QString TitleOr(const std::string& title) {
  if (!title.empty()) return Q(title);
  return DefaultTitle().empty() ? QStringLiteral("提示") : Q(DefaultTitle());
}

// The colour and font dialogs speak Chinese like every other box.
void UseChineseButtons(QDialog& dialog) {
  // Works on the dialog's own child widgets, so the callers set DontUseNativeDialog first; the
  // buttons of a native dialog are out of its reach.
  for (auto* box : dialog.findChildren<QDialogButtonBox*>()) {
    if (QPushButton* ok = box->button(QDialogButtonBox::Ok)) ok->setText(QStringLiteral("确定"));
    if (QPushButton* cancel = box->button(QDialogButtonBox::Cancel)) cancel->setText(QStringLiteral("取消"));
  }
}

// "图片|*.JPG;*.BMP|所有文件|*.*" -> "图片 (*.JPG *.BMP);;所有文件 (*.*)"; Qt filters pass unchanged.
QString QtFilter(const std::string& filter) {
  QString f = Q(filter);
  if (!f.contains('|')) return f;
  QStringList parts = f.split('|');
  QStringList out;
  // Takes the parts as caption and pattern pairs. The filter above splits into four parts, so i is
  // 0 and then 2. A part without a partner is dropped, such as the empty one after a closing bar
  // in "图片|*.JPG|".
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(';', ' ');
    // The two-argument form of arg fills both places at once, so a "%2" inside a caption stays as
    // it is.
    out << QStringLiteral("%1 (%2)").arg(parts[i], patterns);
  }
  return out.join(";;");
}

}  // namespace

void SetDefaultMessageBoxTitle(const std::string& title) { DefaultTitle() = title; }
const std::string& DefaultMessageBoxTitle() { return DefaultTitle(); }

std::vector<BoxButton> ButtonsOfStyle(int style) {
  // Only the low four bits choose the buttons: 308 (256 + 48 + 4) gives 4, 是 and 否. An unknown
  // value gives 确认 alone, so the list is never empty, which EscapeResult and RuntimeMessageBox
  // rely on when they take its first entry.
  switch (style & 0x0F) {
    case kButtonsOkCancel: return {{"确认", kResultOk}, {"取消", kResultCancel}};
    case kButtonsAbortRetryIgnore: return {{"放弃", kResultAbort}, {"重试", kResultRetry}, {"忽略", kResultIgnore}};
    case kButtonsYesNoCancel: return {{"是", kResultYes}, {"否", kResultNo}, {"取消", kResultCancel}};
    case kButtonsYesNo: return {{"是", kResultYes}, {"否", kResultNo}};
    case kButtonsRetryCancel: return {{"重试", kResultRetry}, {"取消", kResultCancel}};
    default: return {{"确认", kResultOk}};
  }
}

int EscapeResult(int style) {
  std::vector<BoxButton> buttons = ButtonsOfStyle(style);
  // Two passes, because in 是 否 取消 the 否 comes first and a single pass for either would stop there.
  // Style 3 gives 1 (取消), style 4 gives 6 (否) and style 2, which has neither, gives its first
  // button's 2 (放弃).
  for (const BoxButton& b : buttons) {
    if (b.result == kResultCancel) return kResultCancel;
  }
  for (const BoxButton& b : buttons) {
    if (b.result == kResultNo) return kResultNo;
  }
  return buttons.front().result;
}

int RuntimeMessageBox(const std::string& text, int style, const std::string& title, QWidget* owner) {
  int icon = style & 0x70;
  // Comes before the handler is asked, so a box answered by the handler beeps too.
  if (icon != 0) Beep();
  ModalRequest request;
  request.kind = ModalKind::MessageBox;
  request.text = text;
  request.title = TitleOr(title).toStdString();
  request.style = style;
  request.owner = owner;
  std::vector<BoxButton> buttons = ButtonsOfStyle(style);
  for (const BoxButton& b : buttons) request.choices.push_back(b.caption);
  // An answer from the handler takes the place of the window. It is accepted only if its code
  // belongs to a button of this style.
  if (auto answer = AskModalHandler(request)) {
    for (const BoxButton& b : buttons) {
      if (b.result == answer->button) return answer->button;
    }
    return EscapeResult(style);  // an answer the box cannot give counts as closing it
  }

  // Kept until the keys typed at it as it is answered are read (DeleteOnceItsKeysAreRead).
  auto* answered = new QMessageBox(owner);
  QMessageBox& box = *answered;
  box.setWindowTitle(TitleOr(title));
  // Shown as typed (never read as markup), and never larger than the screen.
  box.setTextFormat(Qt::PlainText);
  box.setText(TextForBoxOver(owner, Q(text), box.font()));
  // Icon bits that match none of the four values, such as 80, show no icon, though they have
  // beeped above.
  box.setIcon(icon == kIconError         ? QMessageBox::Critical
              : icon == kIconQuestion    ? QMessageBox::Question
              : icon == kIconWarning     ? QMessageBox::Warning
              : icon == kIconInformation ? QMessageBox::Information
                                         : QMessageBox::NoIcon);
  std::vector<std::pair<QPushButton*, int>> made;
  for (const BoxButton& b : buttons) {
    // All buttons get the same role, so Qt cannot tell from roles which one cancels; the escape
    // and default buttons are therefore set by hand below. The pairs in made lead from the clicked
    // button back to its result code.
    QPushButton* button = box.addButton(QString::fromUtf8(b.caption), QMessageBox::ActionRole);
    made.emplace_back(button, b.result);
  }
  int escape = EscapeResult(style);
  for (auto& [button, result] : made) {
    if (result == escape) box.setEscapeButton(button);
  }
  // Style 260 (256 + 4) makes 否 the default. With a single button the flag has no effect, which
  // keeps the index inside made.
  box.setDefaultButton(made[(style & kSecondDefault) != 0 && made.size() > 1 ? 1 : 0].first);
  platform::win::RunDialog(box);
  // Starts as the escape result, so a box that ends with no clicked button still returns a code
  // its style allows.
  int answer = escape;
  for (auto& [button, result] : made)
    if (box.clickedButton() == button) answer = result;
  // Must follow the loop above, which still reads the box and its buttons.
  platform::win::DeleteOnceItsKeysAreRead(answered);
  return answer;
}

bool InputBox(const std::string& prompt, const std::string& title, const std::string& initialText, std::string* result,
              InputMode mode, QWidget* owner) {
  ModalRequest request;
  request.kind = ModalKind::InputBox;
  request.text = prompt;
  request.title = TitleOr(title).toStdString();
  request.initialText = initialText;
  request.password = mode == InputMode::Password;
  request.owner = owner;
  // The handler's answer and the real dialog's both end up in answer, so the checks after this
  // block hold for either.
  std::optional<ModalAnswer> answer = AskModalHandler(request);
  if (!answer) {
    QInputDialog dialog(owner);
    dialog.setWindowTitle(TitleOr(title));
    dialog.setLabelText(TextForBoxOver(owner, Q(prompt), dialog.font()));
    dialog.setTextValue(Q(initialText));
    dialog.setOkButtonText(QStringLiteral("确认"));
    dialog.setCancelButtonText(QStringLiteral("取消"));
    if (mode == InputMode::Password) dialog.setTextEchoMode(QLineEdit::Password);
    // The validator only limits typing and has to let half-typed numbers through, such as "-",
    // "3." or ".5". The stricter pattern below refuses these on confirmation, and the call then
    // returns false just as for a cancelled box.
    if (auto* edit = dialog.findChild<QLineEdit*>(); edit && mode == InputMode::Number)
      edit->setValidator(new QRegularExpressionValidator(QRegularExpression("-?\\d*\\.?\\d*"), edit));
    ModalAnswer real;
    real.accepted = platform::win::RunDialog(dialog) == QDialog::Accepted;
    real.text = dialog.textValue().toStdString();
    answer = real;
  }
  if (!answer->accepted) return false;
  // A number box keeps only a number.
  if (mode == InputMode::Number && !QRegularExpression("^\\s*-?\\d+(\\.\\d+)?\\s*$").match(Q(answer->text)).hasMatch())
    return false;
  // Written only on success, and as entered: a number may still have spaces around it, which the
  // pattern allows.
  if (result) *result = answer->text;
  return true;
}

namespace {

enum class PathKind { Open, Save, Folder };

// The common path of the three dialogs below. The caller's path is written only when true is
// returned, and the title is used as given, without the default title.
bool AskPath(PathKind kind, const std::string& title, const std::string& filter, const std::string& initialPath,
             std::string* path, QWidget* owner) {
  ModalRequest request;
  request.kind = kind == PathKind::Open   ? ModalKind::OpenFile
                 : kind == PathKind::Save ? ModalKind::SaveFile
                                          : ModalKind::Folder;
  request.title = title;
  request.filter = filter;
  request.initialText = initialPath;
  request.owner = owner;
  std::string chosen;
  if (auto answer = AskModalHandler(request)) {
    if (!answer->accepted) return false;
    chosen = answer->text;
  } else {
    // Made here rather than by QFileDialog's static calls, which wait under Qt's modality.
    QFileDialog dialog(owner, Q(title), Q(initialPath), kind == PathKind::Folder ? QString() : QtFilter(filter));
    // Opening demands one file that exists. Saving keeps Qt's default file mode, so a new name can
    // be typed.
    if (kind == PathKind::Open) dialog.setFileMode(QFileDialog::ExistingFile);
    if (kind == PathKind::Save) dialog.setAcceptMode(QFileDialog::AcceptSave);
    if (kind == PathKind::Folder) {
      dialog.setFileMode(QFileDialog::Directory);
      dialog.setOption(QFileDialog::ShowDirsOnly);
    }
    if (platform::win::RunDialog(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
      chosen = dialog.selectedFiles().constFirst().toStdString();
  }
  // Covers a cancelled dialog, which leaves chosen empty, as well as a handler that accepts with
  // an empty text.
  if (chosen.empty()) return false;
  if (path) *path = chosen;
  return true;
}

}  // namespace

bool OpenFileDialog(const std::string& title, const std::string& filter, const std::string& initialPath,
                    std::string* path, QWidget* owner) {
  return AskPath(PathKind::Open, title, filter, initialPath, path, owner);
}

bool SaveFileDialog(const std::string& title, const std::string& filter, const std::string& initialPath,
                    std::string* path, QWidget* owner) {
  return AskPath(PathKind::Save, title, filter, initialPath, path, owner);
}

bool FolderDialog(const std::string& prompt, const std::string& initialPath, std::string* path, QWidget* owner) {
  return AskPath(PathKind::Folder, prompt, "", initialPath, path, owner);
}

bool FontDialog(FontChoice* font, QWidget* owner) {
  // Checked before anything is asked, since the struct supplies the initial font as well as taking
  // the chosen one.
  if (font == nullptr) return false;
  ModalRequest request;
  request.kind = ModalKind::Font;
  request.font = *font;
  request.owner = owner;
  if (auto answer = AskModalHandler(request)) {
    if (!answer->accepted) return false;
    *font = answer->font;
    return true;
  }
  QFont initial(Q(font->name));
  // Qt refuses a point size of zero or less, so such a size leaves the font at its default size.
  if (font->size > 0) initial.setPointSizeF(font->size);
  initial.setBold(font->bold);
  initial.setItalic(font->italic);
  initial.setUnderline(font->underline);
  initial.setStrikeOut(font->strikeout);
  QFontDialog dialog(initial, owner);
  dialog.setWindowTitle(QStringLiteral("字体"));
  dialog.setOption(QFontDialog::DontUseNativeDialog);
  UseChineseButtons(dialog);
  // Cancelling returns before any field is written, so the caller's font stays whole.
  if (platform::win::RunDialog(dialog) != QDialog::Accepted) return false;
  const QFont chosen = dialog.selectedFont();
  font->name = chosen.family().toStdString();
  font->size = chosen.pointSizeF();
  font->bold = chosen.bold();
  font->italic = chosen.italic();
  font->underline = chosen.underline();
  font->strikeout = chosen.strikeOut();
  return true;
}

bool ColourDialog(unsigned* colour, QWidget* owner) {
  if (colour == nullptr) return false;
  ModalRequest request;
  request.kind = ModalKind::Colour;
  request.colour = *colour;
  request.owner = owner;
  if (auto answer = AskModalHandler(request)) {
    if (!answer->accepted) return false;
    *colour = answer->colour & 0x00FFFFFF;
    return true;
  }
  // Only the low 24 bits count as colour: 0xFF0000FF becomes 0x0000FF, pure red in 0x00BBGGRR
  // order.
  QColorDialog dialog(platform::BgrToQColor(*colour & 0xFFFFFF), owner);
  dialog.setWindowTitle(QStringLiteral("颜色"));
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  UseChineseButtons(dialog);
  if (platform::win::RunDialog(dialog) != QDialog::Accepted) return false;
  const QColor chosen = dialog.selectedColor();
  // An invalid colour is treated like a cancel, leaving the caller's value as it was.
  if (!chosen.isValid()) return false;
  *colour = static_cast<unsigned>(platform::QColorToBgr(chosen));
  return true;
}

}  // namespace platform::forms
