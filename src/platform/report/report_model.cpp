/*
 * Linear searches by exact name through the report model, each ending at the first match, so the
 * earlier of two duplicates wins. The pointers handed out lead into the model's own vectors and
 * dangle once such a vector reallocates or the model goes away.
 */
#include "platform/report/report_model.h"

namespace platform::report {

Parameter* FindParameter(ReportModel& model, const std::string& name) {
  for (auto& p : model.parameters)
    if (p.name == name) return &p;
  return nullptr;
}

const Parameter* FindParameter(const ReportModel& model, const std::string& name) {
  for (const auto& p : model.parameters)
    if (p.name == name) return &p;
  return nullptr;
}

int FieldIndex(const ReportModel& model, const std::string& name) {
  for (size_t i = 0; i < model.fields.size(); ++i)
    if (model.fields[i].name == name) return static_cast<int>(i);
  return -1;
}

const Column* FindColumn(const DetailGrid& grid, const std::string& name) {
  for (const auto& c : grid.columns)
    if (c.name == name) return &c;
  return nullptr;
}

namespace {
Box* FindIn(std::vector<Box>& boxes, const std::string& name) {
  for (auto& b : boxes)
    if (b.name == name) return &b;
  return nullptr;
}
// Goes through the bands in order and leaves the boxes of each to the overload above.
Box* FindIn(std::vector<Band>& bands, const std::string& name) {
  for (auto& band : bands)
    if (Box* b = FindIn(band.boxes, name)) return b;
  return nullptr;
}
}  // namespace

// Hidden bands and boxes are found too, since visibility is not tested. Within a group the header
// is searched before the footer.
Box* FindBox(ReportModel& model, const std::string& name) {
  if (Box* b = FindIn(model.reportHeaders, name)) return b;
  if (Box* b = FindIn(model.reportFooters, name)) return b;
  for (auto& g : model.detail.groups) {
    if (Box* b = FindIn(g.header.boxes, name)) return b;
    if (Box* b = FindIn(g.footer.boxes, name)) return b;
  }
  if (model.pageHeader)
    if (Box* b = FindIn(model.pageHeader->boxes, name)) return b;
  if (model.pageFooter)
    if (Box* b = FindIn(model.pageFooter->boxes, name)) return b;
  return FindIn(model.freeBoxes, name);
}

// The cast is sound because the other overload only reads the model; the result is const again.
const Box* FindBox(const ReportModel& model, const std::string& name) {
  return FindBox(const_cast<ReportModel&>(model), name);
}

}  // namespace platform::report
