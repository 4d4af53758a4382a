/*
 * Runs Qt's event loop in short slices between checks of a condition.
 */
#include "support/event_waits.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>

namespace testsupport {

bool PumpUntil(const std::function<bool()>& done, int guardMilliseconds) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < guardMilliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  // Asked afresh: the last events may have met it as time ran out.
  return done();
}

void AfterARoundTrip() { QGuiApplication::sync(); }

}  // namespace testsupport
