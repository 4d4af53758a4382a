/*
 * Keeps the program's globals in one heap object and controls when it is made, used and released.
 * InitializeAll comes first, because Globals, Kit and StartKitInstances need the object to exist.
 * FinalizeAll may be reached both from the normal end and from process exit; a flag shared with
 * InitGlobals lets one call through for each set of globals.
 */
#include "core/program_lifetime.h"

#include <cstdlib>

#include "uikit/dui_window.h"
#include "uikit/kit_instance.h"

namespace core {
namespace {

std::unique_ptr<ProgramGlobals>& Storage() {
  static std::unique_ptr<ProgramGlobals> globals;
  return globals;
}

bool& Finalized() {
  static bool finalized = false;
  return finalized;
}

const char* GroupName(KitGroup group) {
  switch (group) {
    case KitGroup::Ledger: return "ledger";
    case KitGroup::MainWindow: return "main";
    case KitGroup::System: return "system";
    case KitGroup::Travel: return "travel";
    case KitGroup::Personnel: return "personnel";
    case KitGroup::Payroll: return "payroll";
    case KitGroup::Documents: return "documents";
  }
  return "";
}

}  // namespace

ProgramGlobals::ProgramGlobals() {
  for (int i = 0; i < kKitGroupCount; ++i) {
    // The enum's values double as array indexes, 0 to 6, so kKitGroupCount must change together
    // with the enum.
    const auto group = static_cast<KitGroup>(i);
    Kits[i] = std::make_unique<uikit::KitInstance>(
        GroupName(group), group == KitGroup::Documents ? uikit::DocumentsGroupSettings() : uikit::PlainGroupSettings());
  }
  // The window is built on a kit instance from the array, so the loop above has to be finished.
  MainDuiWindow = std::make_unique<uikit::DuiWindow>(*Kits[int(KitGroup::MainWindow)]);
}

ProgramGlobals::~ProgramGlobals() {
  // Kit objects go before the instances they belong to.
  MainDuiWindow.reset();
  for (auto& kit : Kits) kit.reset();
}

void InitGlobals() {
  Storage() = std::make_unique<ProgramGlobals>();
  // A new set of globals makes FinalizeAll effective again.
  Finalized() = false;
}

void FinalizeGlobals() { Storage().reset(); }

bool GlobalsExist() { return Storage() != nullptr; }

ProgramGlobals& Globals() { return *Storage(); }

uikit::KitInstance& Kit(KitGroup group) { return *Globals().Kits[int(group)]; }

void InitKitRegistries() {}

void FreeKitRegistries() {}

void InitializeAll() {
  InitGlobals();
  InitKitRegistries();
}

void FinalizeAll() {
  if (Finalized()) return;
  // Set before the release, so that a call arriving during it returns at once.
  Finalized() = true;
  FinalizeGlobals();
  FreeKitRegistries();
}

void RegisterFinalizeAtExit() {
  static bool registered = false;
  // Exit runs handlers and static destructors in reverse order of registration: registered after
  // InitGlobals, FinalizeAll still finds the pointer in Storage alive.
  if (!registered) std::atexit(&FinalizeAll);
  registered = true;
}

std::vector<KitGroup> StartKitInstances() {
  // Written out because it differs from the enum's order; a new group must be added here too, or
  // this function leaves its kit unstarted.
  const std::vector<KitGroup> order = {KitGroup::Travel,  KitGroup::MainWindow, KitGroup::Ledger, KitGroup::Documents,
                                       KitGroup::Payroll, KitGroup::Personnel,  KitGroup::System};
  for (KitGroup group : order) Kit(group).DuiModuleInit();
  return order;
}

}  // namespace core
