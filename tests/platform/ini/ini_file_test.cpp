#include "platform/ini/ini_file.h"

#include <gtest/gtest.h>

#include "platform/fs/file_io.h"
#include "platform/text/gbk.h"
#include "support/test_support.h"

namespace {

using testsupport::ScopedProgramFolder;

// The file's text as UTF-8 (files are GBK on disk).
std::string ReadText(const std::string& path) {
  std::string bytes;
  if (!platform::ReadFileBytes(path, bytes)) return "<missing>";
  return platform::FromGbk(bytes);
}

void WriteText(const std::string& path, const std::string& utf8) {
  ASSERT_TRUE(platform::WriteFileBytes(path, platform::ToGbk(utf8)));
}

const char kDycc[] =
    "; 皮肤与窗口\r\n"
    "[皮肤]\r\n"
    "Tavrin财=/opt/skin/bk/3.jpg\r\n"
    "\r\n"
    "[记帐凭证]\r\n"
    " 固定 = 是 \r\n"
    "主管=张三\r\n"
    "\r\n"
    "[Other]\n"
    "x=1";

TEST(IniFile, ReadFindsKeysAndFallsBack) {
  ScopedProgramFolder home;
  WriteText(home / "dycc.ini", kDycc);
  struct Case {
    const char* section;
    const char* key;
    const char* expected;
  } cases[] = {
      {"皮肤", "Tavrin财", "/opt/skin/bk/3.jpg"},
      {"记帐凭证", "固定", "是"},  // blanks around key and value
      {" 记帐凭证 ", "主管", "张三"},
      {"other", "X", "1"},            // ASCII letters in either case; LF-only line, no final line end
      {"皮肤", "主管", "<default>"},  // the key belongs to another section
      {"缺少", "固定", "<default>"},
      {"记帐凭证", "", "<default>"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::IniRead(home / "dycc.ini", c.section, c.key, "<default>"), c.expected)
        << c.section << "/" << c.key;
  EXPECT_EQ(platform::IniRead(home / "none.ini", "皮肤", "a", "20,20,15,15"), "20,20,15,15");
  EXPECT_EQ(platform::IniRead(home / "none.ini", "皮肤", "a"), "");
  // The program's own backslash paths work too.
  EXPECT_EQ(platform::IniRead(home.path() + "\\dycc.ini", "皮肤", "Tavrin财"), "/opt/skin/bk/3.jpg");
}

TEST(IniFile, WriteKeepsEveryOtherLine) {
  struct Case {
    const char* name;
    const char* before;  // nullptr: no file
    const char* section;
    const char* key;
    const char* value;
    const char* after;
  } cases[] = {
      {"new file", nullptr, "皮肤", "主窗口", "2.jpg", "[皮肤]\r\n主窗口=2.jpg\r\n"},
      {"replace in place", "[a]\r\nk=1\r\nz=2\r\n[b]\r\nk=3\r\n", "a", "K", "新值",
       "[a]\r\nK=新值\r\nz=2\r\n[b]\r\nk=3\r\n"},
      {"new key after the section's last entry", "[a]\r\nk=1\r\n\r\n[b]\r\nk=3\r\n", "a", "n", "2",
       "[a]\r\nk=1\r\nn=2\r\n\r\n[b]\r\nk=3\r\n"},
      {"new key in the last section", "[a]\r\nk=1\r\n", "A", "n", "2", "[a]\r\nk=1\r\nn=2\r\n"},
      {"new key in an empty section", "[a]\r\n[b]\r\n", "a", "n", "2", "[a]\r\nn=2\r\n[b]\r\n"},
      {"new section at the end", "; c\r\n[a]\r\nk=1", "设置列宽", "w", "", "; c\r\n[a]\r\nk=1\r\n[设置列宽]\r\nw=\r\n"},
      {"other line ends kept", "[a]\nk=1\n[b]\n", "b", "k", "9", "[a]\nk=1\n[b]\nk=9\r\n"},
  };
  for (const Case& c : cases) {
    ScopedProgramFolder home;
    if (c.before) WriteText(home / "t.ini", c.before);
    EXPECT_TRUE(platform::IniWrite(home / "t.ini", c.section, c.key, c.value)) << c.name;
    EXPECT_EQ(ReadText(home / "t.ini"), c.after) << c.name;
    EXPECT_EQ(platform::IniRead(home / "t.ini", c.section, c.key, "<default>"), c.value) << c.name;
  }
}

TEST(IniFile, WriteRefusesWhatWouldBreakTheFile) {
  ScopedProgramFolder home;
  WriteText(home / "t.ini", "[a]\r\nk=1\r\n");
  struct Case {
    const char* section;
    const char* key;
    const char* value;
  } cases[] = {
      {"a", "k", "1\r\n[b]"},
      {"a", "k\n", "1"},
      {"a]x", "k", "1"},
      {"a", "k=j", "1"},
      {"", "k", "1"},
      {"a", " ", "1"},
      {"a", "k", "😀"},
      // Keys that would read back as a section line or a comment.
      {"a", "[x]k", "1"},
      {"a", ";k", "1"},
      {"a", " ;k", "1"},
      {"a", "[k", "1"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(platform::IniWrite(home / "t.ini", c.section, c.key, c.value)) << c.section << "/" << c.key;
    EXPECT_FALSE(platform::FsLastError().empty());
  }
  EXPECT_EQ(ReadText(home / "t.ini"), "[a]\r\nk=1\r\n");
  EXPECT_FALSE(platform::IniWrite(home / "no/such/folder/t.ini", "a", "k", "1"));
}

TEST(IniFile, StoresGbkOnDisk) {
  ScopedProgramFolder home;
  ASSERT_TRUE(platform::IniWrite(home / "t.ini", "打印", "边距文本", "20,20,15,15,8,5,0,A4,21.0,29.7"));
  std::string bytes;
  ASSERT_TRUE(platform::ReadFileBytes(home / "t.ini", bytes));
  EXPECT_EQ(bytes, "[\xB4\xF2\xD3\xA1]\r\n\xB1\xDF\xBE\xE0\xCE\xC4\xB1\xBE=20,20,15,15,8,5,0,A4,21.0,29.7\r\n");
}

std::string Bytes(const std::string& path) {
  std::string bytes;
  EXPECT_TRUE(platform::ReadFileBytes(path, bytes));
  return bytes;
}

// A settings file a person saved from a UTF-8 editor stays readable and is never
// turned into a mix of UTF-8 and GBK lines.
TEST(IniFile, ProgramFilesSavedAsUtf8AreReadAndWrittenAsUtf8) {
  struct Case {
    const char* name;
    std::string before;
    std::string after;  // after writing [皮肤] 窗口=蓝 and [新] 键=值
  } cases[] = {
      {"with a byte-order mark", "\xEF\xBB\xBF[皮肤]\r\n主窗口=3.jpg\r\n",
       "\xEF\xBB\xBF[皮肤]\r\n主窗口=3.jpg\r\n窗口=蓝\r\n[新]\r\n键=值\r\n"},
      {"without a mark", "; 说明\n[皮肤]\n主窗口=3.jpg\n",
       "; 说明\n[皮肤]\n主窗口=3.jpg\n窗口=蓝\r\n[新]\r\n键=值\r\n"},
  };
  for (const Case& c : cases) {
    ScopedProgramFolder home;
    ASSERT_TRUE(platform::WriteFileBytes(home / "dycc.ini", c.before));
    EXPECT_EQ(platform::IniRead(home / "dycc.ini", "皮肤", "主窗口"), "3.jpg") << c.name;
    ASSERT_TRUE(platform::IniWrite(home / "dycc.ini", "皮肤", "窗口", "蓝")) << c.name;
    ASSERT_TRUE(platform::IniWrite(home / "dycc.ini", "新", "键", "值")) << c.name;
    EXPECT_EQ(Bytes(home / "dycc.ini"), c.after) << c.name;
    EXPECT_EQ(platform::IniRead(home / "dycc.ini", "新", "键"), "值") << c.name;
  }
  // An ASCII-only file is still the program's GBK file.
  ScopedProgramFolder home;
  ASSERT_TRUE(platform::WriteFileBytes(home / "t.ini", "[a]\r\nk=1\r\n"));
  ASSERT_TRUE(platform::IniWrite(home / "t.ini", "a", "k", "凭证"));
  EXPECT_EQ(Bytes(home / "t.ini"), "[a]\r\nk=\xC6\xBE\xD6\xA4\r\n");
  // A mark followed by text that is not UTF-8 is refused, not guessed at.
  const std::string damaged = "\xEF\xBB\xBF[a]\r\nk=\xB1\xDF\xBE\xE0\r\n";  // GBK after the mark
  ASSERT_TRUE(platform::WriteFileBytes(home / "bad.ini", damaged));
  EXPECT_EQ(platform::IniRead(home / "bad.ini", "a", "k", "<default>"), "<default>");
  EXPECT_FALSE(platform::IniWrite(home / "bad.ini", "a", "k", "2"));
  EXPECT_NE(platform::FsLastError().find("UTF-8"), std::string::npos) << platform::FsLastError();
  EXPECT_EQ(Bytes(home / "bad.ini"), damaged);
}

TEST(IniFile, HandEditedFilesAreUtf8) {
  using platform::IniEncoding;
  ScopedProgramFolder home;
  // A new file is UTF-8 with LF line ends; a mark is allowed and kept.
  ASSERT_TRUE(platform::IniWrite(home / "tavrin.conf", "passwords", "settings", "密码", IniEncoding::Utf8));
  EXPECT_EQ(Bytes(home / "tavrin.conf"), "[passwords]\nsettings=密码\n");
  ASSERT_TRUE(platform::WriteFileBytes(home / "marked.conf", "\xEF\xBB\xBF[passwords]\ntables=表\n"));
  EXPECT_EQ(platform::IniRead(home / "marked.conf", "passwords", "tables", "", IniEncoding::Utf8), "表");
  ASSERT_TRUE(platform::IniWrite(home / "marked.conf", "passwords", "tables", "账", IniEncoding::Utf8));
  EXPECT_EQ(Bytes(home / "marked.conf"), "\xEF\xBB\xBF[passwords]\ntables=账\n");
  // A short text such as "ƾ֤" is both valid GBK and valid UTF-8: here it is UTF-8.
  ASSERT_TRUE(platform::WriteFileBytes(home / "short.conf", "[a]\nk=ƾ֤\n"));
  EXPECT_EQ(platform::IniRead(home / "short.conf", "a", "k", "", IniEncoding::Utf8), "ƾ֤");
  // A GBK file is refused: the fallback, and writes fail and change nothing.
  const std::string gbk = "[a]\r\nk=\xC6\xBE\xD6\xA4\xCE\r\n";
  ASSERT_TRUE(platform::WriteFileBytes(home / "gbk.conf", gbk));
  EXPECT_EQ(platform::IniRead(home / "gbk.conf", "a", "k", "<default>", IniEncoding::Utf8), "<default>");
  EXPECT_NE(platform::FsLastError().find("UTF-8"), std::string::npos) << platform::FsLastError();
  EXPECT_FALSE(platform::IniWrite(home / "gbk.conf", "a", "k", "1", IniEncoding::Utf8));
  EXPECT_EQ(Bytes(home / "gbk.conf"), gbk);
}

}  // namespace
