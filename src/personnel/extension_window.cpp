#include "personnel/extension_window.h"

#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <memory>

#include "core/window_helpers.h"
#include "personnel/personnel_dialogs.h"
#include "platform/forms/control_adder.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/form.h"
#include "platform/report/report_api.h"

namespace personnel {

using platform::forms::ControlAdder;
using platform::forms::ControlKind;
using platform::forms::Event;
using platform::forms::EventKind;
using platform::forms::Form;

namespace {

constexpr char kNoteLabel[] = "透明标签1";
constexpr int kNoteLineHeight = 24;
constexpr char kNote[] =
    "说明：1、点表头可排序。2、可在表格中搜索任意内容。3、可任意指定打印列（需要选择打印应用当前布局，不会保存）。"
    "4、可指定查看行数.5、可导出各种常用格式文件。6、可以拖动列改变列顺序";

platform::forms::FormDefinition ExtensionWindowDefinition() {
  platform::forms::FormDefinition d;
  d.name = kExtensionCaption;
  d.caption = kExtensionCaption;
  d.width = 1000;
  d.height = 680;
  const ControlAdder add(d);
  add(kExtensionViewer, ControlKind::ReportViewer, 8, 8, 984, 632);
  add(kNoteLabel, ControlKind::Label, 8, 648, 984, 24, {{"text", kNote}});
  return d;
}

struct ExtensionWindow {
  Form* form;
  RosterView view;  // a copy: the window shows the roster's view as it was opened
  platform::report::ReportHandle report;

  void Created() {
    // Maximised to the work area once it shows (a hidden window does not take
    // it); without a window manager nothing else would size it.
    QTimer::singleShot(0, form->Window(), [form = form] {
      if (!uikit::KitWindowRef(*form).IsMaximized()) core::ToggleMaximizeToWorkArea(*form);
    });
    platform::ReportCreate(report);
    BuildRosterReport(*report, view, RosterReportKind::Extension);
    platform::ReportBindEvents(*report, RosterReportEvents(*report, view, RosterReportKind::Extension, {}));
    platform::report::ReportViewer* viewer = form->ReportViewer(kExtensionViewer);
    if (!viewer) return;
    viewer->ShowTools(true);
    platform::ReportViewerSetReport(*viewer, report);
    platform::ReportViewerStart(*viewer);
    ApplyLayoutToReport(*report, view.layout);
    QObject::connect(viewer, &platform::report::ReportViewer::exportRequested, form->Window(),
                     [this](const QString& format) { Export(format.toStdString()); });
  }

  // Laid out by the client area (below the caption and the menu bar), so the
  // note line stays inside the window; on a screen too narrow for it the note
  // wraps onto the lines it needs, and the viewer ends above them.
  void Resized() {
    QWidget* viewer = form->Control(kExtensionViewer);
    if (!viewer || !viewer->parentWidget()) return;
    const QSize client = viewer->parentWidget()->size();
    const int width = client.width() - 16;
    auto* note = qobject_cast<QLabel*>(form->Control(kNoteLabel));
    if (note) note->setWordWrap(true);
    const int noteHeight = note ? std::max(kNoteLineHeight, note->heightForWidth(width)) : kNoteLineHeight;
    form->Move(kNoteLabel, 8, client.height() - 8 - noteHeight, width, noteHeight);
    form->Move(kExtensionViewer, 8, 8, width, client.height() - 16 - noteHeight);
  }

  void Export(const std::string& format) {
    const platform::report::ExportFormat* kind = platform::report::FindExportFormat(format);
    platform::report::ReportViewer* viewer = form->ReportViewer(kExtensionViewer);
    std::string path;
    if (!kind || !viewer ||
        !platform::forms::SaveFileDialog("导出", kind->fileFilter, "职工花名册." + kind->extension, &path,
                                         form->Window()))
      return;
    std::string why;
    const bool ok = viewer->Export(format, path, &why);
    ShowPersonnelMessage(*form, ok ? "导出完成！" : "导出失败：" + why, 0, ok ? 64 : 16);
  }
};

}  // namespace

void OpenExtensionWindow(const RosterView& view) {
  auto* form = new Form(ExtensionWindowDefinition());
  auto window = std::make_shared<ExtensionWindow>(ExtensionWindow{form, view, {}});
  form->On("", EventKind::Created, [window](Event&) { window->Created(); });
  form->On("", EventKind::Resized, [window](Event&) { window->Resized(); });
  OpenPersonnelDialog(form, nullptr, window);
}

}  // namespace personnel
