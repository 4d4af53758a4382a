#include "datamgmt/restore_swap.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <thread>

#include "core/step_hook.h"
#include "platform/fs/file_io.h"
#include "platform/fs/file_ops.h"
#include "platform/fs/folders.h"
#include "platform/fs/fs_error.h"
#include "platform/fs/program_folder.h"
#include "platform/fs/write_guard.h"
#include "platform/text/text_ops.h"

namespace datamgmt {

namespace fs = std::filesystem;

namespace {

constexpr const char* kNoteHeader = "tavrin restore swap";
constexpr const char* kNoteDone = "done";

core::StepHook& Steps() {
  static core::StepHook hook;
  return hook;
}

void Step(int& step) { Steps().Reached(step); }

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// The names a swap moves, and where each one is at every moment.
struct SwapPlan {
  std::string programFolder;
  std::string stagingName;  // a folder of the program folder
  std::vector<std::string> tops;
  bool done = false;

  std::string Staging() const { return programFolder + "/" + stagingName; }
  std::string Target(const std::string& top) const { return programFolder + "/" + top; }
  std::string Staged(const std::string& top) const { return Staging() + "/new/" + top; }
  std::string Old(const std::string& top) const { return Staging() + "/old/" + top; }
  std::string NotePath() const { return programFolder + "/" + kRestoreNoteName; }
};

struct StagingKind {
  const char* stem;
  const char* operation;  // as the user is told of it
};
constexpr StagingKind kStagingKinds[] = {{kRestoreStagingStem, "数据恢复或导入"},
                                         {kDemoLoadStagingStem, "演示数据加载"},
                                         {kCleanupRestoreStagingStem, "清理库恢复"},
                                         {kResetStagingStem, "空白数据库"}};

// The kind of a staging folder by its name, only for the names a swap's
// owner makes (".restore", ".restore1", ...); null for any other name.
const StagingKind* KindOfStaging(const std::string& name) {
  for (const StagingKind& kind : kStagingKinds) {
    const std::string stem = kind.stem;
    if (!name.starts_with(stem)) continue;
    if (std::all_of(name.begin() + static_cast<std::ptrdiff_t>(stem.size()), name.end(),
                    [](char c) { return c >= '0' && c <= '9'; }))
      return &kind;
  }
  return nullptr;
}

bool IsStagingName(const std::string& name) { return KindOfStaging(name) != nullptr; }

// "上次的" and the operation a staging folder of that name belongs to.
std::string LastOperation(const std::string& stagingName) {
  const StagingKind* kind = KindOfStaging(stagingName);
  return std::string("上次的") + (kind ? kind->operation : kStagingKinds[0].operation);
}

// One name directly in a folder, nothing that leads elsewhere.
bool IsPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos;
}

bool WriteNote(const SwapPlan& plan) {
  std::string text = std::string(kNoteHeader) + "\nstaging=" + plan.stagingName + "\n";
  for (const std::string& top : plan.tops) text += "top=" + top + "\n";
  if (plan.done) text += std::string(kNoteDone) + "\n";
  return platform::WriteFileBytes(plan.NotePath(), text);
}

// False when the note is not one this program wrote.
bool ReadNote(const std::string& programFolder, SwapPlan& plan) {
  plan.programFolder = programFolder;
  std::string text;
  if (!platform::ReadFileBytes(plan.NotePath(), text)) return false;
  const std::vector<std::string> lines = platform::SplitText(text, "\n");
  if (lines.empty() || lines[0] != kNoteHeader) return false;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.empty()) continue;
    if (line == kNoteDone) {
      plan.done = true;
    } else if (line.starts_with("staging=")) {
      plan.stagingName = line.substr(8);
    } else if (line.starts_with("top=")) {
      if (!IsPlainName(line.substr(4))) return false;
      plan.tops.push_back(line.substr(4));
    } else {
      return false;
    }
  }
  return IsStagingName(plan.stagingName) && !plan.tops.empty();
}

bool Rename(const std::string& from, const std::string& to, std::string* error) {
  if (platform::RenameFileTo(from, to)) return true;
  if (error) *error = platform::FsLastError();
  return false;
}

// Puts every top back as it was, whatever point the swap reached: a new one in
// place goes back to the staging folder (its staged name is then free), an old
// one waiting aside returns. Each step can be repeated after another crash.
bool UndoSwap(const SwapPlan& plan, std::string* error) {
  bool ok = true;
  for (auto it = plan.tops.rbegin(); it != plan.tops.rend(); ++it) {
    const std::string target = plan.Target(*it), staged = plan.Staged(*it), old = plan.Old(*it);
    if (!Exists(staged) && Exists(target)) ok = Rename(target, staged, error) && ok;
    if (Exists(old) && !Exists(target)) ok = Rename(old, target, error) && ok;
  }
  platform::SyncFolder(plan.programFolder);
  return ok;
}

// The swap is over: the old data and the note go.
void RemoveSwapLeftovers(const SwapPlan& plan) {
  platform::RemoveFolderTree(plan.Staging(), plan.programFolder);
  platform::DeleteFileAt(plan.NotePath());
  platform::SyncFolder(plan.programFolder);
}

// The old data of a finished swap, removed beside the program's work: tens of
// unlinks right after the swap's flushes wait on the file system's journal
// for a good part of a second, while nothing needs them gone. The note stays
// until the staging folder is gone, so a crash meanwhile is finished by the
// next start like one after the last step of the swap.
class AsideRemoval {
 public:
  ~AsideRemoval() { Await(); }
  void Start(const SwapPlan& plan) {
    Await();
    // The checks (the program's write guard among them) run here, on the
    // program's own thread; the worker only unlinks what they allowed.
    if (!platform::WriteAllowed(plan.Staging()) || !platform::WriteAllowed(plan.NotePath())) {
      RemoveSwapLeftovers(plan);
      return;
    }
    worker_ = std::thread([staging = plan.Staging(), note = plan.NotePath(), folder = plan.programFolder] {
      std::error_code ec;
      fs::remove_all(staging, ec);
      if (!ec) ::unlink(note.c_str());
      platform::SyncFolder(folder);
    });
  }
  void Await() {
    if (worker_.joinable()) worker_.join();
  }

  bool On() const { return on_; }
  void SetOn(bool on) {
    Await();
    on_ = on;
  }

 private:
  std::thread worker_;
  bool on_ = false;
};

AsideRemoval& Aside() {
  static AsideRemoval removal;
  return removal;
}

}  // namespace

void SetRestoreSwapStepHook(std::function<void(int step)> hook) { Steps().Set(std::move(hook)); }

void RemoveSwapLeftoversAside(bool on) { Aside().SetOn(on); }

void AwaitSwapLeftovers() { Aside().Await(); }

bool SwapStagedData(const std::string& programFolder, const std::string& staging, const std::vector<std::string>& tops,
                    std::string* error) {
  Aside().Await();
  SwapPlan plan{programFolder, fs::path(staging).filename().string(), tops};
  if (plan.Staging() != staging || !IsStagingName(plan.stagingName)) {
    if (error) *error = platform::QuotedPlace(staging) + "不是恢复用的临时文件夹";
    return false;
  }
  int step = -1;
  Step(step);  // 0: the checked copy waits in its staging folder, nothing is moved yet
  if (!platform::CreateFolder(staging + "/old") || !WriteNote(plan)) {
    if (error) *error = platform::FsLastError();
    // Nothing was moved: no trace is left for the next start to report.
    RemoveSwapLeftovers(plan);
    return false;
  }
  Step(step);
  const auto undo = [&] {
    std::string undoError;
    if (!UndoSwap(plan, &undoError)) {
      // The note stays: the next start tries again to put the old data back.
      if (error) *error += "\n数据未能退回，下次启动时将再次退回：" + undoError;
      return false;
    }
    RemoveSwapLeftovers(plan);
    return false;
  };
  // Every old name goes aside first, flushed once, and only then does any new
  // one come in: a new name on disk always finds its old one kept aside (the
  // undo puts back any mix of moved and unmoved names).
  for (const std::string& top : tops) {
    const std::string target = plan.Target(top);
    if (Exists(target) && !Rename(target, plan.Old(top), error)) return undo();
    Step(step);
  }
  platform::SyncFolder(programFolder);
  for (const std::string& top : tops) {
    if (!Rename(plan.Staged(top), plan.Target(top), error)) return undo();
    Step(step);
  }
  platform::SyncFolder(programFolder);
  // Every new name is in place: from here on a crash finishes the swap. Without
  // the mark, a note that is gone does as well (what is left is only the old copy).
  plan.done = true;
  if (!WriteNote(plan) && !platform::DeleteFileAt(plan.NotePath())) {
    const std::string why = platform::FsLastError();
    if (UndoSwap(plan, error)) RemoveSwapLeftovers(plan);
    if (error) *error = why;
    return false;
  }
  Step(step);
  if (Aside().On())
    Aside().Start(plan);
  else
    RemoveSwapLeftovers(plan);
  return true;
}

InterruptedRestore SettleInterruptedRestore(const std::string& programFolder, std::string* message) {
  const auto say = [&](const std::string& text) {
    if (message) *message = text;
  };
  say("");
  Aside().Await();
  SwapPlan plan;
  if (!Exists(programFolder + "/" + kRestoreNoteName)) {
    // A crash before a swap began leaves only its staging folder, with the new
    // data unpacked: the data itself was never touched, and the user is told
    // that the restore or import did not happen.
    std::vector<std::string> folders, left, operations;
    platform::ListFolders(programFolder, folders);
    for (const std::string& name : folders) {
      if (!IsStagingName(name)) continue;
      if (std::find(operations.begin(), operations.end(), LastOperation(name)) == operations.end())
        operations.push_back(LastOperation(name));
      if (!platform::RemoveFolderTree(programFolder + "/" + name, programFolder)) left.push_back(name);
    }
    if (operations.empty()) return InterruptedRestore::None;
    std::string text;
    for (const std::string& operation : operations)
      text += (text.empty() ? "" : "\n") + operation + "在替换数据之前被中断，没有完成：数据仍是之前的数据。";
    for (const std::string& name : left) text += "\n临时文件夹“" + name + "”未能删除，可以手动删除：" + programFolder;
    say(text);
    return InterruptedRestore::Discarded;
  }
  if (!ReadNote(programFolder, plan)) {
    say(std::string("数据恢复或导入的记录“") + kRestoreNoteName + "”不能读取，数据可能不完整，请检查程序文件夹：" +
        programFolder);
    return InterruptedRestore::Failed;
  }
  if (plan.done) {
    RemoveSwapLeftovers(plan);
    say(LastOperation(plan.stagingName) + "在结束时被中断：新的数据已全部放入。");
    return InterruptedRestore::Finished;
  }
  std::string error;
  if (!UndoSwap(plan, &error)) {
    say(LastOperation(plan.stagingName) + "被中断，原有数据未能全部退回：" + error + "\n请检查程序文件夹：" +
        programFolder);
    return InterruptedRestore::Failed;
  }
  RemoveSwapLeftovers(plan);
  say(LastOperation(plan.stagingName) + "被中断，没有完成：数据仍是之前的数据。");
  return InterruptedRestore::Undone;
}

}  // namespace datamgmt
