// The frames a person sees while 总分类账 opens from the main window: each one shows, where
// the ledger comes to stand, either the screen as it was before the click (the window not
// drawn yet) or the ledger drawn whole. A window mapped at its normal place and then moved to
// the work area carried the main window's tiles along with it for a frame or more. The frames
// are photographed from the window's map on by a watch of its own (build/test-output/e2e gets
// the first odd frame); a fast machine may show nothing in between, a slow one shows an odd
// frame the longer.
#include <gtest/gtest.h>

#include <QImage>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "ledgers/general_ledger_window.h"
#include "platform/forms/form.h"
#include "platform/forms/modal.h"
#include "platform/forms/runtime.h"
#include "program/root_events.h"
#include "program/x_session.h"
#include "program_fixture.h"
#include "screen_checks.h"
#include "uikit/dui_button.h"

namespace {

using e2e::BecomesTrue;
using platform::forms::ModalAnswer;
using platform::forms::ModalKind;
using platform::forms::ModalRequest;

// The share of the pixels of `area` that two pictures of the screen have alike.
double AlikeIn(const QImage& a, const QImage& b, const QRect& area) {
  const QRect inside = area & a.rect() & b.rect();
  if (inside.isEmpty()) return 0;
  long long alike = 0;
  for (int y = inside.top(); y <= inside.bottom(); ++y) {
    const auto* lineA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const auto* lineB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    for (int x = inside.left(); x <= inside.right(); ++x) alike += lineA[x] == lineB[x];
  }
  return double(alike) / (double(inside.width()) * inside.height());
}

// A frame that is the screen before or the window drawn, but for a caret, a hover or a button
// greyed behind the window.
constexpr double kSamePicture = 0.9;

class OpeningFrames : public e2e::ScreenProgramTest {};

TEST_F(OpeningFrames, TheGeneralLedgerShowsDrawnWholeFromItsFirstFrame) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const e2e::TopWindow area = x.WorkArea();
  QImage before, drawn;
  QRect ledgerPlace;
  std::vector<QImage> frames;
  bool opened = false;
  e2e::RootEvents watch(e2e::RootEvents::Frames::Photographed);
  ASSERT_TRUE(watch.IsRecording());
  const platform::forms::ScopedModalHandler ledger([&](const ModalRequest& r) {
    if (r.kind != ModalKind::Form || r.form->Name() != ledgers::kGeneralLedgerWindowName) return driver.Answer(r);
    const QPointer<QWidget> window = r.form->Window();
    // Drawn: on the screen where the program put it, and the screen at rest for a moment.
    QImage last;
    const bool settled = e2e::SettlesOnScreen(x, window) && BecomesTrue([&] {
                           platform::forms::Delay(300);
                           QImage now = x.ScreenArea(area.x, area.y, area.width, area.height);
                           const bool same = now == last;
                           last = std::move(now);
                           return same;
                         });
    frames = watch.TakeFrames();
    if (settled && window) {
      drawn = x.ScreenArea(0, 0, area.x + area.width, area.y + area.height);
      ledgerPlace = QRect(window->mapToGlobal(QPoint(0, 0)), window->size());
    }
    opened = true;
    return ModalAnswer{};
  });
  before = x.ScreenArea(0, 0, area.x + area.width, area.y + area.height);
  ClickDrawnOnScreen(MainWidget(), main->Link(1));  // 总分类账
  ASSERT_TRUE(BecomesTrue([&] { return opened; })) << "总分类账 did not open";
  ASSERT_FALSE(drawn.isNull()) << "总分类账 never settled on the screen";
  SaveScreen("opening_frames_ledger_drawn");
  int odd = 0;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const double asBefore = AlikeIn(frames[i], before, ledgerPlace);
    const double asDrawn = AlikeIn(frames[i], drawn, ledgerPlace);
    if (asBefore >= kSamePicture || asDrawn >= kSamePicture) continue;
    if (odd++ == 0) frames[i].save(QString::fromStdString(e2e::ScreenPicturePath(x, "opening_frames_odd_frame")));
    ADD_FAILURE() << "frame " << i << " of " << frames.size() << " is neither the screen before ("
                  << int(asBefore * 100) << "% alike) nor the ledger drawn (" << int(asDrawn * 100) << "% alike)";
  }
}

}  // namespace
