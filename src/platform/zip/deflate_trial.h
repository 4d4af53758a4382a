#pragma once
// Whether a file is worth deflating into an archive. Encrypted data (sealed
// tables, the encrypted settings file) and data compressed already come out of
// deflate as large as they went in, and deflating them costs more time than
// all the rest of a backup; such files are stored as they are.
#include <string>

namespace platform::zipdetail {

// Deflates a sample of slices spread over the file at the fastest level and
// says whether it shrank by at least an eighth. Small files and files that
// cannot be read are deflated (the reading that packs them reports errors).
bool WorthDeflating(const std::string& path);

}  // namespace platform::zipdetail
