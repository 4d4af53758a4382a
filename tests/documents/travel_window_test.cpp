// The claim window used as an accountant would: the table made at opening, the
// layout centred, trip days, legs typed with their totals, saved, replaced after
// the question, emptied, found again through "差旅费查询" and printed.
#include "documents/travel_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardPaths>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "documents/travel_claim.h"
#include "documents/travel_claim_store.h"
#include "documents/travel_histories.h"
#include "documents/travel_query_window.h"
#include "platform/forms/form.h"
#include "platform/forms/modal.h"
#include "platform/forms/runtime.h"
#include "platform/forms/unasked_close.h"
#include "platform/fs/file_io.h"
#include "platform/grid/grid_operations.h"
#include "platform/ini/ini_file.h"
#include "platform/report/report_painter.h"
#include "platform/table/table.h"
#include "support/failing_writes.h"
#include "support/key_typing.h"
#include "support/kit_start.h"
#include "support/window_closing.h"
#include "travel_fixture.h"
#include "uikit/message_box.h"

namespace {

using platform::MakeDateTime;
using platform::forms::Form;
using platform::forms::ModalAnswer;
using platform::forms::ModalKind;
using platform::forms::ModalRequest;
using Texts = std::vector<std::string>;

class TravelWindowTest : public ::testing::Test {
 protected:
  // The shipped skin pictures, so that the panel and the screenshots show them.
  void SetUp() override {
    testsupport::StartKitsOnce();
    std::filesystem::copy(std::string(TAVRIN_SOURCE_DIR) + "/resources/skin", unit.folder / "skin",
                          std::filesystem::copy_options::recursive);
  }
  void TearDown() override {
    for (const char* name : {documents::kTravelQueryName, documents::kTravelWindowName})
      if (Form* f = platform::forms::FindForm(name)) platform::forms::CloseFormUnasked(f);  // typed work goes unasked
    platform::forms::ProcessEvents();
    platform::TableCloseAll();
  }

  // Message boxes are answered with `answer` and their texts kept.
  platform::forms::ScopedModalHandler Answering() {
    return platform::forms::ScopedModalHandler([this](const ModalRequest& request) {
      if (request.kind == ModalKind::MessageBox || request.kind == ModalKind::KitMessageBox)
        messages.push_back(request.text);
      ModalAnswer a;
      a.button = answer;
      return a;
    });
  }

  Form& Open() {
    EXPECT_TRUE(documents::OpenTravelWindow(unit.Books()));
    Form* form = platform::forms::FindForm(documents::kTravelWindowName);
    EXPECT_NE(form, nullptr);
    return *form;
  }

  static platform::grid::GridControl* Grid(Form& form) { return form.Grid(documents::kClaimGrid); }

  static void TypeLeg(Form& form, int row, const std::vector<std::pair<int, const char*>>& cells) {
    for (const auto& [column, text] : cells) testsupport::TypeIntoGridCell(Grid(form), row, column, text);
  }

  static Texts Row(Form& form, int row) {
    Texts cells;
    for (int c = 0; c < 14; ++c) cells.push_back(platform::GridGetCell(*Grid(form), row, c));
    return cells;
  }

  static std::string ItemText(const platform::report::LaidReport& laid, const std::string& name) {
    const auto items = laid.ItemsNamed(0, name);
    return items.empty() ? std::string() : items.front()->text;
  }

  travelfixture::TravelUnit unit;
  Texts messages;
  int answer = 0;
};

TEST_F(TravelWindowTest, TheWindowLaysItselfOutAroundTheSkinPanel) {
  auto handler = Answering();
  ASSERT_FALSE(platform::FileExists(unit.Path("clbx.edb")));
  Form& form = Open();
  EXPECT_EQ(testsupport::KitGroupOfWindow(form.Window()), core::KitGroup::Travel);
  EXPECT_TRUE(platform::FileExists(unit.Path("clbx.edb")));
  EXPECT_FALSE(documents::OpenTravelWindow(unit.Books()));  // one window at a time

  // The number box sits at the panel's right edge; the panel follows the window's width.
  const int width = form.Window()->width();
  const int numberX = form.Geometry(documents::kClaimNumberBox).x();
  EXPECT_EQ(numberX, (width - 820) / 2 + 820 - 120 - 32);
  EXPECT_EQ(form.Geometry("透明标签12").right() + 1, numberX);
  form.Window()->resize(width + 200, form.Window()->height());
  platform::forms::ProcessEvents();
  EXPECT_EQ(form.Geometry(documents::kClaimNumberBox).x(), numberX + 100);
  const QRect grid = form.Geometry(documents::kClaimGrid);
  EXPECT_EQ(platform::GridColumnWidth(*Grid(form), 2), grid.width() / 10);
  EXPECT_EQ(platform::GridRowCount(*Grid(form)), 2);

  // Trip days follow both dates; a return before the departure counts none.
  struct Case {
    platform::DateTime away, back;
    const char* days;
  };
  for (const Case& c : {Case{MakeDateTime(2024, 3, 5), MakeDateTime(2024, 3, 7), "2"},
                        Case{MakeDateTime(2024, 3, 5), MakeDateTime(2024, 3, 5), "0"},
                        Case{MakeDateTime(2024, 3, 5), MakeDateTime(2024, 3, 4), ""}}) {
    form.SetDateValue(documents::kDepartureBox, c.away);
    form.SetDateValue(documents::kReturnBox, c.back);
    EXPECT_EQ(form.Text(documents::kDaysBox), c.days);
  }

  // The skin button keeps the full path of the picture it drew.
  ASSERT_TRUE(documents::ClickTravelSkinButton());
  const std::string skin = platform::IniRead(unit.folder / "dycc.ini", "皮肤", "差旅费专项管理");
  EXPECT_NE(skin.find("skin/bk/"), std::string::npos) << skin;
  EXPECT_EQ(skin.substr(skin.size() - 4), ".jpg");
  EXPECT_TRUE(messages.empty()) << messages.front();

  // The dates changed above are typed work: Esc asks, and 否 leaves without saving.
  answer = uikit::MbNo;
  testsupport::PressEscape(form.Window());
  EXPECT_EQ(messages, Texts{"是否保存当前差旅费报销单？"});
  EXPECT_EQ(platform::forms::FindForm(documents::kTravelWindowName), nullptr);
}

TEST_F(TravelWindowTest, AClaimIsSavedReplacedFoundAgainAndPrinted) {
  auto handler = Answering();
  Form& form = Open();

  // Legs typed: the products and the row total follow.
  ASSERT_TRUE(documents::ClickTravelButton("插入行"));
  ASSERT_TRUE(documents::ClickTravelButton("插入行"));
  TypeLeg(form, 2,
          {{0, "3"},
           {1, "5"},
           {2, "北京"},
           {3, "上海!虹桥"},
           {4, "120"},
           {5, "80"},
           {6, "0"},
           {7, "2"},
           {8, "30"},
           {10, "1"},
           {11, "50"}});
  TypeLeg(form, 3, {{0, "3"}, {1, "7"}, {2, "上海!虹桥"}, {3, "北京"}, {4, "100"}});
  EXPECT_EQ(platform::GridCellNumber(*Grid(form), 2, 9), 60);
  EXPECT_EQ(platform::GridCellNumber(*Grid(form), 2, 12), 50);
  EXPECT_EQ(platform::GridCellNumber(*Grid(form), 2, 13), 310);
  EXPECT_TRUE(platform::GridCellReadOnly(*Grid(form), 3, 13));

  // 保存 needs a whole number.
  ASSERT_TRUE(documents::ClickTravelButton("保存"));
  form.SetText(documents::kClaimNumberBox, "5.5");
  documents::ClickTravelButton("保存");
  EXPECT_EQ(messages, (Texts{"请填写编号", "编号应为整数"}));

  messages.clear();
  form.SetText(documents::kClaimNumberBox, "5");
  form.SetDateValue(documents::kClaimDateBox, MakeDateTime(2024, 3, 9));
  form.SetDateValue(documents::kDepartureBox, MakeDateTime(2024, 3, 5));
  form.SetDateValue(documents::kReturnBox, MakeDateTime(2024, 3, 7));
  form.SetText(documents::kNameBox, "张三");
  form.SetText(documents::kPostBox, "会计");
  form.SetText(documents::kDepartmentBox, "财务部");
  form.SetText(documents::kPurposeBox, "验收,培训");
  form.SetText(documents::kAdvanceBox, "500");
  form.SetText(documents::kAttachmentsBox, "4");
  documents::ClickTravelButton("保存");
  EXPECT_EQ(messages, Texts{"保存成功"});
  const std::string ini = unit.folder / "dycc.ini";
  EXPECT_EQ(platform::IniRead(ini, "差旅费", "姓名"), "张三");
  const documents::TravelHistories histories(ini);
  EXPECT_EQ(histories.List(documents::TravelHistory::From), (Texts{"北京", "上海!虹桥"}));
  EXPECT_EQ(histories.List(documents::TravelHistory::To), (Texts{"上海!虹桥", "北京"}));
  const Texts saved2 = Row(form, 2), saved3 = Row(form, 3);
  platform::forms::GrabWindow(form.Window(), testsupport::OutputFolder("documents") + "/travel_window.png");

  // The same number again: 取消 keeps the stored claim, 确认 replaces it.
  messages.clear();
  form.SetText(documents::kPurposeBox, "改过的");
  answer = 1;
  documents::ClickTravelButton("保存");
  answer = 0;
  EXPECT_EQ(messages, Texts{"编号存在，要替换吗？"});

  // 清空数据 keeps the rows and empties them.
  documents::ClickTravelButton("清空数据");
  EXPECT_EQ(platform::GridRowCount(*Grid(form)), 4);
  EXPECT_EQ(Row(form, 2), Texts(14));

  // 查询: the month's numbers, the claim loaded back whole.
  messages.clear();
  documents::ClickTravelButton("查询");
  Form* query = platform::forms::FindForm(documents::kTravelQueryName);
  ASSERT_NE(query, nullptr);
  query->SetDateValue(documents::kQueryDateBox, MakeDateTime(2024, 4, 1));
  query->Click(documents::kQueryButton);
  EXPECT_EQ(messages, Texts{"没有历史记录"});
  query->SetDateValue(documents::kQueryDateBox, MakeDateTime(2024, 3, 28));
  query->Click(documents::kQueryButton);
  ASSERT_EQ(query->ListCount(documents::kQueryList), 1);
  EXPECT_EQ(query->ListItemText(documents::kQueryList, 0), "5");
  form.SetText(documents::kClaimNumberBox, "");
  query->SetListIndex(documents::kQueryList, 0);
  EXPECT_EQ(form.Text(documents::kClaimNumberBox), "5");
  EXPECT_EQ(form.Text(documents::kPurposeBox), "验收,培训");
  EXPECT_EQ(form.Text(documents::kDaysBox), "2");
  EXPECT_EQ(form.DateValue(documents::kClaimDateBox), MakeDateTime(2024, 3, 9));
  EXPECT_EQ(Row(form, 2), saved2);
  EXPECT_EQ(Row(form, 3), saved3);
  testsupport::PressEscape(query->Window());
  EXPECT_EQ(platform::forms::FindForm(documents::kTravelQueryName), nullptr);

  // Replaced with 确认: one record of number 5.
  messages.clear();
  documents::ClickTravelButton("保存");
  EXPECT_EQ(messages, (Texts{"编号存在，要替换吗？", "保存成功"}));
  platform::TableHandle h = platform::TableOpen(unit.Path("clbx.edb"), travelfixture::kTravelPassword);
  EXPECT_EQ(platform::TableRecordCount(h), 1u);
  platform::TableClose(h);

  // 打印: the preview shows the claim as the window holds it.
  documents::ClickTravelButton("打印");
  platform::report::ReportPreviewWindow* preview = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* p = qobject_cast<platform::report::ReportPreviewWindow*>(w); p && p->isVisible()) preview = p;
  ASSERT_NE(preview, nullptr);
  const platform::report::LaidReport& laid = preview->Laid();
  EXPECT_EQ(laid.forms.front().dataRows, 2);
  EXPECT_EQ(laid.forms.front().blankRows, 4);
  EXPECT_EQ(ItemText(laid, "事由"), "验收,培训");
  EXPECT_EQ(ItemText(laid, "SummaryBox2"), "￥410.00");
  EXPECT_EQ(ItemText(laid, "应退补"), "90.00");
  preview->close();

  const std::string folder = testsupport::OutputFolder("documents");
  const std::string pdf = folder + "/travel_claim_window.pdf";
  ASSERT_TRUE(platform::ReportExportPdf(*documents::TravelWindowReport(), pdf));
  if (!QStandardPaths::findExecutable("pdftoppm").isEmpty()) {
    const std::string command = "pdftoppm -png -r 70 -f 1 -l 1 '" + pdf + "' '" + folder + "/travel_claim_window'";
    EXPECT_EQ(std::system(command.c_str()), 0);
  }
}

// A stored claim comes back into the boxes field by field, and 保存 stores the boxes back as
// shown. Its number of days stands although the dates count another.
TEST_F(TravelWindowTest, AStoredClaimGoesThroughTheHeaderBoxesBothWays) {
  auto handler = Answering();
  documents::TravelClaim stored = travelfixture::MarchClaim(7);
  stored.header.claimDate = MakeDateTime(2024, 3, 9);
  stored.header.days = 3;  // 5 to 7 March counts 2
  std::string error;
  ASSERT_TRUE(documents::EnsureTravelClaimTable(unit.Books(), &error)) << error;
  ASSERT_EQ(documents::SaveTravelClaim(unit.Books(), stored, [] { return true; }).outcome,
            documents::ClaimSaveOutcome::Saved);
  Form& form = Open();
  documents::ClickTravelButton("查询");
  Form* query = platform::forms::FindForm(documents::kTravelQueryName);
  ASSERT_NE(query, nullptr);
  query->SetDateValue(documents::kQueryDateBox, MakeDateTime(2024, 3, 28));
  query->Click(documents::kQueryButton);
  ASSERT_EQ(query->ListCount(documents::kQueryList), 1);
  query->SetListIndex(documents::kQueryList, 0);

  const documents::TravelHeader& h = stored.header;
  const std::pair<const char*, std::string> texts[] = {
      {documents::kClaimNumberBox, "7"},         {documents::kNameBox, h.name},     {documents::kPostBox, h.post},
      {documents::kDepartmentBox, h.department}, {documents::kAttachmentsBox, "4"}, {documents::kPurposeBox, h.purpose},
      {documents::kAdvanceBox, "500"},           {documents::kDaysBox, "3"}};
  for (const auto& [box, text] : texts) EXPECT_EQ(form.Text(box), text) << box;
  const std::pair<const char*, platform::DateTime> dates[] = {{documents::kClaimDateBox, h.claimDate},
                                                              {documents::kDepartureBox, h.departure},
                                                              {documents::kReturnBox, h.returned}};
  for (const auto& [box, date] : dates) EXPECT_EQ(form.DateValue(box), date) << box;

  documents::ClickTravelButton("保存");  // replaces number 7 (the question answered 确认)
  EXPECT_EQ(messages, (Texts{"编号存在，要替换吗？", "保存成功"}));
  documents::TravelClaim back;
  ASSERT_TRUE(documents::LoadTravelClaim(unit.Books(), 7, 2024, 3, back));
  EXPECT_EQ(back.header, stored.header);
}

TEST_F(TravelWindowTest, AFailedSaveSaysWhyAndRemembersNothing) {
  auto handler = Answering();
  Form& form = Open();
  documents::ClickTravelButton("插入行");
  TypeLeg(form, 2, {{2, "北京"}, {3, "上海"}, {4, "120"}});
  form.SetText(documents::kClaimNumberBox, "3");
  form.SetText(documents::kNameBox, "张三");
  testsupport::WithFileWritesFailing([] { documents::ClickTravelButton("保存"); });
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages.front().rfind("保存失败：", 0), 0u) << messages.front();
  EXPECT_EQ(platform::IniRead(unit.folder / "dycc.ini", "差旅费", "姓名", "none"), "none");
  EXPECT_EQ(platform::IniRead(unit.folder / "dycc.ini", "差旅费", "起点", "none"), "none");

  // Once the disk takes writes again the same claim saves.
  messages.clear();
  documents::ClickTravelButton("保存");
  EXPECT_EQ(messages, Texts{"保存成功"});
  EXPECT_EQ(platform::IniRead(unit.folder / "dycc.ini", "差旅费", "起点"), "北京");
}

// Each header box typed into by keys: a figure, a count or a date that reads is
// saved as read; one that does not is named, stays in its box, and nothing is saved.
TEST_F(TravelWindowTest, AHeaderBoxThatCannotBeReadIsNamedAndNothingIsSaved) {
  auto handler = Answering();
  Form& form = Open();
  using documents::TravelHeader;
  const auto advance = [](const TravelHeader& h) { return h.advance ? h.advance->ToText() : "none"; };
  const auto attachments = [](const TravelHeader& h) {
    return h.attachments ? std::to_string(*h.attachments) : "none";
  };
  const auto departure = [](const TravelHeader& h) { return platform::DateToText(h.departure); };
  const auto returned = [](const TravelHeader& h) { return platform::DateToText(h.returned); };
  const auto made = [](const TravelHeader& h) { return platform::DateToText(h.claimDate); };
  const char* const kDateHint = "”，请按“2024-03-05”的样式填写";
  struct Case {
    const char* box;
    std::string typed;
    std::string refusal;  // "" saved
    std::function<std::string(const TravelHeader&)> field;
    std::string stored;  // the field as saved
  };
  const Case cases[] = {
      {documents::kAdvanceBox, "1,234", "", advance, "1234"},
      {documents::kAdvanceBox, "500.5", "", advance, "500.5"},
      {documents::kAdvanceBox, "", "", advance, "none"},
      {documents::kAdvanceBox, "abc", "预支不是金额：abc"},
      {documents::kAdvanceBox, "12.345", "预支最多两位小数：12.345"},
      {documents::kAttachmentsBox, "12", "", attachments, "12"},
      {documents::kAttachmentsBox, "", "", attachments, "none"},
      {documents::kAttachmentsBox, "abc", "单据张数应为0至9999的整数：abc"},
      {documents::kAttachmentsBox, "1,234", "单据张数应为0至9999的整数：1,234"},
      {documents::kAttachmentsBox, "-5", "单据张数应为0至9999的整数：-5"},
      {documents::kAttachmentsBox, "1.5", "单据张数应为0至9999的整数：1.5"},
      {documents::kDepartureBox, "2024-03-04", "", departure, "2024-03-04"},
      {documents::kDepartureBox, "2024/3/4", "", departure, "2024-03-04"},
      {documents::kReturnBox, "2024.03.08", "", returned, "2024-03-08"},
      {documents::kClaimDateBox, "20240309", "", made, "2024-03-09"},
      {documents::kDepartureBox, "2024-02-30", std::string("出差日期不是日期：“2024-02-30") + kDateHint},
      {documents::kReturnBox, "abc", std::string("回来日期不是日期：“abc") + kDateHint},
      {documents::kClaimDateBox, "", "请填写填制日期"},
  };
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.box) + " \"" + c.typed + "\"");
    // A claim that saves as it stands, then the one box typed over.
    form.SetText(documents::kClaimNumberBox, std::to_string(++number));
    form.SetDateValue(documents::kClaimDateBox, MakeDateTime(2024, 3, 9));
    form.SetDateValue(documents::kDepartureBox, MakeDateTime(2024, 3, 5));
    form.SetDateValue(documents::kReturnBox, MakeDateTime(2024, 3, 7));
    form.SetText(documents::kAdvanceBox, "500");
    form.SetText(documents::kAttachmentsBox, "4");
    testsupport::TypeOver(form.Control(c.box), c.typed);
    messages.clear();
    ASSERT_TRUE(documents::ClickTravelButton("保存"));
    documents::TravelClaim back;
    const bool saved = documents::LoadTravelClaim(unit.Books(), number, 2024, 3, back);
    if (!c.refusal.empty()) {
      EXPECT_EQ(messages, Texts{c.refusal});
      EXPECT_FALSE(saved);
      EXPECT_EQ(form.Text(c.box), c.typed) << "kept to be mended";
      // 打印 names it too: the printout would show the figure blank.
      messages.clear();
      ASSERT_TRUE(documents::ClickTravelButton("打印"));
      EXPECT_EQ(messages, Texts{c.refusal});
      continue;
    }
    EXPECT_EQ(messages, Texts{"保存成功"});
    ASSERT_TRUE(saved);
    EXPECT_EQ(c.field(back.header), c.stored);
  }
}

// A leg's figure cells typed by keys and left with Tab: a figure is kept as read and
// counted; a text that does not read is named, kept in its cell, and the operator
// goes on to the next cell; 保存 and 打印 name it until it is mended.
TEST_F(TravelWindowTest, AFigureCellThatDoesNotReadIsNamedKeptAndPassed) {
  auto handler = Answering();
  Form& form = Open();
  ASSERT_TRUE(documents::ClickTravelButton("插入行"));
  platform::grid::GridControl* grid = Grid(form);
  const auto typeAndTab = [&](int column, const std::string& text) {
    grid->model().setCurrent(2, column);
    testsupport::SendKey(grid, 0, QString::fromStdString(text.substr(0, 1)));
    QWidget* editor = grid->editor();
    ASSERT_NE(editor, nullptr);
    for (const QChar c : QString::fromStdString(text.substr(1))) testsupport::SendKey(editor, 0, c);
    testsupport::SendKey(editor, Qt::Key_Tab);
  };
  typeAndTab(4, "1,200");
  EXPECT_TRUE(messages.empty()) << messages.front();
  EXPECT_EQ(platform::GridGetCell(*grid, 2, 4), "1200");
  EXPECT_EQ(platform::GridCellNumber(*grid, 2, 13), 1200);
  EXPECT_EQ(platform::GridCurrentColumn(*grid), 5);

  typeAndTab(5, "abc");
  EXPECT_EQ(messages, Texts{"第1行的“住宿费”不是金额：abc"});
  EXPECT_EQ(platform::GridGetCell(*grid, 2, 5), "abc") << "kept to be mended";
  EXPECT_EQ(platform::GridGetCell(*grid, 2, 13), "") << "no total from a figure that does not read";
  EXPECT_EQ(platform::GridCurrentColumn(*grid), 6) << "the operator goes on";
  platform::forms::ProcessEvents();
  EXPECT_FALSE(grid->isEditing()) << "nothing piles into the refused cell's editor";

  // The next cell takes its own figure.
  messages.clear();
  typeAndTab(6, "30");
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(platform::GridGetCell(*grid, 2, 6), "30");

  // 保存 and 打印 name the cell; nothing is stored.
  form.SetText(documents::kClaimNumberBox, "8");
  for (const char* button : {"保存", "打印"}) {
    messages.clear();
    ASSERT_TRUE(documents::ClickTravelButton(button));
    EXPECT_EQ(messages, Texts{"第1行的“住宿费”不是金额：abc"}) << button;
  }
  documents::TravelClaim back;
  const platform::DateTime today = platform::DateOnly(platform::CurrentTime());
  EXPECT_FALSE(documents::LoadTravelClaim(unit.Books(), 8, today.year, today.month, back));

  // A text still in the editor at 保存 is named the same way.
  grid->model().setCurrent(2, 6);
  testsupport::SendKey(grid, 0, "x");
  ASSERT_TRUE(grid->isEditing());
  messages.clear();
  documents::ClickTravelButton("保存");
  EXPECT_EQ(messages, Texts{"第1行的“住宿费”不是金额：abc"});
  EXPECT_EQ(platform::GridGetCell(*grid, 2, 6), "x");

  // Mended, the claim saves with its figures as read and its total.
  messages.clear();
  typeAndTab(5, "80");
  typeAndTab(6, "0.5");
  EXPECT_TRUE(messages.empty()) << messages.front();
  documents::ClickTravelButton("保存");
  EXPECT_EQ(messages, Texts{"保存成功"});
  ASSERT_TRUE(documents::LoadTravelClaim(unit.Books(), 8, today.year, today.month, back));
  ASSERT_EQ(back.legs.size(), 1u);
  EXPECT_EQ(back.legs[0].fares, core::Money::Yuan(1200));
  EXPECT_EQ(back.legs[0].lodging, core::Money::Yuan(80));
  EXPECT_EQ(documents::ClaimLegCells(back.legs[0])[documents::kClaimRowTotal], "1280.5");
}

// The days box counts only from dates that read: while a date is typed wrong, or
// the trip is none a claim keeps, it is empty, and 保存 names the dates.
TEST_F(TravelWindowTest, TripDaysComeOnlyFromDatesThatRead) {
  auto handler = Answering();
  Form& form = Open();
  form.SetText(documents::kClaimNumberBox, "9");
  form.SetDateValue(documents::kReturnBox, MakeDateTime(2024, 3, 7));
  struct Case {
    const char* departure;  // typed by keys
    const char* days;
    std::string refusal;
  };
  const std::string hint = "”，请按“2024-03-05”的样式填写";
  const Case cases[] = {
      {"2024-03-05", "2", ""},
      {"1985/3/20", "", "出差日期至回来日期超过9999天：1985-03-20至2024-03-07"},
      {"1985-02-30", "", "出差日期不是日期：“1985-02-30" + hint},
      {"abc", "", "出差日期不是日期：“abc" + hint},
      {"24-3-5", "", "出差日期的年份应写足四位：“24-3-5" + hint},
      {"2024-03-08", "", "回来日期早于出差日期：2024-03-08至2024-03-07"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.departure);
    testsupport::TypeOver(form.Control(documents::kDepartureBox), c.departure);
    EXPECT_EQ(form.Text(documents::kDaysBox), c.days);
    messages.clear();
    documents::ClickTravelButton("保存");
    EXPECT_EQ(messages, Texts{c.refusal.empty() ? std::string("保存成功") : c.refusal});
  }
}

}  // namespace
