#pragma once
// The folder a pack copies the data into before zipping it. It holds a plain
// copy of the books, the settings file and the operators, so only its user may
// read it, and its process holds it (flock) while the pack runs. Its name
// (".bf.tavrin-staging", ".bf.tavrin-staging1", …) and its owner mark it as
// ours: a pack killed part-way leaves it, and the next pack into that folder or
// the next start removes every one that no living pack holds.
#include <string>

namespace datamgmt {

class PackStaging {
 public:
  // Makes a new staging folder of `stem` ("bf", "zc") in `parent` (made when
  // missing), mode 0700, and holds it. Path() is empty on failure, with the
  // reason in `error`.
  PackStaging(const std::string& parent, const std::string& stem, std::string* error);
  // Removes the folder with everything in it.
  ~PackStaging();
  PackStaging(const PackStaging&) = delete;
  PackStaging& operator=(const PackStaging&) = delete;

  const std::string& Path() const { return path_; }

  // Why a staging folder of `stem` cannot be made in `parent` (made when
  // missing), named as the user chose `parent`; empty when it can. Asked before
  // anything is noted or written, so a folder the user may not write into is
  // refused for its own reason.
  static std::string RefusalOf(const std::string& parent, const std::string& stem);

 private:
  std::string parent_;
  std::string path_;
  int fd_ = -1;  // the folder, locked while the pack runs
};

// Whether `name` is the name of a pack's staging folder (of any stem).
bool IsPackStagingName(const std::string& name);

// Removes from `parent` the staging folders of this user's packs that no pack
// holds any more (killed part-way). Nothing else is touched: a folder of
// another name or owner, a link, or one a running pack holds stays.
void RemoveLeftPackStaging(const std::string& parent);

// While it lives, `parent` is noted in the data folder as a place where a pack
// stages (the note ".pack-places"): a pack killed there is found by the next
// start even in a folder no backup was recorded for. A pack whose place cannot
// be noted does not start (Noted() false, the reason in `error`).
class NotedPackPlace {
 public:
  NotedPackPlace(std::string programFolder, std::string parent, std::string* error);
  ~NotedPackPlace();
  NotedPackPlace(const NotedPackPlace&) = delete;
  NotedPackPlace& operator=(const NotedPackPlace&) = delete;

  bool Noted() const { return noted_; }

 private:
  std::string programFolder_, parent_;
  bool noted_ = false;
};

// Removes what killed packs left in the noted places (RemoveLeftPackStaging)
// and forgets each place that holds no staging folder any more or is gone.
void RemoveLeftPackStagingInNotedPlaces(const std::string& programFolder);

}  // namespace datamgmt
