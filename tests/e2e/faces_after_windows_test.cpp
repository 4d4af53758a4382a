// The main window's faces as a user sees them once the pointer has gone: a hand passes over
// tiles and links on its way to 凭证汇总, works in the window it opens, closes it by Esc and
// parks the pointer at the screen's corner; or clicks 锁定 while 财务单据 holds typed work and
// keeps it back at the question over 财务单据. Every tile, link and tool then shows on the screen the
// face it showed before the pointer came (the control clicked last its focused face): none
// keeps the face of a pointer that has gone, nor a face drawn twice over. Real pointer and key events on a bare X
// server and under a window manager with a task bar. Screenshots into build/test-output/e2e.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "documents/document_window.h"
#include "platform/forms/form.h"
#include "platform/forms/modal.h"
#include "platform/forms/runtime.h"
#include "platform/forms/unasked_close.h"
#include "screen_checks.h"
#include "support/event_waits.h"
#include "uikit/dui_button.h"
#include "uikit/dui_control.h"
#include "uikit/dui_image_button.h"
#include "uikit/kit_geometry.h"
#include "vouchers/summary_window.h"

namespace {

using e2e::BecomesTrue;

// A drawn control of the main window and what the screen showed at its place.
struct ShownFace {
  std::string name;
  const uikit::DuiControl* control = nullptr;
  QImage picture;
};

QRect RectInWindow(const uikit::DuiControl& control) {
  const uikit::KitRect r = control.GetRect();
  return QRect(int(r.x), int(r.y), int(r.width), int(r.height));
}

class FacesAfterWindows : public e2e::ScreenProgramTest {
 protected:
  // The tiles, links and tools of the main window, each with its face as the screen shows it now.
  std::vector<ShownFace> Faces() const {
    static const char* const tiles[] = {"会计凭证", "会计账簿", "会计报表", "人事管理", "工资管理", "单据中心"};
    static const char* const links[] = {"总分类账", "三栏明细账", "多栏科目账簿", "会计报表(链接)", "辅助报表",
                                        "报表设计", "会计设置",   "凭证汇总",     "差旅专管",       "单位权限"};
    std::vector<ShownFace> faces;
    for (int i = 1; i <= 6; ++i) faces.push_back({tiles[i - 1], &main->Tile(i), {}});
    for (int i = 1; i <= 10; ++i) faces.push_back({links[i - 1], &main->Link(i), {}});
    faces.push_back({"帮助", &main->Tool(1), {}});
    faces.push_back({"锁定", &main->Tool(2), {}});
    for (ShownFace& face : faces) face.picture = e2e::ScreenPixelsOf(MainWidget(), RectInWindow(*face.control));
    return faces;
  }

  // A point far from every control: the screen's bottom left corner (a task bar's, under a
  // window manager; the main window's footer without one).
  QPoint Far() const {
    const QRect screen = MainWidget()->screen()->geometry();
    return QPoint(screen.left() + 4, screen.bottom() - 4);
  }

  QPoint Middle(const uikit::DuiControl& control) const { return e2e::ScreenMiddleOf(MainWidget(), control.GetRect()); }

  // The pointer moved as a hand moves it, in steps of a few pixels, each taken in by the program.
  void Glide(QPoint from, QPoint to) {
    const int steps = std::max(1, int(std::hypot(to.x() - from.x(), to.y() - from.y()) / 12));
    for (int k = 1; k <= steps; ++k) {
      x.MovePointer(from.x() + (to.x() - from.x()) * k / steps, from.y() + (to.y() - from.y()) * k / steps);
      if (k % 4 == 0 || k == steps) testsupport::AfterARoundTrip();
    }
  }

  // The faces once the screen stands still: the same pictures twice, a fade's spell apart.
  std::vector<ShownFace> SettledFaces() {
    std::vector<ShownFace> now = Faces();
    const bool settled = BecomesTrue([&] {
      platform::forms::Delay(400);
      std::vector<ShownFace> later = Faces();
      bool same = true;
      for (std::size_t i = 0; i < now.size(); ++i) same = same && now[i].picture == later[i].picture;
      now = std::move(later);
      return same;
    });
    EXPECT_TRUE(settled) << "the main window's faces never stood still";
    return now;
  }

  // The names of the faces that show otherwise than in `plain`, with how many pixels differ; the
  // place of `exempt` is left out (its neighbours overlap it), and so are the faces under `over`.
  std::vector<std::string> Changed(const std::vector<ShownFace>& plain, const uikit::DuiControl* exempt,
                                   const QWidget* over) const {
    const std::vector<ShownFace> now = Faces();
    const QRect skipped = exempt ? RectInWindow(*exempt) : QRect();
    std::vector<std::string> changed;
    for (std::size_t i = 0; i < now.size(); ++i) {
      if (now[i].control == exempt) continue;
      const QRect place = RectInWindow(*now[i].control);
      if (over && over->frameGeometry().intersects(QRect(MainWidget()->mapToGlobal(place.topLeft()), place.size())))
        continue;
      int differing = 0;
      for (int y = 0; y < place.height(); ++y)
        for (int x0 = 0; x0 < place.width(); ++x0)
          if (!skipped.contains(place.topLeft() + QPoint(x0, y)) &&
              now[i].picture.pixel(x0, y) != plain[i].picture.pixel(x0, y))
            ++differing;
      if (differing > 0) changed.push_back(now[i].name + " (" + std::to_string(differing) + " pixels)");
    }
    return changed;
  }

  // Waits until every face but `exempt` and those under `over` shows as in `plain`; a failure names
  // those that do not.
  void ExpectPlain(const std::vector<ShownFace>& plain, const std::string& shot, const uikit::DuiControl* exempt,
                   const QWidget* over = nullptr) {
    std::vector<std::string> changed;
    const bool settled = BecomesTrue([&] {
      changed = Changed(plain, exempt, over);
      return changed.empty();
    });
    SaveScreen(shot);
    EXPECT_TRUE(settled) << "faces that keep a look with the pointer gone: " << testing::PrintToString(changed);
  }

  // The face of `control` as the screen shows it once it stands still.
  QImage SettledFaceOf(const uikit::DuiControl& control) {
    for (const ShownFace& face : SettledFaces())
      if (face.control == &control) return face.picture;
    return {};
  }

  // The control clicked last holds the window's keyboard and shows its focused face: with the
  // pointer gone, that face and never `hover`.
  void ExpectNoHover(const uikit::DuiButton& button, const QImage& hover, const std::string& name) {
    EXPECT_TRUE(BecomesTrue([&] { return button.LastLook() != uikit::ButtonLook::Hover; }))
        << name << " keeps its hover with the pointer gone";
    EXPECT_NE(SettledFaceOf(button), hover) << name << " shows its hover with the pointer gone";
  }

  // The main window's faces at rest, the pointer parked far from them.
  std::vector<ShownFace> PlainFaces() {
    x.MovePointer(Far().x(), Far().y());
    testsupport::AfterARoundTrip();
    std::vector<ShownFace> faces = SettledFaces();
    SaveScreen("faces_plain");
    return faces;
  }
};

// The hand passes over 会计账簿, 会计设置 and 差旅专管 to 凭证汇总, clicks it, moves into 科目汇总表
// and closes it by Esc, then parks the pointer at the corner: every face is as before, but for
// 凭证汇总, which holds the main window's keyboard and shows its focused face, not its hover.
TEST_F(FacesAfterWindows, AModuleWindowClosedByEscLeavesNoHotFace) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const std::vector<ShownFace> plain = PlainFaces();
  const uikit::DuiButton& summaryLink = main->Link(8);

  // The hover of 凭证汇总 as the screen shows it, to tell it from the focused face later.
  Glide(Far(), Middle(main->Tile(2)));
  Glide(Middle(main->Tile(2)), Middle(main->Link(7)));
  Glide(Middle(main->Link(7)), Middle(main->Link(9)));
  Glide(Middle(main->Link(9)), Middle(summaryLink));
  ASSERT_TRUE(BecomesTrue([&] { return summaryLink.LastLook() == uikit::ButtonLook::Hover; }))
      << "凭证汇总 shows no hover under the pointer";
  const QImage hover = SettledFaceOf(summaryLink);

  bool worked = false;
  driver.DriveForm(vouchers::kSummaryWindowName, [&](platform::forms::Form& form) {
    worked = true;
    ASSERT_TRUE(BecomesTrue([&] { return e2e::KeyboardIn(x, form.Window()); }));
    // The hand goes on into the window, over the main window's links on the way if it stands there.
    Glide(Middle(summaryLink), form.Window()->mapToGlobal(form.Window()->rect().center()));
    SaveScreen("faces_summary_open");
    x.Key(XK_Escape);
  });
  HeldClick(Middle(summaryLink));
  ASSERT_TRUE(BecomesTrue([&] { return worked && platform::forms::FindForm(vouchers::kSummaryWindowName) == nullptr; }))
      << "科目汇总表 did not open and close";
  driver.DriveForm(vouchers::kSummaryWindowName, nullptr);

  x.MovePointer(Far().x(), Far().y());
  ExpectPlain(plain, "faces_after_summary", &summaryLink);
  ExpectNoHover(summaryLink, hover, "凭证汇总");
}

// 财务单据 holds a typed figure; 锁定 clicked asks "是否保存当前单据？" over it and 取消 keeps the
// work: the program stays signed in, and with the pointer parked at the corner 锁定 (which
// holds the keyboard) and every other face show as before.
TEST_F(FacesAfterWindows, ALockKeptBackLeavesNoHotFace) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const std::vector<ShownFace> plain = PlainFaces();

  HeldClick(Middle(main->Tile(6)));
  platform::forms::Form* form = FormOnScreen(documents::kDocumentsWindowName);
  ASSERT_NE(form, nullptr) << "财务单据 did not open";
  ASSERT_TRUE(BecomesTrue([&] { return e2e::KeyboardIn(x, form->Window()); }));
  QWidget* amount = form->Control("实际发生金额");
  ASSERT_NE(amount, nullptr);
  HeldClick(amount->mapToGlobal(amount->rect().center()));
  ASSERT_TRUE(BecomesTrue([&] { return amount->hasFocus(); })) << "实际发生金额 took no keyboard";
  x.Type("555");
  ASSERT_TRUE(BecomesTrue([&] { return form->Text("实际发生金额") == "555"; }));

  const uikit::DuiButton& lock = main->Tool(2);
  ASSERT_FALSE(form->Window()->frameGeometry().adjusted(-8, -8, 8, 8).contains(Middle(lock)))
      << "锁定 lies under 财务单据";
  std::vector<std::string> asked;
  QImage hover;
  {
    const platform::forms::ScopedModalHandler answers(
        BoxesAnsweredOnTheScreen([](const std::string&) { return std::string("取消"); }, asked));
    Glide(amount->mapToGlobal(amount->rect().center()), Middle(lock));
    ASSERT_TRUE(BecomesTrue([&] { return lock.LastLook() == uikit::ButtonLook::Hover; })) << "锁定 shows no hover";
    hover = SettledFaceOf(lock);
    HeldClick(Middle(lock));
    ASSERT_TRUE(BecomesTrue([&] { return !asked.empty() && e2e::OpenMessageBox() == nullptr; }))
        << "锁定 asked nothing";
  }
  EXPECT_EQ(asked, std::vector<std::string>{"是否保存当前单据？"});
  ASSERT_TRUE(e2e::ShownOnScreen(MainWidget())) << "the lock went on after 取消";

  x.MovePointer(Far().x(), Far().y());
  ExpectPlain(plain, "faces_after_lock_kept_back", &lock, form->Window());
  ExpectNoHover(lock, hover, "锁定");
  platform::forms::CloseFormUnasked(form);
}

}  // namespace
