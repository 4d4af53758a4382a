#include "platform/zip/zip_archive.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <random>

#include "platform/fs/file_io.h"
#include "platform/fs/file_ops.h"
#include "platform/fs/folders.h"
#include "support/failing_writes.h"
#include "support/test_support.h"
#include "support/user_reason.h"
#include "support/zip_methods.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ScopedProgramFolder;

void Put(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  ASSERT_TRUE(platform::WriteFileBytes(path, bytes));
}

// Every file below a folder with its bytes, and every folder (as "name/" -> "").
std::map<std::string, std::string> Snapshot(const std::string& folder) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    std::string rel = fs::relative(e.path(), folder).string();
    if (e.is_directory()) {
      out[rel + "/"] = "";
    } else {
      std::string bytes;
      EXPECT_TRUE(platform::ReadFileBytes(e.path().string(), bytes));
      out[rel] = bytes;
    }
  }
  return out;
}

// An archive made by hand, with entry names stored byte for byte and, unless
// `utf8Flag`, without the flag that marks them as UTF-8 (as Windows tools do).
void MakeArchive(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries,
                 bool utf8Flag = false) {
  int error = 0;
  zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(za, nullptr);
  for (const auto& [name, bytes] : entries) {
    zip_source_t* src = zip_source_buffer(za, bytes.data(), bytes.size(), 0);
    ASSERT_GE(zip_file_add(za, name.c_str(), src, ZIP_FL_ENC_GUESS), 0) << name;
  }
  ASSERT_EQ(zip_close(za), 0);
  if (utf8Flag) return;
  // Clear the UTF-8 flag (bit 11 of the general purpose flags) in every local and central header.
  std::string bytes;
  ASSERT_TRUE(platform::ReadFileBytes(path, bytes));
  for (const auto& [signature, offset] : {std::pair{std::string("PK\3\4"), 6}, std::pair{std::string("PK\1\2"), 8}})
    for (std::size_t at = bytes.find(signature); at != std::string::npos; at = bytes.find(signature, at + 4))
      bytes[at + offset + 1] = static_cast<char>(bytes[at + offset + 1] & ~0x08);
  ASSERT_TRUE(platform::WriteFileBytes(path, bytes));
}

TEST(ZipArchive, PackAndUnpackRoundTrip) {
  ScopedProgramFolder home;
  std::string binary;
  for (int i = 0; i < 70000; ++i) binary.push_back(static_cast<char>(i * 7 % 256));
  Put(home / "bf/hsk/1001/pz.edb", binary);
  Put(home / "bf/hsk/1001/凭证/科目汇总.edb", "科目");
  Put(home / "bf/rsk/人事.edt", "");
  Put(home / "bf/cdk.ini", "sealed");
  ASSERT_TRUE(platform::CreateFolder(home / "bf/gzk/空"));

  ASSERT_TRUE(platform::ZipPack(home / "main.fg", home / "bf")) << platform::FsLastError();
  ASSERT_TRUE(platform::ZipUnpack(home / "main.fg", home / "restored")) << platform::FsLastError();
  EXPECT_EQ(Snapshot(home / "restored"), Snapshot(home / "bf"));

  // Entry names are relative, "/"-separated and UTF-8.
  int error = 0;
  zip_t* za = zip_open((home / "main.fg").c_str(), ZIP_RDONLY, &error);
  ASSERT_NE(za, nullptr);
  EXPECT_GE(zip_name_locate(za, "hsk/1001/凭证/科目汇总.edb", ZIP_FL_ENC_RAW), 0);
  EXPECT_GE(zip_name_locate(za, "gzk/空/", ZIP_FL_ENC_RAW), 0);
  zip_discard(za);

  // A list of items packs just those, under their relative names; the old archive is replaced.
  ASSERT_TRUE(platform::ZipPack(home / "main.fg", home / "bf", {"hsk\\1001\\凭证", "cdk.ini", "hsk/1001/凭证/"}));
  ASSERT_TRUE(platform::ZipUnpack(home / "main.fg", home / "part"));
  EXPECT_EQ(Snapshot(home / "part"), (std::map<std::string, std::string>{{"hsk/", ""},
                                                                         {"hsk/1001/", ""},
                                                                         {"hsk/1001/凭证/", ""},
                                                                         {"hsk/1001/凭证/科目汇总.edb", "科目"},
                                                                         {"cdk.ini", "sealed"}}));

  // Unpacking replaces files of the same name and leaves others alone.
  Put(home / "restored/cdk.ini", "changed");
  Put(home / "restored/extra.txt", "kept");
  ASSERT_TRUE(platform::ZipUnpack(home / "main.fg", home / "restored"));
  std::string bytes;
  ASSERT_TRUE(platform::ReadFileBytes(home / "restored/cdk.ini", bytes));
  EXPECT_EQ(bytes, "sealed");
  EXPECT_TRUE(platform::FileExists(home / "restored/extra.txt"));
}

// A pack with a selection holds what a copy of the folder with the same
// choices holds: files left out, hidden folders empty, missing folders empty.
TEST(ZipArchive, PackWithASelectionHoldsWhatTheCopyWould) {
  ScopedProgramFolder home;
  Put(home / "data/hsk/1001/pz.edb", "lines");
  Put(home / "data/hsk/1001/work.edb", "a work copy");
  Put(home / "data/hsk/.pack/staged.edb", "half a copy");
  Put(home / "data/rsk/hmc.edb", "staff");
  Put(home / "data/cdk.ini", "sealed");
  Put(home / "data/gzk", "a file where a folder belongs");
  const auto leaveOut = [](const std::string& path) { return fs::path(path).filename() == "work.edb"; };
  ASSERT_TRUE(
      platform::CopyFolderTree(home / "data/hsk", home / "copy/hsk", {}, platform::CopyDurability::Scratch, leaveOut));
  ASSERT_TRUE(
      platform::CopyFolderTree(home / "data/rsk", home / "copy/rsk", {}, platform::CopyDurability::Scratch, leaveOut));
  ASSERT_TRUE(platform::CreateFolder(home / "copy/gzk"));
  ASSERT_TRUE(platform::CreateFolder(home / "copy/xsk"));
  ASSERT_TRUE(platform::CopyFileTo(home / "data/cdk.ini", home / "copy/cdk.ini", platform::CopyDurability::Scratch));

  platform::PackSelection selection;
  selection.leaveOut = leaveOut;
  selection.hiddenFoldersEmpty = true;
  selection.emptyFolders = {"gzk", "xsk"};
  ASSERT_TRUE(platform::ZipPack(home / "main.fg", home / "data", {"hsk", "rsk", "cdk.ini"}, selection))
      << platform::FsLastError();
  ASSERT_TRUE(platform::ZipUnpack(home / "main.fg", home / "restored")) << platform::FsLastError();
  EXPECT_EQ(Snapshot(home / "restored"), Snapshot(home / "copy"));
  EXPECT_EQ(Snapshot(home / "restored").count("hsk/.pack/"), 1u);
}

TEST(ZipArchive, PackFailures) {
  ScopedProgramFolder home;
  Put(home / "bf/a.txt", "a");
  Put(home / "old.fg", "previous archive");
  EXPECT_FALSE(platform::ZipPack(home / "old.fg", home / "bf", {"missing"}));
  EXPECT_FALSE(platform::ZipPack(home / "old.fg", home / "bf", {"../old.fg"}));
  EXPECT_FALSE(platform::ZipPack(home / "old.fg", home / "nowhere"));
  EXPECT_FALSE(platform::ZipPack(home / "no/folder/x.fg", home / "bf"));
  EXPECT_FALSE(platform::FsLastError().empty());
  std::string bytes;
  ASSERT_TRUE(platform::ReadFileBytes(home / "old.fg", bytes));
  EXPECT_EQ(bytes, "previous archive");
}

TEST(ZipArchive, ReadsNamesWrittenOnWindows) {
  ScopedProgramFolder home;
  // "hsk\1001\凭证.edb" with backslashes and the name in GBK; a UTF-8 name without the flag.
  MakeArchive(home / "win.zip", {{"hsk\\1001\\\xC6\xBE\xD6\xA4.edb", "gbk"}, {"软件说明/说明书.chm", "utf8"}});
  ASSERT_TRUE(platform::ZipUnpack(home / "win.zip", home / "out")) << platform::FsLastError();
  // With the flag, a name made of 2-byte UTF-8 characters stays UTF-8.
  MakeArchive(home / "flagged.zip", {{"ƾ֤.txt", "flagged"}}, true);
  ASSERT_TRUE(platform::ZipUnpack(home / "flagged.zip", home / "out2"));
  EXPECT_TRUE(platform::FileExists(home / "out2/ƾ֤.txt"));
  EXPECT_EQ(Snapshot(home / "out"), (std::map<std::string, std::string>{{"hsk/", ""},
                                                                        {"hsk/1001/", ""},
                                                                        {"hsk/1001/凭证.edb", "gbk"},
                                                                        {"软件说明/", ""},
                                                                        {"软件说明/说明书.chm", "utf8"}}));
}

TEST(ZipArchive, UnpackRefusesEscapingArchivesBeforeWritingAnything) {
  ScopedProgramFolder outside;
  ScopedProgramFolder home;
  ASSERT_TRUE(platform::CreateFolder(home / "target"));
  ASSERT_EQ(::symlink(outside.path().c_str(), (home / "target/linked").c_str()), 0);
  const std::string bad[] = {
      "../evil.txt",       "/tmp/evil.txt", "hsk/../../evil.txt", "hsk\\..\\..\\evil.txt", "..", "C:/evil.txt",
      "linked/evil.txt",    // through a link already in the target
      "\xFF\xFE name.txt",  // neither UTF-8 nor GBK
  };
  for (const std::string& name : bad) {
    MakeArchive(home / "bad.zip", {{"first.txt", "written first?"}, {name, "evil"}, {"last.txt", "x"}});
    EXPECT_FALSE(platform::ZipUnpack(home / "bad.zip", home / "target")) << name;
    EXPECT_EQ(platform::FsLastError().rfind("压缩文件“bad.zip”中", 0), 0u) << platform::FsLastError();
    EXPECT_EQ(testsupport::ForeignPartOfReason(platform::FsLastError(), home.path()), "") << platform::FsLastError();
    EXPECT_FALSE(fs::exists(home / "target/first.txt")) << name;
  }
  EXPECT_TRUE(fs::is_empty(outside.path()));
  EXPECT_FALSE(fs::exists(home.path() + "/../evil.txt"));
  // A file with dots in its name is fine.
  MakeArchive(home / "ok.zip", {{"a..b/..c", "fine"}});
  EXPECT_TRUE(platform::ZipUnpack(home / "ok.zip", home / "target")) << platform::FsLastError();
  EXPECT_TRUE(platform::FileExists(home / "target/a..b/..c"));
}

TEST(ZipArchive, UnpackOfMissingOrDamagedArchiveFails) {
  ScopedProgramFolder home;
  Put(home / "bf/a.txt", std::string(5000, 'a'));
  ASSERT_TRUE(platform::ZipPack(home / "a.zip", home / "bf"));
  std::string bytes;
  ASSERT_TRUE(platform::ReadFileBytes(home / "a.zip", bytes));
  Put(home / "cut.zip", bytes.substr(0, bytes.size() / 2));
  Put(home / "notzip.zip", "plain text");
  // A file cut short is told apart from one that was never an archive.
  const struct {
    std::string name, reason;
  } cases[] = {{"missing.zip", "文件不存在"}, {"cut.zip", "备份文件不完整或已损坏"}, {"notzip.zip", "不是ZIP压缩文件"}};
  for (const auto& c : cases) {
    EXPECT_FALSE(platform::ZipUnpack(home / c.name, home / "out")) << c.name;
    const std::string said = platform::FsLastError();
    EXPECT_EQ(said.rfind("压缩文件“" + c.name + "”打不开：" + c.reason, 0), 0u) << said;
    EXPECT_EQ(testsupport::ForeignPartOfReason(said, home.path()), "") << said;
  }
  EXPECT_FALSE(platform::FileExists(home / "out/a.txt"));

  // An entry that claims a huge size is refused before anything is read or written.
  MakeArchive(home / "huge.zip", {{"first.txt", "x"}, {"huge.bin", "small"}}, true);
  ASSERT_TRUE(platform::ReadFileBytes(home / "huge.zip", bytes));
  const std::string central("PK\1\2");
  std::size_t second = bytes.find(central, bytes.find(central) + 4);
  ASSERT_NE(second, std::string::npos);
  bytes.replace(second + 24, 4, "\xFF\xFF\xFF\x7F");  // uncompressed size of huge.bin
  Put(home / "huge.zip", bytes);
  EXPECT_FALSE(platform::ZipUnpack(home / "huge.zip", home / "out"));
  EXPECT_NE(platform::FsLastError().find("huge.bin"), std::string::npos) << platform::FsLastError();
  EXPECT_FALSE(platform::FileExists(home / "out/first.txt"));
}

// Overwrites 4 bytes of the n-th (from 0) central and local header of an archive.
void PatchHeaders(const std::string& path, int entry, std::size_t centralOffset, std::size_t localOffset,
                  const std::string& four) {
  std::string bytes;
  ASSERT_TRUE(platform::ReadFileBytes(path, bytes));
  for (const auto& [signature, offset] :
       {std::pair{std::string("PK\1\2"), centralOffset}, std::pair{std::string("PK\3\4"), localOffset}}) {
    std::size_t at = bytes.find(signature);
    for (int i = 0; i < entry && at != std::string::npos; ++i) at = bytes.find(signature, at + 4);
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at + offset, 4, four);
  }
  ASSERT_TRUE(platform::WriteFileBytes(path, bytes));
}

// A failure anywhere in an archive leaves the target folder exactly as it was.
TEST(ZipArchive, UnpackIsAllOrNothing) {
  ScopedProgramFolder home;
  const std::map<std::string, std::string> before = {
      {"keep.txt", "old"}, {"hsk/", ""}, {"hsk/pz.edb", "old books"}, {"dir/", ""}, {"file", "a file"}};
  auto prepare = [&] {
    std::error_code ec;
    fs::remove_all(home / "target", ec);
    for (const auto& [name, bytes] : before)
      if (name.back() == '/')
        ASSERT_TRUE(platform::CreateFolder(home / ("target/" + name)));
      else
        Put(home / ("target/" + name), bytes);
  };
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> entries;
    int damagedCrc;  // entry whose checksum is spoiled, -1 for none
    const char* error;
  } cases[] = {
      {"bad checksum in a later entry",
       {{"keep.txt", "new"}, {"hsk/pz.edb", "new books"}, {"new.txt", "n"}, {"last.txt", std::string(3000, 'x')}},
       3,
       "“last.txt”不能解压：校验码（CRC）不符"},
      {"file where the target has a folder",
       {{"keep.txt", "new"}, {"dir", "clash"}},
       -1,
       "已有同名的文件夹，不能放入文件“dir”"},
      {"folder where the target has a file",
       {{"keep.txt", "new"}, {"file/x.txt", "clash"}},
       -1,
       "已有同名的文件，不能放入文件夹“file”"},
      {"the same name twice", {{"keep.txt", "new"}, {"a.txt", "1"}, {"a.tx_", "2"}}, -1, "“a.txt”出现了两次"},
      {"a file and a folder of one name", {{"keep.txt", "new"}, {"b", "1"}, {"b/c", "2"}}, -1, "“b”出现了两次"},
  };
  for (const Case& c : cases) {
    prepare();
    int error = 0;
    zip_t* za = zip_open((home / "a.zip").c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(za, nullptr);
    for (const auto& [name, bytes] : c.entries) {
      zip_source_t* src = zip_source_buffer(za, bytes.data(), bytes.size(), 0);
      ASSERT_GE(zip_file_add(za, name.c_str(), src, ZIP_FL_ENC_UTF_8), 0) << name;
    }
    ASSERT_EQ(zip_close(za), 0) << c.name;
    if (c.damagedCrc >= 0) PatchHeaders(home / "a.zip", c.damagedCrc, 16, 14, "\x01\x02\x03\x04");
    // libzip will not write two entries of one name: rename the second in place.
    std::string bytes;
    ASSERT_TRUE(platform::ReadFileBytes(home / "a.zip", bytes));
    for (std::size_t at = bytes.find("a.tx_"); at != std::string::npos; at = bytes.find("a.tx_")) bytes[at + 4] = 't';
    ASSERT_TRUE(platform::WriteFileBytes(home / "a.zip", bytes));
    EXPECT_FALSE(platform::ZipUnpack(home / "a.zip", home / "target")) << c.name;
    EXPECT_NE(platform::FsLastError().find(c.error), std::string::npos) << c.name << ": " << platform::FsLastError();
    EXPECT_EQ(testsupport::ForeignPartOfReason(platform::FsLastError(), home.path()), "") << platform::FsLastError();
    EXPECT_EQ(Snapshot(home / "target"), before) << c.name;
  }
  // A target folder that did not exist is not left behind.
  EXPECT_FALSE(platform::ZipUnpack(home / "a.zip", home / "fresh"));
  EXPECT_FALSE(fs::exists(home / "fresh"));
  // A sound archive replaces and adds, and leaves no staging folder.
  MakeArchive(home / "ok.zip", {{"keep.txt", "new"}, {"hsk/new/a.txt", "a"}}, true);
  ASSERT_TRUE(platform::ZipUnpack(home / "ok.zip", home / "target")) << platform::FsLastError();
  std::map<std::string, std::string> after = before;
  after["keep.txt"] = "new";
  after["hsk/new/"] = "";
  after["hsk/new/a.txt"] = "a";
  EXPECT_EQ(Snapshot(home / "target"), after);
}

// A disk that refuses a write part-way through a large entry (after the disk
// was asked to start writing it) leaves the target as it was and no file of
// the unpack behind.
TEST(ZipArchive, AWriteRefusedPartWayLeavesTheTargetAsItWas) {
  ScopedProgramFolder home;
  Put(home / "target/hsk/pz.edb", "old books");
  std::mt19937 random(7);
  std::string large(12 << 20, '\0');
  for (char& c : large) c = static_cast<char>('a' + random() % 26);
  MakeArchive(home / "a.zip", {{"hsk/pz.edb", "new books"}, {"hsk/large.edb", large}}, true);
  const auto before = Snapshot(home / "target");
  bool unpacked = true;
  testsupport::WithFileWritesFailing([&] { unpacked = platform::ZipUnpack(home / "a.zip", home / "target"); },
                                     std::uint64_t{10} << 20);
  EXPECT_FALSE(unpacked);
  EXPECT_NE(platform::FsLastError().find("“hsk/large.edb”不能解压"), std::string::npos) << platform::FsLastError();
  EXPECT_EQ(testsupport::ForeignPartOfReason(platform::FsLastError(), home.path()), "") << platform::FsLastError();
  EXPECT_EQ(Snapshot(home / "target"), before);
  // The same archive unpacks whole where the disk takes it.
  ASSERT_TRUE(platform::ZipUnpack(home / "a.zip", home / "target")) << platform::FsLastError();
  std::string bytes;
  ASSERT_TRUE(platform::ReadFileBytes(home / "target/hsk/large.edb", bytes));
  EXPECT_TRUE(bytes == large);
}

// No fixed cap on sizes: an entry is judged by what its compressed bytes can
// hold, and the whole by the room on the target's disk.
TEST(ZipArchive, UnpackRefusesSizesItsCompressedBytesCannotHold) {
  ScopedProgramFolder home;
  // Each entry claims 768 MiB from a few compressed bytes.
  const std::string small(1000, 's');  // deflated: a stored entry with two sizes is refused for that alone
  MakeArchive(home / "bomb.zip", {{"a.bin", small}, {"b.bin", small}}, true);
  for (int entry : {0, 1}) PatchHeaders(home / "bomb.zip", entry, 24, 22, std::string("\0\0\0\x30", 4));
  EXPECT_FALSE(platform::ZipUnpack(home / "bomb.zip", home / "out"));
  EXPECT_NE(platform::FsLastError().find("a.bin"), std::string::npos) << platform::FsLastError();
  EXPECT_FALSE(fs::exists(home / "out"));
  std::vector<std::string> names;
  EXPECT_FALSE(platform::ZipEntryNames(home / "bomb.zip", names));
}

}  // namespace

namespace {

// An archive whose entry "link" is stored as a symbolic link to `target`, as Unix zip tools write it.
void MakeLinkArchive(const std::string& path, const std::string& target) {
  int error = 0;
  zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(za, nullptr);
  zip_source_t* src = zip_source_buffer(za, target.data(), target.size(), 0);
  const zip_int64_t index = zip_file_add(za, "hsk/link", src, 0);
  ASSERT_GE(index, 0);
  ASSERT_EQ(zip_file_set_external_attributes(za, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16),
            0);
  ASSERT_EQ(zip_close(za), 0);
}

}  // namespace

TEST(ZipArchive, LinkEntriesAndEntryNames) {
  ScopedProgramFolder home;
  MakeLinkArchive(home / "link.zip", "/etc/passwd");
  EXPECT_FALSE(platform::ZipUnpack(home / "link.zip", home / "target"));
  EXPECT_NE(platform::FsLastError().find("“hsk/link”是符号链接"), std::string::npos) << platform::FsLastError();
  EXPECT_FALSE(fs::exists(home / "target"));
  std::vector<std::string> names;
  EXPECT_FALSE(platform::ZipEntryNames(home / "link.zip", names));

  MakeArchive(home / "bad.zip", {{"hsk/a", "x"}, {"../evil", "y"}});
  EXPECT_FALSE(platform::ZipEntryNames(home / "bad.zip", names));
  EXPECT_EQ(platform::FsLastError(), "压缩文件“bad.zip”中的“../evil”含有“..”");
  MakeArchive(home / "ok.zip", {{"hsk\\1001\\pz.edb", "x"}, {"cdk.ini", "y"}, {"rsk/", ""}});
  ASSERT_TRUE(platform::ZipEntryNames(home / "ok.zip", names)) << platform::FsLastError();
  EXPECT_EQ(names, (std::vector<std::string>{"hsk/1001/pz.edb", "cdk.ini", "rsk/"}));
  EXPECT_FALSE(platform::ZipEntryNames(home / "missing.zip", names));
  EXPECT_EQ(platform::FsLastError(), "压缩文件“missing.zip”打不开：文件不存在（请检查所选的位置）");
}

namespace {

// Bytes that deflate cannot shrink, as in a sealed table.
std::string RandomBytes(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
  return bytes;
}

// A folder with a sealed-looking table (a readable header, then noise), pure
// noise, a table of repeated records and a small text.
void FillMixedFolder(const std::string& folder) {
  std::string records;
  for (int i = 0; records.size() < 300000; ++i) records += "2026|3|" + std::to_string(i) + "|差旅费|1680.32|";
  Put(folder + "/hsk/1001/pz.edb", "SQLite format 3" + std::string(4080, '\0') + RandomBytes(400000, 1));
  Put(folder + "/hsk/1001/noise.bin", RandomBytes(20000, 2));
  Put(folder + "/hsk/1001/zzkm.edb", records);
  std::string settings;
  for (int i = 0; i < 20; ++i) settings += "[备份目录]\n路径=/home/会计/备份\n";
  Put(folder + "/cdk.ini", settings);
}

}  // namespace

TEST(ZipArchive, StoresWhatDoesNotCompressAndDeflatesTheRest) {
  ScopedProgramFolder home;
  FillMixedFolder(home / "bf");
  ASSERT_TRUE(platform::ZipPack(home / "main.fg", home / "bf")) << platform::FsLastError();
  EXPECT_EQ(testsupport::EntryMethods(home / "main.fg"),
            (std::map<std::string, zip_uint16_t>{{"hsk/1001/pz.edb", ZIP_CM_STORE},
                                                 {"hsk/1001/noise.bin", ZIP_CM_STORE},
                                                 {"hsk/1001/zzkm.edb", ZIP_CM_DEFLATE},
                                                 {"cdk.ini", ZIP_CM_DEFLATE}}));
  ASSERT_TRUE(platform::ZipUnpack(home / "main.fg", home / "out")) << platform::FsLastError();
  EXPECT_EQ(Snapshot(home / "out"), Snapshot(home / "bf"));
  std::vector<std::string> names;
  ASSERT_TRUE(platform::ZipEntryNames(home / "main.fg", names)) << platform::FsLastError();
  EXPECT_EQ(names.size(), Snapshot(home / "bf").size());
}

// A stored entry is checked as a deflated one is: its checksum, its sizes, the
// archive's end. Nothing of the target changes on a refusal.
TEST(ZipArchive, DamagedStoredEntriesAreRefused) {
  ScopedProgramFolder home;
  const std::string noise = RandomBytes(40000, 4);
  Put(home / "bf/a.txt", "first");
  Put(home / "bf/hsk/pz.edb", noise);
  Put(home / "bf/z.txt", std::string(3000, 'z'));
  ASSERT_TRUE(platform::ZipPack(home / "good.fg", home / "bf"));
  ASSERT_EQ(testsupport::EntryMethods(home / "good.fg")["hsk/pz.edb"], ZIP_CM_STORE);
  std::string good;
  ASSERT_TRUE(platform::ReadFileBytes(home / "good.fg", good));
  const std::size_t data = good.find(noise.substr(0, 64));
  ASSERT_NE(data, std::string::npos);
  auto le32 = [](std::uint32_t v) {
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
  };
  int error = 0;
  zip_t* za = zip_open((home / "good.fg").c_str(), ZIP_RDONLY, &error);
  ASSERT_NE(za, nullptr);
  const int entry = static_cast<int>(zip_name_locate(za, "hsk/pz.edb", 0));
  zip_discard(za);
  ASSERT_GE(entry, 0);
  struct Case {
    const char* name;
    std::function<void(const std::string& path)> damage;
    const char* error;
  } cases[] = {
      {"a byte of the stored data changed",
       [&](const std::string& path) {
         std::string bytes = good;
         bytes[data + 20000] = static_cast<char>(bytes[data + 20000] ^ 0x10);
         Put(path, bytes);
       },
       "CRC"},
      {"stored size larger than the data",
       [&](const std::string& path) {
         Put(path, good);
         PatchHeaders(path, entry, 20, 18, le32(40001));
       },
       "hsk/pz.edb"},
      {"stored size smaller than the data",
       [&](const std::string& path) {
         Put(path, good);
         PatchHeaders(path, entry, 20, 18, le32(39999));
       },
       "hsk/pz.edb"},
      {"size after unpacking other than the stored size",
       [&](const std::string& path) {
         Put(path, good);
         PatchHeaders(path, entry, 24, 22, le32(30000));
       },
       "hsk/pz.edb"},
      {"stored size beyond the end of the archive",
       [&](const std::string& path) {
         Put(path, good);
         PatchHeaders(path, entry, 20, 18, le32(0x7FFFFFFF));
         PatchHeaders(path, entry, 24, 22, le32(0x7FFFFFFF));
       },
       "hsk/pz.edb"},
      {"a piece cut out of the stored data",
       [&](const std::string& path) { Put(path, good.substr(0, data + 100) + good.substr(data + 1100)); }, ""},
      {"the archive cut in the stored data", [&](const std::string& path) { Put(path, good.substr(0, data + 20000)); },
       ""},
  };
  for (const Case& c : cases) {
    std::error_code ec;
    fs::remove_all(home / "target", ec);
    Put(home / "target/a.txt", "old");
    Put(home / "target/hsk/pz.edb", "old books");
    const auto before = Snapshot(home / "target");
    c.damage(home / "bad.fg");
    EXPECT_FALSE(platform::ZipUnpack(home / "bad.fg", home / "target")) << c.name;
    EXPECT_NE(platform::FsLastError().find(c.error), std::string::npos) << c.name << ": " << platform::FsLastError();
    EXPECT_EQ(Snapshot(home / "target"), before) << c.name;
  }
}
