/*
 * Shows today's birthdays in a small modeless window and lets the user name the field that holds
 * the birth date. On creation the window stores its date line, builds the kit controls if the
 * kit's globals exist, and then runs the search, which fills the rows. Line and rows are kept as
 * plain data beside the controls, so the window also works without a kit. A slot points to the
 * open window, and the test functions reach it through that slot.
 */
#include "personnel/birthday_window.h"

#include <QWidget>
#include <memory>

#include "core/kit_form_surface.h"
#include "core/program_lifetime.h"
#include "personnel/birthday.h"
#include "personnel/card_messages.h"
#include "personnel/staff_editor_record.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "uikit/caption_button.h"
#include "uikit/dui_label.h"
#include "uikit/dui_list.h"
#include "uikit/kit_color.h"
#include "uikit/kit_input.h"

namespace personnel::editing {

namespace {

using platform::forms::Event;
using platform::forms::EventKind;
using platform::forms::Form;

constexpr int kBirthdayWidth = 300;
constexpr int kBirthdayHeight = 360;
constexpr int kListTop = 56;

// The form's event handlers share ownership of this object, so it lives as long as they do; the
// slot only points to it.
struct BirthdayWindow {
  Form* form = nullptr;
  core::UnitBooks books;
  std::string programFolder;
  platform::DateTime today;
  std::unique_ptr<core::KitFormSurface> surface;
  uikit::DuiLabel* dateLine = nullptr;
  std::unique_ptr<uikit::DuiList> list;
  std::string lineText;
  std::vector<std::pair<std::string, std::string>> rows;

  void SetLine(const std::string& text) {
    lineText = text;
    // The label does not exist yet at the first call; AttachKit later creates it with the stored
    // text.
    if (dateLine) dateLine->Text(text);
  }

  void AddRow(const std::string& name, const std::string& age) {
    rows.emplace_back(name, age);
    if (!list) return;
    // InsertRow fills the first column with the name; the age goes into column 2.
    const int row = list->InsertRow(std::nullopt, name);
    list->CellText(row, 2, age);
  }

  void Search() {
    const BirthdayList found =
        FindBirthdays(books, programFolder + "/" + kStaffTableFile, BirthFieldName(programFolder), today);
    // Either failure returns before SetLine, so the line stays without a count when no search was
    // completed.
    if (!found.error.empty()) return void(SayInCardWindow(*form, found.error, 0, 16));
    if (!found.fieldFound) {
      SayInCardWindow(
          *form, "数据库对出生年月的认知失败，如果你已修改出生年月在数据库中的名称，请点本窗口顶端的生日设置手动链接");
      return;
    }
    for (const BirthdayPerson& p : found.people) AddRow(p.name, std::to_string(p.age));
    SetLine(BirthdayLine(today, found.people.size()));
  }

  // Cancelling leaves the setting alone. An empty name is stored as typed, and BirthFieldName then
  // reads it as the default. The rows on show are not searched again, hence the request to reopen
  // the window.
  void LinkBirthField() {
    std::string name;
    if (!platform::forms::InputBox("填写出生年月在数据库中的名称", "出生年月名称链接", kDefaultBirthField, &name,
                                   platform::forms::InputMode::Text, form->Window()))
      return;
    if (!SetBirthFieldName(programFolder, name)) return void(SayInCardWindow(*form, "无法保存设置", 0, 16));
    SayInCardWindow(*form, "设置完成，请重启本窗口");
  }

  void Created() {
    SetLine(BirthdayFirstLine(today));
    AttachKit();
    // Waiting events are handled first, so the window can appear with its date line before the
    // table walk occupies the thread.
    platform::forms::ProcessEvents();
    Search();
    if (surface) surface->Host().RedrawControls(std::nullopt, 1);
  }

  void AttachKit() {
    // Without the globals, surface, dateLine and list stay null, and the other methods test for
    // that.
    if (!core::GlobalsExist()) return;
    core::KitFormSurfaceSetup setup =
        core::ModuleWindowSetup(programFolder, "子窗", 5, 0xFFFFFF, {}, core::KitGroup::Personnel);
    setup.options.CaptionFlags = uikit::CaptionTitle | uikit::CaptionClose | kBirthFieldCaptionButton;
    surface = std::make_unique<core::KitFormSurface>(
        *form, setup,
        [this](const uikit::KitControlEvent& e) {
          // The event carries the control's own id; CaptionButtonId turns it into the flag given
          // in CaptionFlags, here 128.
          if (e.Kind == uikit::KindCaptionButton &&
              surface->Host().CaptionButtonId(e.ControlId) == kBirthFieldCaptionButton)
            LinkBirthField();
        },
        [](int, int) {});
    surface->Attach();
    uikit::LabelOptions look;
    look.TextColour = uikit::ColorToArgb(0xFFFFFF);
    dateLine = &surface->AddLabel(lineText, 16, 30, kBirthdayWidth - 32, 20, look);
    list = std::make_unique<uikit::DuiList>(surface->Host().Kit());
    list->Create(surface->Host(), 16, kListTop, kBirthdayWidth - 32, kBirthdayHeight - kListTop - 68);
    // The list is 300 - 32 = 268 wide, and the columns take 150 and 60 of it.
    list->InsertColumn(std::nullopt, "姓名", static_cast<int>(kBirthdayWidth * 0.5));
    list->InsertColumn(std::nullopt, "周岁", static_cast<int>(kBirthdayWidth * 0.2));
  }
};

BirthdayWindow*& BirthdayWindowSlot() {
  static BirthdayWindow* open = nullptr;
  return open;
}

}  // namespace

// True only for a newly opened window: one that is already open is brought forward and gives
// false, as does a failed opening.
bool OpenBirthdayReminder(const core::UnitBooks& books, const std::string& programFolder, Form* owner,
                          const platform::DateTime& today) {
  if (Form* open = platform::forms::FindForm(kBirthdayWindowName)) {
    platform::forms::ShowForm(open);
    return false;
  }
  platform::forms::FormDefinition d;
  d.name = kBirthdayWindowName;
  d.caption = kBirthdayWindowName;
  d.width = kBirthdayWidth;
  d.height = kBirthdayHeight;
  if (owner && owner->Window()) {
    d.x = std::max(0, owner->Window()->width() - kBirthdayWidth - 16);
    d.y = owner->Window()->y() + 138;
  }
  auto* form = new Form(d);
  auto window = std::make_shared<BirthdayWindow>();
  window->form = form;
  window->books = books;
  window->programFolder = programFolder;
  window->today = today;
  form->On("", EventKind::Created, [window](Event&) { window->Created(); });
  form->On("", EventKind::Destroyed, [window](Event&) {
    if (window->surface) window->surface->Detach();
    window->form = nullptr;
    // The slot is cleared only if it still points to this window, so a later window would keep its
    // entry.
    if (BirthdayWindowSlot() == window.get()) BirthdayWindowSlot() = nullptr;
  });
  BirthdayWindowSlot() = window.get();
  if (!platform::forms::OpenForm(form, owner, false)) {
    // Cleared before the form is deleted, so that the test functions cannot reach a window that
    // never opened.
    BirthdayWindowSlot() = nullptr;
    delete form;
    return false;
  }
  return true;
}

std::string BirthdayDateLine() {
  BirthdayWindow* window = BirthdayWindowSlot();
  return window ? window->lineText : std::string();
}

std::vector<std::pair<std::string, std::string>> BirthdayRows() {
  BirthdayWindow* window = BirthdayWindowSlot();
  return window ? window->rows : std::vector<std::pair<std::string, std::string>>{};
}

// With a kit the click runs through the caption button and the surface's event handler; without
// one the command is called directly. False means no window is open or the button was not found.
bool ClickBirthFieldButton() {
  BirthdayWindow* window = BirthdayWindowSlot();
  if (!window) return false;
  if (!window->surface) {
    window->LinkBirthField();
    return true;
  }
  for (const auto& button : window->surface->Host().CaptionButtons)
    if (button && window->surface->Host().CaptionButtonId(button->GetId()) == kBirthFieldCaptionButton) {
      uikit::SimulateClick(*button);
      return true;
    }
  return false;
}

}  // namespace personnel::editing
