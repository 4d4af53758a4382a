// The print commands as an accountant uses them: 打印 from the voucher window's
// menu (the stored voucher, not the grid's edits; "凭证号不存在，请先保存" for a
// voucher not saved), and the batch window "凭证打印" with its checks, its
// month query and ticked numbers. Every print opens a preview.
#include "vouchers/voucher_print_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QWheelEvent>

#include "platform/forms/dialogs.h"
#include "platform/forms/form.h"
#include "platform/forms/modal.h"
#include "platform/forms/runtime.h"
#include "platform/grid/grid_control.h"
#include "platform/ini/ini_file.h"
#include "platform/report/report_preview.h"
#include "platform/table/table.h"
#include "printing/voucher_print_setup_window.h"
#include "report_fixtures.h"
#include "support/test_support.h"
#include "voucher_fixture.h"
#include "vouchers/voucher_layout.h"
#include "vouchers/voucher_window.h"

namespace {

using platform::forms::Form;
using platform::forms::ModalAnswer;
using platform::forms::ModalKind;
using platform::forms::ModalRequest;
using platform::report::ReportPreviewWindow;

vouchers::VoucherLines PrintVoucher(int month, int number, int n, const std::string& chief = "王主管") {
  vouchers::VoucherLines lines;
  for (int i = 1; i <= n; ++i) {
    vouchers::VoucherLine l =
        voucherfixture::Line(i < n ? "管理费用" : "库存现金", i < n ? 1000 : 0, i < n ? 0 : 1000 * (n - 1));
    l.year = 2026;
    l.month = month;
    l.day = 9;
    l.number = number;
    l.lineNo = i;
    l.narration = "第" + std::to_string(i) + "行";
    l.chief = chief;
    l.attachments = 1;
    lines.push_back(l);
  }
  return lines;
}

vouchers::VoucherLines Join(std::initializer_list<vouchers::VoucherLines> vouchers) {
  vouchers::VoucherLines all;
  for (const auto& v : vouchers) all.insert(all.end(), v.begin(), v.end());
  return all;
}

// The previews open now, taken: the caller looks at them and they close.
std::vector<ReportPreviewWindow*> TakePreviews() {
  std::vector<ReportPreviewWindow*> out;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* preview = qobject_cast<ReportPreviewWindow*>(w); preview && preview->isVisible()) out.push_back(preview);
  for (auto* preview : out) preview->hide();
  return out;
}

std::string FormText(const ReportPreviewWindow& preview, int form, const std::string& name) {
  return reporttest::Text(preview.Laid(), form, name);
}

class VoucherPrintWindowTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (auto* preview : TakePreviews()) preview->close();
    platform::TableCloseAll();
  }

  // The voucher window on month 3 of 2026; `batch` drives the batch print or
  // print set-up window when one opens from it.
  void Run(const std::function<void(Form&)>& drive, const std::function<void(Form&)>& batch = {}) {
    platform::forms::ScopedModalHandler handler([&](const ModalRequest& request) {
      if (request.kind == ModalKind::MessageBox || request.kind == ModalKind::KitMessageBox)
        messages.push_back(request.text);
      if (request.kind == ModalKind::Form && request.form) {
        if (request.form->Name() == vouchers::kBatchPrintWindowName ||
            request.form->Name() == printing::kVoucherPrintSetupWindowName) {
          if (batch) batch(*request.form);
        } else {
          drive(*request.form);
        }
      }
      return ModalAnswer{};
    });
    vouchers::VoucherWindowContext context;
    context.books = place;
    context.operatorName = voucherfixture::kOperator;
    context.year = 2026;
    context.month = 3;
    context.day = 15;
    vouchers::OpenVoucherWindow(context);
  }

  void UseUnit(const vouchers::VoucherLines& stored) { place = voucherfixture::MakeUnit(folder, stored); }
  void Setting(const std::string& key, const std::string& value) {
    ASSERT_TRUE(platform::IniWrite(place.Folder() + "/dycc.ini", "记帐凭证", key, value));
  }

  testsupport::ScopedProgramFolder folder;
  core::UnitBooks place;
  std::vector<std::string> messages;
};

TEST_F(VoucherPrintWindowTest, PrintShowsTheStoredVoucherOrSaysItIsNotSaved) {
  UseUnit(Join({PrintVoucher(3, 1, 2), PrintVoucher(3, 2, 7)}));
  Setting("固定", "是");
  Run([&](Form& form) {
    ASSERT_EQ(form.ListCount(vouchers::kNumberList), 2);  // the last voucher, 2, is shown
    // An edit not saved is not printed.
    form.Grid(vouchers::kVoucherGrid)->model().setText(2, vouchers::kNarrationColumn, "改过未存");
    form.TriggerMenu("&打印");
    auto previews = TakePreviews();
    ASSERT_EQ(previews.size(), 1u);
    const auto& laid = previews[0]->Laid();
    ASSERT_EQ(laid.forms.size(), 2u);  // seven lines: two pages of six rows
    EXPECT_EQ(laid.forms[1].dataRows, 1);
    EXPECT_EQ(laid.forms[1].blankRows, 5);
    EXPECT_EQ(laid.ItemsNamed(0, "摘要").front()->text, "第1行");
    EXPECT_EQ(FormText(*previews[0], 0, "凭证字号"), "2");
    EXPECT_EQ(FormText(*previews[0], 1, "会计主管"), "王主管");  // 固定 = 是
    EXPECT_EQ(laid.title, "Tavrin软件表格打印");
    EXPECT_TRUE(messages.empty());

    form.Grid(vouchers::kVoucherGrid)->model().setText(2, vouchers::kNarrationColumn, "第1行");  // the edit undone
    form.Click("新建");
    form.TriggerMenu("&打印");
    EXPECT_TRUE(TakePreviews().empty());
    EXPECT_EQ(messages, std::vector<std::string>{"凭证号不存在，请先保存"});
  });
}

// Without fixed signers the single voucher's page still names its maker, as a batch page does.
TEST_F(VoucherPrintWindowTest, PrintNamesTheMakerWhenTheSignersAreNotFixed) {
  vouchers::VoucherLines stored = PrintVoucher(3, 1, 2);
  for (auto& line : stored) line.maker = voucherfixture::kOperator;
  UseUnit(stored);
  Run([&](Form& form) {
    ASSERT_EQ(form.ListCount(vouchers::kNumberList), 1);
    form.TriggerMenu("&打印");
    auto previews = TakePreviews();
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(FormText(*previews[0], 0, "制单"), voucherfixture::kOperator);
    EXPECT_EQ(FormText(*previews[0], 0, "会计主管"), "");
    EXPECT_TRUE(messages.empty());
  });
}

TEST_F(VoucherPrintWindowTest, BatchPrintChecksItsBoxesAndPrintsASpanOfMonths) {
  UseUnit(Join({PrintVoucher(3, 2, 2, "甲"), PrintVoucher(3, 1, 3, "乙"), PrintVoucher(4, 1, 2, "丙")}));
  Run([&](Form& form) { vouchers::OpenVoucherBatchPrint(place, form); },
      [&](Form& batch) {
        batch.Click(vouchers::kPrintSpanButton);
        batch.SetText(vouchers::kSpanYearBox, "2026");
        batch.SetText(vouchers::kSpanFirstMonthBox, "4");
        batch.SetText(vouchers::kSpanLastMonthBox, "3");
        batch.Click(vouchers::kPrintSpanButton);
        EXPECT_EQ(messages, (std::vector<std::string>{"没有选择年月日期", "月份填列错误，请修改"}));
        EXPECT_TRUE(TakePreviews().empty());
        messages.clear();

        // Months 3 to 4 without a saved layout: divided pages in sky blue, each voucher in a part.
        batch.SetText(vouchers::kSpanFirstMonthBox, "3");
        batch.SetText(vouchers::kSpanLastMonthBox, "4");
        batch.Click(vouchers::kPrintSpanButton);
        auto previews = TakePreviews();
        ASSERT_EQ(previews.size(), 1u);
        ASSERT_EQ(previews[0]->Laid().forms.size(), 3u);
        EXPECT_EQ(previews[0]->Laid().sheet.formsPerSheet, 3);
        for (int f = 0; f < 3; ++f) {
          EXPECT_EQ(FormText(*previews[0], f, "凭证字号"), (std::vector<std::string>{"2", "1", "1"})[f]);
          EXPECT_EQ(FormText(*previews[0], f, "会计主管"), (std::vector<std::string>{"甲", "乙", "丙"})[f]);
        }

        // A span without vouchers: the empty report, without a word.
        batch.SetText(vouchers::kSpanFirstMonthBox, "5");
        batch.SetText(vouchers::kSpanLastMonthBox, "5");
        batch.Click(vouchers::kPrintSpanButton);
        previews = TakePreviews();
        ASSERT_EQ(previews.size(), 1u);
        EXPECT_EQ(previews[0]->Laid().forms.at(0).dataRows, 0);

        // A print mode without a layout prints nothing, and says nothing.
        Setting("边距文本", "20,20,15,15,0.8,0.5,0,A4,21.0,29.7,3,2,仿宋,0,6");
        batch.SetText(vouchers::kSpanFirstMonthBox, "3");
        batch.Click(vouchers::kPrintSpanButton);
        EXPECT_TRUE(TakePreviews().empty());
        EXPECT_TRUE(messages.empty());

        // The wheel steps a box from 0 when it is empty, past the spin range.
        batch.SetText(vouchers::kSpanLastMonthBox, "");
        QWidget* box = batch.Control(vouchers::kSpanLastMonthBox);
        for (int n = 0; n < 2; ++n) {
          QWheelEvent wheel(QPointF(5, 5), box->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                            Qt::NoModifier, Qt::NoScrollPhase, false);
          QCoreApplication::sendEvent(box, &wheel);
        }
        EXPECT_EQ(batch.Text(vouchers::kSpanLastMonthBox), "-2");
        platform::forms::GrabWindow(batch.Window(), testsupport::OutputFolder("vouchers") + "/batch_print.png");
      });
}

TEST_F(VoucherPrintWindowTest, BatchPrintOfTheTickedNumbersOfAMonth) {
  UseUnit(Join({PrintVoucher(3, 2, 2), PrintVoucher(4, 7, 2), PrintVoucher(3, 1, 3)}));
  Setting("边距文本", "20,20,15,15,0.8,0.5,0,A4,21.0,29.7,0,2,仿宋,1,6");  // 分页套打, dark green
  Run([&](Form& form) { vouchers::OpenVoucherBatchPrint(place, form); },
      [&](Form& batch) {
        batch.Click(vouchers::kPrintTickedButton);
        batch.Click(vouchers::kQueryButton);
        EXPECT_EQ(messages, (std::vector<std::string>{"没有打印的项目", "没有选择年月日期"}));
        messages.clear();

        batch.SetText(vouchers::kQueryYearBox, "2026");
        batch.SetText(vouchers::kQueryMonthBox, "3");
        batch.Click(vouchers::kQueryButton);
        ASSERT_EQ(batch.ListCount(vouchers::kNumberCheckList), 2);  // in the order the vouchers stand
        EXPECT_EQ(batch.ListItemText(vouchers::kNumberCheckList, 0), "2");
        EXPECT_EQ(batch.ListItemText(vouchers::kNumberCheckList, 1), "1");

        batch.Click(vouchers::kPrintTickedButton);  // nothing ticked: nothing, without a word
        EXPECT_TRUE(TakePreviews().empty());

        batch.SetListItemChecked(vouchers::kNumberCheckList, 1, true);
        batch.SetText(vouchers::kQueryMonthBox, "4");  // changed since the query: the query's list counts
        batch.Click(vouchers::kPrintTickedButton);
        auto previews = TakePreviews();
        ASSERT_EQ(previews.size(), 1u);
        ASSERT_EQ(previews[0]->Laid().forms.size(), 1u);
        EXPECT_EQ(FormText(*previews[0], 0, "凭证字号"), "1");
        EXPECT_EQ(previews[0]->Laid().forms[0].dataRows, 3);
        platform::forms::GrabWindow(batch.Window(), testsupport::OutputFolder("vouchers") + "/batch_ticked.png");

        // A month without vouchers empties the list without a word.
        batch.SetText(vouchers::kQueryMonthBox, "6");
        batch.Click(vouchers::kQueryButton);
        EXPECT_EQ(batch.ListCount(vouchers::kNumberCheckList), 0);
        EXPECT_TRUE(messages.empty());
      });
}

// 设置 edits the unit's layout; the next batch print follows it.
TEST_F(VoucherPrintWindowTest, TheSetUpChoosesTheBatchLayout) {
  UseUnit(Join({PrintVoucher(3, 1, 2), PrintVoucher(3, 2, 1)}));
  Run([&](Form&) { vouchers::ShowVoucherPrintSetup(place); },
      [&](Form& setup) {
        setup.SetListIndex("方式框", 2);  // 整页打印
        setup.SetListIndex("颜色框", 1);  // 墨绿色
        setup.Click("保存");
      });
  EXPECT_EQ(messages, std::vector<std::string>{"完成"});
  Run([&](Form& form) { vouchers::OpenVoucherBatchPrint(place, form); },
      [&](Form& batch) {
        batch.SetText(vouchers::kSpanYearBox, "2026");
        batch.SetText(vouchers::kSpanFirstMonthBox, "3");
        batch.SetText(vouchers::kSpanLastMonthBox, "3");
        batch.Click(vouchers::kPrintSpanButton);
        auto previews = TakePreviews();
        ASSERT_EQ(previews.size(), 1u);
        const auto& laid = previews[0]->Laid();
        ASSERT_EQ(laid.forms.size(), 2u);  // a whole page each, no blank rows
        EXPECT_EQ(laid.forms[0].blankRows, 0);
        EXPECT_EQ(laid.forms[1].dataRows, 1);
        const auto titles = laid.ItemsNamed(0, "标题");
        ASSERT_EQ(titles.size(), 1u);
        EXPECT_EQ(titles[0]->foreground, 0xFF006600u);
      });
}

TEST_F(VoucherPrintWindowTest, AnEmptyVoucherTableHasNothingToPrint) {
  UseUnit({});
  Run([&](Form& form) { vouchers::OpenVoucherBatchPrint(place, form); },
      [&](Form& batch) {
        for (const char* box : {vouchers::kSpanYearBox, vouchers::kQueryYearBox}) batch.SetText(box, "2026");
        for (const char* box : {vouchers::kSpanFirstMonthBox, vouchers::kSpanLastMonthBox, vouchers::kQueryMonthBox})
          batch.SetText(box, "3");
        batch.Click(vouchers::kPrintSpanButton);
        batch.Click(vouchers::kQueryButton);
        EXPECT_EQ(messages, (std::vector<std::string>{"没有打印记录", "没有打印记录"}));
        EXPECT_TRUE(TakePreviews().empty());
      });
}

}  // namespace
