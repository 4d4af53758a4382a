/*
 * Shows a report's sheets in a scrolled canvas with an optional row of tools, and exports or
 * prints them. A change in the tools, or a click or drop on a column title, alters the options
 * kept in the report, and Generate then lays everything out anew into laid_ for the canvas. Start
 * begins showing and Stop clears it; running_ tells the two apart, and options changed while it is
 * false wait in the report for the next generation. SetReport has to come first, since Generate
 * fails without a report.
 */
#include "platform/report/report_viewer.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/fs/file_io.h"
#include "platform/fs/fs_error.h"
#include "platform/report/report_api.h"
#include "platform/report/report_painter.h"
#include "platform/report/sheet_canvas.h"

namespace platform::report {

// The export menu is built from this list and Export checks names against it. Export writes names
// other than pdf, csv and html as tab-separated text, so a new entry needs a branch there. The
// list is static, so pointers from FindExportFormat stay valid.
const std::vector<ExportFormat>& ExportFormats() {
  static const std::vector<ExportFormat> formats = {
      {"csv", "导出为CSV文件（表格）", "CSV文件 (*.csv)", "csv"},
      {"txt", "导出为文本文件（制表符分隔）", "文本文件 (*.txt)", "txt"},
      {"html", "导出为网页文件", "网页文件 (*.html *.htm)", "html"},
      {"pdf", "导出为PDF文件", "PDF文件 (*.pdf)", "pdf"},
  };
  return formats;
}

const ExportFormat* FindExportFormat(const std::string& name) {
  for (const ExportFormat& f : ExportFormats())
    if (f.name == name) return &f;
  return nullptr;
}

ReportViewer::ReportViewer(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  scroll_ = new QScrollArea(this);
  scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  scroll_->setBackgroundRole(QPalette::Dark);
  canvas_ = new SheetCanvas;
  // The scroll area takes ownership of the canvas, which was made without a parent.
  scroll_->setWidget(canvas_);
  MakeTools();
  layout->addWidget(tools_);
  layout->addWidget(scroll_);
  connect(canvas_, &SheetCanvas::recordClicked, this, [this](int record) {
    if (rowsPickedByClick_) SelectRow(record);
  });
  connect(canvas_, &SheetCanvas::recordDoubleClicked, this, [this](int record) {
    if (!rowsPickedByClick_) return;
    SelectRow(record);
    emit rowDoubleClicked(record);
  });
  connect(canvas_, &SheetCanvas::columnTitleClicked, this, &ReportViewer::TitleClicked);
  connect(canvas_, &SheetCanvas::columnTitleDropped, this, &ReportViewer::TitleDropped);
}

void ReportViewer::SetReport(ReportHandle report) { report_ = std::move(report); }

bool ReportViewer::Generate() {
  if (!report_) return false;
  // A failed run returns before laid_, running_ or the selection is touched, so the earlier sheets
  // stay.
  LaidReport fresh;
  if (!report_->Generate(fresh)) return false;
  laid_ = std::move(fresh);
  running_ = true;
  rowCount_ = static_cast<int>(report_->Records().size());
  canvas_->SetReport(&laid_);
  // The selection is a row number, not a record: after a new sort the same number may mean another
  // record. Row 7 is dropped, with a signal, when only 5 rows are left.
  if (selected_ >= rowCount_) {
    selected_ = -1;
    emit currentRowChanged(selected_);
  }
  canvas_->SetHighlightedRecord(selected_);
  return true;
}

int ReportViewer::RowCount() const { return running_ ? rowCount_ : 0; }

// Row -1 clears the selection and numbers out of range are ignored. Selecting the current row
// again still highlights it and scrolls to it, but sends no signal.
void ReportViewer::SelectRow(int row) {
  if (row < -1 || row >= RowCount()) return;
  canvas_->SetHighlightedRecord(row);
  if (row >= 0) {
    const QRect area = canvas_->RecordRect(row);
    // The vertical margin is the row's height measured from its centre, so a row 20 pixels high is
    // shown whole with 10 pixels to spare on either side where the viewport has room.
    if (!area.isEmpty()) scroll_->ensureVisible(area.center().x(), area.center().y(), 0, area.height());
  }
  if (row == selected_) return;
  selected_ = row;
  emit currentRowChanged(row);
}

bool ReportViewer::Start() {
  const bool ok = Generate();
  // Done after generating, since the report's events can change which columns are visible and the
  // sort list offers just those. It also runs when generation failed.
  if (report_) ShowToolOptions(report_->ViewOptions());
  return ok;
}

bool ReportViewer::Refresh() { return Generate(); }

void ReportViewer::Stop() {
  // Cleared before the signal below, so a receiver that asks for RowCount gets 0. The report
  // itself is kept, and Start can show it again.
  running_ = false;
  laid_ = LaidReport{};
  canvas_->SetReport(nullptr);
  if (selected_ != -1) {
    selected_ = -1;
    emit currentRowChanged(-1);
  }
}

void ReportViewer::SetZoom(double zoom) { canvas_->SetZoom(zoom); }

void ReportViewer::MakeTools() {
  tools_ = new QWidget(this);
  tools_->setObjectName("报表工具");
  auto* row = new QHBoxLayout(tools_);
  row->setContentsMargins(2, 2, 2, 2);
  row->addWidget(new QLabel("搜索", tools_));
  search_ = new QLineEdit(tools_);
  search_->setObjectName("搜索");
  search_->setClearButtonEnabled(true);
  search_->setPlaceholderText("在表格中搜索任意内容");
  row->addWidget(search_, 1);
  row->addWidget(new QLabel("排序", tools_));
  sort_ = new QComboBox(tools_);
  sort_->setObjectName("排序");
  sort_->setMinimumContentsLength(10);
  row->addWidget(sort_);
  descending_ = new QCheckBox("降序", tools_);
  descending_->setObjectName("降序");
  row->addWidget(descending_);
  row->addWidget(new QLabel("显示行数", tools_));
  rowLimit_ = new QSpinBox(tools_);
  rowLimit_->setObjectName("显示行数");
  rowLimit_->setRange(0, 999999);
  // Shown in place of the minimum, 0, which stands for no limit.
  rowLimit_->setSpecialValueText("全部");
  rowLimit_->setToolTip("只显示排在前面的这么多行；0为全部");
  row->addWidget(rowLimit_);
  columns_ = new QToolButton(tools_);
  columns_->setObjectName("显示列");
  columns_->setText("显示列");
  columns_->setPopupMode(QToolButton::InstantPopup);
  columns_->setMenu(new QMenu(columns_));
  row->addWidget(columns_);
  // Collects the widgets made so far, labels included, which show only with the full tools. It has
  // to run before 打印 and 预览 are made, because those two also show when printing alone is switched
  // on; 导出 is added by hand further down. The type test passes over the layout, which is a child
  // of tools_ as well.
  for (QObject* child : tools_->children())
    if (child->isWidgetType()) viewTools_.push_back(static_cast<QWidget*>(child));
  // The two print buttons as the preview window has them: 打印 through the print dialog.
  auto* print = new QToolButton(tools_);
  print->setObjectName("打印");
  print->setText("打印");
  connect(print, &QToolButton::clicked, this, [this] { Print(); });
  row->addWidget(print);
  auto* preview = new QToolButton(tools_);
  preview->setObjectName("预览");
  preview->setText("预览");
  connect(preview, &QToolButton::clicked, this, [this] { OpenPreview(); });
  row->addWidget(preview);
  printKey_ = new QAction(this);
  printKey_->setShortcut(QKeySequence::Print);
  printKey_->setShortcutContext(Qt::WindowShortcut);
  // Stays off until ShowToolRow finds the print buttons wanted, so the shortcut does nothing while
  // they are hidden.
  printKey_->setEnabled(false);
  connect(printKey_, &QAction::triggered, this, [this] { Print(); });
  addAction(printKey_);
  export_ = new QToolButton(tools_);
  export_->setObjectName("导出");
  export_->setText("导出");
  export_->setPopupMode(QToolButton::InstantPopup);
  auto* exports = new QMenu(export_);
  // The viewer only announces the format picked; the receiver of exportRequested has to supply a
  // path and call Export.
  for (const ExportFormat& f : ExportFormats())
    connect(exports->addAction(QString::fromStdString(f.menuText)), &QAction::triggered, this,
            [this, name = QString::fromStdString(f.name)] { emit exportRequested(name); });
  export_->setMenu(exports);
  row->addWidget(export_);
  viewTools_.push_back(export_);
  row->addStretch(1);
  tools_->hide();
  connect(search_, &QLineEdit::textChanged, this, [this] { ToolsChanged(); });
  connect(sort_, &QComboBox::currentIndexChanged, this, [this] { ToolsChanged(); });
  connect(descending_, &QCheckBox::toggled, this, [this] { ToolsChanged(); });
  connect(rowLimit_, &QSpinBox::valueChanged, this, [this] { ToolsChanged(); });
  // Filled at each opening, so the menu follows the report's current columns and options.
  connect(columns_->menu(), &QMenu::aboutToShow, this, [this] { FillColumnMenu(); });
}

void ReportViewer::ShowTools(bool shown) {
  toolsShown_ = shown;
  ShowToolRow();
}
bool ReportViewer::ToolsShown() const { return toolsShown_; }

void ReportViewer::ShowPrinting(bool shown) {
  printingShown_ = shown;
  ShowToolRow();
}
// The full tools include the print buttons: ShowPrinting(true) alone shows just 打印 and 预览, while
// ShowTools(true) shows the whole row.
bool ReportViewer::PrintingShown() const { return printingShown_ || toolsShown_; }

void ReportViewer::ShowToolRow() {
  for (QWidget* tool : viewTools_) tool->setVisible(toolsShown_);
  tools_->setVisible(PrintingShown());
  printKey_->setEnabled(PrintingShown());
}

// The columns of the report as check items; the sort list follows the columns.
void ReportViewer::FillColumnMenu() {
  QMenu* menu = columns_->menu();
  menu->clear();
  if (!report_) return;
  const ReportViewOptions options = report_->ViewOptions();
  for (const Column& c : report_->Model().detail.columns) {
    if (!c.visible) continue;  // taken out by the report itself
    QAction* action = menu->addAction(QString::fromStdString(c.title.empty() ? c.name : c.title));
    action->setCheckable(true);
    const auto& hidden = options.hiddenColumns;
    // Set before the connection below is made, so filling the menu does not count as a change by
    // the user.
    action->setChecked(std::find(hidden.begin(), hidden.end(), c.name) == hidden.end());
    const std::string name = c.name;
    connect(action, &QAction::toggled, this, [this, name](bool on) {
      ReportViewOptions next = ViewOptions();
      // Erased first in either case, so a column is never listed twice.
      std::erase(next.hiddenColumns, name);
      if (!on) next.hiddenColumns.push_back(name);
      SetViewOptions(next);
    });
  }
}

void ReportViewer::ShowToolOptions(const ReportViewOptions& options) {
  // Filling the controls fires their change signals; without this flag ToolsChanged would write
  // half-filled controls back into the report and generate again.
  quiet_ = true;
  search_->setText(QString::fromStdString(options.search));
  sort_->clear();
  sort_->addItem("不排序", QString());
  if (report_)
    for (const Column& c : report_->Model().detail.columns)
      if (c.visible)
        sort_->addItem(QString::fromStdString(c.title.empty() ? c.name : c.title), QString::fromStdString(c.name));
  // findData gives -1 for a column not in the list, and the max turns that into the first entry,
  // 不排序.
  sort_->setCurrentIndex(std::max(0, sort_->findData(QString::fromStdString(options.sortColumn))));
  descending_->setChecked(options.descending);
  rowLimit_->setValue(options.rowLimit);
  quiet_ = false;
}

void ReportViewer::ToolsChanged() {
  if (quiet_ || !report_) return;
  // Starts from the report's present options because the controls below cover four fields; the
  // hidden columns and the column order must carry over.
  ReportViewOptions options = report_->ViewOptions();
  options.search = search_->text().toStdString();
  options.sortColumn = sort_->currentData().toString().toStdString();
  options.descending = descending_->isChecked();
  options.rowLimit = rowLimit_->value();
  report_->SetViewOptions(options);
  if (running_) Generate();
}

void ReportViewer::SetViewOptions(const ReportViewOptions& options) {
  if (!report_) return;
  report_->SetViewOptions(options);
  ShowToolOptions(options);
  if (running_) Generate();
}

// Title clicks and drops belong to the tools: a viewer without them keeps the
// rows in the order its owner counts them by.
void ReportViewer::TitleClicked(const QString& column) {
  // The column is looked up first, since SortedByTitle would store an unknown name as it is.
  // TitleDropped needs no such test: ColumnMoved leaves the options unchanged for unknown names.
  if (!ToolsShown() || !report_ || !FindColumn(report_->Model().detail, column.toStdString())) return;
  SetViewOptions(SortedByTitle(ViewOptions(), column.toStdString()));
}

void ReportViewer::TitleDropped(const QString& column, const QString& target) {
  if (!ToolsShown() || !report_) return;
  SetViewOptions(ColumnMoved(report_->Model(), ViewOptions(), column.toStdString(), target.toStdString()));
}

ReportViewOptions ReportViewer::ViewOptions() const { return report_ ? report_->ViewOptions() : ReportViewOptions{}; }

bool ReportViewer::ExportCsv(const std::string& path, std::string* error) const { return Export("csv", path, error); }

bool ReportViewer::ExportPdf(const std::string& path, std::string* error) const {
  std::string why;
  // Writes the sheets already laid out, where the other formats read the report's records. When
  // nothing is running the write is skipped and why stays empty, so the message is chosen by
  // running_.
  if (!running_ || !WriteReportPdf(laid_, path, why)) {
    if (error) *error = running_ ? why : "没有可导出的内容";
    return false;
  }
  return true;
}

bool ReportViewer::Export(const std::string& format, const std::string& path, std::string* error) const {
  if (format == "pdf") return ExportPdf(path, error);
  // Tested before the content, so an unknown format is reported as such even when nothing is
  // shown.
  if (!FindExportFormat(format)) {
    if (error) *error = "不支持的导出格式：" + format;
    return false;
  }
  if (!report_ || !running_) {
    if (error) *error = "没有可导出的内容";
    return false;
  }
  const std::string bytes = format == "csv"    ? ReportCsv(*report_)
                            : format == "html" ? ReportHtml(*report_)
                                               : ReportTabText(*report_);
  if (!platform::WriteFileBytes(path, bytes)) {
    if (error) *error = platform::FsErrorText(platform::FsLastReason(), platform::FsLastErrorFile(), path);
    return false;
  }
  return true;
}

ReportPreviewWindow* ReportViewer::OpenPreview() {
  return report_ ? platform::ReportPreview(report_, window()) : nullptr;
}

bool ReportViewer::Print() {
  if (!report_) return false;
  // Prints from a preview window that is never shown and goes away on return. It generates the
  // report anew, so printing also works before Start or after Stop and runs the report's events
  // once more. False also covers a cancelled dialog.
  ReportPreviewWindow printing(report_, this);
  return printing.Generate() && printing.Print();
}

QWidget* ReportViewer::MouseSurface() const { return canvas_; }
QWidget* ReportViewer::FocusSurface() const { return scroll_; }

}  // namespace platform::report
