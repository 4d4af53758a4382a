// Table files (".edb", SQLite databases of ours). The input is used twice:
//  - as a whole file, plain and under a password;
//  - as damage to a small table of ours (plain and sealed, made once per run):
//    pairs of (16-bit offset, byte) overwrite bytes of the file, so the fuzzer
//    reaches SQLite's pages and our records, not only the file header.
// Every record and field of a table that opens is then read.
#include <cstdint>
#include <string>

#include "fuzz_scratch.h"
#include "platform/table/table.h"

namespace {

const char* const kPassword = "模糊口令";

void ReadEverything(const std::string& path, const std::string& password) {
  platform::TableHandle h = platform::TableOpen(path, password);
  if (h == 0) return;
  const int fields = platform::TableFieldCount(h);
  for (std::size_t r = 1; r <= platform::TableRecordCount(h); ++r) {
    platform::TableGoTo(h, r);
    for (int f = 1; f <= fields; ++f) {
      platform::FieldValue value;
      platform::TableReadField(h, f, value);
      platform::TableReadText(h, f);
    }
  }
  double sum = 0;
  (void)platform::TableSum(h, 2, sum);
  platform::TableClose(h);
}

// The bytes of a small table with every field type, made once.
std::string SmallTable(const std::string& password) {
  using platform::Value;
  const std::string path = fuzz::ScratchFolder() + "/made" + (password.empty() ? "_plain" : "_sealed") + ".edb";
  platform::TableCreate(path,
                        {{"年", platform::FieldType::Integer, 0},
                         {"摘要", platform::FieldType::Text, 20},
                         {"金额", platform::FieldType::Double, 0},
                         {"标记", platform::FieldType::Logical, 0},
                         {"日期", platform::FieldType::DateTime, 0},
                         {"备注", platform::FieldType::Memo, 0},
                         {"数据", platform::FieldType::ByteSet, 0},
                         {"小", platform::FieldType::Byte, 0}},
                        password);
  platform::TableHandle h = platform::TableOpen(path, password);
  for (int i = 0; i < 40; ++i) {
    platform::TableAppendRecord(
        h, {Value(2026), Value("现金" + std::to_string(i)), Value(i * 1.5), Value(i % 2 == 0), platform::NoValue(),
            Value(std::string(i * 7, 'm')), Value(std::string("\x01\x02")), Value(i)});
  }
  platform::TableGoTo(h, 3);
  platform::TableDeleteCurrent(h);
  platform::TableClose(h);
  std::string bytes;
  platform::ReadFileBytes(path, bytes);
  return bytes;
}

void ReadDamaged(const std::string& good, const std::uint8_t* data, std::size_t size, const std::string& name,
                 const std::string& password) {
  std::string file = good;
  for (std::size_t i = 0; i + 2 < size && !file.empty(); i += 3) {
    const std::size_t at = (static_cast<std::size_t>(data[i]) << 8 | data[i + 1]) % file.size();
    file[at] = static_cast<char>(data[i + 2]);
  }
  if (size % 3 == 1 && !file.empty()) file.resize(file.size() - data[size - 1] * 16 % file.size());
  ReadEverything(fuzz::ScratchFile(name, file), password);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string plain = SmallTable("");
  static const std::string sealed = SmallTable(kPassword);
  const std::string raw(fuzz::Bytes(data, size));
  ReadEverything(fuzz::ScratchFile("raw.edb", raw), "");
  ReadEverything(fuzz::ScratchFile("raw_sealed.edb", raw), kPassword);
  ReadDamaged(plain, data, size, "damaged.edb", "");
  ReadDamaged(sealed, data, size, "damaged_sealed.edb", kPassword);
  return 0;
}
