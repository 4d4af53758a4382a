// Message box, input box and file dialogs answered through the modal handler.
#include "platform/forms/dialogs.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "platform/forms/modal.h"
#include "platform/forms/runtime.h"
#include "platform/win/modal_front.h"
#include "platform/win/win.h"
#include "support/test_support.h"

using namespace platform::forms;

namespace {

// Drives the runtime's message, input, file, font, colour and about boxes, plus the handler that
// can answer in their place. Many tests install a ScopedModalHandler that records the ModalRequest
// and returns a scripted ModalAnswer, so the call comes back without a user. Tests of the real
// windows install no handler: they queue a zero-delay QTimer before the blocking call, and its
// callback runs inside the box's own event loop, inspects the visible window and closes it. The
// timer must therefore be queued first. The default title outlives a test, so the one that changes
// it puts it back.
TEST(RuntimeMessageBoxTest, ButtonSetsCaptionsAndResults) {
  struct Case {
    // A button set, 0 to 5, plus an optional icon constant. The icon must not disturb the buttons:
    // 3 + kIconQuestion still offers the three captions of set 3.
    int style;
    std::vector<std::string> captions;
    // The result when the box ends without one of its own buttons. Sets without 取消 have one too:
    // set 2 gives kResultAbort and set 4 gives kResultNo.
    int escape;
  } cases[] = {
      {0, {"确认"}, kResultOk},
      {1 + kIconQuestion, {"确认", "取消"}, kResultCancel},
      {2, {"放弃", "重试", "忽略"}, kResultAbort},
      {3 + kIconQuestion, {"是", "否", "取消"}, kResultCancel},
      {4 + kIconInformation, {"是", "否"}, kResultNo},
      {5 + kIconError, {"重试", "取消"}, kResultCancel},
  };
  for (const Case& c : cases) {
    ModalRequest seen;
    int chosen = 0;
    // The lambda reads chosen by reference each time it is asked, so one handler per style can
    // press a different button on every pass of the loop below.
    ScopedModalHandler handler([&](const ModalRequest& r) {
      seen = r;
      return ModalAnswer{chosen, true, ""};
    });
    // Each offered button gives its own result.
    for (const BoxButton& b : ButtonsOfStyle(c.style)) {
      chosen = b.result;
      EXPECT_EQ(RuntimeMessageBox("说明书不存在，需要下载", c.style), b.result) << c.style;
    }
    EXPECT_EQ(seen.kind, ModalKind::MessageBox);
    EXPECT_EQ(seen.choices, c.captions) << c.style;
    EXPECT_EQ(seen.style, c.style);
    EXPECT_EQ(EscapeResult(c.style), c.escape) << c.style;
    chosen = 99;  // a button this box does not have: as if closed
    // For style 2 the answer 99 matches none of the three offered results, so the call falls back
    // to kResultAbort, the same value EscapeResult gives.
    EXPECT_EQ(RuntimeMessageBox("x", c.style), c.escape) << c.style;
  }
}

TEST(RuntimeMessageBoxTest, TitleDefaultsToTheProgramName) {
  std::string title;
  ScopedModalHandler handler([&](const ModalRequest& r) {
    title = r.title;
    return ModalAnswer{};
  });
  RuntimeMessageBox("完成", kIconInformation, "错误");
  EXPECT_EQ(title, "错误");
  // The checks from here to the restore are EXPECTs, which carry on after a failure. A failing
  // ASSERT would return early and leave the changed title to later tests.
  const std::string before = DefaultMessageBoxTitle();
  SetDefaultMessageBoxTitle("");
  RuntimeMessageBox("完成", kIconInformation);
  EXPECT_EQ(title, "提示") << "before the program sets its title";
  SetDefaultMessageBoxTitle("Tavrin财务综合管理系统");
  // Three ways of giving no title: the argument left out, an empty string to InputBox and an empty
  // string to ShowAboutBox. Each has to end in the program's title.
  for (auto ask : std::vector<std::function<void()>>{[] { RuntimeMessageBox("完成"); },
                                                     [] { InputBox("请输入修改密码", "", "", nullptr); },
                                                     [] { ShowAboutBox("", "版本"); }}) {
    // Cleared so that a call which never reaches the handler fails the check instead of passing on
    // the previous call's title.
    title.clear();
    ask();
    EXPECT_EQ(title, "Tavrin财务综合管理系统");
  }
  SetDefaultMessageBoxTitle(before);
}

TEST(InputBoxTest, ConfirmCancelPasswordAndNumbers) {
  ModalRequest seen;
  // The handler returns a copy of whatever answer holds at the time, so assigning to it later
  // changes the next reply without a new handler.
  ModalAnswer answer{0, true, "新帐套"};
  ScopedModalHandler handler([&](const ModalRequest& r) {
    seen = r;
    return answer;
  });
  std::string result = "unchanged";
  EXPECT_TRUE(InputBox("填写帐套名称", "新建工资帐套", "初值", &result));
  EXPECT_EQ(result, "新帐套");
  EXPECT_EQ(seen.kind, ModalKind::InputBox);
  EXPECT_EQ(seen.text, "填写帐套名称");
  EXPECT_EQ(seen.initialText, "初值");
  EXPECT_FALSE(seen.password);

  EXPECT_TRUE(InputBox("请输入修改密码", "修改密码", "", &result, InputMode::Password));
  EXPECT_TRUE(seen.password);

  // A refused answer still carries text, which lets the test tell a result left alone from one
  // overwritten with what was typed.
  answer = ModalAnswer{0, false, "ignored"};
  result = "unchanged";
  EXPECT_FALSE(InputBox("p", "t", "", &result));
  EXPECT_EQ(result, "unchanged") << "a cancelled box leaves the result alone";

  struct NumberCase {
    const char* typed;
    // What InputBox should return although the handler accepts every entry: in Number mode the
    // typed text is checked after the answer. An empty string fails, and so does 1e5, which
    // general number parsers would take.
    bool accepted;
  } numbers[] = {{"12", true}, {"-3.5", true}, {"", false}, {"12a", false}, {"1e5", false}};
  for (const NumberCase& n : numbers) {
    answer = ModalAnswer{0, true, n.typed};
    EXPECT_EQ(InputBox("p", "t", "", &result, InputMode::Number), n.accepted) << n.typed;
  }
}

TEST(FileDialogsTest, PathsComeFromTheHandler) {
  struct Case {
    ModalKind kind;
    std::function<bool(std::string*)> call;
  } cases[] = {
      {ModalKind::OpenFile, [](std::string* p) { return OpenFileDialog("打开", "图片|*.JPG;*.BMP", "/tmp", p); }},
      {ModalKind::SaveFile, [](std::string* p) { return SaveFileDialog("保存", "*.egd", "/tmp/a.egd", p); }},
      {ModalKind::Folder, [](std::string* p) { return FolderDialog("请选择一个空白目录", "/tmp", p); }},
  };
  for (const Case& c : cases) {
    ModalKind seen{};
    // Captured by reference, so clearing accepted further down turns the same handler into a
    // cancelled dialog.
    ModalAnswer answer{0, true, "/data/选择"};
    ScopedModalHandler handler([&](const ModalRequest& r) {
      seen = r.kind;
      return answer;
    });
    std::string path;
    EXPECT_TRUE(c.call(&path));
    EXPECT_EQ(path, "/data/选择");
    EXPECT_EQ(seen, c.kind);
    answer.accepted = false;
    // A marker value: a cancelled dialog must not write the handler's path, which is still filled
    // in, through the pointer.
    path = "kept";
    EXPECT_FALSE(c.call(&path));
    EXPECT_EQ(path, "kept");
  }
}

TEST(FontAndColourDialogsTest, InitialValuesGoInAndChoicesComeBack) {
  ModalRequest seen;
  bool accept = true;
  ScopedModalHandler handler([&](const ModalRequest& r) {
    seen = r;
    // One answer carries both a font and a colour, and each dialog takes the part that belongs to
    // it, so the same handler serves both calls.
    ModalAnswer a;
    a.accepted = accept;
    a.font = FontChoice{"仿宋_GB2312", 12, true, false, true, false, 0x0000FF};
    a.colour = 0xFF123456;  // stray high byte is not a colour
    return a;
  });
  FontChoice font{"宋体", 9};
  ASSERT_TRUE(FontDialog(&font));
  EXPECT_EQ(seen.kind, ModalKind::Font);
  EXPECT_EQ(seen.font.name, "宋体");
  EXPECT_EQ(font.name, "仿宋_GB2312");
  EXPECT_TRUE(font.bold);
  EXPECT_TRUE(font.underline);
  unsigned colour = 0x00ECECEC;
  ASSERT_TRUE(ColourDialog(&colour));
  EXPECT_EQ(seen.colour, 0x00ECECECu);
  // 0xFF123456 comes back as 0x00123456: the low 24 bits are kept and the top byte is dropped.
  EXPECT_EQ(colour, 0x00123456u);
  accept = false;
  FontChoice kept{"宋体", 9};
  EXPECT_FALSE(FontDialog(&kept));
  EXPECT_EQ(kept.name, "宋体");
  EXPECT_FALSE(ColourDialog(&colour));
  EXPECT_EQ(colour, 0x00123456u);
}

TEST(ModalHandlerTest, ScopedHandlersNestAndRestore) {
  // An empty optional means no handler is installed. Checking it first also catches a handler left
  // behind by an earlier test.
  EXPECT_FALSE(AskModalHandler(ModalRequest{}).has_value());
  {
    ScopedModalHandler outer([](const ModalRequest&) { return ModalAnswer{1, false, "outer"}; });
    {
      // The inner handler hides the outer one until its block ends. Scoped handlers must end in
      // the reverse order of their creation, which nested blocks guarantee.
      ScopedModalHandler inner([](const ModalRequest&) { return ModalAnswer{2, false, "inner"}; });
      EXPECT_EQ(AskModalHandler(ModalRequest{})->text, "inner");
    }
    EXPECT_EQ(AskModalHandler(ModalRequest{})->text, "outer");
  }
  EXPECT_FALSE(AskModalHandler(ModalRequest{}).has_value());
}

TEST(ModalHandlerTest, WindowLayerPopupMenusAreAnsweredToo) {
  using namespace platform::win;
  ScopedModalHandler handler([](const ModalRequest& r) {
    EXPECT_EQ(r.kind, ModalKind::PopupMenu);
    // The item is named by its caption while the choice number stays 0. For the last caption, 粘贴,
    // TrackPopupMenu has to find the command id 8, which TPM_RETURNCMD makes its return value.
    return ModalAnswer{0, true, r.choices.back()};
  });
  HMENU menu = CreatePopupMenu();
  AppendMenu(menu, MF_STRING, 7, "复制");
  AppendMenu(menu, MF_STRING, 8, "粘贴");
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, nullptr, nullptr), 8);
  DestroyMenu(menu);
}

TEST(FontAndColourDialogsTest, ShowChineseButtons) {
  // Opens a real dialog and returns the captions of its buttons. The open function must block in
  // an event loop: the timer's callback holds seen by reference, and that local ends with this
  // lambda.
  auto captionsOf = [](const std::function<void()>& open) {
    QStringList seen;
    QTimer::singleShot(0, [&seen] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(w);
        // Qt lists hidden top-level widgets as well, so visibility decides which dialog is the one
        // being shown.
        if (dialog == nullptr || !dialog->isVisible()) continue;
        for (auto* box : dialog->findChildren<QDialogButtonBox*>()) {
          for (QAbstractButton* b : box->buttons()) seen << b->text();
        }
        // Rejecting ends the dialog's wait, which lets open() return, and counts as a cancel, so
        // the callers below expect false and unchanged values.
        dialog->reject();
      }
    });
    open();
    return seen;
  };
  unsigned colour = 0xFF;
  EXPECT_EQ(captionsOf([&] { EXPECT_FALSE(ColourDialog(&colour)); }), (QStringList{"确定", "取消"}));
  EXPECT_EQ(colour, 0xFFu) << "cancelled: unchanged";
  FontChoice font;
  font.name = "宋体";
  EXPECT_EQ(captionsOf([&] { EXPECT_FALSE(FontDialog(&font)); }), (QStringList{"确定", "取消"}));
}

TEST(AboutBoxTest, ItsOnlyButtonIsChinese) {
  QStringList captions;
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(w);
      if (box == nullptr || !box->isVisible()) continue;
      for (QAbstractButton* b : box->buttons()) captions << b->text();
      box->accept();
    }
  });
  ShowAboutBox("Tavrin财务综合管理系统", "版本 8.65");
  // The first check ties the constant to what the box shows, the second ties both to the Chinese
  // word. Either alone would miss a change made to the constant and the button together, or to one
  // of them.
  EXPECT_EQ(captions, QStringList{QString::fromUtf8(kAboutButtonCaption)});
  EXPECT_EQ(captions, QStringList{"确定"});
}

TEST(ModalHandlerTest, AboutBoxIsAModalWait) {
  ModalRequest seen;
  ScopedModalHandler handler([&](const ModalRequest& r) {
    seen = r;
    return ModalAnswer{};
  });
  ShowAboutBox("Tavrin财务软件", "版本 8.65");
  EXPECT_EQ(seen.kind, ModalKind::About);
  EXPECT_EQ(seen.text, "版本 8.65");
}

// Whatever its text, the runtime's box fits the screen's work area with its
// buttons on it; a text shown as typed, not as markup.
TEST(RuntimeMessageBoxTest, EveryTextFitsTheWorkAreaWithTheButtonsOnIt) {
  auto repeated = [](const QString& piece, int times) { return piece.repeated(times).toStdString(); };
  QString lines;
  // Two hundred short lines test the height, where the unbroken strings below test the width:
  // without spaces they offer no word boundary to wrap at.
  for (int i = 1; i <= 200; ++i) lines += QStringLiteral("第%1行：凭证已保存\n").arg(i);
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"one_line", "单位名称太长：" + repeated("核算单位名称", 40)},
      {"unbroken_chinese", repeated("名", 200)},
      {"five_thousand", repeated("x", 5000)},
      {"many_lines", lines.toStdString()},
      {"markup", "<b>粗体</b>"},
  };
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    bool seen = false;
    // The name is copied by an init capture because a structured binding cannot be captured
    // directly before C++20.
    QTimer::singleShot(0, [&, name = name] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (box == nullptr || !box->isVisible()) continue;
        seen = true;
        // The available geometry leaves out areas the desktop reserves, such as a task bar, and
        // frameGeometry counts the title bar, so the whole window has to fit and not just its
        // contents.
        const QRect area = box->screen()->availableGeometry();
        EXPECT_TRUE(area.contains(box->frameGeometry()))
            << "box " << box->frameGeometry().x() << "," << box->frameGeometry().y() << " "
            << box->frameGeometry().width() << "x" << box->frameGeometry().height();
        // A button's own position is relative to its parent, so its corner is mapped to the screen
        // before it is compared with the work area.
        for (QAbstractButton* b : box->buttons())
          EXPECT_TRUE(area.contains(QRect(b->mapToGlobal(QPoint(0, 0)), b->size()))) << b->text().toStdString();
        if (name == "markup") {
          EXPECT_EQ(box->textFormat(), Qt::PlainText);
        }
        box->grab().save(QString::fromStdString(testsupport::OutputFolder("forms") + "/runtime_box_" + name + ".png"));
        box->reject();
      }
    });
    RuntimeMessageBox(text, kButtonsOkCancel | kIconError);
    // Without this a box that never appeared would pass, since the checks above run only once the
    // timer finds a visible one.
    EXPECT_TRUE(seen);
  }
}

// Counts the times Qt or the program tells a window that a modal one blocks it.
class BlockingHeard : public QObject {
 public:
  int blocked = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    // Only the notice is counted; returning false lets the event go on to the window, so watching
    // does not change how it is blocked.
    if (event->type() == QEvent::WindowBlocked) ++blocked;
    return false;
  }
};

// The runtime's boxes wait as every modal window of the program does, not under Qt's own
// modality beside it: while one shows it is the program's waiting window, the window behind
// is told it is blocked and a click on it does nothing; the box's own button still works.
TEST(RuntimeBoxesTest, WaitUnderTheProgramsModality) {
  QPushButton owner("开单");
  int pressed = 0;
  QObject::connect(&owner, &QPushButton::clicked, [&] { ++pressed; });
  owner.show();
  BlockingHeard heard;
  owner.installEventFilter(&heard);
  const std::vector<std::pair<std::string, std::function<void()>>> boxes = {
      {"message box", [&] { RuntimeMessageBox("请填写编号", kIconQuestion, "", &owner); }},
      {"input box",
       [&] {
         std::string typed;
         InputBox("请输入新密码", "修改密码", "", &typed, InputMode::Text, &owner);
       }},
      {"about box", [&] { ShowAboutBox("Tavrin财务综合管理系统", "版本 8.65", &owner); }},
  };
  for (const auto& [name, open] : boxes) {
    SCOPED_TRACE(name);
    // Both counters start again for each box, so a notice or click from the previous one cannot
    // satisfy or spoil these checks.
    heard.blocked = 0;
    pressed = 0;
    bool seen = false;
    QTimer::singleShot(0, [&] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(w);
        if (dialog == nullptr || !dialog->isVisible()) continue;
        seen = true;
        EXPECT_EQ(platform::win::WaitingWindow(), dialog) << "the program's modality does not know the box";
        // Qt reports an active modal widget for dialogs run under its own modality. None here,
        // together with the check above, shows that the program's wait is the only one.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the box runs under Qt's modality";
        EXPECT_GT(heard.blocked, 0) << "the window behind was not told it is blocked";
        QTest::mouseClick(&owner, Qt::LeftButton);
        EXPECT_EQ(pressed, 0) << "the window behind took a click";
        dialog->reject();
      }
    });
    open();
    EXPECT_TRUE(seen);
    EXPECT_EQ(platform::win::WaitingWindow(), nullptr) << "the wait outlived the box";
  }
  // The counter was last reset before the third box and must still be 0, so this one click brings
  // it to exactly 1 if the window is free again.
  QTest::mouseClick(&owner, Qt::LeftButton);
  EXPECT_EQ(pressed, 1) << "the window behind stays blocked after the boxes";
}

}  // namespace
