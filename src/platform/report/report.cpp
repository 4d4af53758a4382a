/*
 * Holds the model of a report and the records of one generation, and turns both into laid pages.
 * Loading a template replaces the model and drops the records. Generate then empties the record
 * set, lets the hooks and the program's handlers fill it through AppendRecord, SetFieldValue and
 * PostRecord, and passes model, records and item stream to LayoutReport. A record is a row of
 * texts in the order of the model's fields, so the fields must stand before records are appended.
 */
#include "platform/report/report.h"

#include <algorithm>

#include "platform/fs/file_io.h"
#include "platform/fs/fs_error.h"
#include "platform/fs/program_folder.h"
#include "platform/report/number_format.h"
#include "platform/report/report_hooks.h"
#include "platform/report/report_stream.h"
#include "platform/report/template_parser.h"

namespace platform::report {

bool Report::LoadFromText(std::string_view text) {
  // Parsed into a local model, so a bad template cannot leave a half-filled one behind.
  ReportModel loaded;
  std::string error;
  if (!ParseReportTemplate(text, loaded, error)) {
    lastError_ = error;
    return false;
  }
  model_ = std::move(loaded);
  // Record values are found by field position, which means nothing under the new model's fields.
  records_.clear();
  pending_.clear();
  appending_ = false;
  lastError_.clear();
  return true;
}

bool Report::LoadFromFile(const std::string& path) {
  std::string bytes;
  if (!ReadFileBytes(path, bytes)) {
    lastError_ = "报表模板" + FsLastError();
    return false;
  }
  if (!LoadFromText(bytes)) {
    // LoadFromText has just put the parser's reason into lastError_; it is read here before being
    // overwritten.
    lastError_ = "报表模板" + QuotedPlace(path) + "不能使用：" + lastError_;
    return false;
  }
  return true;
}

bool Report::SetParameter(const std::string& name, std::string value) {
  Parameter* p = FindParameter(model_, name);
  if (!p) return false;
  p->value = std::move(value);
  return true;
}

bool Report::SetParameterNumber(const std::string& name, double value) {
  return SetParameter(name, FormatNumber(value, ""));
}

std::string Report::ParameterText(const std::string& name) const {
  const Parameter* p = FindParameter(model_, name);
  return p ? p->value : std::string();
}

double Report::ParameterNumber(const std::string& name) const { return ParseNumber(ParameterText(name)).value_or(0.0); }

bool Report::AppendRecord() {
  if (appending_) PostRecord();
  // One empty text per field as the model stands now; a field never set prints as empty.
  pending_.assign(model_.fields.size(), std::string());
  appending_ = true;
  return true;
}

bool Report::SetFieldValue(const std::string& field, std::string value) {
  const int index = FieldIndex(model_, field);
  if (index < 0) return false;
  // FieldIndex counts from 0 and positions from 1: index 2 goes on as position 3 and lands in
  // pending_[2].
  return SetFieldValue(index + 1, std::move(value));
}

bool Report::SetFieldValue(int position, std::string value) {
  if (!appending_ || position < 1 || position > static_cast<int>(pending_.size())) return false;
  pending_[position - 1] = std::move(value);
  return true;
}

bool Report::PostRecord() {
  if (!appending_) return false;
  records_.push_back(std::move(pending_));
  pending_.clear();
  appending_ = false;
  return true;
}

std::string Report::RecordText(int record, const std::string& field) const {
  const int index = FieldIndex(model_, field);
  if (record < 0 || record >= static_cast<int>(records_.size()) || index < 0) return {};
  const auto& values = records_[record];
  return index < static_cast<int>(values.size()) ? values[index] : std::string();
}

double Report::RecordNumber(int record, const std::string& field) const {
  return ParseNumber(RecordText(record, field)).value_or(0.0);
}

bool Report::SetRecordText(int record, const std::string& field, std::string value) {
  const int index = FieldIndex(model_, field);
  if (record < 0 || record >= static_cast<int>(records_.size()) || index < 0) return false;
  auto& values = records_[record];
  // A record may be shorter than the field list, so it grows up to the field written.
  if (index >= static_cast<int>(values.size())) values.resize(index + 1);
  values[index] = std::move(value);
  return true;
}

bool Report::SetBoxText(const std::string& name, std::string text) {
  Box* box = FindBox(model_, name);
  if (!box) return false;
  box->text = std::move(text);
  // A memo keeps its kind so that expressions in the new text are still expanded. Other kinds,
  // even a line or a field box, become static and print the text literally.
  if (box->kind != BoxKind::Memo) box->kind = BoxKind::Static;
  return true;
}

bool Report::Generate(LaidReport& out) {
  // A handler that regenerates the report it is filling would recurse forever.
  if (generating_) {
    lastError_ = "the report is already being generated";
    return false;
  }
  generating_ = true;
  // Records appended before this call are dropped: only hooks and handlers supply the rows.
  records_.clear();
  pending_.clear();
  appending_ = false;

  std::unique_ptr<ReportHooks> hooks = CreateReportHooks(model_.hooks);
  if (hooks) hooks->Initialize(*this);
  if (events_.initialize) events_.initialize();
  if (events_.fetchRecords) events_.fetchRecords();
  if (appending_) PostRecord();  // a record appended but never posted is kept, not lost
  // Runs after the open record is posted, so the hooks see the full record set.
  if (hooks) hooks->RecordsFetched(*this);
  ApplyRowOptions(model_, viewOptions_, records_);

  // Columns the user took out of view or put in another order are laid out
  // so for this layout only: the model keeps what the events set.
  const std::vector<int> order = OrderedColumns(model_, viewOptions_);
  // The model's own columns are kept here while the model holds the reordered ones.
  std::vector<Column> own = model_.detail.columns;
  std::vector<Column>& shown = model_.detail.columns;
  shown.clear();
  for (int i : order) {
    shown.push_back(own[i]);
    if (std::find(viewOptions_.hiddenColumns.begin(), viewOptions_.hiddenColumns.end(), own[i].name) !=
        viewOptions_.hiddenColumns.end())
      shown.back().visible = false;
  }
  LayoutInput input;
  input.model = &model_;
  input.records = &records_;
  // Takes the records in their final order and fills finalValues, which the layout uses for bands
  // without values of their own.
  input.stream = BuildStream(*this, hooks.get(), input.finalValues);
  out = LayoutReport(input);
  // Only after LayoutReport, which reads the columns through input.model.
  model_.detail.columns = std::move(own);
  generating_ = false;
  return true;
}

}  // namespace platform::report
