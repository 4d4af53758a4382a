#pragma once
// Every drop list of the program (a combo box's popup: the forms' list boxes, a grid cell's
// list, the report viewer's zoom) opens under its box, over it only where the screen has no
// room below; never with its current item laid over the box, where the release of the press
// that opened it, or a quick second click on the box, would pick the item lying there.
namespace platform::forms {

// Installs the program's style (the platform's own, with the lists dropping below their
// boxes) once, before the first window is built.
void UseProgramStyle();

}  // namespace platform::forms
