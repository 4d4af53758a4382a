#pragma once
// A second start asks the running copy to bring its windows to the front. The
// running copy listens on a local socket beside its lock (in the data folder,
// or in the user's runtime folder when that path is too long for a socket, and
// nowhere without one); the socket is the user's alone, only a connection of
// the same user counts, and the only request is one fixed word: nothing read
// from the socket is used for anything else.
#include <functional>
#include <memory>
#include <string>

#include "platform/instance/single_instance.h"

class QLocalServer;

namespace platform {

class FrontRequestListener {
 public:
  // Listens for the copy that holds `lock`; `bringToFront` runs on the event
  // loop at each request. Listening that fails (a folder where no socket can
  // be made, or no place for it) leaves the copy running, deaf.
  FrontRequestListener(const SingleInstanceLock& lock, std::function<void()> bringToFront);
  ~FrontRequestListener();
  FrontRequestListener(const FrontRequestListener&) = delete;
  FrontRequestListener& operator=(const FrontRequestListener&) = delete;

  bool IsListening() const;

 private:
  std::unique_ptr<QLocalServer> server_;
  std::function<void()> bringToFront_;
};

// Asks the copy that holds the lock to bring its windows to the front; false
// when no copy took the request.
bool AskRunningCopyToFront(const SingleInstanceLock& lock);

// Where the request socket of that lock lives (for tests); empty when nowhere.
std::string FrontRequestSocketPath(const SingleInstanceLock& lock);

}  // namespace platform
