#pragma once
// Putting a checked, unpacked archive in place of the data so that a crash at
// any moment leaves the old data or the new, whole. Before the first move a
// note in the program folder names the staging folder and the top-level names
// that move; each old folder or file waits in the staging folder until every
// new one is in place. The next start finishes a swap whose note says it was
// complete and undoes any other, before anything reads the data.
#include <functional>
#include <string>
#include <vector>

namespace datamgmt {

// The note of a running swap, in the program folder.
inline constexpr const char* kRestoreNoteName = ".restore-swap";
// The staging folders of swaps are made in the program folder under one of
// these names (or the name and a number): the name tells the user which
// operation a crash interrupted.
inline constexpr const char* kRestoreStagingStem = ".restore";             // a restore or an import
inline constexpr const char* kDemoLoadStagingStem = ".demo-load";          // the demo data load
inline constexpr const char* kCleanupRestoreStagingStem = ".qlk-restore";  // the swap with the clean-up copy
inline constexpr const char* kResetStagingStem = ".reset";                 // the blank database

// Moves each of `tops` from `staging`/"new" into the program folder, the one it
// replaces to `staging`/"old"; then removes the staging folder (beside the
// program's work with RemoveSwapLeftoversAside). False with the
// reason when a move failed: every move is taken back then, and the staging
// folder goes (unless the old data could not be put back).
bool SwapStagedData(const std::string& programFolder, const std::string& staging, const std::vector<std::string>& tops,
                    std::string* error);

enum class InterruptedRestore {
  None,       // no restore was interrupted
  Discarded,  // one was stopped before its swap: its unpacked copy is removed, the data never changed
  Finished,   // the new data was all in place: the old copy is removed
  Undone,     // the old data is back in place
  Failed,     // the data could not be settled: the program must not go on
};
// Settles a swap that a crash interrupted, and removes the staging folders a
// crash left before a swap began. `message` says what was done (for the user);
// empty for None.
InterruptedRestore SettleInterruptedRestore(const std::string& programFolder, std::string* message);

// On: a finished swap's staging folder (the old data) and its note are removed
// on a thread of their own while the program goes on, the next swap, the
// settling of one and AwaitSwapLeftovers waiting for them. Off (the default):
// before the swap returns. The program turns it on for its windows, and must
// await the removal before it gives up the program folder's lock.
void RemoveSwapLeftoversAside(bool on);
void AwaitSwapLeftovers();

// For tests: called with the number of each step of a swap (from 1) once that
// step is made (each move; the moves aside are on disk before the first move
// in), so a test can stop the process there; 0 just before the
// first, with the checked copy unpacked and nothing of the data moved.
void SetRestoreSwapStepHook(std::function<void(int step)> hook);

}  // namespace datamgmt
