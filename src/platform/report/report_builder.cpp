/*
 * Adds bands, fields, columns, groups and boxes to a plain report model. Each helper returns a
 * reference to the part it added or found, for the caller to set further properties. Use it before
 * adding another part of the same kind, since growing a list can move its elements.
 */
#include "platform/report/report_builder.h"

#include <QGuiApplication>
#include <QScreen>

namespace platform::report {

DetailGrid& EnsureDetailGrid(ReportModel& model) {
  // Column titles and blank filler rows are laid out only when this flag is set.
  model.detail.present = true;
  return model.detail;
}

Band& InsertReportHeader(ReportModel& model, double height) {
  Band& band = model.reportHeaders.emplace_back();
  // The band is already counted, so the first one is named "ReportHeader1".
  band.name = "ReportHeader" + std::to_string(model.reportHeaders.size());
  band.height = height;
  return band;
}

Band& EnsurePageFooter(ReportModel& model, double height) {
  if (!model.pageFooter) {
    model.pageFooter.emplace();
    model.pageFooter->name = "PageFooter";
  }
  // Also applies to a footer that was already there: its old height is replaced.
  model.pageFooter->height = height;
  return *model.pageFooter;
}

FieldDef& AddField(ReportModel& model, const std::string& name, ValueType type) {
  const int existing = FieldIndex(model, name);
  // The `type` argument is ignored for an existing field.
  if (existing >= 0) return model.fields[existing];
  FieldDef& field = model.fields.emplace_back();
  field.name = name;
  field.type = type;
  return field;
}

Column& AddColumn(ReportModel& model, const std::string& name, const std::string& title, const std::string& dataField,
                  double width) {
  Column& column = EnsureDetailGrid(model).columns.emplace_back();
  column.name = name;
  column.title = title;
  column.dataField = dataField;
  column.width = width;
  return column;
}

Group& AddGroup(ReportModel& model, const std::string& byField) {
  Group& group = EnsureDetailGrid(model).groups.emplace_back();
  group.byField = byField;
  group.name = byField.empty() ? "Group" : byField;
  return group;
}

Box& AddBox(Band& band, BoxKind kind, const std::string& name, const std::string& text) {
  Box& box = band.boxes.emplace_back();
  box.kind = kind;
  box.name = name;
  box.text = text;
  return box;
}

double PixelsToCm(double pixels) {
  double dpi = 96.0;
  // Screens exist only under a GUI application; a console one, or none, keeps 96 dpi. At 96 dpi,
  // 96 pixels give 2.54 cm and 48 give 1.27.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    if (const QScreen* screen = QGuiApplication::primaryScreen()) dpi = screen->logicalDotsPerInchX();
  return pixels / dpi * 2.54;
}

}  // namespace platform::report
