// A rename of a general or a detail account reaches the voucher window's year
// store and month table in the same save: copies that were in step with
// "pz.edb" stay in step and show the new name; copies that were not keep a
// note that sends the window to make them anew.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "accounts/detail_accounts.h"
#include "accounts/general_accounts.h"
#include "chart_fixture.h"
#include "core/unit_tables.h"
#include "support/voucher_copies_check.h"

namespace {

using chartfixture::Account;
using chartfixture::Detail;
using chartfixture::Line;
using chartfixture::Unit;

// 其他货币资金 with its detail 外埠存款 on two vouchers of May 2024, 库存现金 on a third.
void RenameCopiesChart(const Unit& unit) {
  unit.Append("zzkm.edb",
              {Account("库存现金", "真", "kcxj", "1001", 1), Account("其他货币资金", "真", "qthb", "1012", 2)});
  unit.Append("slkm.edb", {Detail("其他货币资金", "外埠存款")});
  unit.Append("pz.edb", {Line(1, "其他货币资金", "其他货币资金", "外埠存款", 10, 0),
                         Line(2, "", "其他货币资金", "外埠存款", 0, 10), Line(3, "库存现金", "库存现金", "", 5, 0)});
}

accounts::ChartOutcome RenameGeneral(const Unit& unit) {
  accounts::GeneralAccountForm form;
  form.name = "其他资金";
  form.number = "1012";
  form.shortcut = "qtzj";
  form.asset = true;
  form.threeColumn = true;
  return accounts::ModifyGeneralAccount(unit.tables, "其他货币资金", form);
}

accounts::ChartOutcome RenameDetail(const Unit& unit) {
  return accounts::ModifyDetailAccount(unit.tables, "其他货币资金", "外埠存款", "信用卡存款", "真");
}

struct RenameCopiesCase {
  const char* what;
  std::function<accounts::ChartOutcome(const Unit&)> rename;
  const char* field;  // where the new name shows
  const char* newName;
};

const RenameCopiesCase kRenameCopiesCases[] = {
    {"general account", RenameGeneral, "核算科目", "其他资金"},
    {"detail account", RenameDetail, "明细科目", "信用卡存款"},
};

// How the copies stood before the rename.
enum class RenameCopiesBefore { InStep, OlderState, ManyVouchers };

// Copies of an older state of "pz.edb" are left to be made anew: their notes
// never come to claim the renamed lines. So are copies of an account on more
// vouchers than are worth following one by one (a new copy costs less).
TEST(AccountRenameCopies, CopiesInStepFollowTheRenameAndOthersAreMadeAnew) {
  for (const RenameCopiesCase& c : kRenameCopiesCases) {
    for (const RenameCopiesBefore before :
         {RenameCopiesBefore::InStep, RenameCopiesBefore::OlderState, RenameCopiesBefore::ManyVouchers}) {
      SCOPED_TRACE(std::string(c.what) + ", case " + std::to_string(static_cast<int>(before)));
      Unit unit;
      RenameCopiesChart(unit);
      if (before == RenameCopiesBefore::ManyVouchers)
        for (int number = 10; number < 80; ++number)
          unit.Append("pz.edb", {Line(number, "其他货币资金", "其他货币资金", "外埠存款", 1, 0)});
      ASSERT_TRUE(testsupport::MakeVoucherCopies(unit.tables, chartfixture::kPassword, 2024, 5));
      // A writer that knew nothing of the copies: "pz.edb" changed, its note dropped.
      if (before == RenameCopiesBefore::OlderState) unit.Append("pz.edb", {Line(4, "库存现金", "库存现金", "", 1, 0)});
      const accounts::ChartOutcome outcome = c.rename(unit);
      ASSERT_TRUE(outcome.ok) << outcome.message;
      const auto renamed = unit.Read("pz.edb", {c.field});
      EXPECT_EQ(std::count(renamed.begin(), renamed.end(), std::vector<std::string>{c.newName}),
                before == RenameCopiesBefore::ManyVouchers ? 72 : 2);
      if (before == RenameCopiesBefore::InStep) {
        EXPECT_TRUE(testsupport::VoucherCopiesInStep(unit.tables, chartfixture::kPassword, 2024, 5));
        // The month table the window shows holds the new name on both lines.
        const auto shown = unit.Read(core::kVoucherMonthTableFile, {c.field});
        EXPECT_EQ(std::count(shown.begin(), shown.end(), std::vector<std::string>{c.newName}), 2);
      } else {
        const testsupport::VoucherCopiesState state =
            testsupport::ReadVoucherCopies(unit.tables, chartfixture::kPassword, 2024, 5);
        EXPECT_FALSE(state.monthInStep);
      }
    }
  }
}

}  // namespace
