/*
 * Drives the voucher print set-up window over an ini file and checks both what it shows and what
 * it writes. Each test opens the window through Run, acts on the form in a callback and then reads
 * the section back with Key. The layout is one comma-separated value whose last five fields are
 * mode, split count, font, colour and rows per page, while the signers and the fixed flag have
 * keys of their own.
 */
#include "printing/voucher_print_setup_window.h"

#include <string>
#include <vector>

#include "platform/forms/dialogs.h"
#include "platform/forms/modal.h"
#include "platform/forms/runtime.h"
#include "platform/ini/ini_file.h"
#include "printing/layout_block.h"
#include "setup_window_fixture.h"

namespace printing {
namespace {

using platform::forms::Form;

class VoucherPrintSetupTest : public testing::SetupWindowTest {
 protected:
  std::string Key(const char* key) { return platform::IniRead(ini, kVoucherSection, key, "<none>"); }
};

TEST_F(VoucherPrintSetupTest, EmptySectionOpensWithTheOpeningDefaults) {
  Run([&] { OpenVoucherPrintSetup(ini); },
      [&](Form& f) {
        EXPECT_EQ(f.Text(kHeaderBox), "0.8");
        EXPECT_EQ(f.ListIndex("方式框"), 0);  // 分页套打
        EXPECT_EQ(f.Text("分割框"), "2");
        EXPECT_EQ(f.Text("字体框"), "仿宋");
        EXPECT_EQ(f.ListIndex("颜色框"), 0);
        EXPECT_EQ(f.Text("每页行"), "6");
        EXPECT_FALSE(f.Checked("选择框1"));
        EXPECT_EQ(f.Text("选择框1"), "不固定填列表尾");
        EXPECT_EQ(f.Text("主管"), "");
        Screenshot(f, "voucher_print_setup");
      });
}

// Rows per page that are none ("0", "abc", blank, beyond a page) are told and nothing is saved.
TEST_F(VoucherPrintSetupTest, RowsPerPageThatAreNoneAreToldAndNothingIsSaved) {
  for (const char* rows : {"0", "abc", "", "100", "-1"}) {
    SCOPED_TRACE(rows);
    // All the inputs share one fixture, so the refusal of the previous one has to go before the
    // count of one message means anything.
    messages.clear();
    Run([&] { OpenVoucherPrintSetup(ini); },
        [&](Form& f) {
          f.SetText("每页行", rows);
          f.Click(kSaveButton);
        });
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "每页行数应为1至99的整数");
    EXPECT_EQ(Key(kLayoutKey), "<none>");
  }
  Run([&] { OpenVoucherPrintSetup(ini); },
      [&](Form& f) {
        f.SetText("每页行", "99");
        f.Click(kSaveButton);
      });
  // The refusal from the last turn of the loop is still in the list, hence back() and not a count.
  EXPECT_EQ(messages.back().text, "完成");
  // Rows per page is the last field of the layout, so the text after the final comma is enough:
  // "...,仿宋,0,99" gives "99".
  EXPECT_EQ(Key(kLayoutKey).substr(Key(kLayoutKey).rfind(',') + 1), "99");
}

// A margin typed and not saved is asked about when the window closes (Esc, 退出 and its ×
// close it alike): 取消 keeps it open with the margin, 否 closes it and saves nothing, 是 saves
// the margin. A window left as it opened closes unasked.
TEST_F(VoucherPrintSetupTest, ALayoutTypedAndNotSavedIsAskedAboutBeforeTheWindowCloses) {
  struct Case {
    int answer;
    bool closes;
    const char* layout;
  };
  // The order of the cases matters because they share one ini file: 取消 and 否 write nothing, so the
  // key is still missing when they are checked, and 是, which writes it, comes last.
  for (const Case& c :
       {Case{platform::forms::kResultCancel, false, "<none>"}, Case{platform::forms::kResultNo, true, "<none>"},
        Case{platform::forms::kResultYes, true, "25,20,15,15,0.8,0.5,0,A4,21.0,29.7,0,2,仿宋,0,6"}}) {
    SCOPED_TRACE(c.answer);
    std::vector<std::string> asked;
    Run([&] { OpenVoucherPrintSetup(ini); },
        [&](Form& f) {
          // While it lives, this handler takes the closing question in place of the one Run
          // installed, so the text lands in asked and the button is the case's own.
          const platform::forms::ScopedModalHandler answer([&](const platform::forms::ModalRequest& r) {
            platform::forms::ModalAnswer a;
            if (r.kind == platform::forms::ModalKind::MessageBox) {
              asked.push_back(r.text);
              a.button = c.answer;
            }
            return a;
          });
          f.SetText(kLeftBox, "25");
          EXPECT_EQ(platform::forms::CloseForm(&f), c.closes);
          if (!c.closes) {
            EXPECT_EQ(f.Text(kLeftBox), "25");
          }
        });
    EXPECT_EQ(asked, std::vector<std::string>{"是否保存当前打印设置？"});
    EXPECT_EQ(Key(kLayoutKey), c.layout);
  }
  bool closed = false;
  // This opens over the layout the last case saved, with 25 as left margin, and an untouched form
  // has nothing to ask about.
  Run([&] { OpenVoucherPrintSetup(ini); }, [&](Form& f) { closed = platform::forms::CloseForm(&f); });
  EXPECT_TRUE(closed) << "nothing typed: the window closes unasked";
}

TEST_F(VoucherPrintSetupTest, ModeFontSignersSavedAndReadBack) {
  Run([&] { OpenVoucherPrintSetup(ini); },
      [&](Form& f) {
        f.SetListIndex("方式框", 1);
        EXPECT_FALSE(f.ReadOnly("分割框"));
        EXPECT_EQ(f.InputMode("分割框"), platform::forms::EditInput::Digits);
        f.SetText("分割框", "3");
        // Mode 2 locks the split box but does not empty it: the 3 typed under mode 1 is still
        // saved, as the twelfth field.
        f.SetListIndex("方式框", 2);
        EXPECT_TRUE(f.ReadOnly("分割框"));
        fontChoice = "Noto Sans CJK";
        f.Click("按钮3");
        EXPECT_EQ(fontOffered, "仿宋");
        EXPECT_EQ(f.Text("字体框"), "Noto Sans CJK");
        f.SetListIndex("颜色框", 1);
        f.SetText("每页行", "8");
        f.Click("选择框1");
        EXPECT_EQ(f.Text("选择框1"), "固定填列表尾");
        f.SetText("主管", "王 五");
        f.SetText("出纳", "李四");
        f.Click(kSaveButton);
      });
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "完成");
  EXPECT_TRUE(messages[0].kit);
  // The font is saved without its blanks, "Noto Sans CJK" becoming "NotoSansCJK", and the second
  // opening shows it in that form.
  EXPECT_EQ(Key(kLayoutKey), "20,20,15,15,0.8,0.5,0,A4,21.0,29.7,2,3,NotoSansCJK,1,8");
  EXPECT_EQ(Key("固定"), "是");
  EXPECT_EQ(Key("主管"), "王 五");  // signer names keep their blanks
  // A signer left blank is written as an empty value while the names are fixed, so the key exists.
  EXPECT_EQ(Key("审核"), "");

  Run([&] { OpenVoucherPrintSetup(ini); },
      [&](Form& f) {
        EXPECT_EQ(f.ListIndex("方式框"), 2);
        EXPECT_EQ(f.Text("字体框"), "NotoSansCJK");
        EXPECT_EQ(f.ListIndex("颜色框"), 1);
        EXPECT_EQ(f.Text("每页行"), "8");
        EXPECT_TRUE(f.Checked("选择框1"));
        EXPECT_EQ(f.Text("主管"), "王 五");
        EXPECT_EQ(f.Text("出纳"), "李四");
        f.Click("选择框1");                  // no longer fixed: only 固定 is written
        EXPECT_EQ(f.Text("主管"), "王 五");  // neither cleared nor disabled
        f.Click(kSaveButton);
      });
  EXPECT_EQ(Key("固定"), "否");
  // Saving without the tick leaves the names of the earlier save in the file, although the next
  // opening does not show them.
  EXPECT_EQ(Key("主管"), "王 五");

  Run([&] { OpenVoucherPrintSetup(ini); },
      [&](Form& f) {
        EXPECT_EQ(f.Text("主管"), "");  // not fixed: the boxes stay empty
        f.Click("选择框1");
        f.Click(kSaveButton);
      });
  EXPECT_EQ(Key("固定"), "是");
  // The boxes were empty when the tick was set again, so saving replaced 王 五 with an empty name.
  EXPECT_EQ(Key("主管"), "");
}

TEST_F(VoucherPrintSetupTest, ResetGivesSplitModeAndKeepsRowsAndSigners) {
  // The fields checked after the reset start from other values, so each return to a default is
  // visible: left margin 10 to 20, mode 2 to 1, split 4 to 2, 黑体 to 仿宋, colour 1 to 0.
  ASSERT_TRUE(platform::IniWrite(ini, kVoucherSection, kLayoutKey, "10,10,10,10,1,1,1,B5,25.0,17.6,2,4,黑体,1,9"));
  Run([&] { OpenVoucherPrintSetup(ini); },
      [&](Form& f) {
        f.SetText("主管", "赵六");
        f.Click(kDefaultsButton);
        EXPECT_EQ(f.Text(kLeftBox), "20");
        EXPECT_EQ(f.ListIndex("间隔"), 0);
        EXPECT_EQ(f.Text(kPaperList), "A4");
        // The reset chooses mode 1, whereas an empty section opens with mode 0.
        EXPECT_EQ(f.ListIndex("方式框"), 1);  // 分割套打
        EXPECT_EQ(f.Text("分割框"), "2");
        EXPECT_EQ(f.Text("字体框"), "仿宋");
        EXPECT_EQ(f.ListIndex("颜色框"), 0);
        EXPECT_EQ(f.Text("每页行"), "9");
        EXPECT_EQ(f.Text("主管"), "赵六");
        f.Click(kExitButton);
      });
  EXPECT_EQ(Key(kLayoutKey), "10,10,10,10,1,1,1,B5,25.0,17.6,2,4,黑体,1,9");  // nothing written
}

TEST_F(VoucherPrintSetupTest, TenFieldLayoutOpensWithEmptyVoucherFields) {
  // Ten fields end with the paper size, so the five voucher fields are absent. Their boxes then
  // open empty and the lists at 0, unlike a missing layout, which opens with 2, 仿宋 and 6.
  ASSERT_TRUE(platform::IniWrite(ini, kVoucherSection, kLayoutKey, "20,20,15,15,8,5,0,A4,21.0,29.7"));
  Run([&] { OpenVoucherPrintSetup(ini); },
      [&](Form& f) {
        EXPECT_EQ(f.ListIndex("方式框"), 0);
        EXPECT_EQ(f.Text("分割框"), "");
        EXPECT_EQ(f.Text("字体框"), "");
        EXPECT_EQ(f.Text("每页行"), "");
        EXPECT_EQ(f.ListIndex("颜色框"), 0);
        fontChoice = "宋体";
        f.Click("按钮3");
        EXPECT_EQ(fontOffered, "仿宋");  // an empty font box starts from 仿宋
      });
}

}  // namespace
}  // namespace printing
