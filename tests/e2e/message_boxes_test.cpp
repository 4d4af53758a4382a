// The program's message boxes as a hand meets them on a real X server. 财务单据's refusal
// comes in the documents kit's drawn box: captioned "提示：", at least 320 × 150, in the middle
// of the screen (whose middle then shows it), over the window, answered by a click on its
// drawn 确认. The runtime's own boxes (the about box of the main window's caption) wait under
// the program's one modality: the box is the window the program waits for, a click on the
// main window behind opens nothing and leaves the box above it with the keyboard, and the
// box's button closes it.
// After the refusal, with the pointer far away, the main window's 锁定 shows no hover.
// Screenshots into build/test-output/e2e.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMessageBox>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "documents/document_window.h"
#include "platform/forms/form.h"
#include "platform/forms/modal.h"
#include "platform/forms/runtime.h"
#include "platform/forms/unasked_close.h"
#include "platform/win/modal_front.h"
#include "screen_checks.h"
#include "support/window_closing.h"
#include "uikit/caption_button.h"
#include "uikit/dui_button.h"
#include "uikit/dui_image_button.h"

namespace {

using e2e::BecomesTrue;
using e2e::MappedAbove;

constexpr int kAboutButtonStyle = 128;  // the main window's caption button of the about box

class MessageBoxesByHand : public e2e::ScreenProgramTest {
 protected:
  QPoint ScreenMiddleOfWidget(const QWidget* widget) const { return widget->mapToGlobal(widget->rect().center()); }

  // The pixels of the screen's middle 320 × 150, where the documents box stands at its least.
  static QImage MiddleOfTheScreen(QScreen* screen) {
    const QPoint middle = screen->geometry().center();
    return screen->grabWindow(0, middle.x() - 160, middle.y() - 75, 320, 150).toImage();
  }

  // Whether more than half of the pixels differ between the two pictures, and the new one is
  // drawn (a window mapped but not painted yet shows one colour).
  static bool MostlyChanged(const QImage& before, const QImage& now) {
    if (before.size() != now.size()) return false;
    int changed = 0;
    std::map<QRgb, int> colours;
    for (int y = 0; y < now.height(); ++y)
      for (int x0 = 0; x0 < now.width(); ++x0) {
        changed += before.pixel(x0, y) != now.pixel(x0, y) ? 1 : 0;
        ++colours[now.pixel(x0, y)];
      }
    int commonest = 0;
    for (const auto& [colour, count] : colours) commonest = std::max(commonest, count);
    const int all = now.width() * now.height();
    return changed * 2 > all && commonest * 10 < all * 9;
  }
};

TEST_F(MessageBoxesByHand, TheDocumentsRefusalComesInTheDocumentsKitsBox) {
  ASSERT_NO_FATAL_FAILURE(Start());
  HeldClick(e2e::ScreenMiddleOf(MainWidget(), main->Tile(6).GetRect()));
  platform::forms::Form* documents = nullptr;
  ASSERT_TRUE(BecomesTrue([&] {
    documents = platform::forms::FindForm(documents::kDocumentsWindowName);
    return documents && e2e::StackPlace(x, documents->Window()) >= 0;
  })) << "财务单据 did not open";
  const QPointer<QWidget> window = documents->Window();
  ASSERT_TRUE(e2e::SettlesOnScreen(x, window));
  QWidget* save = documents->Control("按钮4");
  ASSERT_NE(save, nullptr);

  std::vector<std::string> asked;
  bool judged = false;
  QImage behind;  // the screen's middle before the box
  const platform::forms::ScopedModalHandler answers(BoxesAnsweredOnTheScreen(
      [&](const std::string& text) {
        QWidget* box = e2e::OpenMessageBox();
        if (box == nullptr) return std::string("确认");
        judged = true;
        SCOPED_TRACE(text);
        EXPECT_TRUE(BecomesTrue([&] { return MappedAbove(x, box, window); })) << "the box is not over 财务单据";
        EXPECT_EQ(box->windowTitle().toStdString(), "提示：");
        const QRect place = box->frameGeometry();
        EXPECT_GE(place.width(), 320);
        EXPECT_GE(place.height(), 150);
        const QPoint middle = box->screen()->geometry().center();
        EXPECT_LE(std::abs(place.center().x() - middle.x()), 2) << "not in the middle: " << e2e::PlacesOf(x, box);
        EXPECT_LE(std::abs(place.center().y() - middle.y()), 2) << "not in the middle: " << e2e::PlacesOf(x, box);
        EXPECT_TRUE(BecomesTrue([&] { return MostlyChanged(behind, MiddleOfTheScreen(box->screen())); }))
            << "the screen's middle does not show the box";
        SaveScreen("documents_refusal_box");
        return std::string("确认");
      },
      asked));
  // Nothing chosen yet: 保存 is refused.
  behind = MiddleOfTheScreen(window->screen());
  HeldClick(ScreenMiddleOfWidget(save));
  ASSERT_TRUE(BecomesTrue([&] { return !asked.empty(); })) << "保存 with nothing typed said nothing";
  EXPECT_TRUE(judged) << "\"" << asked.front() << "\" did not come in the kit's box";
  EXPECT_TRUE(BecomesTrue([] { return e2e::OpenMessageBox() == nullptr; }));
  // The pointer far from the main window's 锁定: it shows no hover.
  const QRect screen = window->screen()->geometry();
  x.MovePointer(screen.left() + 4, screen.bottom() - 4);
  EXPECT_TRUE(BecomesTrue([&] {
    const uikit::ButtonLook look = main->Tool(2).LastLook();
    return look != uikit::ButtonLook::Hover && look != uikit::ButtonLook::Greyed;
  })) << "锁定 looks "
      << static_cast<int>(main->Tool(2).LastLook());
  SaveScreen("documents_after_refusal");
  platform::forms::CloseFormUnasked(documents);
}

TEST_F(MessageBoxesByHand, TheAboutBoxHoldsTheProgramAsEveryModalWindowDoes) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const uikit::DuiCaptionButton* about = testsupport::DrawnCaptionButton(MainWidget(), kAboutButtonStyle);
  ASSERT_NE(about, nullptr) << "the main window draws no about button";
  const std::size_t formsOpen = platform::forms::OpenForms().size();

  // The box runs its own wait inside the click that opens it: it is worked from a timer
  // that fires within that wait.
  bool worked = false;
  QPointer<QMessageBox> shown;
  QTimer watch;
  watch.setInterval(50);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<QMessageBox*>(w); box && e2e::ShownOnScreen(box)) shown = box;
    if (!shown || worked) return;
    worked = true;
    watch.stop();
    QMessageBox* box = shown;
    ASSERT_TRUE(BecomesTrue([&] { return e2e::KeyboardIn(x, box) && MappedAbove(x, box, MainWidget()); }))
        << e2e::KeyboardPlaceOf(x);
    EXPECT_EQ(platform::win::WaitingWindow(), box) << "the program does not wait for the box";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the box waits under Qt's modality";
    // The main window behind takes no click and no key: its 财务单据 tile opens nothing.
    HeldClick(e2e::ScreenMiddleOf(MainWidget(), main->Tile(6).GetRect()));
    x.Key(XK_Return);
    EXPECT_TRUE(e2e::LeavesScreen(box)) << "Return did not reach the box";
    SaveScreen("about_box_after_click_behind");
    EXPECT_EQ(platform::forms::OpenForms().size(), formsOpen) << "a click behind the box opened a window";
  });
  watch.start();
  {
    const platform::forms::ScopedModalHandler realBoxes{platform::forms::ModalHandler{}};
    ClickDrawnOnScreen(MainWidget(), *about);
    ASSERT_TRUE(BecomesTrue([&] { return worked; })) << "no about box showed";
  }
  EXPECT_TRUE(e2e::LeavesScreen(shown));
  EXPECT_EQ(platform::win::WaitingWindow(), nullptr);
  EXPECT_EQ(platform::forms::OpenForms().size(), formsOpen);
}

}  // namespace
