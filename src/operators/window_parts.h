#pragma once
// Small pieces the module's windows share: a modal run that names the open
// window for tests, a grid with one fixed header row, the skin picture the
// main window chose.
#include <cstdint>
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

// The skin picture of the login, permission and unit windows: the file named in
// "dycc.ini" (section "皮肤", key the first 8 bytes of the main window's
// caption), else "skin/bk/2.jpg"; empty when the file cannot be read.
std::vector<std::uint8_t> MainSkinPicture(const std::string& programFolder, const std::string& mainCaption);

}  // namespace operators
