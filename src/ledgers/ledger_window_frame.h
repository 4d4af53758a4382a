#pragma once
// What the general and three-column ledger windows share: the period boxes
// (年 .. 月 到 .. 月), the account list with its shortcut search, the report
// viewer and the commands 打印, 预览, 调出, 打开. Each window adds its own
// run (what 打开 and a click on the account list do).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/account_list.h"
#include "core/kit_image_buttons.h"
#include "core/unit_books.h"
#include "ledgers/carry_forward.h"
#include "ledgers/ledger_period.h"
#include "ledgers/ledger_report.h"
#include "platform/forms/form.h"
#include "uikit/control_font.h"
#include "uikit/kit_color.h"

namespace core {
class KitFormSurface;
class KitPeriodBoxes;
}  // namespace core
namespace uikit {
class DuiLabel;
struct KitControlEvent;
}  // namespace uikit

namespace ledgers {

// The unit a ledger window works on.
struct LedgerWindowContext {
  core::UnitBooks books;       // its name printed after "核算单位："
  core::AccountList accounts;  // 总账科目, 方向, 快捷方式, record number; chart order
  int year = 0, month = 0;     // today's, for the period boxes
};

// Control names the tests reach.
inline constexpr const char* kYearBox = "年份框";
inline constexpr const char* kFromMonthBox = "起月框";
inline constexpr const char* kToMonthBox = "止月框";
inline constexpr const char* kAccountListBox = "科目列表";
inline constexpr const char* kDetailListBox = "明细科目列表";
inline constexpr const char* kSearchBox = "查询框";
inline constexpr const char* kLedgerViewer = "查询显示器1";
inline constexpr const char* kPrintButton = "打印";
inline constexpr const char* kPreviewButton = "预览";
inline constexpr const char* kFetchButton = "调出";
inline constexpr const char* kOpenButton = "打开";
inline constexpr const char* kPageSetupButton = "打印设置";
inline constexpr const char* kPeriodEditor = "编辑框1";  // the typing overlay of the drawn period boxes

inline constexpr const char* kNoPeriodMessage = "没有填列时间";
inline constexpr const char* kNoAccountMessage = "没有填列科目";

// Which of the shared controls a window has, and where and how the kit draws them.
struct LedgerFrameStyle {
  std::vector<std::string> buttons{kPrintButton, kPreviewButton, kFetchButton, kOpenButton};  // left to right
  bool detailList = false;  // the account's detail accounts under the account list
  bool searchBox = true;    // the shortcut search under the account list
  int buttonTop = 32;
  int periodTop = 110;  // the period labels and boxes
  int viewerTop = 138;
  int listWidth = 160;
  std::string listColumn = "科目列表";
  std::string detailColumn;  // the detail list's column title
  int columnLess = 8;        // a list's column is the list's width less this
  uikit::FontArguments listFont{std::string("黑体"), {}, {}};
  uikit::Argb buttonTextColour = 0xFAFFFFFF;  // white, alpha 250
  bool titleHalfWidth = false;                // the title half the window wide (else up to the buttons)
  std::string skinKey;                        // the "皮肤" key read at opening; empty: the caption
};

// The three-column ledger's look: no 调出, the detail list, lists 150 wide.
LedgerFrameStyle DetailLedgerFrameStyle();

class LedgerWindowFrame {
 public:
  // The form's definition: caption, the title over the period row, the shared
  // controls; the caller may add its own before making the form.
  // With a detail list the window has no 调出 and a list of the account's
  // detail accounts under the account list.
  static platform::forms::FormDefinition Definition(const std::string& caption, const std::string& title,
                                                    bool withDetailList = false);
  static platform::forms::FormDefinition Definition(const std::string& caption, const std::string& title,
                                                    const LedgerFrameStyle& style);

  LedgerWindowFrame(platform::forms::Form* form, LedgerWindowContext context, LedgerTemplates templates,
                    LedgerFrameStyle style = {});
  ~LedgerWindowFrame();

  // Wires the shared handlers; `open` is the window's open command (打开 and
  // the menu), `accountClicked` what a click on the account list does.
  void Wire(std::function<void()> open, std::function<void()> accountClicked);

  // The search box filters only while no account is chosen, and Enter in it
  // lets go of the chosen account (without this, every typed text filters).
  void FilterOnlyWithoutChoice() { filterOnlyWithoutChoice_ = true; }

  // What a tool button and its menu item do; replaces the shared command.
  void SetCommand(const std::string& button, std::function<void()> command);

  // The report the viewer shows, with the saved page layout applied, printed on
  // the default printer or previewed (not modal); nothing while it is stopped.
  void PrintShown() const;
  void PreviewShown() const;

  // The period boxes, each read once: "没有填列时间" when a box is empty, a
  // year or month that is none, then `noAccount` when no account is chosen
  // (Refuse); the period when all are given. Stops the viewer when they are.
  std::optional<LedgerPeriod> CheckPeriodAndAccount(const std::string& noAccount = kNoAccountMessage);
  // The same checks, leaving the viewer running when they pass.
  std::optional<LedgerPeriod> PeriodAndAccountGiven(const std::string& noAccount = kNoAccountMessage);
  void StopViewer();
  // A run that stops: the viewer shows the empty ledger, as at opening, so
  // that it never shows another account than the list marks (nor prints one),
  // then says why; the keyboard then stands in `box` (a period box), its text selected.
  void Refuse(const std::string& why, const char* box = nullptr);
  void ShowEmptyLedger();

  // A saved page layout applied to the report before it is printed or previewed.
  void UsePageLayout(std::string iniFile, std::string section, std::string defaultLayout);

  platform::forms::Form& Form() const { return *form_; }
  const LedgerWindowContext& Context() const { return context_; }
  const LedgerTemplates& Templates() const { return templates_; }

  // The period as typed.
  std::string YearText() const;
  std::string FromMonthText() const;
  std::string ToMonthText() const;
  // The chosen account's row of the chart, or null.
  const core::AccountRow* ChosenAccount() const;

  // Shows the report in the viewer; a null report leaves the viewer stopped.
  void Show(const platform::report::ReportHandle& report);
  void Say(const std::string& text) const;
  // The drawn lists show the form lists' rows again (after a window filled one).
  void ShowLists();

  // The drawn surface; null when no kit runs (the form's own controls show then).
  core::KitFormSurface* Kit() const { return kit_.get(); }
  core::KitPeriodBoxes* PeriodBoxes() const { return periods_.get(); }
  const core::KitImageButtonRow& ImageButtons() const { return imageButtons_; }
  uikit::DuiLabel* DrawnTitle() const { return title_; }
  const std::vector<uikit::DuiLabel*>& DrawnLabels() const { return labels_; }

 private:
  void AttachKit();
  void KitClicked(const uikit::KitControlEvent& event);
  bool Created();
  platform::report::ReportHandle ShownWithLayout() const;
  void FillAccounts(const std::string& shortcutPrefix);
  void Layout();

  platform::forms::Form* form_;
  LedgerWindowContext context_;
  LedgerTemplates templates_;
  std::vector<const core::AccountRow*> listed_;  // the list's rows
  std::string layoutIni_, layoutSection_, layoutDefault_;
  LedgerFrameStyle style_;
  std::unique_ptr<core::KitFormSurface> kit_;
  std::unique_ptr<core::KitPeriodBoxes> periods_;
  core::KitImageButtonRow imageButtons_;
  uikit::DuiLabel* title_ = nullptr;
  std::vector<uikit::DuiLabel*> labels_;
  bool filterOnlyWithoutChoice_ = false;
};

// The form keeps the frame until it is destroyed; then the drawn surface lets go of it.
void KeepUntilDestroyed(const std::shared_ptr<LedgerWindowFrame>& frame);

// The ledger window open now (they are modal: one at a time), for tests that drive its drawn surface.
LedgerWindowFrame* OpenLedgerFrame();

// Opens a modal ledger window; deletes the form when it cannot be shown.
void RunLedgerWindow(platform::forms::Form* form);

}  // namespace ledgers
