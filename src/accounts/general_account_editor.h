#pragma once
// 一级科目编辑: adds, modifies and deletes the general accounts shown in the
// chart window's grid (the current row is the account 修改 and 删除 act on) and
// prints the chart. Modeless, owned by the chart window.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <memory>
#include <string>

#include "accounts/general_accounts.h"
#include "core/typed_work.h"
#include "printing/grid_print_report.h"

namespace platform::forms {
class Form;
}

namespace accounts {

class AccountChartWindow;
struct AccountChartSetup;

// The chart grid's print: its title, the unit, and the page layout kept under
// the section "科目表" of the unit's "dycc.ini".
printing::GridPrintRequest ChartPrintRequest(const AccountChartSetup& setup);

inline constexpr const char* kAccountEditorFormName = "一级科目编辑";

// Where the editor goes so that it covers none of the chart window (which
// holds the grid and the detail-account panels the user works in): beside the
// chart on whichever side the screen has room; when neither has, the chart
// moves over so that both fit side by side; failing that, below the chart;
// and on a screen too small for any of these, into the screen's lower left
// corner (over the grid's last rows, clear of the detail panels on the
// chart's right). Rectangles are frames in screen coordinates.
struct EditorPlacement {
  QPoint chart;   // the chart window's new top left (unchanged unless it must move)
  QPoint editor;  // the editor's top left
};
EditorPlacement PlaceEditorBesideChart(const QRect& screen, const QRect& chart, const QSize& editor);

class GeneralAccountEditor {
 public:
  explicit GeneralAccountEditor(AccountChartWindow& chart);
  ~GeneralAccountEditor();
  GeneralAccountEditor(const GeneralAccountEditor&) = delete;
  GeneralAccountEditor& operator=(const GeneralAccountEditor&) = delete;

  void Open();
  void Close();
  bool IsLoaded() const;
  platform::forms::Form* Form() { return F(); }
  // Fills the boxes from a grid row (fund type and kind as the grid shows them).
  void Show(const std::string& name, const std::string& shortcut, const std::string& number,
            const std::string& fundType, const std::string& kind);

  void Add();
  void Modify();
  void Delete();
  void Print();

  // 编号, 快捷方式 or 名称 typed since an account was shown, the boxes emptied or a save took.
  bool Unsaved() const;
  // The typed account saved as its button would: a new one added, the one shown modified.
  void SaveTyped();

 private:
  GeneralAccountForm Boxes() const;
  // What the boxes show now is kept as saved; `showsAccount`: an account of the chart.
  void KeepShown(bool showsAccount);
  void Message(const ChartOutcome& outcome);

  platform::forms::Form* F() const { return *slot_; }

  AccountChartWindow& chart_;
  std::shared_ptr<platform::forms::Form*> slot_ = std::make_shared<platform::forms::Form*>(nullptr);
  std::unique_ptr<core::TypedWork> typed_;  // the three boxes as last shown or saved
  bool showsAccount_ = false;               // the boxes show an account of the chart (else a new one)
};

}  // namespace accounts
