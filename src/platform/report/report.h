#pragma once
// A report object: a model (loaded from a template or built in code), the
// program's event handlers, the parameter values and the records of one
// generation. Generating raises the initialise event, then the fetch event,
// synchronously, runs the template's hooks and lays the pages out.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/report/report_layout.h"
#include "platform/report/report_model.h"
#include "platform/report/report_view_options.h"

namespace platform::report {

// Event 0 (initialise: set parameters) and event 1 (fetch: append records).
struct ReportEvents {
  std::function<void()> initialize;
  std::function<void()> fetchRecords;
};

class Report {
 public:
  Report() = default;
  Report(const Report&) = delete;
  Report& operator=(const Report&) = delete;

  // The model; a program that builds a report in code edits it directly.
  ReportModel& Model() { return model_; }
  const ReportModel& Model() const { return model_; }

  // Replace the model by a template; on false the report is left as it was and
  // LastError() says why.
  bool LoadFromText(std::string_view text);
  bool LoadFromFile(const std::string& path);
  const std::string& LastError() const { return lastError_; }
  void SetLastError(std::string text) { lastError_ = std::move(text); }

  void BindEvents(ReportEvents events) { events_ = std::move(events); }
  void SetTitle(std::string title) { model_.title = std::move(title); }
  const std::string& Title() const { return model_.title; }

  // Parameters by name: false when the report has no such parameter.
  bool SetParameter(const std::string& name, std::string value);
  bool SetParameterNumber(const std::string& name, double value);
  std::string ParameterText(const std::string& name) const;  // "" when absent
  double ParameterNumber(const std::string& name) const;     // 0 when absent or not a number

  // The record set. AppendRecord starts a record, SetFieldValue fills it
  // (by name, or by position from 1), PostRecord stores it. False for an
  // unknown field, or a field value or post without an appended record. A
  // record still open when the next is appended or the fetch event ends is
  // posted then.
  bool AppendRecord();
  bool SetFieldValue(const std::string& field, std::string value);
  bool SetFieldValue(int position, std::string value);
  bool PostRecord();
  const std::vector<std::vector<std::string>>& Records() const { return records_; }
  std::string RecordText(int record, const std::string& field) const;
  double RecordNumber(int record, const std::string& field) const;
  bool SetRecordText(int record, const std::string& field, std::string value);

  // A box found by name and given a text; false when there is none.
  bool SetBoxText(const std::string& name, std::string text);

  PrinterSettings& Printer() { return model_.printer; }
  int RowsPerPage() const { return model_.detail.rowsPerPage; }
  void SetRowsPerPage(int rows) { model_.detail.rowsPerPage = rows < 0 ? 0 : rows; }

  // The viewer's choices over the generated rows and columns (sort, search,
  // hidden columns), applied by every generation after the fetch.
  const ReportViewOptions& ViewOptions() const { return viewOptions_; }
  void SetViewOptions(ReportViewOptions options) { viewOptions_ = std::move(options); }

  // Raises the events, runs the hooks and lays the pages out. False (and
  // LastError) when called again from inside an event handler.
  bool Generate(LaidReport& out);
  bool IsGenerating() const { return generating_; }

 private:
  ReportModel model_;
  ReportEvents events_;
  std::vector<std::vector<std::string>> records_;
  ReportViewOptions viewOptions_;
  std::vector<std::string> pending_;
  bool appending_ = false;
  bool generating_ = false;
  std::string lastError_;
};

using ReportHandle = std::shared_ptr<Report>;

}  // namespace platform::report
