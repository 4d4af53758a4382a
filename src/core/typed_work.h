#pragma once
// Work the operator typed into a window and has not saved, and the question a
// window holding it asks before it closes: its close button, Esc, the lock,
// a restore or an import and the end of the program all close it through its
// QueryClose, so one question serves them all.
//
//   core::TypedWork sheet(form, {"工资表"});
//   sheet.KeepAsSaved();                       // after every load and save
//   core::AskBeforeClosing(form, {"是否保存当前工资表？", [&] { return sheet.Unsaved(); },
//                                 [&] { Save(); }, core::KitGroup::Payroll});
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/program_lifetime.h"

namespace platform::forms {
class Form;
}

namespace core {

// The texts of the controls the operator types into (of a grid, every cell, a
// cell whose editor is open with the editor's text; of a tree, every item with its level),
// kept when the window loaded or saved them: what differs from them now is
// typed work not saved. Nothing is unsaved before the window first kept them
// (a window that closes while it is being made).
class TypedWork {
 public:
  TypedWork(const platform::forms::Form& form, std::vector<std::string> controls);

  void KeepAsSaved() { kept_ = Texts(); }
  bool Unsaved() const { return kept_ && Texts() != *kept_; }

 private:
  std::string Texts() const;

  const platform::forms::Form& form_;
  std::vector<std::string> controls_;
  std::optional<std::string> kept_;
};

struct CloseQuestion {
  std::string question;               // "是否保存当前凭证？"
  std::function<bool()> unsaved;      // the window holds typed work not saved
  std::function<void()> save;         // the window's own save, which says why when it refuses
  KitGroup group = KitGroup::Ledger;  // whose message box asks
  std::string title = "提示：";
};

// A move the operator chose in a list (a month, a voucher number, a set, a type, a roster
// row) that would replace typed work, in the one order every window keeps: over typed work
// `showShownChoice` first puts the list back on the choice of the work on display (so that a
// 是 saves the work where it belongs, and a 取消 leaves window and list as they were), then
// the question. True when the move may go ahead; the caller then shows the operator's choice
// (after a 是, found again: a save can change the list). A move that is not a list's choice
// (a button, a reload) passes no `showShownChoice`.
bool MayLeaveShownChoice(platform::forms::Form& form, const CloseQuestion& question,
                         const std::function<void()>& showShownChoice);

// While `unsaved` answers true, closing the form asks the question: 是 runs
// `save` and the form closes only when nothing is left unsaved after it; 否
// closes without saving; 取消, or the box closed without an answer, keeps the
// form open with its work (and the lock, the restore or the end of the program
// that asked does not happen). Nothing unsaved: the form closes unasked. The
// form is brought back (shown, restored, raised) before it asks, and is in front
// with the keyboard when it is kept. This is the form's QueryClose handler.
void AskBeforeClosing(platform::forms::Form& form, CloseQuestion question);

// Asks every open form that holds typed work its question, the newest first,
// as its close would, without closing any (the end of the program, once its own
// question was answered 是): false when one was kept open with its work.
bool AskAboutTypedWork();

}  // namespace core
