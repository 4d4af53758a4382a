#pragma once
// The roster's openers for the windows of registration cards and editing: the
// staff editor (following the roster's rows), the query window, the card
// designer, the pick lists and the birthday reminder.
#include "personnel/roster_window.h"
#include "personnel/staff_editor_window.h"

namespace personnel::editing {

RosterOpeners CardWindowOpeners();

// The editor's view of the open roster: its table, mode, rows and selection.
RosterLink LinkToOpenRoster();

}  // namespace personnel::editing
