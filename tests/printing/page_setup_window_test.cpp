/*
 * Opens the page setup window on a temporary ini file and checks what it shows, what it refuses
 * and what it stores. Each run passes an opening call and a body that works the form; afterwards
 * the tests look at the collected messages and the stored line. Boxes are filled from the saved
 * layout, or from the opener's default if there is none. Saving checks the boxes and writes ten
 * fields, while the defaults button changes the boxes alone.
 */
#include "printing/page_setup_window.h"

#include "platform/ini/ini_file.h"
#include "platform/print/printer_papers.h"
#include "printing/layout_block.h"
#include "setup_window_fixture.h"

namespace printing {
namespace {

using platform::forms::Form;

// The papers offered can depend on the printer, so tests look a name up instead of fixing its
// position. The result is -1 when the name is not listed.
int PaperIndex(Form& f, const std::string& name) {
  for (int i = 0; i < f.ListCount(kPaperList); ++i)
    if (f.ListItemText(kPaperList, i) == name) return i;
  return -1;
}

// The marker tells a key that was never written from one stored with an empty value.
std::string Stored(const std::string& ini, const std::string& section) {
  return platform::IniRead(ini, section, kLayoutKey, "<none>");
}

class PageSetupWindowTest : public testing::SetupWindowTest {};

TEST_F(PageSetupWindowTest, EditsSavesAndReadsBack) {
  Run([&] { OpenPageSetup(ini, "多栏格式", "22,2,27,9,0.8,0.5,1,A4,21.0,29.7"); },
      [&](Form& f) {
        EXPECT_EQ(f.Caption(), "打印设置");
        EXPECT_EQ(f.Text(kLeftBox), "22");  // nothing saved: the opener's default
        // The seventh field of the default, 1, selects landscape, the second entry of this list.
        EXPECT_EQ(f.ListIndex("间隔"), 1);
        f.SetText(kLeftBox, "30");
        f.SetText(kHeaderBox, "1.5");
        f.SetListIndex("间隔", 1);
        ASSERT_GE(PaperIndex(f, "B5"), 0);
        // B5 is 17.6 by 25.0 upright, so landscape puts 25.0 in the width box.
        f.SetListIndex(kPaperList, PaperIndex(f, "B5"));  // landscape: swapped
        EXPECT_EQ(f.Text(kPaperWidthBox), "25.0");
        EXPECT_EQ(f.Text(kPaperHeightBox), "17.6");
        // Saving leaves the window open, which is why it can still be pictured and then has to be
        // left with the exit button.
        f.Click(kSaveButton);
        Screenshot(f, "page_setup");
        f.Click(kExitButton);
      });
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "完成");
  EXPECT_TRUE(messages[0].kit);
  // The left margin, header and paper fields differ from the default; the untouched ones are
  // written back as they were read.
  EXPECT_EQ(Stored(ini, "多栏格式"), "30,2,27,9,1.5,0.5,1,B5,25.0,17.6");

  // The same default is passed again, so seeing 30 and B5 proves that the saved layout wins over
  // it.
  Run([&] { OpenPageSetup(ini, "多栏格式", "22,2,27,9,0.8,0.5,1,A4,21.0,29.7"); },
      [&](Form& f) {
        EXPECT_EQ(f.Text(kLeftBox), "30");
        EXPECT_EQ(f.Text(kHeaderBox), "1.5");
        EXPECT_EQ(f.ListIndex("间隔"), 1);
        EXPECT_EQ(f.Text(kPaperList), "B5");
        EXPECT_EQ(f.Text(kPaperHeightBox), "17.6");
      });
}

TEST_F(PageSetupWindowTest, WithoutDefaultEverythingIsEmptyAndResetStoresNothing) {
  Run([&] { OpenPageSetup(ini, "总账"); },
      [&](Form& f) {
        if (!platform::print::HasPrinter()) {  // no printer: the built-in papers, silently
          std::vector<std::string> papers;
          for (int i = 0; i < f.ListCount(kPaperList); ++i) papers.push_back(f.ListItemText(kPaperList, i));
          EXPECT_EQ(papers, BuiltInPaperNames());
        }
        for (const char* box : {kLeftBox, kRightBox, kTopBox, kBottomBox, kHeaderBox, kFooterBox, kPaperWidthBox})
          EXPECT_EQ(f.Text(box), "") << box;
        EXPECT_EQ(f.ListIndex("间隔"), 0);
        f.SetText(kLeftBox, "5");
        // The button refills the boxes from the opener's default. None was given here, so the 5
        // just typed gives way to an empty box.
        f.Click(kDefaultsButton);
        EXPECT_EQ(f.Text(kLeftBox), "");
        f.Click(kExitButton);
      });
  EXPECT_TRUE(messages.empty());
  // Neither the reset nor the exit writes the file, so the key is still missing.
  EXPECT_EQ(Stored(ini, "总账"), "<none>");
}

TEST_F(PageSetupWindowTest, CustomPaperTakesTheSizeReadAtOpening) {
  ASSERT_TRUE(platform::IniWrite(ini, "总账", kLayoutKey, "20,20,15,15,8,5,0,自定义,24.1,14"));
  Run([&] { OpenPageSetup(ini, "总账", "20,20,15,15,8,5,0,A4,21.0,29.7"); },
      [&](Form& f) {
        LayoutBlock block(f, "间隔");
        EXPECT_EQ(f.Text(kPaperWidthBox), "24.1");
        EXPECT_FALSE(block.PaperSizeEditable());  // opening does not run the paper choice
        // Grey marks a paper box closed to typing and white an open one; the colour changes
        // together with PaperSizeEditable.
        EXPECT_EQ(f.BackColour(kPaperWidthBox), 0xECECEC);
        f.Click(kDefaultsButton);
        EXPECT_EQ(f.Text(kPaperWidthBox), "21.0");
        // Choosing 自定义 brings back the stored 24.1 by 14 even though the reset has just put the A4
        // size in the boxes.
        f.SetListIndex(kPaperList, PaperIndex(f, "自定义"));
        EXPECT_EQ(f.Text(kPaperWidthBox), "24.1");  // the opening's, not the default's
        EXPECT_EQ(f.Text(kPaperHeightBox), "14");
        EXPECT_TRUE(block.PaperSizeEditable());
        for (const char* box : {kPaperWidthBox, kPaperHeightBox}) {
          EXPECT_EQ(f.BackColour(box), 0xFFFFFF) << box;
          EXPECT_EQ(f.InputMode(box), platform::forms::EditInput::DigitsAndPoint) << box;
        }
        f.SetText(kPaperWidthBox, "21");
        f.Click(kSaveButton);
      });
  // The typed width is stored as it stands, 21 and not 21.0, beside the height of 14 that came
  // back with the choice.
  EXPECT_EQ(Stored(ini, "总账"), "20,20,15,15,8,5,0,自定义,21,14");
}

// A margin or a custom paper size that reads as no figure is named, and the
// layout stored before stays.
TEST_F(PageSetupWindowTest, ABoxThatIsNoFigureIsNamedAndNothingIsSaved) {
  const std::string before = "20,20,15,15,8,5,0,自定义,24.1,14";
  // Margins, header and footer take 0 to 100, paper sides 1 to 500, so a 0 is refused for the
  // paper width.
  const struct {
    const char* box;
    const char* typed;
    std::string refusal;  // "" saved
  } cases[] = {
      {kLeftBox, "12.5", ""},
      {kLeftBox, "", "请填写左边距"},
      {kLeftBox, ".", "左边距应为0至100之间的数：."},
      {kFooterBox, "150", "页脚应为0至100之间的数：150"},
      {kPaperWidthBox, "0", "纸张宽度应为1至500之间的数：0"},
      {kPaperHeightBox, "", "请填写纸张高度"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.box) + " \"" + c.typed + "\"");
    // Every row starts from the same stored line and a fresh window, so an accepted row can't
    // influence the next one.
    ASSERT_TRUE(platform::IniWrite(ini, "总账", kLayoutKey, before));
    messages.clear();
    Run([&] { OpenPageSetup(ini, "总账"); },
        [&](Form& f) {
          f.SetListIndex(kPaperList, PaperIndex(f, "自定义"));  // the paper boxes take typing
          f.SetText(c.box, c.typed);
          f.Click(kSaveButton);
          EXPECT_EQ(f.Text(c.box), c.typed);
          f.Click(kExitButton);
        });
    // One save gives exactly one message, either the confirmation or the refusal of the box at
    // fault.
    ASSERT_EQ(messages.size(), 1u);
    if (c.refusal.empty()) {
      EXPECT_EQ(messages[0].text, "完成");
      EXPECT_NE(Stored(ini, "总账"), before);
    } else {
      EXPECT_EQ(messages[0].text, c.refusal);
      EXPECT_EQ(Stored(ini, "总账"), before);
    }
  }
}

TEST_F(PageSetupWindowTest, LongerStoredTextIsShortenedAndAFailedWriteIsSaid) {
  ASSERT_TRUE(platform::IniWrite(ini, "总账", kLayoutKey, "20,20,15,15,0.8,0.5,0,A4,21.0,29.7,0,2,仿宋,0,6"));
  // The stored line has fifteen fields. The window reads the first ten, so saving without a change
  // drops the last five.
  Run([&] { OpenPageSetup(ini, "总账"); }, [&](Form& f) { f.Click(kSaveButton); });
  EXPECT_EQ(Stored(ini, "总账"), "20,20,15,15,0.8,0.5,0,A4,21.0,29.7");
  // The save above has left its own message, which would upset the count below.
  messages.clear();
  const std::string folderAsFile = home.path();  // a folder cannot be written as a file
  // The default fills every box with a valid figure. With empty boxes the save would be refused
  // before it reached the file, and the write failure would not be tested.
  Run([&] { OpenPageSetup(folderAsFile, "总账", "1,2,3,4,5,6,0,A4,21.0,29.7"); },
      [&](Form& f) { f.Click(kSaveButton); });
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "保存失败");
}

}  // namespace
}  // namespace printing
