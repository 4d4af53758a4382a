#include "core/typed_work.h"

#include <QPointer>
#include <QTreeWidget>
#include <QWidget>
#include <algorithm>
#include <memory>

#include "platform/forms/dialogs.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/grid/grid_control.h"
#include "uikit/message_box.h"

namespace core {

namespace {

// Between the cells and between the controls: characters nobody types.
constexpr char kCellEnd = '\x1f';
constexpr char kControlEnd = '\x1e';

// 是, 否 or 取消 (uikit::MbYes, MbNo, MbCancel); a box closed otherwise is 取消.
int AskYesNoCancel(platform::forms::Form& form, const CloseQuestion& question) {
  namespace forms = platform::forms;
  // The window asking comes back to the front with the keyboard (also from minimised): the
  // lock, a restore or the end of the program asks from elsewhere, and the box shows over
  // the work it asks about.
  forms::ShowForm(&form);
  if (!GlobalsExist()) {
    const int answer = forms::RuntimeMessageBox(question.question, forms::kButtonsYesNoCancel + forms::kIconQuestion,
                                                question.title, form.Window());
    return answer == forms::kResultYes ? uikit::MbYes : answer == forms::kResultNo ? uikit::MbNo : uikit::MbCancel;
  }
  return uikit::ShowMessageBox(Kit(question.group), form.Handle(), question.question, forms::kButtonsYesNoCancel,
                               question.title, forms::kIconQuestion);
}

// Whether the form may go with what it holds: nothing unsaved, 否, or 是 and saved.
bool MayLetGo(platform::forms::Form& form, const CloseQuestion& question) {
  if (!question.unsaved || !question.unsaved()) return true;
  const int answer = AskYesNoCancel(form, question);
  if (answer == uikit::MbNo) return true;
  if (answer == uikit::MbYes && question.save) {
    question.save();
    if (!question.unsaved()) return true;
  }
  // Kept with its work. The box gave the keyboard back to the window that had it when
  // the box opened (at the program's close, the main window, which came up over this
  // one): the window kept is the one in front, with the keyboard.
  if (form.IsOpen()) platform::forms::ShowForm(&form);
  return false;
}

// The forms that ask. The question belongs to the form's handler: it goes when the form is
// deleted, and the form's window with it.
struct AskingForm {
  platform::forms::Form* form;
  QPointer<QWidget> window;
  std::weak_ptr<const CloseQuestion> question;
};

std::vector<AskingForm>& AskingForms() {
  static std::vector<AskingForm> forms;
  return forms;
}

bool IsOpenForm(const AskingForm& asking) {
  if (!asking.window || asking.question.expired()) return false;
  const std::vector<platform::forms::Form*> open = platform::forms::OpenForms();
  return std::find(open.begin(), open.end(), asking.form) != open.end();
}

}  // namespace

TypedWork::TypedWork(const platform::forms::Form& form, std::vector<std::string> controls)
    : form_(form), controls_(std::move(controls)) {}

std::string TypedWork::Texts() const {
  std::string texts;
  for (const std::string& name : controls_) {
    if (const platform::grid::GridControl* grid = form_.Grid(name)) {
      const platform::grid::GridModel& model = grid->model();
      // A cell whose editor is open holds what the editor holds: typed, though not yet stored.
      const std::optional<platform::grid::EditorText> open = grid->editorText();
      for (int row = 0; row < model.rowCount(); ++row)
        for (int column = 0; column < model.columnCount(); ++column) {
          const bool editing = open && open->row == row && open->column == column;
          texts += (editing ? open->text : model.text(row, column)) + kCellEnd;
        }
    } else if (qobject_cast<const QTreeWidget*>(form_.Control(name))) {
      // A tree's items, each with its level: an item added, renamed, moved or deleted.
      for (int item = 0; item < form_.TreeItemCount(name); ++item)
        texts += std::to_string(form_.TreeItemLevel(name, item)) + ' ' + form_.TreeItemText(name, item) + kCellEnd;
    } else {
      texts += form_.Text(name);
    }
    texts += kControlEnd;
  }
  return texts;
}

bool MayLeaveShownChoice(platform::forms::Form& form, const CloseQuestion& question,
                         const std::function<void()>& showShownChoice) {
  if (!question.unsaved || !question.unsaved()) return true;
  if (showShownChoice) showShownChoice();
  return MayLetGo(form, question);
}

void AskBeforeClosing(platform::forms::Form& form, CloseQuestion question) {
  std::vector<AskingForm>& forms = AskingForms();
  forms.erase(std::remove_if(forms.begin(), forms.end(), [](const AskingForm& f) { return f.question.expired(); }),
              forms.end());
  auto asking = std::make_shared<const CloseQuestion>(std::move(question));
  forms.push_back({&form, form.Window(), asking});
  platform::forms::Form* asked = &form;
  form.On("", platform::forms::EventKind::QueryClose,
          [asked, asking](platform::forms::Event& e) { e.cancel = !MayLetGo(*asked, *asking); });
}

bool AskAboutTypedWork() {
  // A copy: a save may open and close other windows meanwhile.
  const std::vector<AskingForm> forms = AskingForms();
  for (auto it = forms.rbegin(); it != forms.rend(); ++it) {
    if (!IsOpenForm(*it)) continue;
    const std::shared_ptr<const CloseQuestion> question = it->question.lock();
    if (question && !MayLetGo(*it->form, *question)) return false;
  }
  return true;
}

}  // namespace core
