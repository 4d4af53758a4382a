#pragma once
// The demo books in a test's program folder as a first run lays them: the
// template's tables written for the fixed demo period under the template's
// password, resealed under the installation's and moved into `today`, with
// the statement layouts the build lays beside the program.
#include <string>

#include "core/unit_books.h"
#include "platform/text/date_time.h"

namespace demobooks {

inline constexpr const char* kTablePassword = "unit-secret";

// The demo unit "演示单位" (1001) of the program folder, its tables under `password`.
core::UnitBooks BooksOf(const std::string& programFolder, const std::string& password = kTablePassword);

// Lays the books (fails the test when a step fails).
void LayDemoBooks(const std::string& programFolder, platform::DateTime today);

}  // namespace demobooks
