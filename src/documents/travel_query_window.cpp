/*
 * Finds the claim numbers of a month and hands the chosen claim to a callback. The button runs
 * Find, which fills the list and notes its year and month; a change in the list runs Chosen, which
 * loads the claim by its number and that noted month. Both handlers share one TravelQueryWindow,
 * which lives as long as they hold it.
 */
#include "documents/travel_query_window.h"

#include <QWidget>
#include <map>
#include <memory>

#include "core/quiet_change.h"
#include "documents/travel_claim_store.h"
#include "documents/travel_messages.h"
#include "platform/forms/form.h"
#include "platform/forms/refused_box.h"
#include "platform/forms/runtime.h"
#include "platform/text/date_time.h"
#include "platform/text/number_text.h"

namespace documents {

namespace {

using platform::forms::ControlKind;
using platform::forms::Event;
using platform::forms::EventKind;
using platform::forms::Form;

struct TravelQueryWindow {
  Form* form = nullptr;
  core::UnitBooks books;
  std::function<void(const TravelClaim&)> load;
  int year = 0, month = 0;  // the month of the numbers listed
  bool quiet = false;       // the list filled by the window, not chosen

  void Find() {
    // The typed text is checked before DateValue is used, so a search starts only from a date that
    // reads; otherwise the reason is told at the date box.
    if (std::string why = platform::TypedDateRefusal("查询日期", form->Text(kQueryDateBox)); !why.empty())
      return platform::forms::RefuseIn(*form, kQueryDateBox, [&] { SayInTravelWindow(*form, why); });
    const platform::DateTime day = form->DateValue(kQueryDateBox);
    std::vector<std::int32_t> numbers;
    std::string error;
    const ClaimSearch found = FindTravelClaimNumbers(books, day.year, day.month, numbers, &error);
    if (found == ClaimSearch::Failed) {
      SayInTravelWindow(*form, error, 0, 16);
      return;
    }
    // A month without claims keeps the numbers found before.
    if (found == ClaimSearch::None) {
      SayInTravelWindow(*form, "没有历史记录");
      return;
    }
    // Set only when numbers were found, together with the list, so a choice is looked up in the
    // month listed even if the date box has been changed since.
    year = day.year;
    month = day.month;
    // Held until Find returns, so that Chosen ignores changes raised by clearing and filling the
    // list.
    const core::QuietChange quietly(quiet);
    form->ListClear(kQueryList);
    for (const std::int32_t n : numbers) form->ListAddItem(kQueryList, platform::ToText(n));
    form->SetListIndex(kQueryList, -1);
  }

  void Chosen(int index) {
    // An index below zero means no item is selected, as Find leaves the list.
    if (quiet || index < 0) return;
    std::int32_t number = 0;
    TravelClaim claim;
    // The number is read back from the item's text. A text that does not parse and a claim that
    // does not load end in the same message.
    if (!ParseClaimNumber(form->ListItemText(kQueryList, index), number) ||
        !LoadTravelClaim(books, number, year, month, claim)) {
      SayInTravelWindow(*form, "没有历史记录");
      return;
    }
    if (load) load(claim);
  }
};

platform::forms::FormDefinition TravelQueryWindowDefinition() {
  platform::forms::FormDefinition d;
  d.name = kTravelQueryName;
  d.caption = kTravelQueryName;
  d.width = 260;
  d.height = 330;
  d.controls.emplace_back("透明标签7", ControlKind::Label, 16, 12, 228, 24,
                          std::map<std::string, std::string>{{"text", "历史记录查询"}, {"align", "center"}});
  d.controls.emplace_back(kQueryDateBox, ControlKind::DateBox, 16, 44, 140, 26);
  d.controls.emplace_back(kQueryButton, ControlKind::Button, 168, 44, 76, 26,
                          std::map<std::string, std::string>{{"text", "查找"}});
  d.controls.emplace_back(kQueryList, ControlKind::ListBox, 16, 80, 228, 234);
  return d;
}

}  // namespace

void OpenTravelQueryWindow(const core::UnitBooks& books, std::function<void(const TravelClaim&)> load) {
  // A window already open is just shown again and keeps the books and callback it was opened with.
  if (Form* open = platform::forms::FindForm(kTravelQueryName)) {
    platform::forms::ShowForm(open);
    return;
  }
  auto* form = new Form(TravelQueryWindowDefinition());
  auto window = std::make_shared<TravelQueryWindow>();
  window->form = form;
  window->books = books;
  window->load = std::move(load);
  form->SetDateValue(kQueryDateBox, platform::DateOnly(platform::CurrentTime()));
  form->On(kQueryButton, EventKind::Click, [window](Event&) { window->Find(); });
  form->On(kQueryList, EventKind::Change, [window](Event& e) { window->Chosen(e.index); });
  // A form that fails to open is deleted here; one that opens is left to the runtime.
  if (!platform::forms::OpenForm(form, nullptr, false)) delete form;
}

}  // namespace documents
