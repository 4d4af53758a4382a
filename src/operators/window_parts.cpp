#include "window_parts.h"

#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/grid/grid_model.h"

namespace operators {

void RunModal(platform::forms::Form* form, platform::forms::Form* owner, platform::forms::Form*& active) {
  platform::forms::Form* previous = active;
  active = form;
  if (!platform::forms::OpenForm(form, owner, true)) delete form;
  active = previous;
}

void SetUpHeaderGrid(platform::grid::GridModel& grid, const std::vector<std::string>& headers,
                     const std::vector<int>& widths, bool editable) {
  grid.setColumnCount(static_cast<int>(headers.size()));
  grid.setRowCount(1);
  grid.setFixedRows(1);
  grid.setFixedColumns(0);
  for (std::size_t c = 0; c < headers.size(); ++c) {
    grid.setText(0, static_cast<int>(c), headers[c]);
    if (c < widths.size()) grid.setColumnWidth(static_cast<int>(c), widths[c]);
  }
  grid.updateSettings([editable](platform::grid::GridSettings& s) { s.editable = editable; });
}

}  // namespace operators
