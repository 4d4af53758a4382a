#pragma once
// Helpers shared by tests: a private program folder per test, and a place for
// screenshots and PDFs that a person looks at after the run.
#include <optional>
#include <string>

namespace testsupport {

// Creates a fresh empty folder, points TAVRIN_HOME at it and removes it again
// when the object goes away.
class ScopedProgramFolder {
 public:
  ScopedProgramFolder();
  ~ScopedProgramFolder();
  ScopedProgramFolder(const ScopedProgramFolder&) = delete;
  ScopedProgramFolder& operator=(const ScopedProgramFolder&) = delete;
  const std::string& path() const { return path_; }
  // Native path of a file or folder below it ("hsk/1001/pz.edb").
  std::string operator/(const std::string& relative) const { return path_ + "/" + relative; }

 private:
  std::string path_;
  std::string previousHome_;
  bool hadHome_ = false;
};

// Folder below the build tree where tests leave files for a person to look at
// (created on demand): build/test-output/<sub>.
std::string OutputFolder(const std::string& sub);

// `text` written `times` times over ("长", 200 gives a name of 200 characters).
std::string Repeated(const std::string& text, int times);

// Folder with checked-in test data (tests/data); TAVRIN_SOURCE_DIR names the source tree.
std::string DataFolder();

// The text of a PDF file as `pdftotext -layout` reads it (UTF-8, pages parted
// by form feeds); nothing when pdftotext is missing or fails.
std::optional<std::string> PdfText(const std::string& pdfPath);

}  // namespace testsupport
