// Settings files: the input is an ini file, read and written in both encodings.
#include <cstdint>
#include <string>

#include "fuzz_scratch.h"
#include "platform/ini/ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using platform::IniEncoding;
  for (IniEncoding encoding : {IniEncoding::Gbk, IniEncoding::Utf8}) {
    const std::string path = fuzz::ScratchFile("settings.ini", fuzz::Bytes(data, size));
    platform::IniRead(path, "皮肤", "主窗口", "", encoding);
    platform::IniRead(path, "passwords", "tables", "", encoding);
    platform::IniWrite(path, "皮肤", "主窗口", "3.jpg", encoding);
    platform::IniWrite(path, "新", "键", "值", encoding);
    platform::IniRead(path, "新", "键", "", encoding);
  }
  return 0;
}
