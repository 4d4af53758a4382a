/*
 * Runs the frames as a chain of single-shot timer ticks: each step draws one frame and arms the
 * timer with the delay it returned.
 */
#include "uikit/frame_player.h"

#include <QEventLoop>
#include <QTimer>

namespace uikit {

void PlayFrames(int count, const std::function<int(int frame)>& drawFrame) {
  if (count <= 0) return;
  QEventLoop loop;
  QTimer timer;
  timer.setSingleShot(true);
  int frame = 0;
  bool finished = false;
  auto step = [&] {
    if (frame >= count) {
      finished = true;
      loop.quit();
      return;
    }
    const int delay = drawFrame(++frame);
    if (delay < 0) {
      finished = true;
      loop.quit();
      return;
    }
    timer.start(delay);
  };
  QObject::connect(&timer, &QTimer::timeout, &loop, step);
  step();
  // The first step runs before the loop starts, when quit has no effect; without this test a
  // negative first delay would wait forever.
  if (!finished) loop.exec();
}

}  // namespace uikit
