// Whether a reason shown to the user reads as the program's own Chinese text:
// names in quotes (“…”) aside, no English words (such as a system library's
// message), and no path of this machine.
#pragma once

#include <regex>
#include <string>

namespace testsupport {

// The text with every part in “…” left out.
inline std::string OutsideQuotes(const std::string& text) {
  static const std::regex quoted("“[^”]*”");
  return std::regex_replace(text, quoted, "“”");
}

// Empty when `reason` is plain Chinese for the user and names nothing below
// `machinePath`; else what gives it away.
inline std::string ForeignPartOfReason(const std::string& reason, const std::string& machinePath) {
  if (!machinePath.empty() && reason.find(machinePath) != std::string::npos) return machinePath;
  static const std::regex word("[A-Za-z]{4,}");
  std::smatch match;
  const std::string outside = OutsideQuotes(reason);
  if (std::regex_search(outside, match, word)) return match.str();
  return {};
}

}  // namespace testsupport
