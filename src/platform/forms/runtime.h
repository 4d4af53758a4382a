#pragma once
// Opening and closing forms, the message loop, the end of the program and the
// small services of the form runtime.
#include <functional>
#include <string>
#include <vector>

#include "platform/forms/form.h"

class QWidget;

namespace platform::forms {

// Shows a form the runtime then owns; it is deleted after its Destroyed event.
// The Created event runs first, and may close the form (then nothing is shown).
// Modal: returns when the form has closed (a modal handler, if installed,
// drives it instead of the user). Modeless: returns at once. An owned form
// stays above its owner, goes and comes back with it and closes with it. The
// form opened takes the keyboard; a form that closes with the keyboard gives it
// to its owner, else to the open window that had it last. Returns false when the form could
// not be opened (a null form, or a form of that name already open); the form
// then stays the caller's.
bool OpenForm(Form* form, Form* owner, bool modal);
// Opens a form as OpenForm does, modeless, but leaves its window hidden: its
// Created event runs and its timers start; ShowForm and HideForm show and hide
// it later (a window whose close button only hides it refuses QueryClose and
// calls HideForm). False as for OpenForm.
bool LoadFormHidden(Form* form, Form* owner);
// Brings an open form's window back: shown (restored when it was minimised), raised and
// given the keyboard. False for a form that is not open.
bool ShowForm(Form* form);
bool HideForm(Form* form);
// Every open form that is shown or minimised, in the order they opened, brought back as
// ShowForm does; then the modal window on top of them, which keeps the keyboard.
void BringShownFormsToFront();
// Asks the form to close: QueryClose may refuse (false).
bool CloseForm(Form* form);
Form* FindForm(const std::string& name);
bool FormIsLoaded(const std::string& name);
std::vector<Form*> OpenForms();

// Runs until EndProgram (or the last form closes with quitOnLastClose);
// returns the exit code. Runs the end-of-program routine if it has not run.
int RunMessageLoop();
// Closes every form (without asking), runs the end-of-program routine once and
// ends the message loop with the code.
void EndProgram(int exitCode);
// The routine EndProgram (or the end of RunMessageLoop) runs, once.
void RegisterEndRoutine(std::function<void()> routine);

// Runs the pending window events now.
void ProcessEvents();
// Waits, letting window events run meanwhile.
void Delay(int ms);
// Kept for callers that bracket long work; they change nothing on screen.
void BeginUpdate();
void EndUpdate();
// The visual-style switch: Qt draws with the platform style already.
void EnableVisualStyles(bool enable);
void SetBusyPointer(bool busy);

// Starts a program by absolute path with its arguments, without a shell and
// without waiting. False for a relative path or when it cannot start.
bool RunProgram(const std::string& absolutePath, const std::vector<std::string>& arguments = {});

// Shows a top-level group of the form's menu at the mouse; returns the chosen
// item's name ("" when none) after its Menu event ran.
std::string PopupMenu(Form* form, const std::string& group);

std::string ClipboardText();
void SetClipboardText(const std::string& text);
void Beep();
// The about box: the title, the text and one button "确定".
inline constexpr const char* kAboutButtonCaption = "确定";
void ShowAboutBox(const std::string& title, const std::string& text, QWidget* owner = nullptr);

// Saves the window (with its child widgets) as a PNG; false on failure.
bool GrabWindow(QWidget* widget, const std::string& pngPath);
bool GrabWindow(platform::win::HWND hwnd, const std::string& pngPath);

// Makes the application font one that shows Chinese (a CJK sans face) when the
// default cannot; forms call it before they build their widgets.
void EnsureChineseFont();

}  // namespace platform::forms
