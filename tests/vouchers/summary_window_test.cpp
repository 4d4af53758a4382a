// The summary window 科目汇总表 over a small unit as an accountant uses it:
// the month line and list at load, the month picker, 汇总 with its refusals,
// 保存 / 修改 / 删除 with their messages, a stored summary chosen from the
// list filling the boxes, 修改 right after opening leaving the stored summary
// alone, and 年末结转 opening the carry-forward window.
#include "vouchers/summary_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <algorithm>

#include "ledgers/carry_forward_window.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/form.h"
#include "platform/forms/modal.h"
#include "platform/forms/runtime.h"
#include "platform/fs/file_io.h"
#include "platform/fs/file_ops.h"
#include "platform/report/report_preview.h"
#include "platform/report/report_viewer.h"
#include "platform/table/table.h"
#include "report_fixtures.h"
#include "support/table_damage.h"
#include "voucher_fixture.h"
#include "vouchers/summary_tables.h"

namespace {

using voucherfixture::MayLine;

using platform::forms::Form;
using platform::forms::ModalAnswer;
using platform::forms::ModalKind;
using platform::forms::ModalRequest;
using Texts = std::vector<std::string>;

// Works the summary window through its controls and checks what it shows, says and stores. Run
// opens the window under a modal handler; the handler passes the shown form to the test's script,
// answers message boxes, keeps their texts in order, and closes the form when the script returns.
// Tests then compare the kept messages and the stored table. Fixture members carry state between
// script and handler, so anything a script relies on must be set before the click that needs it.
class SummaryWindowTest : public ::testing::Test {
 protected:
  // Runs before the fixture's members are destroyed, so no table is still open when the program
  // folder goes.
  void TearDown() override { platform::TableCloseAll(); }

  // Opens the window; `drive` works it once it shows. Message boxes are kept
  // and answered with their first button; other windows it opens are kept by name.
  void Run(const std::function<void(Form&)>& drive) {
    // The handler holds only while Run is on the stack; it captures `drive` and the fixture by
    // reference.
    platform::forms::ScopedModalHandler handler([&](const ModalRequest& request) {
      const bool box = request.kind == ModalKind::MessageBox || request.kind == ModalKind::KitMessageBox;
      // Questions are kept here as well, before they are answered, so a test's expected messages
      // list them among the plain notices.
      if (box) messages.push_back(request.text);
      // Only a box offering 是 takes the test's answer, and it is read when the box appears: a
      // script can switch from 否 to 是 between two clicks.
      if (box && std::find(request.choices.begin(), request.choices.end(), "是") != request.choices.end())
        return ModalAnswer{answerToQuestions};
      if (request.kind == ModalKind::Form && request.form) {
        if (request.form->Name() == vouchers::kSummaryWindowName) {
          // Events still queued from opening are handled first, so the script meets the window in
          // its settled state.
          platform::forms::ProcessEvents();
          drive(*request.form);
        } else {
          opened.push_back(request.form->Name());
          // An empty std::function throws when called, and most tests leave this one unset.
          if (other) other(*request.form);
        }
        // Closing here serves both kinds of form. A failed ASSERT in a script leaves only the
        // script's lambda, so the window is closed even then.
        platform::forms::CloseForm(request.form);
      }
      return ModalAnswer{};
    });
    vouchers::SummaryWindowContext context;
    context.books = place;
    context.year = 2024;
    context.month = 5;
    // The day reaches the stored postings: a summary computed in this window is saved with day 31.
    context.day = 31;
    vouchers::OpenSummaryWindow(context);
  }

  // The boxes are indexed year 0, month 1, first voucher 2, last voucher 3, summary number 4; year
  // and month stay as loaded.
  static void SetRange(Form& form, const std::string& first, const std::string& last, const std::string& number) {
    form.SetText(vouchers::kSummaryBoxes[2], first);
    form.SetText(vouchers::kSummaryBoxes[3], last);
    form.SetText(vouchers::kSummaryBoxes[4], number);
  }
  // Includes the hint and the blank line at entries 0 and 1, so the first stored summary is entry
  // 2.
  static Texts List(Form& form) {
    Texts items;
    for (int i = 0; i < form.ListCount(vouchers::kSummaryList); ++i)
      items.push_back(form.ListItemText(vouchers::kSummaryList, i));
    return items;
  }
  static void Choose(Form& form, int entry) { form.SetListIndex(vouchers::kSummaryList, entry); }
  // Looks at the first page only and drops the blank rows that pad it, leaving the accounts in
  // printed order.
  static Texts ShownAccounts(Form& form) {
    Texts accounts;
    for (const std::string& a : reporttest::Texts(form.ReportViewer(vouchers::kSummaryViewer)->Laid(), 0, "总账科目"))
      if (!a.empty()) accounts.push_back(a);
    return accounts;
  }
  std::vector<std::string> Stored() const { return voucherfixture::Rows(place.Summaries()); }

  testsupport::ScopedProgramFolder folder;
  // Vouchers 1, 2 and 5 on days 3, 9 and 28, each balanced. The gap at 3 and 4 tells the highest
  // number, 5, from the number of vouchers, 3.
  core::UnitBooks place =
      voucherfixture::MakeUnit(folder, {MayLine(1, 3, "库存现金", 10000, 0), MayLine(1, 3, "应收账款", 0, 10000),
                                        MayLine(2, 9, "管理费用", 2550, 0), MayLine(2, 9, "库存现金", 0, 2550),
                                        MayLine(5, 28, "银行存款", 500, 0), MayLine(5, 28, "库存现金", 0, 500)});
  Texts messages;
  int answerToQuestions = platform::forms::kResultYes;  // a 是/否 question's answer
  Texts opened;
  std::function<void(Form&)> other;
};

TEST_F(SummaryWindowTest, WithoutVouchersTheWindowSaysSoAndCloses) {
  ASSERT_TRUE(platform::DeleteFileAt(place.VoucherLines()));
  // Without this flag the test could not tell a window that never showed from one that showed and
  // did nothing.
  bool shown = false;
  Run([&](Form&) { shown = true; });
  EXPECT_FALSE(shown);
  EXPECT_EQ(messages, Texts{"尚未创建本年凭证，因此也不能汇总"});
}

// Over voucher lines that cannot be read the count line says there is no
// count, and the strip above the summary says why, whole and naming the file.
TEST_F(SummaryWindowTest, AMonthThatCannotBeCountedIsSaidWholeAboveTheSummary) {
  // The fixture wrote this file through the table layer, so its tables are closed before the bytes
  // beneath them change.
  platform::TableCloseAll();
  testsupport::DamageRecordBlocks(place.VoucherLines());
  Run([&](Form& form) {
    EXPECT_EQ(form.Text(vouchers::kSummaryCountLabel), vouchers::kUncountedMonth);
    const std::string notice = form.Text(vouchers::kSummaryNotice);
    // rfind with position 0 can match only at the start, so this asks whether the notice begins
    // with the text.
    EXPECT_EQ(notice.rfind("无法读取凭证表：", 0), 0u) << notice;
    EXPECT_NE(notice.find("pz.edb"), std::string::npos) << notice;
    EXPECT_TRUE(form.Visible(vouchers::kSummaryNotice));
    for (const char* label : {vouchers::kSummaryCountLabel, vouchers::kSummaryNotice}) {
      const auto* shown = qobject_cast<QLabel*>(form.Control(label));
      ASSERT_NE(shown, nullptr) << label;
      // The text is measured in the label's own font; wider than the label, it would be cut off on
      // screen though Text still returned it whole.
      EXPECT_LE(QFontMetrics(shown->font()).horizontalAdvance(shown->text()), shown->width()) << label << " cut";
    }
  });
  // The failure is told in the window alone, with no message box.
  EXPECT_EQ(messages, Texts{});
}

TEST_F(SummaryWindowTest, LoadsTheMonthAndPicksAnother) {
  Run([&](Form& form) {
    EXPECT_EQ(form.Text(vouchers::kSummaryBoxes[0]), "2024");
    EXPECT_EQ(form.Text(vouchers::kSummaryBoxes[1]), "5");
    EXPECT_FALSE(form.ReadOnly(vouchers::kSummaryBoxes[1])) << "a month is typed too";
    // The fourth signer's box cannot be typed in, yet a stored summary still fills it, as a later
    // test shows.
    EXPECT_FALSE(form.Enabled(vouchers::kSummarySigners[3]));
    EXPECT_EQ(form.Text(vouchers::kSummaryCountLabel), "2024年5月共有凭证5张");  // the highest number, not a count
    EXPECT_EQ(List(form), (Texts{"    双击查看汇总记录", ""}));
    EXPECT_TRUE(form.ReportViewer(vouchers::kSummaryViewer)->IsRunning());

    // A click on the month box shows the picker, a second hides it; a pick sets the month.
    EXPECT_FALSE(form.Visible(vouchers::kMonthPicker));
    platform::forms::Event click;
    click.kind = platform::forms::EventKind::MouseDown;
    click.control = vouchers::kSummaryBoxes[1];
    click.button = 1;
    form.Fire(click);
    EXPECT_TRUE(form.Visible(vouchers::kMonthPicker));
    form.Fire(click);
    EXPECT_FALSE(form.Visible(vouchers::kMonthPicker));
    form.Fire(click);
    // Picker entries count from 0, so entry 3 is April. The pick also hides the picker and counts
    // the month anew; April has no lines and gives 0.
    form.SetListIndex(vouchers::kMonthPicker, 3);
    EXPECT_EQ(form.Text(vouchers::kSummaryBoxes[1]), "4");
    EXPECT_FALSE(form.Visible(vouchers::kMonthPicker));
    EXPECT_EQ(form.Text(vouchers::kSummaryCountLabel), "2024年4月共有凭证0张");

    // The wheel counts a number box up from an empty one, without a limit.
    platform::forms::Event wheel;
    wheel.kind = platform::forms::EventKind::Wheel;
    wheel.control = vouchers::kSummaryBoxes[3];
    wheel.delta = 1;
    form.Fire(wheel);
    // One step up from the empty box gives 2, not 1.
    EXPECT_EQ(form.Text(vouchers::kSummaryBoxes[3]), "2");
    form.SetText(vouchers::kSummaryBoxes[3], "99");
    form.Fire(wheel);
    EXPECT_EQ(form.Text(vouchers::kSummaryBoxes[3]), "100");
  });
  EXPECT_EQ(messages, Texts{});
}

TEST_F(SummaryWindowTest, SummarisesSavesModifiesAndRefusesAsItShould) {
  Run([&](Form& form) {
    // Each refusal adds one message, in click order. This first click gives 年月起始号码不能空.
    form.Click("汇总");  // the range boxes are empty
    SetRange(form, "3", "2", "1");
    form.Click("汇总");
    // The range is in order, but 6 lies above the month's highest voucher number, 5.
    SetRange(form, "1", "6", "1");
    form.Click("汇总");
    SetRange(form, "1", "2", "1");
    form.SetText(vouchers::kSummarySigners[0], "张");
    form.Click("汇总");
    // Accounts stand in the order they first occur: voucher 2's 库存现金 line joins the posting begun
    // by voucher 1, so only 管理费用 is added after it.
    EXPECT_EQ(ShownAccounts(form), (Texts{"库存现金", "应收账款", "管理费用"}));
    form.Click("保存");
    // The number is now taken, so a second save is refused as a repeat and does not overwrite.
    form.Click("保存");
    EXPECT_EQ(List(form).back(), "汇1号  1-2号  3-9 日");

    // Number 2: vouchers 1 to 5; then 修改 makes it vouchers 5 to 5.
    SetRange(form, "1", "5", "2");
    form.Click("修改");  // not stored yet
    form.Click("汇总");
    form.Click("保存");
    SetRange(form, "5", "5", "2");
    // 修改 stores what was last computed, so the new range has to be summarised before it.
    form.Click("汇总");
    form.Click("修改");
    EXPECT_EQ(ShownAccounts(form), (Texts{"银行存款", "库存现金"}));
    form.SetText(vouchers::kSummaryBoxes[4], "");
    form.Click("保存");
  });
  // Nine messages for the eleven clicks: the 汇总 clicks that succeed say nothing.
  EXPECT_EQ(messages, (Texts{"年月起始号码不能空", "凭证号序列错误", "凭证尾号超出范围，请修改", "保存成功",
                             "汇总号重复，请修改", "汇总号不存在，请先保存", "保存成功", "修改成功", "汇总号不能空"}));
  const auto two = vouchers::ReadSummary(place, {2024, 5, 2});
  ASSERT_TRUE(two);
  ASSERT_EQ(two->size(), 2u);
  // The memo holds first and last voucher, first and last day, then the four signers, joined by &.
  // Only voucher 5 of day 28 is in range, and only the first signer was filled in.
  EXPECT_EQ((*two)[0].memo, "5&5&28&28 &张&&&");
  EXPECT_EQ((*two)[0].debit, core::Money::Cents(500));
  EXPECT_EQ((*two)[0].day, 31);
  // Changing summary 2 left summary 1 with its vouchers 1-2 and days 3-9.
  EXPECT_EQ(vouchers::ReadSummary(place, {2024, 5, 1})->front().memo, "1&2&3&9 &张&&&");
}

TEST_F(SummaryWindowTest, AStoredSummaryFillsTheBoxesAndAModifyRightAfterOpeningKeepsIt) {
  const auto lines = vouchers::ReadMonthLines(place, 2024, 5);
  // Saved with day 30 while the window works with day 31, so postings computed anew by the window
  // would differ from these.
  for (auto [from, to, number] : {std::tuple{"1", "1", "7"}, {"2", "2", "8"}, {"5", "5", "9"}})
    ASSERT_EQ(vouchers::SaveSummary(place, vouchers::SummariseVouchers(
                                               {"2024", "5", from, to, number, {"张", "李", "王", "赵"}}, *lines, 30)
                                               .postings),
              vouchers::SummarySave::Saved);
  const Texts before = Stored();
  Run([&](Form& form) {
    EXPECT_EQ(List(form), (Texts{"    双击查看汇总记录", "", "汇7号  1-1号  3-3 日", "汇8号  2-2号  9-9 日",
                                 "汇9号  5-5号  28-28 日"}));
    // Entry 3 is summary 8, after the hint, the blank line and summary 7.
    Choose(form, 3);
    EXPECT_EQ(form.Text(vouchers::kSummaryBoxes[2]), "2");
    EXPECT_EQ(form.Text(vouchers::kSummaryBoxes[3]), "2");
    EXPECT_EQ(form.Text(vouchers::kSummaryBoxes[4]), "8");
    EXPECT_EQ(form.Text(vouchers::kSummarySigners[3]), "赵");
    EXPECT_EQ(ShownAccounts(form), (Texts{"管理费用", "库存现金"}));
    platform::forms::GrabWindow(form.Window(), testsupport::OutputFolder("vouchers") + "/summary_window.png");

    // 打印 previews the summary shown.
    form.Click("打印");
    platform::report::ReportPreviewWindow* preview = nullptr;
    // The preview does not come through the modal handler, so it is looked for among the
    // application's top-level windows; hidden ones are passed over.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* p = qobject_cast<platform::report::ReportPreviewWindow*>(w); p && p->isVisible()) preview = p;
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(reporttest::Text(preview->Laid(), 0, "号"), "汇  8  号");
    // Run closes only the forms given to its handler, so the script closes the preview itself.
    preview->close();

    form.Click("修改");  // nothing computed in this window: the stored summary is kept as shown
  });
  EXPECT_EQ(messages, Texts{"修改成功"});
  EXPECT_EQ(Stored(), before);
}

TEST_F(SummaryWindowTest, AStoredSummaryItsVouchersNoLongerGiveIsMarkedInTheListAndAboveUntilKeptAgain) {
  // Summary 8 was kept while voucher 2 still had 26.00 where it now has 25.50.
  core::Reading<vouchers::SummaryLines> lines = vouchers::ReadMonthLines(place, 2024, 5);
  ASSERT_TRUE(lines);
  vouchers::SummaryLines then = *lines;
  // Changes whichever side holds the amount: the debit of 管理费用 and the credit of 库存现金 both become
  // 26.00, so voucher 2 stays balanced. Only this copy changes; the voucher table keeps 25.50.
  for (vouchers::SummaryLine& line : then)
    if (line.number == 2) (line.debit == core::Money{} ? line.credit : line.debit) = core::Money::Cents(2600);
  ASSERT_EQ(
      vouchers::SaveSummary(place, vouchers::SummariseVouchers({"2024", "5", "1", "1", "7", {}}, *lines, 30).postings),
      vouchers::SummarySave::Saved);
  ASSERT_EQ(
      vouchers::SaveSummary(place, vouchers::SummariseVouchers({"2024", "5", "2", "2", "8", {}}, then, 30).postings),
      vouchers::SummarySave::Saved);
  const std::string notice = "汇8号汇总后其中的凭证已有更改，本汇总与凭证不符，请重新汇总后修改";
  const auto marked = [](const std::string& entry) { return entry.ends_with(vouchers::kOutdatedEntryMark); };
  Run([&](Form& form) {
    EXPECT_FALSE(form.Visible(vouchers::kSummaryNotice)) << "nothing shown yet";
    // The list marks summary 8 before it is chosen, and only it.
    ASSERT_EQ(List(form).size(), 4u);
    EXPECT_FALSE(marked(List(form)[2])) << List(form)[2];
    EXPECT_TRUE(marked(List(form)[3])) << List(form)[3];
    platform::forms::GrabWindow(form.Window(), testsupport::OutputFolder("vouchers") + "/summary_list_marked.png");
    Choose(form, 3);
    EXPECT_TRUE(form.Visible(vouchers::kSummaryNotice));
    EXPECT_EQ(form.Text(vouchers::kSummaryNotice), notice);
    // The strip must end at or above the viewer's top edge, or it would cover part of the summary.
    EXPECT_LE(form.Geometry(vouchers::kSummaryNotice).bottom(), form.Geometry(vouchers::kSummaryViewer).top())
        << "above the summary";
    platform::forms::GrabWindow(form.Window(), testsupport::OutputFolder("vouchers") + "/summary_window_notice.png");

    // Choosing a summary that still agrees with its vouchers takes down the notice left by the one
    // before.
    Choose(form, 2);  // summary 7: its voucher is untouched
    EXPECT_FALSE(form.Visible(vouchers::kSummaryNotice));

    Choose(form, 3);
    form.Click("汇总");  // the boxes hold 2-2 under 8: the vouchers as they are now
    EXPECT_FALSE(form.Visible(vouchers::kSummaryNotice));
    form.Click("修改");
    // Going away and back loads summary 8 from the table again, so the check rests on what was
    // stored and not on the computation still on screen.
    Choose(form, 2);
    Choose(form, 3);
    EXPECT_FALSE(form.Visible(vouchers::kSummaryNotice)) << "kept again under its number";
    EXPECT_FALSE(marked(List(form)[3])) << List(form)[3];
    EXPECT_EQ(ShownAccounts(form), (Texts{"管理费用", "库存现金"}));
  });
  EXPECT_EQ(messages, Texts{"修改成功"});
  // The first posting is 管理费用, whose debit went from the saved 26.00 to the voucher's 25.50.
  EXPECT_EQ(vouchers::ReadSummary(place, {2024, 5, 8})->front().debit, core::Money::Cents(2550));
}

TEST_F(SummaryWindowTest, DeletingReselectsANeighbourAndTheLastEmptiesTheNumber) {
  const auto lines = vouchers::ReadMonthLines(place, 2024, 5);
  for (auto [from, to, number] : {std::tuple{"1", "1", "7"}, {"2", "2", "8"}, {"5", "5", "9"}})
    ASSERT_EQ(vouchers::SaveSummary(
                  place, vouchers::SummariseVouchers({"2024", "5", from, to, number, {}}, *lines, 30).postings),
              vouchers::SummarySave::Saved);
  Run([&](Form& form) {
    // The typed number decides what 删除 acts on; with no list entry chosen, 6 is looked up and not
    // found.
    form.SetText(vouchers::kSummaryBoxes[4], "6");
    form.Click("删除");  // no summary 6: nothing to ask about
    Choose(form, 4);
    answerToQuestions = platform::forms::kResultNo;
    form.Click("删除");  // 否 keeps it
    EXPECT_EQ(List(form).size(), 5u);
    answerToQuestions = platform::forms::kResultYes;
    // Entry 4 was the last of five. Four remain, so the choice falls back to entry 3, summary 8,
    // and the boxes follow it.
    form.Click("删除");  // the last entry: the one before it is shown
    EXPECT_EQ(List(form).size(), 4u);
    EXPECT_EQ(form.ListIndex(vouchers::kSummaryList), 3);
    EXPECT_EQ(form.Text(vouchers::kSummaryBoxes[4]), "8");
    Choose(form, 2);
    // Summary 8 moves up from entry 3 into the freed place, so the index stays 2 while the summary
    // shown changes.
    form.Click("删除");  // entry 2: the new entry 2
    EXPECT_EQ(form.ListIndex(vouchers::kSummaryList), 2);
    EXPECT_EQ(form.Text(vouchers::kSummaryBoxes[4]), "8");
    form.Click("删除");  // the only one left
    // Only the hint and the blank line remain; neither is a summary, so the number box is emptied
    // and the viewer stops.
    EXPECT_EQ(List(form).size(), 2u);
    EXPECT_EQ(form.Text(vouchers::kSummaryBoxes[4]), "");
    EXPECT_FALSE(form.ReportViewer(vouchers::kSummaryViewer)->IsRunning());
  });
  // 汇9号 is asked about twice, first answered 否 and then 是, and only the second is followed by
  // 删除成功.
  EXPECT_EQ(messages, (Texts{"汇总号不存在", "是否删除汇9号汇总?", "是否删除汇9号汇总?", "删除成功",
                             "是否删除汇7号汇总?", "删除成功", "是否删除汇8号汇总?", "删除成功"}));
  EXPECT_EQ(Stored().size(), 0u);
}

TEST_F(SummaryWindowTest, YearEndButtonOpensTheCarryForwardThroughItsHook) {
  Run([&](Form& form) { form.Click("年末结转"); });
  EXPECT_TRUE(opened.empty()) << "nothing wired, nothing opened";

  std::string booksFolder;
  // The hook is set for the whole program, not for one window, and this one refers to a local of
  // the test.
  vouchers::SetYearEndCarryForward([&](const core::UnitBooks& books, int year, int month) {
    booksFolder = books.Folder();
    ledgers::OpenCarryForwardWindow(books, year, month);
  });
  // Runs while the carry-forward window is open and checks that it received the summary window's
  // year and month.
  other = [](Form& carry) {
    EXPECT_EQ(carry.Text(ledgers::kCarryYearBox), "2024");
    EXPECT_EQ(carry.Text(ledgers::kCarryMonthBox), "5");
  };
  Run([&](Form& form) { form.Click("年末结转"); });
  // Must come before `booksFolder` goes out of scope, or the hook would keep a dangling reference
  // and later tests would find it wired.
  vouchers::SetYearEndCarryForward(nullptr);
  EXPECT_EQ(opened, Texts{ledgers::kCarryForwardWindowName});
  EXPECT_EQ(booksFolder, place.Folder());
}

}  // namespace
