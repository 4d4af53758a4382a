// Field types: what each stores and reads back, what it refuses, and the
// structure queries.
#include <gtest/gtest.h>

#include <filesystem>

#include "table_fixture.h"

using namespace platform;
using tabletest::TableDb;

namespace {

// The order matters to the tests below, since fields are also addressed by position, counted from
// 1: 整数 is 3, 名称 is 9 and 说明 is 11. The text field alone has a width, 10 GBK bytes; the other
// types are declared with 0.
std::vector<FieldDef> AllTypes() {
  return {{"字节", FieldType::Byte, 0},    {"短整", FieldType::Short, 0},    {"整数", FieldType::Integer, 0},
          {"长整", FieldType::Long, 0},    {"单精", FieldType::Float, 0},    {"双精", FieldType::Double, 0},
          {"逻辑", FieldType::Logical, 0}, {"日期", FieldType::DateTime, 0}, {"名称", FieldType::Text, 10},
          {"图片", FieldType::ByteSet, 0}, {"说明", FieldType::Memo, 0}};
}

}  // namespace

// The cases write one after another into the same record, so a later case on a field overwrites
// the earlier one. What is written may differ in type or precision from what is read, which is why
// a case holds both values as well as the text form.
TEST_F(TableDb, EachTypeStoresAndReadsBack) {
  ASSERT_TRUE(TableCreate(Path("v.edb"), AllTypes()));
  TableHandle h = TableOpen(Path("v.edb"));
  ASSERT_TRUE(TableAppendBlank(h));
  // The length is given because the first byte is zero and would end a C string at once. Five
  // bytes are taken: 00, ff, 89, P and N.
  std::string bytes("\x00\xff\x89PNG", 5);
  struct Case {
    const char* field;
    FieldValue written;
    FieldValue read;
    std::string text;
  };
  // Month, day, hour, minute and second are single figures, so the expected text also shows that
  // they are padded with zeros.
  const DateTime when = MakeDateTime(2026, 3, 5, 8, 5, 9);
  for (const Case& c : std::vector<Case>{
           {"字节", Value(200), Value(200), "200"},
           {"短整", Value(-32768), Value(-32768), "-32768"},
           {"整数", Value(2147483647), Value(2147483647), "2147483647"},
           {"整数", Value(2.5), Value(3), "3"},  // whole-number fields round
           {"整数", Value(" 42 "), Value(42), "42"},
           {"整数", Value(""), Value(0), "0"},
           {"长整", Value(std::int64_t{9007199254740993}), Value(std::int64_t{9007199254740993}),
            "9007199254740993"},                                        // beyond a double's exact range
           {"单精", Value(0.1), Value(0.1), "0.1"},                     // single precision, read in its short form
           {"单精", Value(1234567.89), Value(1234567.9), "1234567.9"},  // about 7 digits
           {"双精", Value(1234567.89), Value(1234567.89), "1234567.89"},
           {"双精", Value(-3.0), Value(-3.0), "-3"},  // whole values print without decimals
           {"双精", Value("12.5"), Value(12.5), "12.5"},
           {"逻辑", Value(true), Value(true), "真"},
           {"逻辑", Value("假"), Value(false), "假"},
           {"逻辑", Value("真 "), Value(true), "真"},
           {"逻辑", Value(1), Value(true), "真"},
           {"日期", Value(when), Value(when), "2026-03-05 08:05:09"},
           {"日期", Value("2024年3月5日"), Value(MakeDateTime(2024, 3, 5)), "2024-03-05 00:00:00"},
           {"日期", Value(""), Value(DateTime{}), ""},
           {"名称", Value("真 "), Value("真 "), "真 "},                       // trailing blanks are kept
           {"名称", Value("五个汉字啊"), Value("五个汉字啊"), "五个汉字啊"},  // exactly 10 GBK bytes
           {"名称", Value(12.5), Value("12.5"), "12.5"},
           {"图片", Value(bytes), Value(bytes), bytes},
           {"说明", Value(std::string(5000, 'x') + "尾"), Value(std::string(5000, 'x') + "尾"),
            std::string(5000, 'x') + "尾"},
       }) {
    // A refused write ends the test here, since the two reads after it would then report the value
    // of an earlier case.
    ASSERT_TRUE(TableWriteField(h, c.field, c.written)) << c.field << ": " << TableLastError();
    EXPECT_EQ(TableReadValue(h, c.field), c.read) << c.field << " <- " << ValueToText(c.written);
    EXPECT_EQ(TableReadText(h, c.field), c.text) << c.field;
  }
  // A blank record reads as blanks of each type.
  ASSERT_TRUE(TableAppendBlank(h));
  // Appending makes the new record the current one. The name shows it: the last case left "12.5"
  // there, while this read gives an empty text.
  EXPECT_EQ(TableReadValue(h, "整数"), Value(0));
  EXPECT_EQ(TableReadValue(h, "日期"), FieldValue(DateTime{}));
  EXPECT_EQ(TableReadValue(h, "名称"), Value(""));
  EXPECT_EQ(TableReadValue(h, "图片"), Value(""));
}

// Starts from one record with known values, tries writes that have to fail, then reads the record
// again to see that none of them left a trace.
TEST_F(TableDb, ValuesThatDoNotFitAreRefusedAndChangeNothing) {
  ASSERT_TRUE(TableCreate(Path("v.edb"), AllTypes()));
  TableHandle h = TableOpen(Path("v.edb"));
  // Nine values are given for eleven fields; 图片 and 说明 at the end are left out. These are the
  // values the checks after the loop expect to find again.
  ASSERT_TRUE(TableAppendRecord(h, {Value(1), Value(1), Value(1), Value(1), Value(1), Value(1), Value(true),
                                    Value(MakeDateTime(2020, 1, 1)), Value("原值")}));
  struct Case {
    const char* field;
    FieldValue value;
  };
  // Numbers are refused just outside or well outside their field's range: 256 for a byte, 40000
  // for 16 bits, 3e9 for 32 bits. A text has to be a number as a whole, so "12abc" fails instead
  // of storing 12. A number is not taken as a date, nor a date as a number.
  for (const Case& c : std::vector<Case>{
           {"名称", Value("六个汉字不行")},  // 12 GBK bytes in a 10-byte field
           {"名称", Value("ABCDEFGHIJK")},   // 11 bytes
           {"名称", Value("五个汉字啊a")},   // 10 bytes of Chinese + 1
           {"名称", Value(std::string("a\0b", 3))},
           {"字节", Value(256)},
           {"短整", Value(40000)},
           {"整数", Value(3e9)},
           {"整数", Value("abc")},
           {"整数", Value("12abc")},
           {"双精", Value("1,000")},
           {"双精", Value(MakeDateTime(2020, 1, 1))},
           {"逻辑", Value("也许")},
           {"日期", Value("不是日期")},
           {"日期", Value(5)},
           {"图片", Value(5)},
       }) {
    EXPECT_FALSE(TableWriteField(h, c.field, c.value)) << c.field << " <- " << ValueToText(c.value);
    // The message has to name the field, so that the operator can tell which entry was refused.
    EXPECT_NE(TableLastError().find(c.field), std::string::npos) << TableLastError();
  }
  EXPECT_EQ(TableReadText(h, "名称"), "原值");
  EXPECT_EQ(TableReadNumber(h, "整数"), 1);
  EXPECT_EQ(TableReadValue(h, "日期"), FieldValue(MakeDateTime(2020, 1, 1)));

  // Unknown fields, by name and by position.
  FieldValue v;
  EXPECT_FALSE(TableReadField(h, "没有这个字段", v));
  EXPECT_NE(TableLastError().find("没有这个字段"), std::string::npos);
  // Positions run from 1 to 11 here, so 12 lies just past the last field and 0 just before the
  // first.
  EXPECT_FALSE(TableReadField(h, 12, v));
  EXPECT_FALSE(TableReadField(h, 0, v));
  EXPECT_FALSE(TableWriteField(h, "没有这个字段", Value(1)));
}

TEST_F(TableDb, StructureQueries) {
  ASSERT_TRUE(TableCreate(Path("v.edb"), AllTypes()));
  TableHandle h = TableOpen(Path("v.edb"));
  EXPECT_EQ(TableFieldCount(h), 11);
  EXPECT_EQ(TableFieldName(h, 1), "字节");
  EXPECT_EQ(TableFieldName(h, 11), "说明");
  // A position past the end gives an empty name.
  EXPECT_EQ(TableFieldName(h, 12), "");
  // The type codes callers show and compare.
  std::vector<int> codes;
  for (int i = 1; i <= TableFieldCount(h); ++i) codes.push_back(static_cast<int>(TableFieldType(h, i)));
  // The codes follow the positions up to 8 and then skip 9, so 名称 at position 9 has code 10. The
  // skipped 9 is the value that BadDeclarationsAreRefused uses as an unknown type.
  EXPECT_EQ(codes, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12}));
  EXPECT_EQ(TableFieldType(h, "名称"), FieldType::Text);
  // An unknown name gives 0, which is none of the codes listed above.
  EXPECT_EQ(static_cast<int>(TableFieldType(h, "无")), 0);
  EXPECT_EQ(TableFieldWidth(h, "名称"), 10);
  EXPECT_EQ(TableFieldWidth(h, "整数"), 0);
  ASSERT_EQ(TableFields(h).size(), 11u);
  // The vector counts from 0, so index 8 is position 9, the text field 名称. The size is asserted
  // first to keep this index within bounds.
  EXPECT_EQ(TableFields(h)[8].width, 10);
}

TEST_F(TableDb, BadDeclarationsAreRefused) {
  std::vector<FieldDef> wide;
  // 200 fields of 65535 bytes make a row of 13,107,000 bytes. The number in each name keeps the
  // names apart, so the refusal can't come from the rule against duplicates.
  for (int i = 0; i < 200; ++i) wide.push_back({"宽" + std::to_string(i), FieldType::Text, 65535});
  struct Case {
    const char* what;
    std::vector<FieldDef> fields;
  };
  for (const Case& c : std::vector<Case>{
           {"no fields", {}},
           {"empty name", {{"", FieldType::Integer, 0}}},
           {"duplicate", {{"号", FieldType::Integer, 0}, {"号", FieldType::Double, 0}}},
           {"text without width", {{"名称", FieldType::Text, 0}}},
           {"unknown type", {{"名称", FieldType{9}, 0}}},
           {"rows too long", wide},
       }) {
    EXPECT_FALSE(TableCreate(Path("bad.edb"), c.fields)) << c.what;
    EXPECT_FALSE(TableLastError().empty()) << c.what;
    // The declaration has to be refused without leaving a file behind. All cases use the same
    // path, so a file left by one would also fail the cases after it.
    EXPECT_FALSE(std::filesystem::exists(Path("bad.edb"))) << c.what;
  }
}

// Fixes the byte layout of stored values, which other readers of the same bytes would depend on.
TEST_F(TableDb, RawReadsGiveTheStoredBytes) {
  ASSERT_TRUE(TableCreate(Path("v.edb"), AllTypes()));
  TableHandle h = TableOpen(Path("v.edb"));
  // NoValue() leaves a field blank, and 说明 gets no value at all, so blank fields can be read raw
  // as well.
  ASSERT_TRUE(TableAppendRecord(h, {Value(7), Value(-2), Value(0x01020304), NoValue(), NoValue(), NoValue(),
                                    Value(true), NoValue(), Value("标题"), Value(std::string("\x01\x00\x02", 3))}));
  struct Case {
    // Can be made from a name or from a position; the last case uses position 11.
    FieldRef field;
    std::string bytes;
  };
  // Numbers are stored with the low byte first: -2 in 16 bits is 0xFFFE and reads as fe ff, and
  // 0x01020304 reads as 04 03 02 01. A blank double is eight zero bytes. The text comes back
  // without padding up to its width of 10.
  for (const Case& c : std::vector<Case>{{"字节", std::string("\x07", 1)},
                                         {"短整", std::string("\xfe\xff", 2)},
                                         {"整数", std::string("\x04\x03\x02\x01", 4)},
                                         {"双精", std::string(8, '\0')},
                                         {"逻辑", std::string("\x01", 1)},
                                         {"名称", "标题"},
                                         {"图片", std::string("\x01\x00\x02", 3)},
                                         {11, ""}}) {
    EXPECT_EQ(TableReadFieldRaw(h, c.field), c.bytes) << c.field.Describe();
  }
  // An empty result also stands for an empty field, as for position 11 above, so the error text is
  // what tells a failure apart.
  EXPECT_EQ(TableReadFieldRaw(h, 0), "");
  EXPECT_NE(TableLastError().find("#0"), std::string::npos) << TableLastError();
}

TEST_F(TableDb, ConditionsReadFieldsByNameAndPosition) {
  ASSERT_TRUE(TableCreate(Path("v.edb"), AllTypes()));
  TableHandle h = TableOpen(Path("v.edb"));
  ASSERT_TRUE(TableAppendRecord(h, {Value(1), NoValue(), Value(7), NoValue(), NoValue(), Value(2.5), Value(true),
                                    Value(MakeDateTime(2026, 5, 1)), Value("张三")}));
  // Gives an optional, which is empty when the handle stands on no record; hence the check before
  // it is used.
  auto record = TableCurrentRecord(h);
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(record->Number(), 1u);
  EXPECT_EQ(record->FieldPosition("整数"), 3);
  // 0 is free to mean "no such field" because positions start at 1.
  EXPECT_EQ(record->FieldPosition("无"), 0);
  EXPECT_EQ(record->NumAt(3), 7);
  EXPECT_EQ(record->Num("双精"), 2.5);
  EXPECT_EQ(record->TextAt(9), "张三");
  // The getters don't convert: the integer 7 in field 3 reads as an empty text. Unknown names and
  // positions likewise give the blank of the type asked for.
  EXPECT_EQ(record->TextAt(3), "") << "not a text field";
  EXPECT_TRUE(record->Logical("逻辑"));
  EXPECT_EQ(record->Date("日期"), MakeDateTime(2026, 5, 1));
  EXPECT_EQ(record->Text("无"), "");
  EXPECT_EQ(record->Num(99), 0);
  // 0.1 + 0.2 is 0.30000000000000004 as a double, so == would say false here. The tolerance has to
  // stay below a millionth, as the next line shows.
  EXPECT_TRUE(SameNumber(0.1 + 0.2, 0.3));
  EXPECT_FALSE(SameNumber(1.0, 1.000001));
  // The table has a single record, so one step moves past the end.
  TableSkip(h);
  EXPECT_FALSE(TableCurrentRecord(h).has_value());
}
