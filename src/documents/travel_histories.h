#pragma once
// The texts typed into the claim window before (departments, names, posts,
// places), offered again in its boxes and place columns. Each list is kept in
// the program's "dycc.ini", section "差旅费", as its texts joined by "|" in the
// order they were first remembered; each text is held once.
#include <array>
#include <string>
#include <vector>

namespace documents {

enum class TravelHistory { Department, Name, Post, From, To };
inline constexpr std::array<TravelHistory, 5> kTravelHistories = {
    TravelHistory::Department, TravelHistory::Name, TravelHistory::Post, TravelHistory::From, TravelHistory::To};

// "部门", "姓名", "职务", "起点", "终点".
const char* TravelHistoryKey(TravelHistory history);

class TravelHistories {
 public:
  // Reads every list from `iniPath` (missing section or key: empty lists).
  explicit TravelHistories(std::string iniPath);

  const std::vector<std::string>& List(TravelHistory history) const;
  // Appends a text the list does not hold yet and adds it to the file; false
  // when it was there already or is empty (nothing to offer).
  bool Remember(TravelHistory history, const std::string& text);

 private:
  std::string iniPath_;
  std::array<std::vector<std::string>, kTravelHistories.size()> lists_;
};

}  // namespace documents
