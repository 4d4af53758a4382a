/*
 * Replaces separators by ESC and a letter, and turns them back, both from the kEscapes table:
 * "a|b" is stored as a, ESC, p, b.
 */
#include "documents/travel_text_codec.h"

namespace documents {

namespace {

constexpr char kEscape = '\x1B';

// The separators and their letters.
constexpr struct {
  char plain;
  char letter;
} kEscapes[] = {{',', 'c'}, {'&', 'a'}, {'!', 'e'}, {'|', 'p'}, {kEscape, kEscape}};

}  // namespace

std::string EscapeTravelText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    bool escaped = false;
    for (const auto& e : kEscapes) {
      if (ch != e.plain) continue;
      out += kEscape;
      out += e.letter;
      escaped = true;
      break;
    }
    if (!escaped) out += ch;
  }
  return out;
}

std::string UnescapeTravelText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // An ESC at the very end has no letter after it and is kept.
    if (text[i] != kEscape || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    char plain = 0;
    // Matched by letter, so a doubled ESC gives back a single one.
    for (const auto& e : kEscapes)
      if (text[i + 1] == e.letter) plain = e.plain;
    if (plain == 0) {  // not one of ours: kept as it stands
      out += text[i];
      continue;
    }
    out += plain;
    // Steps over the letter, which belongs to the escape.
    ++i;
  }
  return out;
}

}  // namespace documents
