/*
 * Modal opening, header-only grids and the skin picture for the module's windows. Each function
 * works on what it is handed and keeps no state of its own; the only thing that outlives a call is
 * the caller's `active` pointer, which is put back when the modal run ends.
 */
#include "window_parts.h"

#include <QWidget>

#include "core/kit_form_surface.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/fs/program_folder.h"
#include "platform/grid/grid_model.h"
#include "platform/ini/ini_file.h"
#include "platform/text/byte_text.h"

namespace operators {

void RunModal(platform::forms::Form* form, platform::forms::Form* owner, platform::forms::Form*& active) {
  platform::forms::Form* previous = active;
  active = form;
  // A form that fails to open is deleted here, so the caller must not touch `form` after the call.
  // `previous` lets modal runs nest: when the inner one ends, `active` names the outer window
  // again.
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
    // Columns beyond the end of `widths` keep the grid's own width.
    if (c < widths.size()) grid.setColumnWidth(static_cast<int>(c), widths[c]);
  }
  grid.updateSettings([editable](platform::grid::GridSettings& s) { s.editable = editable; });
}

std::vector<std::uint8_t> MainSkinPicture(const std::string& programFolder, const std::string& mainCaption) {
  const std::string path = platform::IniRead(programFolder + "/dycc.ini", "皮肤", platform::TextLeft(mainCaption, 8),
                                             platform::InstalledPath(programFolder, "skin/bk/2.jpg"));
  return core::PictureBytes(path);  // a missing picture gives the empty skin
}

}  // namespace operators
