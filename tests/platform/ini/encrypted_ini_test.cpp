/*
 * Checks settings files and line-edited text files that are stored as encrypted GBK text. Seal
 * prepares a file without going through the code under test, and Unseal decrypts the result so
 * that its exact text, line ends included, can be compared. The ini tests cover lookup, refusal
 * and where a written line lands. The last test drives the line editor directly, where each
 * operation works at the current position and so depends on the calls before it.
 */
#include "platform/ini/encrypted_ini.h"

#include <gtest/gtest.h>

#include "platform/crypto/cipher.h"
#include "platform/fs/file_io.h"
#include "platform/ini/encrypted_text_file.h"
#include "platform/text/gbk.h"
#include "support/test_support.h"

namespace {

using testsupport::ScopedProgramFolder;

const char kPassword[] = "settings-password";

// The text is converted to GBK before it is encrypted, and Unseal undoes the two steps in reverse
// order. A failed ASSERT_TRUE leaves only this helper, not the test that called it.
void Seal(const std::string& path, const std::string& utf8, const std::string& password = kPassword) {
  ASSERT_TRUE(platform::WriteFileBytes(path, platform::EncryptBytes(platform::ToGbk(utf8), password)));
}

// The two markers keep a missing file and one that will not decrypt apart from a file whose text
// is empty, which gives an empty string.
std::string Unseal(const std::string& path, const std::string& password = kPassword) {
  std::string sealed, plain;
  if (!platform::ReadFileBytes(path, sealed)) return "<missing>";
  if (!platform::DecryptBytes(sealed, password, plain)) return "<undecryptable>";
  return platform::FromGbk(plain);
}

// The blanks and the second equals sign are deliberate test data: blanks before an equals sign
// belong to a key, blanks after it belong to a value, and a line with two equals signs has three
// parts.
const char kSettings[] =
    "[是否开机备份]\r\n"
    "1=0\r\n"
    "[自动备份]\r\n"
    "备份时间1  =2026-12-01 08:00:00\r\n"
    "备份时间2=\r\n"
    "坏行=a=b\r\n"
    "[备份目录]\r\n"
    "路径= /backup \r\n";

TEST(EncryptedIni, Read) {
  ScopedProgramFolder home;
  Seal(home / "cdk.ini", kSettings);
  struct Case {
    const char* section;
    const char* key;
    const char* expected;
  } cases[] = {
      {"是否开机备份", "1", "0"},
      {"自动备份", "备份时间1", "2026-12-01 08:00:00"},  // the file's key is cut on the right
      {"自动备份", "备份时间2", ""},
      {"备份目录", "路径", " /backup "},  // the value is not trimmed
      {"自动备份", "坏行", "<d>"},        // three parts: not an entry
      {"自动备份", "路径", "<d>"},        // stops at the next section
      {"是否关机备份", "1", "<d>"},
  };
  // The fallback "<d>" occurs nowhere in the file, so an entry with an empty value, as 备份时间2 has,
  // can be told from an absent one.
  for (const Case& c : cases)
    EXPECT_EQ(platform::ReadEncryptedIni(home / "cdk.ini", kPassword, c.section, c.key, "<d>"), c.expected)
        << c.section << "/" << c.key;
}

TEST(EncryptedIni, UnopenableFileReadsEmptyNotTheFallback) {
  ScopedProgramFolder home;
  Seal(home / "cdk.ini", kSettings);
  std::string sealed;
  ASSERT_TRUE(platform::ReadFileBytes(home / "cdk.ini", sealed));
  // Flipping one bit in the middle is enough to make the file fail to open, even with the right
  // password.
  sealed[sealed.size() / 2] ^= 0x20;
  ASSERT_TRUE(platform::WriteFileBytes(home / "damaged.ini", sealed));
  ASSERT_TRUE(platform::WriteFileBytes(home / "plain.ini", "[是否开机备份]\r\n1=0\r\n"));
  // The sealed file holds 0 and the fallback is 1, so an empty result can be neither the stored
  // value nor the fallback.
  for (const std::string& path : {home / "missing.ini", home / "damaged.ini", home / "plain.ini"})
    EXPECT_EQ(platform::ReadEncryptedIni(path, kPassword, "是否开机备份", "1", "1"), "") << path;
  EXPECT_EQ(platform::ReadEncryptedIni(home / "cdk.ini", "wrong", "是否开机备份", "1", "1"), "");
  // Nor can any of them be written over.
  EXPECT_FALSE(platform::WriteEncryptedIni(home / "cdk.ini", "wrong", "是否开机备份", "1", "1"));
  EXPECT_FALSE(platform::WriteEncryptedIni(home / "damaged.ini", kPassword, "是否开机备份", "1", "1"));
  // A refused write must also leave the bytes usable: the file still opens with its own password
  // and holds the same text.
  EXPECT_EQ(Unseal(home / "cdk.ini"), kSettings);
}

// A new key in a section that another follows goes just before the next section line. In the last
// section it goes before the last line instead, so adding n=3 after k=1 and z=2 gives k, n, z. The
// expected texts fix this order.
TEST(EncryptedIni, WriteGivesTheLineOrder) {
  struct Case {
    const char* name;
    const char* before;  // nullptr: no file
    const char* section;
    const char* key;
    const char* value;
    // Where this is false, the text afterwards equals the text before, or the file is still
    // missing.
    bool written;
    const char* after;
  } cases[] = {
      {"missing file", nullptr, "开始", "打开", "1", true, "[开始]\r\n打开=1\r\n"},
      {"replace in place", "[a]\r\nk=1\r\nz=2\r\n[b]\r\nk=3\r\n", "a", "k", "新", true,
       "[a]\r\nk=新\r\nz=2\r\n[b]\r\nk=3\r\n"},
      {"replace a line of three parts", "[a]\r\nk =x=y\r\n", "a", "k", "2", true, "[a]\r\nk=2\r\n"},
      {"insert before the next section", "[a]\r\nk=1\r\n[b]\r\nk=3\r\n", "a", "n", "2", true,
       "[a]\r\nk=1\r\nn=2\r\n[b]\r\nk=3\r\n"},
      {"last section: before its last line", "[a]\r\nk=1\r\nz=2\r\n", "a", "n", "3", true,
       "[a]\r\nk=1\r\nn=3\r\nz=2\r\n"},
      {"last section: nothing after the section line", "[x]\r\nq=0\r\n[a]\r\n", "a", "n", "3", true,
       "[x]\r\nq=0\r\n[a]\r\nn=3\r\n"},
      {"section line without a line end", "[a]", "a", "n", "3", true, "[a]\r\nn=3\r\n"},
      {"new section at the end", "[a]\r\nk=1\r\n", "备份目录", "路径", "/mnt/备份", true,
       "[a]\r\nk=1\r\n[备份目录]\r\n路径=/mnt/备份\r\n"},
      {"section matched in either case", "[Ab]\r\nk=1\r\n", "aB", "k", "2", true, "[Ab]\r\nk=2\r\n"},
      {"section line with trailing blank is another", "[a] \r\nk=1\r\n", "a", "k", "2", true,
       "[a] \r\nk=1\r\n[a]\r\nk=2\r\n"},
      {"value holding \"=\"", "[a]\r\nk=1\r\n", "a", "k", "x=y", true, "[a]\r\nk=x=y\r\n"},
      {"blank value", "[a]\r\nk=1\r\n", "a", "k", "  ", false, "[a]\r\nk=1\r\n"},
      {"empty value", "[a]\r\nk=1\r\n", "a", "k", "", false, "[a]\r\nk=1\r\n"},
      {"blank key", "[a]\r\nk=1\r\n", "a", " ", "1", false, "[a]\r\nk=1\r\n"},
      {"blank section", "[a]\r\nk=1\r\n", "", "k", "1", false, "[a]\r\nk=1\r\n"},
      {"line break in the value", "[a]\r\nk=1\r\n", "a", "k", "1\r\n[b]", false, "[a]\r\nk=1\r\n"},
      {"blank value, no file", nullptr, "a", "k", "", false, "<missing>"},
  };
  for (const Case& c : cases) {
    // A new folder for each case keeps a file left by the previous one from standing in for the
    // "no file" cases.
    ScopedProgramFolder home;
    if (c.before) Seal(home / "cdk.ini", c.before);
    EXPECT_EQ(platform::WriteEncryptedIni(home / "cdk.ini", kPassword, c.section, c.key, c.value), c.written) << c.name;
    EXPECT_EQ(Unseal(home / "cdk.ini"), c.after) << c.name;
  }
}

TEST(EncryptedIni, ValueWithEqualsReadsAsAbsentAndBarePathMeansProgramFolder) {
  ScopedProgramFolder home;
  ASSERT_TRUE(platform::WriteEncryptedIni("cdk.ini", kPassword, "单据编号", "商品单据", "a=b"));
  EXPECT_EQ(Unseal(home / "cdk.ini"), "[单据编号]\r\n商品单据=a=b\r\n");
  // The write succeeds although the value holds an equals sign, but the stored line then has three
  // parts, so reading it gives the fallback.
  EXPECT_EQ(platform::ReadEncryptedIni("cdk.ini", kPassword, "单据编号", "商品单据", "<d>"), "<d>");
  // The first-run mark is written with an empty password and reads back with it.
  ASSERT_TRUE(platform::WriteEncryptedIni(home.path() + "\\mark.ini", "", "开始", "打开", "1"));
  EXPECT_EQ(platform::ReadEncryptedIni(home / "mark.ini", "", "开始", "打开"), "1");
  // A password other than the one used for writing gives an empty string, not the fallback "x".
  EXPECT_EQ(platform::ReadEncryptedIni(home / "mark.ini", kPassword, "开始", "打开", "x"), "");
}

TEST(EncryptedTextFile, LineOperations) {
  ScopedProgramFolder home;
  // The line ends are mixed on purpose: CRLF, a lone LF, and none after the last line.
  Seal(home / "f.txt", "一\r\n二\nthree");
  platform::EncryptedTextFile file;
  ASSERT_TRUE(
      platform::FileOpenEncrypted(home / "f.txt", platform::EncryptedOpenMode::kReadWriteCreate, kPassword, file));
  std::string line;
  ASSERT_TRUE(file.ReadLine(line));
  EXPECT_EQ(line, "一");
  // After the first line is read the position is the start of the second, which is what Seek needs
  // below.
  const std::size_t second = file.Position();
  ASSERT_TRUE(file.ReadLine(line));
  EXPECT_EQ(line, "二");
  ASSERT_TRUE(file.ReadLine(line));
  EXPECT_EQ(line, "three");
  EXPECT_FALSE(file.ReadLine(line));
  EXPECT_TRUE(file.AtEnd());
  file.Seek(second);
  EXPECT_TRUE(file.DeleteLine());  // "二" with its lone LF
  // Deleting leaves the position where the line began, so the inserted line takes its place
  // between 一 and three.
  EXPECT_TRUE(file.InsertLine("贰"));
  file.SeekEnd();
  EXPECT_TRUE(file.InsertLine("四"));  // after a last line without a line end
  // Text that already holds a line break is refused, since InsertLine adds the line end itself.
  EXPECT_FALSE(file.InsertLine("five\r\n"));
  ASSERT_TRUE(file.Close());
  // Unseal reads the file on disk, so it runs after Close. The inserted lines end in CRLF, and
  // three has gained the line end it lacked, without which 四 would join it.
  EXPECT_EQ(Unseal(home / "f.txt"), "一\r\n贰\r\nthree\r\n四\r\n");

  // Read mode: a missing file fails, changes are refused and nothing is written.
  EXPECT_FALSE(platform::FileOpenEncrypted(home / "none.txt", platform::EncryptedOpenMode::kRead, kPassword, file));
  // The same object is used again after Close, and a failed open must leave it closed.
  EXPECT_FALSE(file.IsOpen());
  ASSERT_TRUE(platform::FileOpenEncrypted(home / "f.txt", platform::EncryptedOpenMode::kRead, kPassword, file));
  EXPECT_FALSE(file.DeleteLine());
  EXPECT_FALSE(file.InsertLine("x"));
  EXPECT_TRUE(file.Close());
  EXPECT_EQ(Unseal(home / "f.txt"), "一\r\n贰\r\nthree\r\n四\r\n");

  // Read-write on a missing file creates it even when nothing is inserted.
  ASSERT_TRUE(
      platform::FileOpenEncrypted(home / "new.txt", platform::EncryptedOpenMode::kReadWriteCreate, kPassword, file));
  EXPECT_TRUE(file.AtEnd());
  ASSERT_TRUE(file.Close());
  // An empty string here proves that the file exists and decrypts, because a missing one would
  // give "<missing>".
  EXPECT_EQ(Unseal(home / "new.txt"), "");
}

}  // namespace
