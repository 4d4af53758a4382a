#include "window_parts.h"

#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/fs/file_io.h"
#include "platform/fs/program_folder.h"
#include "platform/grid/grid_model.h"
#include "platform/ini/ini_file.h"
#include "platform/text/byte_text.h"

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

std::vector<std::uint8_t> MainSkinPicture(const std::string& programFolder, const std::string& mainCaption) {
  const std::string path = platform::IniRead(programFolder + "/dycc.ini", "皮肤", platform::TextLeft(mainCaption, 8),
                                             platform::InstalledPath(programFolder, "skin/bk/2.jpg"));
  std::string bytes;
  platform::ReadFileBytes(path, bytes);  // a missing picture gives the empty skin
  return {bytes.begin(), bytes.end()};
}

namespace {

class EscapeCloser : public QObject {
 public:
  EscapeCloser(platform::forms::Form& form) : QObject(form.Window()), form_(form) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape)
      return QObject::eventFilter(watched, event);
    // The window goes after the key has been dealt with.
    platform::forms::Form* form = &form_;
    QTimer::singleShot(0, form_.Window(), [form] { platform::forms::CloseForm(form); });
    return true;
  }

 private:
  platform::forms::Form& form_;
};

}  // namespace

void CloseOnEscape(platform::forms::Form& form, const std::vector<std::string>& controls) {
  auto* closer = new EscapeCloser(form);
  form.Window()->installEventFilter(closer);
  for (const std::string& control : controls)
    if (QWidget* widget = form.Control(control)) widget->installEventFilter(closer);
}

}  // namespace operators
