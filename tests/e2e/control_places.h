#pragma once
// Whether every control of a window has its own room: what a hand would find wrong with the
// places of the window's controls, for the size the window has now, each fault named.
#include <string>
#include <vector>

class QWidget;

namespace e2e {

// The window's own widgets (those on it and on a form's client area) that are shown yet
// reach past its edges, as a layout for a larger size leaves them.
std::vector<std::string> ControlsPastTheEdges(QWidget* window);

// Every fault of the window's controls' places: the widgets past its edges (above); and of
// the controls the kit draws on it, those shown past its edges, those lying over another's
// middle (a list's own scroll bars on it and the controls on a picture or a tab control
// excepted),
// those whose middle the kit's own hit test gives to another control (a click there does
// not reach them), and the lists whose rows take more room than the list shows without a
// vertical scroll bar inside the list with a thumb to drag.
std::vector<std::string> ControlPlaceFaults(QWidget* window);

}  // namespace e2e
