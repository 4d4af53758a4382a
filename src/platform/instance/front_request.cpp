#include "platform/instance/front_request.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QByteArray>
#include <QLocalServer>
#include <QLocalSocket>
#include <QObject>
#include <QString>
#include <string>
#include <utility>

namespace platform {
namespace {

constexpr char kRequest[] = "tavrin:front\n";
constexpr qsizetype kRequestSize = sizeof kRequest - 1;
constexpr int kWaitMs = 1000;

// Whether the process at the other end of the socket runs as this user.
bool SameUser(const QLocalSocket& socket) {
  ucred peer{};
  socklen_t size = sizeof peer;
  const int fd = static_cast<int>(socket.socketDescriptor());
  if (fd < 0 || ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || size != sizeof peer) return false;
  return peer.uid == ::geteuid();
}

// A socket's path has to fit sockaddr_un (with its terminating zero).
bool FitsASocket(const std::string& path) { return path.size() < sizeof(sockaddr_un{}.sun_path); }

}  // namespace

std::string FrontRequestSocketPath(const SingleInstanceLock& lock) {
  std::string path = lock.LockPath();
  if (path.empty()) return {};
  const std::string suffix = ".lock";
  if (path.size() > suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0)
    path.resize(path.size() - suffix.size());
  path += ".sock";
  if (FitsASocket(path)) return path;
  // Without a runtime folder of its own the copy listens nowhere rather than
  // at the file system's root or in a folder others share.
  const std::string runtime = UserRuntimeFolder();
  if (runtime.empty()) return {};
  path = runtime + "/" + StableFileName("tavrin-front", path, ".sock");
  return FitsASocket(path) ? path : std::string();
}

FrontRequestListener::FrontRequestListener(const SingleInstanceLock& lock, std::function<void()> bringToFront)
    : server_(std::make_unique<QLocalServer>()), bringToFront_(std::move(bringToFront)) {
  const std::string socketPath = FrontRequestSocketPath(lock);
  if (!lock.IsHeld() || socketPath.empty()) return;
  const QString path = QString::fromStdString(socketPath);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  // A socket left by a copy that crashed: this copy holds the lock, so no live copy listens there.
  QLocalServer::removeServer(path);
  if (!server_->listen(path)) return;
  QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(), [this] {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
      QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      if (!SameUser(*socket)) {
        socket->abort();
        continue;
      }
      auto* received = new QByteArray;
      QObject::connect(socket, &QObject::destroyed, [received] { delete received; });
      QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket, received] {
        received->append(socket->read(kRequestSize - received->size()));
        if (received->size() < kRequestSize) return;
        const bool asked = *received == QByteArray(kRequest, kRequestSize);
        socket->disconnectFromServer();
        if (asked && bringToFront_) bringToFront_();
      });
    }
  });
}

// Closing the server removes its socket.
FrontRequestListener::~FrontRequestListener() = default;

bool FrontRequestListener::IsListening() const { return server_ && server_->isListening(); }

bool AskRunningCopyToFront(const SingleInstanceLock& lock) {
  const std::string path = FrontRequestSocketPath(lock);
  if (path.empty()) return false;
  QLocalSocket socket;
  socket.connectToServer(QString::fromStdString(path));
  if (!socket.waitForConnected(kWaitMs)) return false;
  socket.write(kRequest, kRequestSize);
  const bool sent = socket.waitForBytesWritten(kWaitMs) || socket.bytesToWrite() == 0;
  socket.disconnectFromServer();
  return sent;
}

}  // namespace platform
