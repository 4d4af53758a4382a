#pragma once
// Reports a failure through an optional error text.
#include <string>

namespace core {

// Puts the text into *error when one is asked for; returns false.
inline bool Fail(std::string* error, const std::string& text) {
  if (error) *error = text;
  return false;
}

}  // namespace core
