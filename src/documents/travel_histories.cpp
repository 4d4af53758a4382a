/*
 * Holds the remembered texts in memory and in the ini file. The constructor loads each list
 * through SplitList, and Remember adds a new text to both places. Lists are indexed by the enum's
 * value, so kTravelHistories must name each history once.
 */
#include "documents/travel_histories.h"

#include <algorithm>

#include "documents/travel_text_codec.h"
#include "platform/ini/ini_file.h"

namespace documents {

namespace {

constexpr const char* kSection = "差旅费";

std::vector<std::string> SplitList(const std::string& value) {
  std::vector<std::string> texts;
  std::string piece;
  // Runs one step past the end so that the last piece is closed like the others: in "a|b" the "b"
  // is taken at i = 3.
  for (std::size_t i = 0; i <= value.size(); ++i) {
    if (i < value.size() && value[i] != '|') {
      piece += value[i];
      continue;
    }
    if (!piece.empty()) {
      // Unescaped after the split, so a bar inside a text does not divide it. Empty pieces and
      // repeats are dropped: "a||b|a" gives a, b.
      std::string text = UnescapeTravelText(piece);
      if (std::find(texts.begin(), texts.end(), text) == texts.end()) texts.push_back(std::move(text));
    }
    piece.clear();
  }
  return texts;
}

}  // namespace

const char* TravelHistoryKey(TravelHistory history) {
  switch (history) {
    case TravelHistory::Department: return "部门";
    case TravelHistory::Name: return "姓名";
    case TravelHistory::Post: return "职务";
    case TravelHistory::From: return "起点";
    case TravelHistory::To: return "终点";
  }
  return "";
}

TravelHistories::TravelHistories(std::string iniPath) : iniPath_(std::move(iniPath)) {
  // Reads through iniPath_, as the parameter has been moved from.
  for (const TravelHistory h : kTravelHistories)
    lists_[static_cast<int>(h)] = SplitList(platform::IniRead(iniPath_, kSection, TravelHistoryKey(h)));
}

const std::vector<std::string>& TravelHistories::List(TravelHistory history) const {
  return lists_[static_cast<int>(history)];
}

bool TravelHistories::Remember(TravelHistory history, const std::string& text) {
  std::vector<std::string>& list = lists_[static_cast<int>(history)];
  // Looks at this object's list alone; a text another window has stored meanwhile may be written
  // twice, and SplitList drops the repeat on the next load.
  if (text.empty() || std::find(list.begin(), list.end(), text) != list.end()) return false;
  list.push_back(text);
  // Appended to what the file holds now, so another window's entries stay.
  const char* key = TravelHistoryKey(history);
  const std::string old = platform::IniRead(iniPath_, kSection, key);
  const std::string stored = EscapeTravelText(text);
  platform::IniWrite(iniPath_, kSection, key, old.empty() ? stored : old + "|" + stored);
  return true;
}

}  // namespace documents
