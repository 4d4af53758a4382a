#pragma once
// DuiEdit: the kit's drawn single-line text box. The text is kept as GBK
// bytes (a Chinese character is one position and two bytes); the public
// operations take and give UTF-8. Keys arrive from the host as WM_CHAR: typed
// bytes, or editing keys (End, Home, Left, Right, Delete, Ctrl+A/C/V/X) as
// virtual-key codes with lParam KitMarker. The caret is drawn straight onto
// the window and blinks every 500 ms while the box holds the focus.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "uikit/control_font.h"
#include "uikit/dui_control.h"
#include "uikit/dui_image.h"
#include "uikit/kit_color.h"

namespace uikit {

struct EditOptions {
  std::optional<bool> Wrap;
  std::optional<int> Mode;
  std::optional<std::string> PasswordCharacter;  // UTF-8
  std::optional<Argb> TextColour;
  std::optional<Argb> BackgroundColour;
  FontArguments Font;
  std::optional<int> BorderStyle;
  std::optional<bool> Enabled;
};

class DuiEdit : public DuiControl {
 public:
  enum EditMode { ModeNormal = 0, ModeReadOnly = 1, ModePassword = 2, ModeDigits = 3, ModeDecimal = 4 };
  static constexpr unsigned kBlinkInterval = 500;
  // (window index, control index), called at every repaint.
  using PaintRoutine = std::function<void(int, int)>;

  explicit DuiEdit(KitInstance& kit) : DuiControl(kit) {}
  ~DuiEdit() override;

  int Create(KitWindowRef host, const std::string& text, int x, int y, int width, int height,
             const EditOptions& options = {});
  std::string Text(std::optional<std::string> text = {});
  void SetTextColour(Argb colour);
  int Mode(std::optional<int> mode = {});
  int MaxLength(std::optional<int> bytes = {});
  std::string SelectedText() const;
  // The whole text selected, as Ctrl+A selects it: what is typed next replaces it.
  void SelectAll();
  void SetOnPaint(PaintRoutine routine) { onPaint_ = std::move(routine); }

  // State as the user sees it.
  int Caret() const { return caret_; }
  int Anchor() const { return anchor_; }
  float CaretX() const { return caretX_; }
  float ScrollOffset() const { return scrollOffset_; }
  KitRect TextArea() const { return textArea_; }
  bool BlinkRunning() const { return blinkRunning_; }
  // The caret is on screen now (shown, and on an odd blink count).
  bool CaretVisible() const { return caretShown_ && caretDrawn_; }
  // What the box shows: the text, or one password character per byte.
  std::string ShownText() const;

  platform::win::LRESULT HandleMessage(platform::win::HWND host, platform::win::UINT message,
                                       platform::win::WPARAM wParam, platform::win::LPARAM lParam, int windowIndex,
                                       int controlIndex, int paintFlag) override;

  void Paint(int windowIndex, int controlIndex, int paintFlag);
  int PositionFromCursor(int windowIndex);
  float Layout(int windowIndex);
  void DrawCaret(int windowIndex, bool show);
  bool SetCaretPos(int windowIndex, int position);
  bool SetCaretAfter(int windowIndex, int position);
  void HandleKey(int windowIndex, int controlIndex, int code, platform::win::LPARAM lParam, int paintFlag);
  void DeleteBack(int windowIndex, int controlIndex, int paintFlag);
  void InsertText(int windowIndex, int controlIndex, int paintFlag, const std::string& character);
  // Pasted GBK text: what the typing filters and the maximum length let through, inserted
  // at the caret at once.
  void PasteText(int windowIndex, int controlIndex, int paintFlag, const std::string& gbk);
  void MoveCaret(int windowIndex, int controlIndex, int paintFlag, bool forward);
  bool EnforceMaxLength();

 protected:
  void Moved() override;

 private:
  int Count() const;
  std::string ShownGbk() const;
  // Index of a position in the measured (UTF-16) form of the shown text.
  int UnitOf(int position) const;
  // The box of the characters between two positions, relative to the text start.
  bool MeasurePositions(int from, int to, KitRect& box) const;
  void SetTextFormat();
  void ScrollToCaret(float caretX);
  // The caret by the placing rule: after the last character at n, else before character caret.
  bool PlaceCaret(int windowIndex);
  bool PlaceCaretAt(int windowIndex, float xInText);
  KitRect SelectionRect() const;
  platform::gdip::GpGraphics* Graphics() const;
  void OnMouse(platform::win::UINT message, platform::win::LPARAM lParam, int windowIndex, int controlIndex,
               int paintFlag);
  void EditingKey(int windowIndex, int controlIndex, int code, int paintFlag);
  void TypedByte(int windowIndex, int controlIndex, unsigned char byte, int paintFlag);
  // The character a byte completes by the box's typing filters (a lead byte is kept in
  // `pending` for the next one); none for a byte the box does not take.
  std::optional<std::string> AcceptedCharacter(unsigned char byte, std::uint32_t& pending) const;
  void ReleaseResources();

  int lastMessage_ = 0;
  ControlFont font_;
  Argb background_ = 0xA0FFFFFF;
  int borderStyle_ = 1;
  int mode_ = ModeNormal;
  std::string passwordChar_ = "*";  // GBK
  int maxLength_ = 0;
  DuiStringFormat format_;
  int formatFirstFlags_ = 0x1000;
  float caretX_ = 0;
  float lineTop_ = 0;
  float lineHeight_ = 0;
  std::string text_;  // GBK
  int doubleByteCount_ = 0;
  platform::gdip::GpPen* caretPen_ = nullptr;
  platform::gdip::GpSolidFill* textBrush_ = nullptr;
  KitRect textArea_;
  KitRect textExtent_;
  float scrollOffset_ = 0;
  int anchor_ = 0;
  int caret_ = 0;
  std::string selected_;  // GBK
  int blinkCount_ = 0;
  bool doubleClick_ = false;
  bool caretShown_ = false;
  bool caretDrawn_ = false;
  bool blinkRunning_ = false;
  PaintRoutine onPaint_;
};

}  // namespace uikit
