// A refusal puts the keyboard in the box it names with the refused text selected, so that the
// next key replaces it; a key typed while the message closes lands there the same way and is
// not selected away by what follows.
#include "platform/forms/refused_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <string>

#include "support/event_waits.h"

namespace {

struct RefusalCase {
  const char* name;
  bool boxHadTheKeyboard;      // the box, not the button, was the window's focus before
  const char* typedAsItShuts;  // reaches the window's focus while the message closes
  const char* typedAfter;
  const char* shown;
};

void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class RefusedBox : public testing::TestWithParam<RefusalCase> {};

TEST_P(RefusedBox, TheNextKeysReplaceTheRefusedText) {
  const RefusalCase& c = GetParam();
  QWidget window;
  window.resize(300, 120);
  auto* box = new QLineEdit(QStringLiteral("abc"), &window);
  auto* button = new QPushButton(QStringLiteral("保存"), &window);
  button->move(0, 60);
  (c.boxHadTheKeyboard ? static_cast<QWidget*>(box) : button)->setFocus();
  window.show();
  window.activateWindow();
  ASSERT_TRUE(testsupport::PumpUntil([&] { return QApplication::activeWindow() == &window; }));

  platform::forms::RefuseIn(box, [&] {
    if (*c.typedAsItShuts) QTest::keyClicks(QApplication::focusWidget(), c.typedAsItShuts);
  });
  ASSERT_TRUE(testsupport::PumpUntil([&] { return QApplication::focusWidget() == box; }))
      << "the keyboard is not in the named box";
  QTest::keyClicks(box, c.typedAfter);
  EXPECT_EQ(box->text().toStdString(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(RefusedBox, RefusedBox,
                         testing::Values(RefusalCase{"FromTheButton", false, "", "5", "5"},
                                         RefusalCase{"FromTheBox", true, "", "5", "5"},
                                         RefusalCase{"TypedIntoTheBoxAsTheMessageCloses", true, "5", "6", "56"},
                                         RefusalCase{"TypedAsTheMessageClosesAfterTheButton", false, "5", "6", "56"}),
                         [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

}  // namespace
