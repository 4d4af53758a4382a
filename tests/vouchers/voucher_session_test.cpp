// A new voucher's header, the line commands on generated vouchers, and finding
// a voucher number.
#include "vouchers/voucher_session.h"

#include <gtest/gtest.h>

#include "platform/ini/ini_file.h"
#include "voucher_fixture.h"

namespace {

// The listed numbers 1, 2 and 7 give 8, one past the highest, not the gap at 3 and not the 5 still
// in the number box. The empty day takes the 12 passed in. Attachments, signers and maker of the
// voucher shown are not carried over.
TEST(NewVoucherHeader, NextNumberMakerAndFixedSigners) {
  testsupport::ScopedProgramFolder folder;
  const vouchers::VoucherHeaderBoxes shown{"2026", "3", "", "5", "2", "旧主管", "旧出纳", "旧审核", "别人"};
  auto header = vouchers::NewVoucherHeader(shown, {1, 2, 7}, folder.path(), voucherfixture::kOperator, 12);
  EXPECT_EQ(header.year, "2026");
  EXPECT_EQ(header.month, "3");
  EXPECT_EQ(header.day, "12");
  EXPECT_EQ(header.number, "8");
  EXPECT_EQ(header.attachments, "");
  EXPECT_EQ(header.maker, voucherfixture::kOperator);
  EXPECT_EQ(header.chief + header.cashier + header.reviewer, "");

  // The signers' names are stored while 固定 is 否, so the first header after this leaves them blank.
  // The same names appear once the switch alone turns to 是.
  const std::string ini = folder / "dycc.ini";
  ASSERT_TRUE(platform::IniWrite(ini, "记帐凭证", "主管", "王主管"));
  ASSERT_TRUE(platform::IniWrite(ini, "记帐凭证", "出纳", "赵出纳"));
  ASSERT_TRUE(platform::IniWrite(ini, "记帐凭证", "审核", "钱审核"));
  ASSERT_TRUE(platform::IniWrite(ini, "记帐凭证", "固定", "否"));
  header = vouchers::NewVoucherHeader({"2026", "4", "9", "", "", "", "", "", ""}, {}, folder.path(),
                                      voucherfixture::kOperator, 12);
  EXPECT_EQ(header.chief, "");
  // A day already in the box wins over the 12 passed in, and a month without numbers starts at 1.
  EXPECT_EQ(header.day, "9");
  EXPECT_EQ(header.number, "1");
  ASSERT_TRUE(platform::IniWrite(ini, "记帐凭证", "固定", "是"));
  header = vouchers::NewVoucherHeader({"2026", "4", "9", "", "", "", "", "", ""}, {}, folder.path(),
                                      voucherfixture::kOperator, 12);
  EXPECT_EQ(header.chief, "王主管");
  EXPECT_EQ(header.cashier, "赵出纳");
  EXPECT_EQ(header.reviewer, "钱审核");
}

TEST(LineCommandRefusal, OnlyWhenTheFirstLineIsGenerated) {
  vouchers::VoucherLines lines(2);
  // With no lines there is no first line to look at, and the command is allowed.
  EXPECT_EQ(vouchers::LineCommandRefusal({}), "");
  EXPECT_EQ(vouchers::LineCommandRefusal(lines), "");
  lines[1].generated = true;  // a detail line: the voucher is still the operator's
  EXPECT_EQ(vouchers::LineCommandRefusal(lines), "");
  lines[0].generated = true;
  EXPECT_EQ(vouchers::LineCommandRefusal(lines), "该凭证为系统自动生成，不能修改");
}

// The result is a row index from 0, so "10" is found at 3. Texts are compared, not values: " 3"
// and "03" miss, and a miss gives -1.
TEST(FindNumberRow, ExactTextOnly) {
  const std::vector<std::string> rows{"1", "2", "3", "10"};
  EXPECT_EQ(vouchers::FindNumberRow(rows, "3"), 2);
  EXPECT_EQ(vouchers::FindNumberRow(rows, "10"), 3);
  EXPECT_EQ(vouchers::FindNumberRow(rows, " 3"), -1);
  EXPECT_EQ(vouchers::FindNumberRow(rows, "03"), -1);
  EXPECT_EQ(vouchers::FindNumberRow(rows, ""), -1);
  EXPECT_EQ(vouchers::FindNumberRow({}, "1"), -1);
}

}  // namespace
