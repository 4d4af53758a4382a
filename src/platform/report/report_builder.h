#pragma once
// Helpers for reports built in code rather than loaded from a template (grid
// prints, payslips): the model is plain data, these add its parts with the
// defaults a built report needs.
#include <string>

#include "platform/report/report_model.h"

namespace platform::report {

// The detail grid, created when the report has none yet.
DetailGrid& EnsureDetailGrid(ReportModel& model);

// A new report header of that height after the existing ones.
Band& InsertReportHeader(ReportModel& model, double height);

// The page footer, created when missing, with that height.
Band& EnsurePageFooter(ReportModel& model, double height);

// A record-set field; an existing field of that name is returned unchanged.
FieldDef& AddField(ReportModel& model, const std::string& name, ValueType type = ValueType::Text);

// A detail column showing dataField under title, width in centimetres.
Column& AddColumn(ReportModel& model, const std::string& name, const std::string& title, const std::string& dataField,
                  double width);

// A group by a field (empty: one group over the whole report), innermost last.
Group& AddGroup(ReportModel& model, const std::string& byField);

// A box added to a band.
Box& AddBox(Band& band, BoxKind kind, const std::string& name, const std::string& text = std::string());

// Screen pixels to centimetres at the screen's logical resolution (96 dpi
// when there is no screen).
double PixelsToCm(double pixels);

}  // namespace platform::report
