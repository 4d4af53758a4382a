// The summary, ledger and statement windows opened from the main window's menu
// are drawn by the kit: each one's drawn controls stand where the window lays
// them out, with their texts; the skin button changes the banner's picture and
// the next opening shows it; a click on a drawn period box lays the typing
// overlay over it, and what is typed or wheeled there is what the window
// computes with; Esc and the caption's close button close the window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>

#include "app/main_window.h"
#include "core/kit_form_surface.h"
#include "core/kit_image_buttons.h"
#include "core/kit_period_boxes.h"
#include "core/sign_in_state.h"
#include "e2e_program.h"
#include "form_driver.h"
#include "ledgers/general_ledger_window.h"
#include "ledgers/ledger_window_frame.h"
#include "ledgers/multi_column_ledger_window.h"
#include "ledgers/three_column_ledger_window.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/fs/file_io.h"
#include "platform/fs/folders.h"
#include "platform/ini/ini_file.h"
#include "screen_checks.h"
#include "statements/designer_window.h"
#include "statements/statement_window.h"
#include "support/key_typing.h"
#include "support/test_support.h"
#include "support/window_closing.h"
#include "uikit/caption_button.h"
#include "uikit/dui_edit.h"
#include "uikit/dui_image_button.h"
#include "uikit/dui_label.h"
#include "uikit/dui_list.h"
#include "uikit/dui_picture.h"
#include "uikit/dui_window.h"
#include "uikit/kit_input.h"
#include "vouchers/summary_window.h"

namespace {

using platform::forms::Form;

// A drawn control, where it should stand and what it should say.
struct Expected {
  std::string control;
  const uikit::DuiControl* drawn;
  QRect place;
  std::string text;
};

QRect PlaceOf(const uikit::DuiControl* drawn) {
  if (!drawn) return {};
  const uikit::KitRect r = drawn->GetRect();
  return QRect(int(r.x), int(r.y), int(r.width), int(r.height));
}

std::string TextOf(const uikit::DuiControl* drawn) {
  auto* control = const_cast<uikit::DuiControl*>(drawn);
  if (auto* label = dynamic_cast<uikit::DuiLabel*>(control)) return label->Text();
  if (auto* button = dynamic_cast<uikit::DuiImageButton*>(control)) return button->Text();
  if (auto* edit = dynamic_cast<uikit::DuiEdit*>(control)) return edit->Text();
  if (auto* list = dynamic_cast<uikit::DuiList*>(control)) return list->ColumnTitle(1);
  return {};
}

void ExpectPlaces(const std::string& window, const std::vector<Expected>& table) {
  for (const Expected& row : table) {
    ASSERT_NE(row.drawn, nullptr) << window << " " << row.control;
    EXPECT_EQ(PlaceOf(row.drawn), row.place) << window << " " << row.control;
    if (row.text != "*") {
      EXPECT_EQ(TextOf(row.drawn), row.text) << window << " " << row.control;
    }
  }
}

// The window's client width and height, as its layout saw them.
QSize ClientSize(Form& form, const std::string& control) {
  const QWidget* client = form.Control(control)->parentWidget();
  return client->size();
}

class DrawnLedgerWindows : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { e2e::StartKitsOnce(); }

  void SetUp() override {
    ASSERT_TRUE(e2e::CopyShippedFiles(folder)) << platform::FsLastError();
    driver = std::make_unique<e2e::FormDriver>(settings.defaultOperatorPassword);
    main = e2e::LoadMainWindow(folder, settings);
    ASSERT_TRUE(main);
  }

  void TearDown() override {
    if (main) platform::forms::CloseForm(main->Form());
    platform::forms::ProcessEvents();
    driver.reset();
  }

  // The menu item opens its window; `work` drives it.
  void Open(const std::string& item, std::function<void(Form&)> work) {
    driver->drive = std::move(work);
    main->Form()->TriggerMenu(item);
    driver->drive = nullptr;
  }

  // A hand's click on the drawn control, back once the window has taken it in.
  static void ClickDrawn(Form& form, const uikit::DuiControl* drawn) {
    ASSERT_NE(drawn, nullptr);
    ASSERT_TRUE(e2e::ClickDrawnTakenIn(form, *drawn));
  }

  // The banner as the window shows it.
  static QImage Banner(Form& form) { return form.Window()->grab(QRect(0, 40, form.Window()->width(), 80)).toImage(); }

  static void Screenshot(Form& form, const std::string& name) {
    platform::forms::GrabWindow(form.Window(), testsupport::OutputFolder("e2e") + "/drawn_" + name + ".png");
  }

  testsupport::ScopedProgramFolder folder;
  core::InstallationSettings settings = e2e::CheapSettings();
  std::unique_ptr<e2e::FormDriver> driver;
  std::unique_ptr<app::MainWindow> main;
};

// The ledger windows' shared rows: banner, title, period labels and boxes, image buttons, account list.
std::vector<Expected> LedgerRows(ledgers::LedgerWindowFrame& frame, int w, int labelTop, int buttonTop,
                                 const std::vector<std::string>& buttons, int titleWidth, int listWidth) {
  core::KitFormSurface& kit = *frame.Kit();
  std::vector<Expected> rows{{"banner", kit.Banner(), {0, 32, w, 100}, ""}};
  rows.push_back({"title", frame.DrawnTitle(), {16, 22, titleWidth, 30}, "*"});
  const char* labels[] = {"年", "月", "到", "月"};
  for (int i = 0; i < 4; ++i)
    rows.push_back(
        {std::string("label ") + labels[i], frame.DrawnLabels()[i], {8 + 120 * i, labelTop, 39, 22}, labels[i]});
  for (int i = 0; i < 3; ++i)
    rows.push_back(
        {"period box " + std::to_string(i + 1), frame.PeriodBoxes()->Drawn(i), {48 + 120 * i, labelTop, 80, 22}, "*"});
  const int count = static_cast<int>(buttons.size());
  for (int i = 0; i < count; ++i)
    rows.push_back({buttons[i],
                    frame.ImageButtons().Button(i + 1),
                    {w - 60 * count - 20 + 62 * i, buttonTop, 62, 60},
                    buttons[i]});
  const uikit::DuiList* list = kit.DrawnList(ledgers::kAccountListBox);
  rows.push_back(
      {"account list", list, {w - listWidth - 8, PlaceOf(list).y(), listWidth, PlaceOf(list).height()}, "*"});
  return rows;
}

TEST_F(DrawnLedgerWindows, EachWindowIsDrawnAsItsLayoutGivesIt) {
  // 总分类账
  Open("一级科目分类账", [&](Form& form) {
    ledgers::LedgerWindowFrame* frame = ledgers::OpenLedgerFrame();
    ASSERT_TRUE(frame && frame->Kit());
    const QSize size = ClientSize(form, ledgers::kLedgerViewer);
    const int w = size.width();
    std::vector<Expected> rows = LedgerRows(*frame, w, 110, 32, {"打印", "预览", "调出", "打开"}, w - 32 - 62 * 4, 160);
    rows[1].text = "    Tavrin软件总分类账";
    rows.back().text = "科目列表";
    ExpectPlaces(form.Name(), rows);
    EXPECT_EQ(PlaceOf(frame->Kit()->DrawnList(ledgers::kAccountListBox)).y(), 138);
    EXPECT_EQ(form.Geometry(ledgers::kLedgerViewer), QRect(8, 138, w - 24 - 160, size.height() - 138 - 8));
    EXPECT_GT(frame->Kit()->DrawnList(ledgers::kAccountListBox)->RowCount(), 0);
    Screenshot(form, "general_ledger");
  });
  // 三栏明细账: three buttons at top 60, two lists 150 wide.
  Open("三栏科目分类账", [&](Form& form) {
    ledgers::LedgerWindowFrame* frame = ledgers::OpenLedgerFrame();
    ASSERT_TRUE(frame && frame->Kit());
    const int w = ClientSize(form, ledgers::kLedgerViewer).width();
    std::vector<Expected> rows = LedgerRows(*frame, w, 110, 60, {"打印", "预览", "打开"}, w - 32 - 62 * 3, 150);
    rows[1].text = "    Tavrin软件三栏明细账";
    rows.back().text = " 一级科目 ";
    const uikit::DuiList* details = frame->Kit()->DrawnList(ledgers::kDetailListBox);
    rows.push_back(
        {"detail list", details, {w - 158, PlaceOf(details).y(), 150, PlaceOf(details).height()}, " 明细科目 "});
    ExpectPlaces(form.Name(), rows);
    Screenshot(form, "three_column_ledger");
  });
  // 多栏帐薄打印: the period row at 100, the title half the window wide.
  Open("多栏科目分类账", [&](Form& form) {
    ledgers::LedgerWindowFrame* frame = ledgers::OpenLedgerFrame();
    ASSERT_TRUE(frame && frame->Kit());
    const int w = ClientSize(form, ledgers::kLedgerViewer).width();
    std::vector<Expected> rows = LedgerRows(*frame, w, 100, 32, {"打印", "打印设置", "打开"}, w / 2, 160);
    rows[1].text = "    Tavrin软件多栏明细账";
    rows.back().text = "科目列表";
    ExpectPlaces(form.Name(), rows);
    EXPECT_EQ(form.Geometry(ledgers::kLedgerViewer).y(), 128);
    Screenshot(form, "multi_column_ledger");
  });
  // 报表管理
  Open("综合报表", [&](Form& form) {
    statements::StatementSurface s = statements::OpenStatementSurface();
    ASSERT_TRUE(s.kit);
    const int w = ClientSize(form, statements::kStatementGrid).width();
    std::vector<Expected> rows{{"banner", s.kit->Banner(), {0, 32, w, 100}, ""},
                               {"title", s.title, {16, 39, w - 339, 30}, "Tavrin软件财务报告中心"}};
    const char* buttons[] = {"彩色打印", "自定打印", "打印设置"};
    for (int i = 0; i < 3; ++i)
      rows.push_back({buttons[i], s.printButtons->Button(i + 1), {w - 290 + 80 * i, 32, 94, 80}, buttons[i]});
    const char* labels[] = {"年", "月", "日", "数据来源"};
    const int labelX[] = {88, 208, 328, 428};
    for (int i = 0; i < 4; ++i)
      rows.push_back({labels[i], s.labels[i], {labelX[i], 110, i == 3 ? 80 : 39, 22}, labels[i]});
    for (int i = 0; i < 3; ++i)
      rows.push_back({"date box " + std::to_string(i + 1), s.dateBoxes->Drawn(i), {8 + 120 * i, 110, 80, 22}, "*"});
    rows.push_back({"source box", s.sourcePlace, {508, 110, 100, 22}, ""});
    rows.push_back({"statement list", s.kit->DrawnList(statements::kStatementList),
                    PlaceOf(s.kit->DrawnList(statements::kStatementList)), " 报表标题 "});
    rows.push_back({"attachment list", s.kit->DrawnList(statements::kAttachmentList),
                    PlaceOf(s.kit->DrawnList(statements::kAttachmentList)), " 报表附件 "});
    ExpectPlaces(form.Name(), rows);
    EXPECT_EQ(form.Geometry(statements::kSourceBox).topLeft(), QPoint(508, 110));
    EXPECT_EQ(PlaceOf(s.kit->DrawnList(statements::kStatementList)).right(), w - 9);
    EXPECT_EQ(s.kit->DrawnList(statements::kStatementList)->RowCount(), 4);
    EXPECT_EQ(s.kit->DrawnList(statements::kAttachmentList)->CellText(2, 1), "帐户目录");
    Screenshot(form, "statements");
  });
  // 科目汇总表
  Open("凭证汇总", [&](Form& form) {
    vouchers::SummarySurface s = vouchers::OpenSummarySurface();
    ASSERT_TRUE(s.kit);
    const QSize size = ClientSize(form, vouchers::kSummaryViewer);
    const int w = form.Window()->width();
    std::vector<Expected> rows{{"banner", s.kit->Banner(), {0, 32, size.width(), 100}, ""},
                               {"title", s.title, {0, 22, size.width(), 32}, "科目汇总表"},
                               {"count", s.count, {152, 65, 232, 18}, form.Text(vouchers::kSummaryCountLabel)}};
    for (int n = 1; n <= 7; ++n)
      rows.push_back({vouchers::kSummaryButtons[n - 1],
                      s.buttons->Button(n),
                      {n == 7 ? w - 79 : w - 460 + 60 * (n - 1), 68, 68, 52},
                      vouchers::kSummaryButtons[n - 1]});
    const char* prompts[] = {"年度", "月份", "从第", "号 到第", "号 汇", "号"};
    for (int n = 0; n < 6; ++n) rows.push_back({prompts[n], s.prompts[n], {10 + 100 * n, 96, 50, 22}, prompts[n]});
    for (int n = 0; n < 5; ++n)
      rows.push_back({vouchers::kSummaryBoxes[n], s.boxes->Drawn(n), {60 + 100 * n, 96, 50, 22}, "*"});
    const int c = (size.width() - 24 - 184 - 584) / 2 + 16;
    const char* signers[] = {"会计主管", "出纳", "审核", "制单"};
    for (int n = 0; n < 4; ++n)
      rows.push_back({signers[n], s.signers[n], {c + 146 * n, size.height() - 60, 64, 22}, signers[n]});
    ExpectPlaces(form.Name(), rows);
    EXPECT_EQ(form.Geometry(vouchers::kSummarySigners[0]).topLeft(), QPoint(c + 64, size.height() - 60));
    EXPECT_EQ(form.Geometry(vouchers::kSummaryViewer),
              QRect(8, 130, size.width() - 24 - 184, size.height() - 130 - 68));
    EXPECT_TRUE(form.Visible(vouchers::kSummaryList));
    Screenshot(form, "summary");
  });
  EXPECT_EQ(driver->driven,
            (std::vector<std::string>{"总分类账", "三栏明细账", "多栏帐薄打印", "报表管理", "科目汇总表"}));
  EXPECT_TRUE(driver->messages.empty()) << driver->messages.front();
}

// The skin button puts another picture on the banner and keeps its path under the window's
// caption; the next opening shows it. 多栏帐薄打印 reads its skin under "子窗" instead, so
// its next opening shows that one.
TEST_F(DrawnLedgerWindows, TheSkinSwitchChangesThePictureAndTheNextOpeningShowsIt) {
  struct Case {
    const char* item;
    const char* caption;
    std::function<core::KitFormSurface*()> surface;
    bool remembered;
  };
  const auto ledger = [] { return ledgers::OpenLedgerFrame() ? ledgers::OpenLedgerFrame()->Kit() : nullptr; };
  const std::vector<Case> cases{
      {"一级科目分类账", "总分类账", ledger, true},
      {"三栏科目分类账", "三栏明细账", ledger, true},
      {"多栏科目分类账", "多栏帐薄打印", ledger, false},
      {"综合报表", "报表管理", [] { return statements::OpenStatementSurface().kit; }, true},
      {"报表设计", "报表编辑", [] { return statements::OpenDesignerSurface().kit; }, true},
      {"凭证汇总", "科目汇总表", [] { return vouchers::OpenSummarySurface().kit; }, true},
  };
  const std::string ini = folder / "dycc.ini";
  for (const Case& c : cases) {
    QImage before, after, next;
    Open(c.item, [&](Form& form) {
      core::KitFormSurface* kit = c.surface();
      ASSERT_NE(kit, nullptr) << c.caption;
      before = Banner(form);
      // The button may draw the picture already shown (the default is 3).
      for (int tries = 0;
           tries < 40 && platform::IniRead(ini, "皮肤", c.caption, "3.jpg").find("3.jpg") != std::string::npos; ++tries)
        kit->ClickSkinButton();
      platform::forms::ProcessEvents();
      after = Banner(form);
      Screenshot(form, std::string("skin_") + c.caption);
    });
    const std::string chosen = platform::IniRead(ini, "皮肤", c.caption, "");
    EXPECT_NE(chosen.find("skin/bk/"), std::string::npos) << c.caption;
    EXPECT_NE(before, after) << c.caption;
    Open(c.item, [&](Form& form) { next = Banner(form); });
    EXPECT_EQ(platform::IniRead(ini, "皮肤", c.caption, ""), chosen) << c.caption;
    EXPECT_EQ(next == after, c.remembered) << c.caption;
    EXPECT_EQ(next == before, !c.remembered) << c.caption;
  }
}

// 总分类账: a click on the drawn year box lays 编辑框1 over it; what is typed there shows in the
// box and is the period the ledger runs for; the wheel over a month box stops at 31, over
// the year box it has no limit.
TEST_F(DrawnLedgerWindows, TheTypingOverlayFeedsTheDrawnPeriodBoxes) {
  Open("一级科目分类账", [&](Form& form) {
    ledgers::LedgerWindowFrame* frame = ledgers::OpenLedgerFrame();
    ASSERT_TRUE(frame && frame->Kit());
    core::KitPeriodBoxes& boxes = *frame->PeriodBoxes();
    const std::string year = form.Text(ledgers::kYearBox);

    ClickDrawn(form, boxes.Drawn(0));
    ASSERT_TRUE(form.Visible(ledgers::kPeriodEditor));
    const QRect yearBox = PlaceOf(boxes.Drawn(0));
    EXPECT_EQ(form.Geometry(ledgers::kPeriodEditor), yearBox) << "the editor leaves part of the drawn box beside it";
    QWidget* typing = QApplication::focusWidget();
    ASSERT_EQ(typing, form.Control(ledgers::kPeriodEditor));
    for (std::size_t i = 0; i < year.size(); ++i) testsupport::SendKey(typing, Qt::Key_Backspace);
    EXPECT_EQ(boxes.DrawnText(0), "");
    // An empty year: the run refuses.
    frame->Form().SetListIndex(ledgers::kAccountListBox, 0);
    frame->Form().Click(ledgers::kAccountListBox);
    EXPECT_EQ(driver->messages, std::vector<std::string>{"没有填列时间"});
    for (const char digit : std::string("2023")) testsupport::SendKey(typing, digit, QString(QChar(digit)));
    EXPECT_EQ(boxes.DrawnText(0), "2023");
    EXPECT_EQ(form.Text(ledgers::kYearBox), "2023");
    driver->messages.clear();
    frame->Form().Click(ledgers::kAccountListBox);
    EXPECT_TRUE(driver->messages.empty());

    // The to-month box: the editor moves over it; the wheel stops at 31.
    ClickDrawn(form, boxes.Drawn(2));
    EXPECT_EQ(form.Geometry(ledgers::kPeriodEditor), PlaceOf(boxes.Drawn(2)));
    e2e::TurnWheel(form.Control(ledgers::kPeriodEditor), 40);
    EXPECT_EQ(boxes.DrawnText(2), "31");
    EXPECT_EQ(form.Text(ledgers::kToMonthBox), "31");
    // The year: no upper limit.
    ClickDrawn(form, boxes.Drawn(0));
    e2e::TurnWheel(form.Control(ledgers::kPeriodEditor), 40);
    EXPECT_EQ(boxes.DrawnText(0), "2063");
    Screenshot(form, "general_ledger_overlay");
  });
}

// 科目汇总表: the editor lies inside the box with its text chosen; a click on the month box
// shows the month picker instead.
TEST_F(DrawnLedgerWindows, TheSummaryBoxesTakeTheirTextThroughTheEditor) {
  Open("凭证汇总", [&](Form& form) {
    vouchers::SummarySurface s = vouchers::OpenSummarySurface();
    ASSERT_TRUE(s.kit);
    ClickDrawn(form, s.boxes->Drawn(4));
    ASSERT_TRUE(form.Visible(vouchers::kSummaryEditor));
    EXPECT_EQ(form.Geometry(vouchers::kSummaryEditor), QRect(460, 97, 50, 20));
    QWidget* typing = QApplication::focusWidget();
    ASSERT_EQ(typing, form.Control(vouchers::kSummaryEditor));
    testsupport::SendKey(typing, Qt::Key_7, "7");  // replaces the chosen blank
    EXPECT_EQ(s.boxes->DrawnText(4), "7");
    EXPECT_EQ(form.Text(vouchers::kSummaryBoxes[4]), "7");
    e2e::TurnWheel(typing, 40);
    EXPECT_EQ(s.boxes->DrawnText(4), "47");  // no upper limit here
    EXPECT_FALSE(form.Visible(vouchers::kMonthPicker));
    ClickDrawn(form, s.boxes->Drawn(1));
    EXPECT_TRUE(form.Visible(vouchers::kMonthPicker));

    // A second click on the month box lands in the editor now over it and closes the picker,
    // the month chosen again so that the next one typed replaces it: a click after a pause, and
    // a quick one right after the first (Qt's double click, with no press of its own).
    auto* editor = qobject_cast<QLineEdit*>(form.Control(vouchers::kSummaryEditor));
    ASSERT_NE(editor, nullptr);
    const QPoint monthBox = PlaceOf(s.boxes->Drawn(1)).center();
    struct SecondClick {
      const char* what;
      int clicks;  // sent at once: 1 after the first click was taken in, 2 for both clicks
      const char* typed;
    };
    for (const SecondClick& c : {SecondClick{"after a pause", 1, "3"}, SecondClick{"quick, a double click", 2, "5"}}) {
      SCOPED_TRACE(c.what);
      if (c.clicks == 1) {
        platform::forms::Delay(QApplication::doubleClickInterval() + 100);
      } else {
        ClickDrawn(form, s.boxes->Drawn(4));  // the editor over another box, the picker closed
        ASSERT_FALSE(form.Visible(vouchers::kMonthPicker));
      }
      ASSERT_TRUE(e2e::ClickWindowPointTakenIn(form, monthBox, c.clicks));
      EXPECT_TRUE(e2e::BecomesTrue([&] { return !form.Visible(vouchers::kMonthPicker); }))
          << "the second click left the picker open";
      EXPECT_TRUE(e2e::BecomesTrue([&] {
        return editor->hasSelectedText() && editor->selectedText() == editor->text();
      })) << "the editor holds \""
          << editor->text().toStdString() << "\", chosen \"" << editor->selectedText().toStdString() << "\"";
      testsupport::SendKey(editor, Qt::Key_0 + (c.typed[0] - '0'), c.typed);
      EXPECT_EQ(form.Text(vouchers::kSummaryBoxes[1]), c.typed);
    }
  });
}

// Without a window manager: Esc closes each window, and so does the caption's close button.
TEST_F(DrawnLedgerWindows, EscAndTheCaptionCloseButtonCloseTheWindows) {
  bool stillOpen = false;
  for (const char* item : {"一级科目分类账", "三栏科目分类账", "多栏科目分类账", "综合报表", "凭证汇总"}) {
    Open(item, [&](Form& form) {
      // The form goes with its window: only the window is looked at afterwards.
      QPointer<QWidget> window = form.Window();
      testsupport::SendKey(form.Window(), Qt::Key_Escape);
      platform::forms::ProcessEvents();
      stillOpen = !e2e::LeavesScreen(window);
    });
    EXPECT_FALSE(stillOpen) << item << " after Esc";
  }
  Open("一级科目分类账", [&](Form& form) {
    QPointer<QWidget> window = form.Window();
    EXPECT_TRUE(testsupport::ClickCloseButton(form.Window()));
    stillOpen = !e2e::LeavesScreen(window);
  });
  EXPECT_FALSE(stillOpen) << "after the caption's close button";
}

}  // namespace

namespace {

// F1 in the windows that name a help topic opens the manual as the main window's 帮助 does;
// the test folder has none, which they say.
TEST_F(DrawnLedgerWindows, F1OpensTheManualOrSaysItIsMissing) {
  std::vector<std::string> helped;
  const auto pressF1 = [&](Form& form) {
    if (form.Name() == vouchers::kSummaryWindowName) {
      form.Click("年末结转");  // opens 年末余额结转 over it
      return;
    }
    driver->messages.clear();
    testsupport::SendKey(form.Window(), Qt::Key_F1);
    if (driver->messages == std::vector<std::string>{"说明书不存在，需要下载"}) helped.push_back(form.Name());
  };
  Open("余额初始化", pressF1);
  Open("辅助报表", pressF1);
  Open("凭证汇总", pressF1);
  EXPECT_EQ(helped, (std::vector<std::string>{"上年初始化", "辅助报表", "年末余额结转"}));
}

}  // namespace
