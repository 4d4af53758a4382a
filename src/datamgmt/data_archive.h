#pragma once
// The data archives (".fg", plain ZIP): folders of the program folder packed
// through a staging folder, and an archive put back over the program folder.
// Every step reports its failure; nothing here shows a window.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "datamgmt/staged_data_check.h"

namespace datamgmt {

// The module folders every archive holds, in copy order.
const std::vector<std::string>& ModuleFolders();
// The system folder and the encrypted settings file ("cdk", "cdk.ini").
std::string SystemFolder(const std::string& stem);
std::string SettingsFileName(const std::string& stem);

// What goes into an archive: names below the program folder (folders copied
// whole, a folder that is missing gives an empty one; files copied alone).
struct ArchiveContent {
  std::vector<std::string> folders;
  std::vector<std::string> files;
  // How the archive is checked when it is put back: every table that check
  // asks for must be in the data before it is packed (MakeTablesMadeOnDemand).
  RestoreLayout restoredAs;
  // What a failure is called: "备份失败", "导出失败".
  std::string failure = "备份失败";
};

// Makes a new folder `parent`/`stem` (or `stem`1, `stem`2, ... when that name
// is taken), so that the caller removes only what it made. Empty on failure.
std::string MakeOwnStagingFolder(const std::string& parent, const std::string& stem, std::string* error);

// Makes the tables the content's restore asks for that a module makes on
// demand (a table that cannot be made, or is missing and made by none, stops
// the pack with its reason), then copies the content into a staging folder of
// its own inside `stagingParent` (PackStaging: private, and what a killed pack
// left there is removed first), packs it there and renames the archive onto
// `archive`, which lies in `stagingParent`: an older one is replaced only by a
// whole new one, and the staging folder goes. Refused while a save of several
// tables runs; every open table is written back and closed first, so no copy
// sees a table half saved. `step` runs once per copied folder (a window keeps
// its progress moving there).
// The archive is taken back as its restore takes it (TakeArchiveBack) before
// it replaces the older one: a table that does not read whole, a table
// missing, books their own tables do not describe refuse it, naming the file.
// What the data folder holds beside its books is left out, and so are books
// its own tables do not describe (BooksNotDescribed): `leftOut` names them.
bool PackArchive(const std::string& programFolder, const ArchiveContent& content, const std::string& stagingParent,
                 const std::string& stagingStem, const std::string& archive, std::string* error,
                 const std::function<void()>& step = {}, std::vector<UndescribedBook>* leftOut = nullptr);

// For tests: called with the number of each step of a pack (from 1) once it is
// on disk, so that a test can stop the process there: the staging folder made,
// each folder copied, the files copied, the archive written in the staging
// folder, the archive renamed into place.
void SetPackStepHook(std::function<void(int step)> hook);

// An archive unpacked as its restore takes it, and whether it may take the
// data's place.
struct ArchiveTakenBack {
  std::string fault;              // empty: it may; else why not, naming the file within the archive
  bool unpacked = true;           // false: the fault is in the unpacking, not the archive
  std::set<std::string> tops;     // its top-level names, with the empty folders it lacked
  std::vector<std::string> kept;  // the units added since an automatic backup, kept as they are
};

// The one judgement of whether an archive can be taken back: its entries
// checked (no name outside the layout's top-level names, none the books do not
// have or larger than its kind), unpacked into `into` (a new folder), the
// empty folders it lacked made, the units added since an automatic backup
// copied in (KeepUnitsAddedSince), the retired copies removed, and the copy
// checked as data (StagedDataFault, BookLayoutFault). The restore puts what
// passes in place; every pack runs it on what it packed.
ArchiveTakenBack TakeArchiveBack(const std::string& archive, const std::string& into, const std::string& programFolder,
                                 const RestoreLayout& layout);

// Puts an archive back over the program folder. Before anything is written the
// entries are checked (no absolute names, "..", links) and every top-level name
// must be one of the layout's. The archive is unpacked into a staging folder
// and checked as data there (StagedDataFault); only then does each of its
// top-level folders and files take the place of the program folder's one as a
// whole, all of them or none (SwapStagedData: a crash leaves the old data or the
// new): files of the books made after the backup do not survive; the files the
// data folder holds beside its books are copied in first and stay
// (CarryFilesBesideTheBooks). Every open table is closed
// first; refused while a save of several tables runs. An archive without a
// system folder keeps the books of the units added since it was made
// (KeepUnitsAddedSince); their codes go to `keptUnits`.
bool RestoreArchive(const std::string& archive, const std::string& programFolder, const RestoreLayout& layout,
                    std::string* error, std::vector<std::string>* keptUnits = nullptr);

}  // namespace datamgmt
