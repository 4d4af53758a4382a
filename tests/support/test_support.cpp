/*
 * Gives tests a temporary program folder through an environment variable, output and data folders
 * fixed at build time, and the text of PDFs read by an external tool. The variable belongs to the
 * whole process, so nested program folders must go in the reverse order of their making.
 */
#include "support/test_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace testsupport {

ScopedProgramFolder::ScopedProgramFolder() {
  // hadHome_ tells an unset variable from one set to an empty text, so the destructor knows
  // whether to restore or unset it.
  if (const char* home = std::getenv("TAVRIN_HOME")) {
    hadHome_ = true;
    previousHome_ = home;
  }
  std::string pattern = (std::filesystem::temp_directory_path() / "tavrin-test-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's in `pattern`. On failure path_ stays empty and the
  // destructor removes nothing.
  char* made = mkdtemp(pattern.data());
  path_ = made != nullptr ? std::string(made) : std::string();
  setenv("TAVRIN_HOME", path_.c_str(), 1);
}

ScopedProgramFolder::~ScopedProgramFolder() {
  std::error_code ec;
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  if (hadHome_)
    setenv("TAVRIN_HOME", previousHome_.c_str(), 1);
  else
    unsetenv("TAVRIN_HOME");
}

std::string Repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

std::string OutputFolder(const std::string& sub) {
  std::filesystem::path p = std::filesystem::path(TAVRIN_TEST_OUTPUT_DIR) / sub;
  std::error_code ec;
  std::filesystem::create_directories(p, ec);
  return p.string();
}

std::string DataFolder() { return TAVRIN_TEST_DATA_DIR; }

std::optional<std::string> PdfText(const std::string& pdfPath) {
  std::string quoted = "'";
  // Inside single quotes the shell takes everything literally except the quote itself, so it's
  // becomes 'it'\''s'.
  for (const char c : pdfPath) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  quoted += "'";
  const std::string command = "pdftotext -layout " + quoted + " - 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return std::nullopt;
  std::string text;
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
  // The shell's exit code also covers a missing pdftotext, which popen itself does not report.
  if (pclose(pipe) != 0) return std::nullopt;
  return text;
}

}  // namespace testsupport
