/*
 * Wraps whole-file writes and reads so that a failure is reported to the running test.
 */
#include "fs_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/fs/file_io.h"

namespace fsfixture {

void Put(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  EXPECT_TRUE(platform::WriteFileBytes(path, bytes)) << platform::FsLastError();
}

std::string Get(const std::string& path) {
  std::string bytes;
  // ASSERT_TRUE cannot be used in a function that returns a value.
  EXPECT_TRUE(platform::ReadFileBytes(path, bytes)) << path;
  return bytes;
}

}  // namespace fsfixture
