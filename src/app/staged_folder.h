#pragma once
// Moving a prepared folder tree into place as one step that can be taken back:
// the first run builds everything in a staging folder and only then moves it
// over the program folder, so a failure leaves the program folder as it was.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace app {

class StagedMoveIn {
 public:
  // `staging` and `target` must lie on one file system (the staging folder is
  // made inside the target). Files of `target` that the staging tree replaces
  // are kept aside in `asideFolder` until Commit or Undo.
  StagedMoveIn(std::string staging, std::string target, std::string asideFolder);
  ~StagedMoveIn();  // an uncommitted move is taken back
  StagedMoveIn(const StagedMoveIn&) = delete;
  StagedMoveIn& operator=(const StagedMoveIn&) = delete;

  // Makes every folder of the staging tree below the target (empty ones too)
  // and moves every file to the same place there; `onMoved`, when given, is
  // told after each file how many of how many are moved. On failure (with
  // `error`) the moves made so far are taken back.
  bool Run(std::string* error, const std::function<void(std::size_t moved, std::size_t all)>& onMoved = {});
  // Puts the target back as it was: moved files go, replaced files return,
  // created folders are removed.
  void Undo();
  // Keeps the move; the replaced files and the staging folder are removed.
  void Commit();

 private:
  struct Moved {
    std::filesystem::path target;
    std::filesystem::path aside;  // empty: nothing was replaced
  };
  bool MoveFile(const std::filesystem::path& from, const std::filesystem::path& to, std::string* error);
  bool MakeFolder(const std::filesystem::path& folder, std::string* error);
  void RemoveWorkFolders();

  std::filesystem::path staging_, target_, aside_;
  std::vector<Moved> moved_;
  std::vector<std::filesystem::path> createdFolders_;
  bool done_ = false;
};

}  // namespace app
