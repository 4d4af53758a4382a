#include "platform/instance/front_request.h"

#include <dirent.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QByteArray>
#include <QLocalServer>
#include <QLocalSocket>
#include <QObject>
#include <QString>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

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

// The folder a listener of this user's own makes beside its socket to bind it
// privately before it renames it into place (Qt's ".XXXXXX"): a copy killed in
// between leaves it there, empty or holding only that socket ("s").
bool IsLeftListenFolder(const std::string& folder, const std::string& name) {
  if (name.size() != 7 || name[0] != '.') return false;
  for (std::size_t i = 1; i < name.size(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
  struct stat st {};
  const std::string path = folder + "/" + name;
  if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return false;
  DIR* dir = ::opendir(path.c_str());
  if (!dir) return false;
  bool onlySocket = true;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string inside = entry->d_name;
    if (inside == "." || inside == "..") continue;
    struct stat socketStat {};
    if (inside != "s" || ::lstat((path + "/s").c_str(), &socketStat) != 0 || !S_ISSOCK(socketStat.st_mode))
      onlySocket = false;
  }
  ::closedir(dir);
  return onlySocket;
}

// Removes what a start killed while it put its socket in place left in
// `folder`. Only for the folder of the lock this copy holds: no other copy
// listens there.
void RemoveLeftListenFolders(const std::string& folder) {
  std::vector<std::string> left;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* entry = ::readdir(dir))
      if (IsLeftListenFolder(folder, entry->d_name)) left.push_back(folder + "/" + entry->d_name);
    ::closedir(dir);
  }
  for (const std::string& path : left) {
    ::unlink((path + "/s").c_str());
    ::rmdir(path.c_str());
  }
}

std::string FolderOf(const std::string& path) { return path.substr(0, path.rfind('/')); }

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
  if (FolderOf(socketPath) == FolderOf(lock.LockPath())) RemoveLeftListenFolders(FolderOf(socketPath));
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
