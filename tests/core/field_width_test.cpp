// Texts measured against a fixed-width field: GBK bytes (a Chinese character
// takes two), the width read from the field's declaration, and the refusal
// that names the box and the limit, never the text.
#include "core/field_width.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace {

using platform::FieldType;

// Filling the width exactly is allowed. 单位 takes 4 bytes and fits 4, 单ab takes 2 + 1 + 1 = 4 and
// fits too, while 单位a takes 5 and is refused.
TEST(FieldWidth, TextsAreMeasuredInGbkBytesAgainstTheWidth) {
  const struct {
    const char* name;
    std::string text;
    int width;
    bool refused;
  } cases[] = {
      {"empty", "", 4, false},
      {"letters that fill it", "abcd", 4, false},
      {"one letter over", "abcde", 4, true},
      {"Chinese that fills it", "单位", 4, false},
      {"half a Chinese character over", "单位a", 4, true},
      {"Chinese beside letters", "单ab", 4, false},
      {"no width at all", "a", 0, true},
  };
  for (const auto& c : cases) {
    // An empty result means the text fits; otherwise the result is the message to show.
    const std::string why = core::WidthRefusal("名称", c.text, c.width);
    EXPECT_EQ(!why.empty(), c.refused) << c.name;
    if (c.refused) {
      EXPECT_EQ(why, core::TooLongMessage("名称", c.width)) << c.name;
    }
  }
}

TEST(FieldWidth, TheMessageNamesTheBoxAndTheLimitNotTheText) {
  // 200 characters make 400 bytes against a limit of 60, so the text is far too long and would be
  // easy to spot if it leaked into the message.
  const std::string why = core::WidthRefusal("单位名称", testsupport::Repeated("长", 200), 60);
  EXPECT_EQ(why, "单位名称太长：最多60个字节（30个汉字）");
  EXPECT_EQ(why.find("长长"), std::string::npos);
  // The count of Chinese characters is half the bytes, rounded down: 201 / 2 gives 100, as the odd
  // byte cannot hold half a character.
  EXPECT_EQ(core::TooLongMessage("摘要", 201), "摘要太长：最多201个字节（100个汉字）");
}

TEST(FieldWidth, TheWidthComesFromTheTextFieldOfThatName) {
  const std::vector<platform::FieldDef> fields{
      {"代码", FieldType::Integer, 0}, {"名称", FieldType::Text, 60}, {"地址", FieldType::Text, 100}};
  EXPECT_EQ(core::TextFieldWidth(fields, "名称"), 60);
  EXPECT_EQ(core::TextFieldWidth(fields, "地址"), 100);
  // With a width of 0 even a single letter is refused, as the first test shows, so a wrong field
  // name blocks the input instead of letting it pass unmeasured.
  EXPECT_EQ(core::TextFieldWidth(fields, "代码"), 0) << "not a text field";
  EXPECT_EQ(core::TextFieldWidth(fields, "电话"), 0) << "no such field";
  EXPECT_EQ(core::TextFieldWidth(platform::TableDef{"dw.edb", fields}, "地址"), 100);
}

TEST(FieldWidth, TheFirstBoxTooLongIsTheOneNamed) {
  // 甲 fits with 2 bytes, 乙 has 3 and is reported, and 丙 is also too long but goes unmentioned
  // because the search stops at the first refusal.
  EXPECT_EQ(core::FirstWidthRefusal({{"甲", "ab", 2}, {"乙", "abc", 2}, {"丙", "abcd", 2}}),
            "乙太长：最多2个字节（1个汉字）");
  EXPECT_EQ(core::FirstWidthRefusal({{"甲", "ab", 2}, {"乙", "", 2}}), "");
}

}  // namespace
