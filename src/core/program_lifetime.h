#pragma once
// Program lifetime: the globals that live from before the first window to
// after the last, the seven kit instances (one per window group) started
// before the main window loads, and the finaliser that runs once at exit.
#include <array>
#include <memory>
#include <vector>

namespace uikit {
class DuiWindow;
class KitInstance;
}  // namespace uikit

namespace core {

// The window groups, each drawn by its own kit instance.
enum class KitGroup { Ledger, MainWindow, System, Travel, Personnel, Payroll, Documents };
inline constexpr int kKitGroupCount = 7;

// The kit globals; the sign-in state has its own owner (core::SignIn()).
struct ProgramGlobals {
  // Created before any window, started by StartKitInstances.
  std::array<std::unique_ptr<uikit::KitInstance>, kKitGroupCount> Kits;
  // The host window drawn over the main window (main-window group).
  std::unique_ptr<uikit::DuiWindow> MainDuiWindow;

  ProgramGlobals();
  ~ProgramGlobals();
};

// Creates every global in one pass; calls no window or file operation.
void InitGlobals();
// Releases the globals in creation order; accepts them in their initial state.
void FinalizeGlobals();
bool GlobalsExist();
// Valid between InitGlobals and FinalizeGlobals.
ProgramGlobals& Globals();
uikit::KitInstance& Kit(KitGroup group);

// Kit class state shared by the instances of a class (none yet beyond the instances' own).
void InitKitRegistries();
void FreeKitRegistries();

void InitializeAll();  // InitGlobals, then InitKitRegistries
// FinalizeGlobals, then FreeKitRegistries; only the first call does anything.
void FinalizeAll();
// Has FinalizeAll run at process exit too (for exits that skip the normal end).
void RegisterFinalizeAtExit();

// The module initialisers that do something: the seven kit start-ups, in the
// order travel expenses, main window, ledger, documents, payroll, personnel,
// system. Returns the groups in the order they were started.
std::vector<KitGroup> StartKitInstances();

}  // namespace core
