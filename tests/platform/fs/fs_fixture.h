#pragma once
// Writing and reading whole test files in one line.
#include <string>

namespace fsfixture {

// Writes the file, creating its folders.
void Put(const std::string& path, const std::string& bytes);
// The file's bytes; a failed read fails the test.
std::string Get(const std::string& path);

}  // namespace fsfixture
