#pragma once
// Small pieces the module's windows share: a modal run that names the open
// window for tests, and a grid with one fixed header row.
#include <string>
#include <vector>

namespace platform::forms {
class Form;
}
namespace platform::grid {
class GridModel;
}

namespace operators {

// Opens `form` modally over `owner`; `active` names it while it is open.
void RunModal(platform::forms::Form* form, platform::forms::Form* owner, platform::forms::Form*& active);

// A header row with the given titles and column widths and no data rows.
void SetUpHeaderGrid(platform::grid::GridModel& grid, const std::vector<std::string>& headers,
                     const std::vector<int>& widths, bool editable);

}  // namespace operators
