// The compression method of each entry of a zip archive, for tests that check
// which entries were stored and which deflated.
#pragma once

#include <zip.h>

#include <map>
#include <string>

namespace testsupport {

// Every entry with data, by name: ZIP_CM_STORE or ZIP_CM_DEFLATE. Empty when
// the archive does not open.
inline std::map<std::string, zip_uint16_t> EntryMethods(const std::string& archive) {
  int error = 0;
  zip_t* za = zip_open(archive.c_str(), ZIP_RDONLY, &error);
  std::map<std::string, zip_uint16_t> methods;
  if (za == nullptr) return methods;
  for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
    zip_stat_t st;
    if (zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st) == 0 && st.size > 0) methods[st.name] = st.comp_method;
  }
  zip_discard(za);
  return methods;
}

}  // namespace testsupport
