#pragma once
// Input as a person gives it, for the test seams of windows above the kit:
// it goes through the host window's procedure like real mouse and keys.
namespace uikit {

class DuiControl;
class DuiWindow;

// Moves onto the middle of the control, presses and releases the left button.
void SimulateClick(const DuiControl& control);
// Types one character (a GBK byte) into the control that has the kit focus.
void TypeCharacter(const DuiWindow& window, int character);

}  // namespace uikit
