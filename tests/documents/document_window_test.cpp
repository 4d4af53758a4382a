// The documents window 财务单据 as an operator uses it: a type chosen lays out
// the form, a separator is refused, 开单 numbers the document and shows its
// form, 制作凭证 posts the voucher; screenshots into build/test-output/documents.
#include "documents/document_window.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <map>
#include <tuple>

#include "accounts/detail_accounts.h"
#include "accounts/multi_column_accounts.h"
#include "core/kit_form_surface.h"
#include "core/unit_tables.h"
#include "document_fixture.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/form.h"
#include "platform/forms/modal.h"
#include "platform/forms/runtime.h"
#include "platform/forms/unasked_close.h"
#include "platform/fs/folders.h"
#include "platform/report/report_preview.h"
#include "platform/table/table.h"
#include "support/key_typing.h"
#include "support/kit_start.h"
#include "support/popup_menus.h"
#include "support/window_closing.h"
#include "uikit/dui_check_box.h"
#include "uikit/dui_label.h"
#include "uikit/kit_input.h"
#include "uikit/kit_instance.h"
#include "uikit/menu_skin.h"

namespace {

using platform::forms::Form;
using platform::forms::ModalAnswer;
using platform::forms::ModalKind;
using platform::forms::ModalRequest;

class DocumentWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { testsupport::StartKitsOnce(); }
  void TearDown() override { platform::TableCloseAll(); }

  // The window opened (modeless: it returns at once), driven, and closed as the program
  // closes it when the data under it goes (a document left unsaved is not asked about).
  void Run(const std::function<void(Form&)>& drive) {
    platform::forms::ScopedModalHandler handler([&](const ModalRequest& request) {
      if (request.kind == ModalKind::MessageBox || request.kind == ModalKind::KitMessageBox) {
        messages.push_back(request.text);
        ModalAnswer a;
        if (const auto own = answers.find(request.text); own != answers.end()) a.button = own->second;
        return a;
      }
      return ModalAnswer{};
    });
    documents::DocumentsWindowContext context;
    context.place = place;
    context.settings = {documentfixture::kOperator, "演示单位", folder / "rs", mode};
    context.today = platform::MakeDateTime(2010, 3, 5);
    documents::OpenDocumentsWindow(context);
    platform::forms::ProcessEvents();
    Form* form = documents::OpenDocumentsForm();
    ASSERT_NE(form, nullptr);
    drive(*form);
    // Esc may have closed it already.
    if (documents::OpenDocumentsForm() == form) platform::forms::CloseFormUnasked(form);
    platform::forms::ProcessEvents();
  }

  void Shot(Form& form, const std::string& name) {
    platform::forms::ProcessEvents();
    platform::forms::GrabWindow(form.Window(), testsupport::OutputFolder("documents") + "/" + name + ".png");
  }

  testsupport::ScopedProgramFolder folder;
  documents::DocumentPlace place = documentfixture::MakePlace(folder);
  std::vector<std::string> messages;
  std::map<std::string, int> answers;  // the boxes not answered with the first button, by their text
  documents::VoucherMakingMode mode = documents::VoucherMakingMode::Plain;
};

TEST_F(DocumentWindowTest, DrawUpAndPostAPaymentVoucher) {
  bool ran = false;
  Run([&](Form& form) {
    ran = true;
    EXPECT_EQ(form.Text("按钮4"), "制作凭证");
    EXPECT_EQ(form.Text("制单人框"), documentfixture::kOperator);
    EXPECT_EQ(form.Text("年编辑框") + "-" + form.Text("月编辑框") + "-" + form.Text("日编辑框"), "2010-3-5");
    Shot(form, "window_opened");

    form.SetListIndex("单据类型选择框", 3);  // a separator: no choice, nothing said
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(form.ListIndex("单据类型选择框"), -1) << "the box shows no type, as before the pick";

    form.SetListIndex("单据类型选择框", 4);
    EXPECT_EQ(form.Text("标签40"), "付款单据");
    EXPECT_EQ(form.Text("标签2"), "收款单位");
    EXPECT_TRUE(form.Visible("组合框6"));
    EXPECT_FALSE(form.Visible("资金平衡框"));
    form.SetText("实际发生金额", "300");
    form.SetText("单位名称框", "安达公司");
    form.SetText("用途框", "三月货款");
    form.SetListIndex("组合框6", 0);
    EXPECT_EQ(form.Text("资金科目框"), "现金");
    EXPECT_FALSE(form.Visible("银行账号框"));

    form.Click("按钮2");
    EXPECT_TRUE(messages.empty()) << (messages.empty() ? "" : messages[0]);
    EXPECT_EQ(form.Text("单据编号框"), "FH100305t1");
    EXPECT_NE(form.Text("对账信息框").find("向安达公司付出货款人民币（大写）：叁佰元整"), std::string::npos);
    Shot(form, "window_drawn_up");

    form.Click("按钮4");
    EXPECT_EQ(messages, std::vector<std::string>{"保存完成"});
    messages.clear();
    form.Click("按钮4");
    EXPECT_EQ(messages, std::vector<std::string>{"编号重复，不能保存"});
  });
  ASSERT_TRUE(ran);
  const vouchers::VoucherLines lines = documentfixture::StoredLines(place);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].account + lines[0].detailAccount + lines[0].debit.ToText(), "应付账款安达公司300");
  EXPECT_EQ(lines[1].account + lines[1].credit.ToText() + lines[1].narration, "库存现金300三月货款");
  EXPECT_EQ(lines[0].documentNumber, "FH100305t1");
}

// A party chosen by its shortcut letters: Enter in the party box lays the empty shortcut edit and
// its list over the box, the letters list the parties they begin, Enter takes the highlighted
// one and brings the party box back; a double click on the edit puts it away unchosen.
TEST_F(DocumentWindowTest, APartyIsChosenByItsShortcutLetters) {
  mode = documents::VoucherMakingMode::WithCounterparty;  // the parties come from the counterparty tables
  const std::string suppliers = place.SupplierFolder() + "/gysz.edb";
  ASSERT_TRUE(platform::CreateFolder(place.SupplierFolder()));
  ASSERT_TRUE(platform::TableCreate(suppliers,
                                    {{"单位编号", platform::FieldType::Text, 20},
                                     {"单位名称", platform::FieldType::Text, 60},
                                     {"快捷方式", platform::FieldType::Text, 20},
                                     {"上次单据号", platform::FieldType::Text, 30},
                                     {"挂账金额", platform::FieldType::Text, 20}},
                                    documentfixture::kTablePassword));
  platform::TableHandle h = platform::TableOpen(suppliers, documentfixture::kTablePassword);
  for (const auto& [code, name, shortcut] : {std::tuple{"G01", "安达公司", "AD"}, std::tuple{"G02", "北方公司", "BF"}})
    ASSERT_TRUE(platform::TableAppendRecord(h, {platform::Value(code), platform::Value(name), platform::Value(shortcut),
                                                platform::Value(""), platform::Value("0")}));
  platform::TableClose(h);
  bool ran = false;
  Run([&](Form& form) {
    ran = true;
    const auto fire = [&form](const char* control, platform::forms::EventKind kind, int key = 0) {
      platform::forms::Event e;
      e.kind = kind;
      e.control = control;
      e.key = key;
      form.Fire(e);
    };
    const auto shown = [&form] {
      return std::vector<bool>{form.Visible("单位名称框"), form.Visible("编辑框1"), form.Visible("列表框1")};
    };
    const std::vector<bool> partyBox{true, false, false}, shortcut{false, true, true};
    form.SetListIndex("单据类型选择框", 4);
    form.SetText("单位名称框", "新公司");
    fire("单位名称框", platform::forms::EventKind::KeyDown, 13);
    EXPECT_EQ(shown(), shortcut);
    EXPECT_EQ(form.Text("编辑框1"), "");
    form.SetText("编辑框1", "B");
    ASSERT_EQ(form.ListCount("列表框1"), 1);
    EXPECT_EQ(form.ListItemText("列表框1", 0), "北方公司");
    fire("编辑框1", platform::forms::EventKind::KeyDown, 13);
    fire("列表框1", platform::forms::EventKind::KeyDown, 13);
    EXPECT_EQ(form.Text("单位名称框"), "北方公司");
    EXPECT_EQ(shown(), partyBox);

    fire("单位名称框", platform::forms::EventKind::KeyDown, 13);
    form.SetText("编辑框1", "B");
    fire("编辑框1", platform::forms::EventKind::DoubleClick);
    EXPECT_EQ(shown(), partyBox);
    EXPECT_EQ(form.Text("单位名称框"), "北方公司");
  });
  ASSERT_TRUE(ran);
}

TEST_F(DocumentWindowTest, ALoanSettlementShowsItsGroupsAndAsksForADirection) {
  Run([&](Form& form) {
    form.SetListIndex("单据类型选择框", 9);
    EXPECT_TRUE(form.Visible("费用金额框"));
    EXPECT_TRUE(form.Visible("资金平衡框"));
    EXPECT_FALSE(form.Visible("组合框6"));
    EXPECT_EQ(form.Text("标签10"), "退回现金数");
    form.SetListIndex("资金平衡框", 1);
    EXPECT_EQ(form.Text("标签10"), "退给现金数");
    EXPECT_EQ(form.Text("标签5"), "票据总额");
    form.SetText("单位名称框", "王五");
    form.SetText("费用金额框", "150");
    form.Click("按钮2");
    EXPECT_EQ(form.Text("单据编号框"), "TJ100305t1");
    Shot(form, "window_settlement");
  });
}

// An amount the books cannot hold is refused at 开单 and 制作凭证, naming the
// box, with nothing written; a loan settlement with cash returned is saved
// against the loan the books hold (no borrower list in this mode).
TEST_F(DocumentWindowTest, AmountsAreRefusedOrPostedAndASettlementFindsItsLoan) {
  Run([&](Form& form) {
    form.SetListIndex("单据类型选择框", 5);  // 职工借款
    form.SetText("单位名称框", "赵六");
    form.SetText("实际发生金额", "1000000000000000");
    form.Click("按钮2");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("金额“1000000000000000”"), std::string::npos) << messages[0];
    EXPECT_EQ(form.Text("对账信息框").find("大写"), std::string::npos) << "nothing drawn up in words";
    messages.clear();
    form.SetText("单据编号框", "FJ100305t1");
    form.Click("按钮4");
    ASSERT_FALSE(messages.empty());
    EXPECT_NE(messages.back().find("金额“1000000000000000”"), std::string::npos) << messages.back();
    EXPECT_TRUE(documentfixture::StoredLines(place).empty());
    messages.clear();

    form.SetText("实际发生金额", "1000");
    form.Click("按钮2");
    form.Click("按钮4");
    EXPECT_EQ(messages, std::vector<std::string>{"保存完成"});
    messages.clear();

    form.SetListIndex("单据类型选择框", 9);  // 借款报销
    form.SetListIndex("资金平衡框", 0);      // 有应退回款
    form.SetText("单位名称框", "赵六");
    form.SetText("费用金额框", "800");
    form.SetText("实际发生金额", "200");
    form.Click("按钮2");
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_NE(form.Text("对账信息框").find("共借款￥：1000元"), std::string::npos) << form.Text("对账信息框");
    Shot(form, "window_settlement_returned");
    form.Click("按钮4");
    EXPECT_EQ(messages, std::vector<std::string>{"保存完成"});
  });
  const vouchers::VoucherLines lines = documentfixture::StoredLines(place);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[4].account + lines[4].detailAccount + lines[4].credit.ToText(), "其他应收款赵六1000");
}

// 开单 reads the date and figure boxes as 制作凭证 does: a date that is none and
// letters typed into the amount box are named with what was typed, and nothing
// is drawn up.
TEST_F(DocumentWindowTest, DrawingUpNamesADateOrAnAmountThatDoesNotRead) {
  Run([&](Form& form) {
    form.SetListIndex("单据类型选择框", 4);  // 付货款
    form.SetText("单位名称框", "安达公司");
    form.SetListIndex("组合框6", 0);
    struct Case {
      const char* box;
      const char* typed;
      std::string refusal;
    };
    const Case cases[] = {
        {"日期框", "2026-10-32", "日期不是日期：“2026-10-32”，请按“2024-03-05”的样式填写"},
        {"日期框", "10-3-5", "日期的年份应写足四位：“10-3-5”，请按“2024-03-05”的样式填写"},
        {"实际发生金额", "3o0", "金额“3o0”不是有效的金额（数字，最多两位小数），请改正"},
        {"实际发生金额", "", "项目填列不完整：请填写金额"},
        {"日编辑框", "x", "日期填写错误：2010年3月x日"},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.box) + " " + c.typed);
      form.SetDateValue("日期框", platform::MakeDateTime(2010, 3, 5));
      form.SetText("实际发生金额", "300");
      testsupport::TypeOver(form.Control(c.box), c.typed);
      EXPECT_EQ(form.Text(c.box), c.typed) << "kept as typed";
      messages.clear();
      form.Click("按钮2");
      EXPECT_EQ(messages, std::vector<std::string>{c.refusal});
      EXPECT_EQ(form.Text("单据编号框"), "") << "nothing drawn up";
    }
  });
}

// 制作凭证 reads the year, month and day boxes as 开单 does: a month edited to
// letters after drawing up posts nothing, never in the month of its digits.
TEST_F(DocumentWindowTest, PostingRefusesADateBoxEditedToLetters) {
  Run([&](Form& form) {
    form.SetListIndex("单据类型选择框", 4);  // 付货款
    form.SetText("单位名称框", "安达公司");
    form.SetListIndex("组合框6", 0);
    form.SetDateValue("日期框", platform::MakeDateTime(2010, 10, 5));
    form.SetText("实际发生金额", "300");
    form.Click("按钮2");
    ASSERT_TRUE(messages.empty()) << messages.front();
    ASSERT_NE(form.Text("单据编号框"), "");
    for (const auto& [box, typed] : {std::pair{"月编辑框", "1x"}, {"日编辑框", "5x"}, {"年编辑框", "201x"}}) {
      SCOPED_TRACE(std::string(box) + " " + typed);
      const std::string kept = form.Text(box);
      testsupport::TypeOver(form.Control(box), typed);
      EXPECT_EQ(form.Text(box), typed) << "kept as typed";
      messages.clear();
      form.Click("按钮4");  // 制作凭证
      ASSERT_FALSE(messages.empty());
      EXPECT_EQ(messages.front(), "请填写正确的日期");
      EXPECT_TRUE(documentfixture::StoredLines(place).empty());
      testsupport::TypeOver(form.Control(box), kept);
    }
    messages.clear();
    form.Click("按钮4");
    EXPECT_EQ(messages, std::vector<std::string>{"保存完成"});
  });
  const vouchers::VoucherLines lines = documentfixture::StoredLines(place);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].month, 10);
}

// A choice changes what it names and nothing else: the settlement's direction,
// the fund type and the date keep the party, the expense column and the bank
// account picked before, and the document posts them.
TEST_F(DocumentWindowTest, AChoiceKeepsWhatWasPickedElsewhere) {
  std::string why;
  ASSERT_TRUE(place.books.CreateIfMissing(place.books.MultiColumnAccounts(), core::MultiColumnAccountTableDef()));
  ASSERT_TRUE(accounts::SaveMultiColumnStructure(place.books, "管理费用", {"差旅费", "办公费"}, "真", &why).ok) << why;
  int kind = 0;
  ASSERT_TRUE(accounts::AddDetailAccount(place.books, "银行存款", "工行001", "真", &kind).ok);
  Run([&](Form& form) {
    form.SetListIndex("单据类型选择框", 9);  // 借款报销
    form.SetText("单位名称框", "赵六");
    form.SetListIndex("费用明细科目框", 1);
    form.SetText("费用金额框", "1950");
    ASSERT_EQ(form.Text("费用明细科目框"), "办公费");
    for (int direction : {1, 0, 1}) {
      form.SetListIndex("资金平衡框", direction);
      EXPECT_EQ(form.Text("费用明细科目框"), "办公费") << direction;
      EXPECT_EQ(form.Text("单位名称框"), "赵六") << direction;
      EXPECT_EQ(form.Text("费用金额框"), "1950") << direction;
    }
    Shot(form, "window_settlement_direction_keeps_column");
    form.SetDateValue("日期框", platform::MakeDateTime(2010, 3, 6));
    EXPECT_EQ(form.Text("费用明细科目框"), "办公费");
    form.SetText("单据编号框", "TJ100306t1");
    form.Click("按钮4");
    EXPECT_EQ(messages, std::vector<std::string>{"保存完成"});
    messages.clear();

    form.SetListIndex("单据类型选择框", 0);  // 收货款
    form.SetText("单位名称框", "甲公司");
    form.SetText("实际发生金额", "80");
    form.SetListIndex("组合框6", 1);  // 银行存款
    form.SetText("银行账号框", "工行001");
    form.SetListIndex("组合框6", 2);  // 支票
    EXPECT_EQ(form.Text("银行账号框"), "工行001");
    EXPECT_EQ(form.Text("单位名称框"), "甲公司");
    form.SetText("单据编号框", "SH100306t1");
    form.Click("按钮4");
    EXPECT_EQ(messages, std::vector<std::string>{"保存完成"});
  });
  std::vector<std::string> posted;
  for (const vouchers::VoucherLine& l : documentfixture::StoredLines(place))
    posted.push_back(l.account + "/" + l.detailAccount + "/" + l.debit.ToText() + "/" + l.credit.ToText());
  EXPECT_EQ(posted, (std::vector<std::string>{"管理费用/办公费/1950/0", "其他应收款/赵六/0/1950",
                                              "银行存款/工行001/80/0", "应收账款/甲公司/0/80"}));
}

// Picks a row of a drop-down box as a hand does: its list opened, the row
// highlighted, Return. The row shown may be picked again.
void PickFromList(Form& form, const std::string& box, int row) {
  auto* combo = qobject_cast<QComboBox*>(form.Control(box));
  ASSERT_NE(combo, nullptr) << box;
  combo->showPopup();
  platform::forms::ProcessEvents();
  QAbstractItemView* list = combo->view();
  list->setCurrentIndex(combo->model()->index(row, 0));
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(list, &enter);
  platform::forms::ProcessEvents();
}

// The type shown picked again starts a new document from the type's defaults:
// no fund type, no bank account, the bank box hidden.
TEST_F(DocumentWindowTest, TheSameTypePickedAgainStartsFromItsDefaults) {
  Run([&](Form& form) {
    PickFromList(form, "单据类型选择框", 0);  // 收货款
    ASSERT_EQ(form.Text("标签2"), "付款单位");
    form.SetText("单位名称框", "甲公司");
    form.SetText("实际发生金额", "80");
    PickFromList(form, "组合框6", 1);  // 银行存款
    form.SetText("银行账号框", "工行001");
    ASSERT_TRUE(form.Visible("银行账号框"));

    answers = {{"是否保存当前单据？", platform::forms::kResultNo}};  // the typed document is given up
    PickFromList(form, "单据类型选择框", 0);
    EXPECT_EQ(form.ListIndex("单据类型选择框"), 0);
    EXPECT_EQ(form.ListIndex("组合框6"), -1);
    EXPECT_EQ(form.Text("银行账号框"), "");
    EXPECT_FALSE(form.Visible("银行账号框"));
    EXPECT_EQ(form.Text("单位名称框"), "");
    EXPECT_EQ(form.Text("实际发生金额"), "");
    Shot(form, "window_same_type_again");
    EXPECT_EQ(messages, std::vector<std::string>{"是否保存当前单据？"}) << "the typed document is asked about";
    messages.clear();
    PickFromList(form, "单据类型选择框", 0);  // nothing typed since: no question
    EXPECT_TRUE(messages.empty());
  });
}

// A document whose line the voucher window would refuse asks for the box to fill and writes nothing.
TEST_F(DocumentWindowTest, ADocumentWithoutItsBankAccountAsksForIt) {
  int kind = 0;
  ASSERT_TRUE(accounts::AddDetailAccount(place.books, "银行存款", "工行001", "真", &kind).ok);
  Run([&](Form& form) {
    form.SetListIndex("单据类型选择框", 4);  // 付货款
    form.SetText("单位名称框", "乙公司");
    form.SetText("实际发生金额", "300");
    form.SetListIndex("组合框6", 1);  // 银行存款, the account left empty
    form.SetText("单据编号框", "FH100305t1");
    form.Click("按钮4");
    EXPECT_EQ(messages, std::vector<std::string>{"“银行存款”有明细科目，请选择银行账号"});
    messages.clear();
    form.SetText("银行账号框", "工行001");
    form.Click("按钮4");
    EXPECT_EQ(messages, std::vector<std::string>{"保存完成"});
  });
  ASSERT_EQ(documentfixture::StoredLines(place).size(), 2u);
  EXPECT_EQ(documentfixture::StoredLines(place)[1].detailAccount, "工行001");
}

TEST_F(DocumentWindowTest, TheDrawnNumberingBoxSwitchesToNumbersTypedByHand) {
  Run([&](Form& form) {
    uikit::DuiCheckBox* box = documents::OpenDocumentsNumberingBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Checked(), 0);
    uikit::SimulateClick(*box);
    EXPECT_TRUE(form.Checked("编号方式框"));
    form.SetListIndex("单据类型选择框", 1);
    form.SetText("实际发生金额", "10");
    form.SetText("单位名称框", "王五");
    form.SetText("单据编号框", "手工001");
    form.Click("按钮2");
    EXPECT_EQ(form.Text("单据编号框"), "手工001");
    Shot(form, "window_by_hand");
  });
}

// The captions are drawn in the skin's caption look at their labels' places; a caption of
// a hidden field group draws no text until its group shows.
TEST_F(DocumentWindowTest, CaptionsReadOnTheSkinAndFollowTheLayout) {
  Run([&](Form& form) {
    for (const char* name : {"编号标签", "日期标签", "标签1", "标签40"}) {
      const uikit::DuiLabel* caption = documents::OpenDocumentsCaption(name);
      ASSERT_NE(caption, nullptr) << name;
      EXPECT_EQ(caption->TextColour(), core::SkinCaptionLook().TextColour) << name;
      const uikit::KitRect r = caption->GetRect();
      EXPECT_EQ(QRect(int(r.x), int(r.y), int(r.width), int(r.height)), form.Geometry(name)) << name;
    }
    uikit::DuiLabel* no = documents::OpenDocumentsCaption("编号标签");
    EXPECT_EQ(no->Text(), "NO：");
    uikit::DuiLabel* expense = documents::OpenDocumentsCaption("标签5");
    EXPECT_EQ(expense->Text(), "");  // 付货款 has no expense group
    form.SetListIndex("单据类型选择框", 9);
    EXPECT_EQ(expense->Text(), form.Text("标签5"));
    EXPECT_NE(expense->Text(), "");
    form.SetListIndex("资金平衡框", 1);
    EXPECT_EQ(expense->Text(), "票据总额");
    EXPECT_EQ(documents::OpenDocumentsCaption("标签40")->Text(), form.Text("标签40"));
    answers = {{"是否保存当前单据？", platform::forms::kResultNo}};  // the direction chosen is given up
    form.SetListIndex("单据类型选择框", 4);
    EXPECT_EQ(expense->Text(), "");
    Shot(form, "window_captions");
  });
}

// The window, its drawn controls and the program's popup-menu look belong to the documents group.
TEST_F(DocumentWindowTest, TheWindowDrawsOnTheDocumentsGroupsKit) {
  Run([&](Form& form) {
    EXPECT_EQ(testsupport::KitGroupOfWindow(form.Window()), core::KitGroup::Documents);
    uikit::DuiCheckBox* box = documents::OpenDocumentsNumberingBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(&box->Kit(), &core::Kit(core::KitGroup::Documents));
    EXPECT_NE(box->GetWindowIndex(), 0);
    EXPECT_TRUE(uikit::PopupMenuSkinActive());
  });
  EXPECT_FALSE(uikit::PopupMenuSkinActive());
}

// A right click in a text box of the window shows Qt's own text menu in the
// kit's look and in Chinese.
TEST_F(DocumentWindowTest, ATextBoxMenuIsTheKitsAndReadsInChinese) {
  std::optional<testsupport::MenuSeen> seen;
  Run([&](Form& form) {
    QWidget* amount = form.Control("实际发生金额");
    ASSERT_NE(amount, nullptr);
    form.SetText("实际发生金额", "88.50");
    seen = testsupport::MenuShownBy([&] { testsupport::RightClick(amount); });
  });
  ASSERT_TRUE(seen) << "no menu opened";
  EXPECT_NE(dynamic_cast<const uikit::KitMenuStyle*>(seen->style), nullptr);
  EXPECT_TRUE(seen->texts.contains(QString::fromUtf8("复制(&C)\tCtrl+C"))) << seen->texts.join('|').toStdString();
  for (const QString& t : seen->texts) EXPECT_FALSE(testsupport::HasLatinWord(t)) << t.toStdString();
  seen->image.save(QString::fromStdString(testsupport::OutputFolder("documents") + "/text_box_menu.png"));
}

// The window opens with the empty payment voucher in its viewer; the print
// preview waits for 打印.
TEST_F(DocumentWindowTest, OnlyPrintOpensThePreview) {
  const auto previewsShown = [] {
    int shown = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* p = qobject_cast<platform::report::ReportPreviewWindow*>(w); p && p->isVisible()) ++shown;
    return shown;
  };
  int onOpening = -1, onPrint = -1;
  Run([&](Form& form) {
    onOpening = previewsShown();
    form.Click("按钮5");  // 打印
    platform::forms::ProcessEvents();
    onPrint = previewsShown();
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<platform::report::ReportPreviewWindow*>(w)) w->close();
  });
  EXPECT_EQ(onOpening, 0);
  EXPECT_EQ(onPrint, 1);
}

// Another type over a document being drawn up asks "是否保存当前单据？": 取消 keeps the
// document and its type, a 是 whose save is refused too, 否 lays out the new type empty.
TEST_F(DocumentWindowTest, AnotherTypeAsksOverTheDocumentBeingDrawnUp) {
  const std::string question = "是否保存当前单据？";
  Run([&](Form& form) {
    form.SetListIndex("单据类型选择框", 4);  // 付货款
    EXPECT_TRUE(messages.empty());
    form.SetText("实际发生金额", "300");
    form.SetText("单位名称框", "安达公司");
    const auto kept = [&form] {
      EXPECT_EQ(form.ListIndex("单据类型选择框"), 4);
      EXPECT_EQ(form.Text("标签40"), "付款单据");
      EXPECT_EQ(form.Text("实际发生金额"), "300");
      EXPECT_EQ(form.Text("单位名称框"), "安达公司");
    };
    for (const int reply : {platform::forms::kResultCancel, platform::forms::kResultYes}) {
      SCOPED_TRACE(reply);
      answers = {{question, reply}};
      messages.clear();
      form.SetListIndex("单据类型选择框", 5);  // 职工借款
      ASSERT_FALSE(messages.empty());
      EXPECT_EQ(messages[0], question);
      // 是 runs the save, which refuses a document not drawn up and says why.
      EXPECT_EQ(messages.size(), reply == platform::forms::kResultYes ? 2u : 1u);
      kept();
    }
    Shot(form, "window_type_switch_kept");
    EXPECT_TRUE(documentfixture::StoredLines(place).empty());

    answers = {{question, platform::forms::kResultNo}};
    messages.clear();
    form.SetListIndex("单据类型选择框", 5);
    EXPECT_EQ(messages, std::vector<std::string>{question});
    EXPECT_EQ(form.ListIndex("单据类型选择框"), 5);
    EXPECT_EQ(form.Text("标签40"), "借款凭据");
    EXPECT_EQ(form.Text("实际发生金额"), "");
    // Nothing typed since: the next type comes without a question.
    messages.clear();
    form.SetListIndex("单据类型选择框", 0);
    EXPECT_TRUE(messages.empty());
  });
}

// A stray Esc never drops a document being drawn up; the close button asks first and closes
// the window on 否.
TEST_F(DocumentWindowTest, EscKeepsTheWindowTheCloseButtonClosesIt) {
  bool openAfterEsc = false, closed = false;
  std::vector<std::string> asked;
  Run([&](Form& form) {
    form.SetText("实际发生金额", "88.50");
    testsupport::PressEscape(form.Window());
    platform::forms::ProcessEvents();
    openAfterEsc =
        platform::forms::FormIsLoaded(documents::kDocumentsWindowName) && form.Text("实际发生金额") == "88.50";
    platform::forms::ScopedModalHandler no([&](const platform::forms::ModalRequest& r) {
      asked.push_back(r.text);
      platform::forms::ModalAnswer answer;
      answer.button = platform::forms::kResultNo;
      return answer;
    });
    EXPECT_TRUE(testsupport::ClickCloseButton(form.Window()));
    platform::forms::ProcessEvents();
    closed = !platform::forms::FormIsLoaded(documents::kDocumentsWindowName);
  });
  EXPECT_TRUE(openAfterEsc);
  EXPECT_EQ(asked, std::vector<std::string>{"是否保存当前单据？"});
  EXPECT_TRUE(closed);
}

}  // namespace
