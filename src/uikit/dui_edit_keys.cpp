// Keys and editing of the drawn text box: editing keys, typed bytes (with the
// kit-wide pending lead byte of a two-byte character), the clipboard,
// insertion, deletion and caret moves.
#include <QClipboard>
#include <QGuiApplication>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/text/gbk.h"
#include "uikit/dui_edit.h"
#include "uikit/dui_edit_text.h"
#include "uikit/dui_window.h"
#include "uikit/kit_instance.h"

using namespace platform::win;

namespace uikit {
namespace {

bool ShiftDown() { return GetKeyState(VK_SHIFT) < 0; }

// GBK second bytes run from 0x40 to 0xFE without 0x7F.
bool IsTrailByte(unsigned char byte) { return byte >= 0x40 && byte <= 0xFE && byte != 0x7F; }

std::string ClipboardGbk() {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  return clipboard ? platform::ToGbk(clipboard->text().toStdString()) : std::string();
}

void SetClipboardGbk(const std::string& gbk) {
  if (QClipboard* clipboard = QGuiApplication::clipboard())
    clipboard->setText(QString::fromStdString(platform::FromGbk(gbk)));
}

}  // namespace

void DuiEdit::HandleKey(int windowIndex, int controlIndex, int code, LPARAM lParam, int paintFlag) {
  if (lParam == KitMarker) {
    EditingKey(windowIndex, controlIndex, code, paintFlag);
  } else {
    TypedByte(windowIndex, controlIndex, static_cast<unsigned char>(code & 0xFF), paintFlag);
  }
}

void DuiEdit::EditingKey(int w, int c, int code, int f) {
  const int n = Count();
  const bool shift = ShiftDown();
  switch (code) {
    case VK_END:
      if (!shift) {
        anchor_ = caret_ = n + 1;
        selected_.clear();
        MoveCaret(w, c, f, false);
      } else {
        caret_ = n;
        selected_ = TextBetweenPositions(text_, anchor_, n);
        scrollOffset_ = std::min(0.0f, -(textExtent_.width - textArea_.width));
        SetCaretAfter(w, n);
        Paint(w, c, f);
      }
      break;
    case VK_HOME:
      if (!shift) {
        anchor_ = caret_ = 0;
        scrollOffset_ = 0;
        selected_.clear();
        SetCaretPos(w, 0);
        MoveCaret(w, c, f, false);
      } else {
        caret_ = 0;
        selected_ = TextBetweenPositions(text_, 0, anchor_);
        scrollOffset_ = 0;
        SetCaretPos(w, 0);
        Paint(w, c, f);
      }
      break;
    case VK_LEFT:
      if (!shift) {
        anchor_ = caret_;
        selected_.clear();
      } else {
        const int oldAnchor = anchor_;
        caret_ = std::max(caret_, 1);
        anchor_ = anchor_ + 1;
        selected_ = TextBetweenPositions(text_, oldAnchor, caret_ - 1);
      }
      MoveCaret(w, c, f, false);
      SetCaretPos(w, caret_);
      break;
    case VK_RIGHT:
      if (!shift) {
        caret_ = std::min(caret_, n - 1);
        anchor_ = caret_;
        selected_.clear();
      } else {
        const int oldAnchor = anchor_;
        anchor_ = anchor_ - 1;
        caret_ = std::min(caret_, n - 1);
        selected_ = TextBetweenPositions(text_, oldAnchor, caret_ + 1);
      }
      MoveCaret(w, c, f, true);
      SetCaretPos(w, caret_);
      break;
    case VK_DELETE:  // like Backspace: the selection, else the character before the caret
      DeleteBack(w, c, f);
      break;
    case 'A':
      anchor_ = 0;
      caret_ = n;
      selected_ = text_;
      Paint(w, c, f);
      break;
    case 'C':
      if (mode_ != ModePassword) SetClipboardGbk(selected_);
      break;
    case 'V': PasteText(w, c, f, ClipboardGbk()); break;
    case 'X':
      if (mode_ != ModeReadOnly && mode_ != ModePassword && !selected_.empty()) {
        SetClipboardGbk(selected_);
        DeleteBack(w, c, f);
      }
      break;
    default: break;
  }
}

std::optional<std::string> DuiEdit::AcceptedCharacter(unsigned char byte, std::uint32_t& pending) const {
  const bool acceptsDoubleByte = mode_ == ModeNormal || mode_ == ModePassword;
  if (pending != 0 && acceptsDoubleByte && IsTrailByte(byte)) {
    // The second byte of a two-byte character; below 128 it would otherwise
    // be taken for a character of its own.
    const std::string character{static_cast<char>(pending), static_cast<char>(byte)};
    pending = 0;
    return character;
  }
  if (byte >= 31 && byte <= 126) {
    const bool digit = byte >= '0' && byte <= '9';
    if (mode_ == ModeDigits && !digit) return std::nullopt;
    if (mode_ == ModeDecimal && !digit && byte != '.') return std::nullopt;
    return std::string(1, static_cast<char>(byte));
  }
  if (byte >= 128 && acceptsDoubleByte) pending = byte;
  return std::nullopt;
}

void DuiEdit::TypedByte(int w, int c, unsigned char byte, int f) {
  if (mode_ == ModeReadOnly) return;
  if (byte == 8) return DeleteBack(w, c, f);
  if (const std::optional<std::string> character = AcceptedCharacter(byte, Kit().EditLeadByte))
    InsertText(w, c, f, *character);
}

void DuiEdit::PasteText(int w, int c, int f, const std::string& gbk) {
  if (mode_ == ModeReadOnly) return;
  if (!selected_.empty()) DeleteBack(w, c, f);
  // The characters the typing filters let through (line breaks and control bytes dropped,
  // a digits box keeps its digits), each refused whole when it would pass the maximum
  // length, as typed ones are; then one insertion, laid out and drawn once, however long.
  const std::size_t room =
      maxLength_ > 0 ? std::size_t(std::max<int>(0, maxLength_ - int(text_.size()))) : std::string::npos;
  std::string accepted;
  int characters = 0;
  std::uint32_t pending = 0;
  for (const char byte : gbk) {
    const std::optional<std::string> character = AcceptedCharacter(static_cast<unsigned char>(byte), pending);
    if (!character || accepted.size() + character->size() > room) continue;
    accepted += *character;
    ++characters;
  }
  if (accepted.empty()) return Paint(w, c, f);
  const int at = ByteIndexOfChar(text_, caret_);
  if (at > 0) {
    text_.insert(std::size_t(at - 1), accepted);
  } else {
    text_ += accepted;
  }
  // MoveCaret steps over the last character.
  caret_ += characters - 1;
  anchor_ = caret_;
  MoveCaret(w, c, f, true);
}

void DuiEdit::InsertText(int w, int c, int f, const std::string& character) {
  if (!selected_.empty()) DeleteBack(w, c, f);
  // A character that would pass the maximum length is refused whole: the
  // text keeps its last characters and never holds half a character.
  if (maxLength_ > 0 && int(text_.size() + character.size()) > maxLength_) {
    Layout(w);
    Paint(w, c, f);
    return;
  }
  const int at = ByteIndexOfChar(text_, caret_);
  if (at > 0) {
    text_.insert(std::size_t(at - 1), character);
  } else {
    text_ += character;
  }
  MoveCaret(w, c, f, true);
}

void DuiEdit::DeleteBack(int w, int c, int f) {
  if (text_.empty() || mode_ == ModeReadOnly) {
    SetCaretPos(w, caret_);
    return;
  }
  if (!selected_.empty()) {
    const int from = ByteOffsetOfPosition(text_, std::min(anchor_, caret_));
    const int to = ByteOffsetOfPosition(text_, std::max(anchor_, caret_));
    text_.erase(std::size_t(from), std::size_t(to - from));
    selected_.clear();
    caret_ = anchor_ = std::min(anchor_, caret_) + 1;
  } else if (caret_ > 0) {
    const int from = ByteOffsetOfPosition(text_, caret_ - 1);
    const int to = ByteOffsetOfPosition(text_, caret_);
    text_.erase(std::size_t(from), std::size_t(to - from));
  }
  MoveCaret(w, c, f, false);
}

void DuiEdit::MoveCaret(int w, int c, int f, bool forward) {
  // Kept as a float: a truncated width would shift the text by a fraction of
  // a pixel at every backward move.
  const float oldWidth = textExtent_.width;
  Layout(w);
  const int step = forward ? 1 : -1;
  caret_ += step;
  anchor_ += step;
  if (textArea_.width > textExtent_.width || text_.empty()) {
    scrollOffset_ = 0;
  } else if (!forward) {
    // The text that remains keeps its right end in place.
    scrollOffset_ += oldWidth - textExtent_.width;
  }
  if (scrollOffset_ > 0) scrollOffset_ = 0;
  const int n = Count();
  if (anchor_ < 0) {
    caret_ = anchor_ = 0;
  } else {
    caret_ = std::min(caret_, n);
    anchor_ = std::min(anchor_, n);
    PlaceCaret(w);
    if (caretX_ > textArea_.x + textArea_.width + kKitTolerance) PlaceCaret(w);
  }
  Paint(w, c, f);
}

bool DuiEdit::EnforceMaxLength() {
  if (maxLength_ <= 0 || int(text_.size()) <= maxLength_) return true;
  text_ = CutToBytes(text_, maxLength_);
  return false;
}

}  // namespace uikit
