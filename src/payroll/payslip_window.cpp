/*
 * Puts payslips on screen in one reusable window. The report is built first; a window that is
 * already open gets it in its viewer and comes forward, otherwise a new form loads the report on
 * its Created event and refits the viewer on each Resized event.
 */
#include "payroll/payslip_window.h"

#include <QWidget>
#include <algorithm>

#include "core/window_helpers.h"
#include "payroll/payslip_report.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/report/report_api.h"

namespace payroll {

namespace {

using platform::forms::ControlKind;
using platform::forms::Event;
using platform::forms::EventKind;
using platform::forms::Form;

platform::forms::FormDefinition PayslipWindowDefinition() {
  platform::forms::FormDefinition d;
  d.name = kPayslipWindowName;
  d.caption = kPayslipWindowName;
  d.width = 900;
  d.height = 640;
  d.controls.emplace_back(kPayslipViewer, ControlKind::ReportViewer, kPayslipViewerInset, kPayslipViewerInset,
                          d.width - 2 * kPayslipViewerInset, d.height - 2 * kPayslipViewerInset);
  return d;
}

void LayOut(Form& form) {
  const int inset = kPayslipViewerInset;
  // Clamped at 0 because a window narrower than the two insets would give a negative size: 10 wide
  // gives 10 - 16 = -6.
  form.Move(kPayslipViewer, inset, inset, std::max(0, form.Window()->width() - 2 * inset),
            std::max(0, form.Window()->height() - 2 * inset));
}

void Show(Form& form, const platform::report::ReportHandle& report) {
  platform::report::ReportViewer* viewer = form.ReportViewer(kPayslipViewer);
  if (!viewer) return;
  viewer->ShowPrinting(true);
  platform::ReportViewerSetReport(*viewer, report);
  platform::ReportViewerStart(*viewer);
}

}  // namespace

Form* OpenPayslipWindow(const std::string& title, const platform::grid::GridModel& sheet, Form* owner) {
  platform::report::ReportHandle report = BuildPayslipReport(title, sheet);
  if (Form* open = platform::forms::FindForm(kPayslipWindowName)) {
    Show(*open, report);
    platform::forms::ShowForm(open);
    return open;
  }
  auto* form = new Form(PayslipWindowDefinition());
  // The handler holds its own copy of the report handle, since the local one ends when this
  // function returns.
  form->On("", EventKind::Created, [form, report](Event&) { Show(*form, report); });
  form->On("", EventKind::Resized, [form](Event&) { LayOut(*form); });
  if (!platform::forms::OpenForm(form, owner, false)) {
    delete form;
    return nullptr;
  }
  core::ToggleMaximizeToWorkArea(*form);
  LayOut(*form);
  return form;
}

}  // namespace payroll
