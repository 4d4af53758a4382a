#pragma once
// A line-oriented text file kept encrypted on disk under a password. The whole
// plain text is decrypted into memory at open; reads, seeks, inserts and deletes
// work on it there; Close() encrypts it and replaces the file atomically when it
// was changed. A missing file (in read mode), a damaged file or a wrong password
// fails the open as a whole: no line of such a file is ever read.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

enum class EncryptedOpenMode {
  kRead = 1,             // the file must exist; changes are refused
  kReadWriteCreate = 6,  // a missing file starts empty and is created at Close()
};

class EncryptedTextFile {
 public:
  EncryptedTextFile() = default;
  ~EncryptedTextFile();  // closes, writing back changes
  EncryptedTextFile(const EncryptedTextFile&) = delete;
  EncryptedTextFile& operator=(const EncryptedTextFile&) = delete;

  bool IsOpen() const { return open_; }
  bool AtEnd() const { return position_ >= plain_.size(); }

  // The line at the current position, UTF-8 without its line end, and moves past
  // it. False at the end of the text.
  bool ReadLine(std::string& line);

  // Positions are byte offsets into the plain text; use values from Position().
  std::size_t Position() const { return position_; }
  void Seek(std::size_t position);
  void SeekEnd() { position_ = plain_.size(); }

  // Inserts the line and a CR LF at the current position (which should be the
  // start of a line or the end) and moves past it. When the text does not end
  // with a line end, one is added before a line inserted at the end. False in
  // read mode, for a text holding a line break or without a GBK form.
  bool InsertLine(std::string_view line);

  // Deletes the line at the current position together with its line end. False
  // in read mode or at the end of the text.
  bool DeleteLine();

  // Encrypts and replaces the file when it was changed (or created); false when
  // that write fails (FsLastError() says why). The file is closed either way.
  bool Close();

 private:
  friend bool FileOpenEncrypted(const std::string& path, EncryptedOpenMode mode, const std::string& password,
                                EncryptedTextFile& file);

  std::string path_;
  std::string password_;
  std::string plain_;  // GBK text
  std::size_t position_ = 0;
  bool open_ = false;
  bool writable_ = false;
  bool dirty_ = false;
};

// Opens the file into `file` (closing whatever it held). False, with the reason
// in FsLastError(), when the file is missing in read mode, cannot be read, or does
// not decrypt under the password.
bool FileOpenEncrypted(const std::string& path, EncryptedOpenMode mode, const std::string& password,
                       EncryptedTextFile& file);

}  // namespace platform
