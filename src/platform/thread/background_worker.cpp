#include "platform/thread/background_worker.h"

#include <QObject>

namespace platform {

BackgroundWorker::BackgroundWorker() : receiver_(std::make_unique<QObject>()) {}

BackgroundWorker::~BackgroundWorker() { Stop(); }

bool BackgroundWorker::Start(Work work) {
  if (running_.load()) return false;
  if (thread_.joinable()) thread_.join();  // the last work has finished: collect its thread
  cancelled_ = false;
  running_ = true;
  QObject* receiver = receiver_.get();
  const Post post = [receiver](std::function<void()> routine) {
    // Queued to an object of the GUI thread: a routine still queued when that
    // object goes away is dropped with it. The object outlives the thread (Stop joins first).
    QMetaObject::invokeMethod(receiver, std::move(routine), Qt::QueuedConnection);
  };
  thread_ = std::thread([this, work = std::move(work), post] {
    work(cancelled_, post);
    running_ = false;
  });
  return true;
}

void BackgroundWorker::Stop() {
  cancelled_ = true;
  if (thread_.joinable()) thread_.join();
  running_ = false;
  // Routines posted by the work that ended and not yet run are dropped with
  // the old receiver (an object takes its posted events with it); a new one
  // serves the next work.
  receiver_ = std::make_unique<QObject>();
}

}  // namespace platform
