#pragma once
// A small HTTP server on 127.0.0.1 for tests of downloads. It answers on the
// thread that made it, so a test waits for a download while that thread's
// event loop runs.
#include <QObject>
#include <map>
#include <string>

class QTcpServer;
class QTcpSocket;

namespace testsupport {

class LocalHttpServer : public QObject {
 public:
  struct Route {
    int status = 200;
    std::string body;
    bool stall = false;  // send the headers and half the body, then nothing more
  };
  LocalHttpServer();
  ~LocalHttpServer() override;

  void Set(const std::string& path, Route route);
  std::string Url(const std::string& path) const;
  int Requests(const std::string& path) const;
  // An address on this machine where nothing listens.
  static std::string UnreachableUrl();

 private:
  void Answer(QTcpSocket* socket);

  QTcpServer* server_;
  std::map<std::string, Route> routes_;
  std::map<std::string, int> requests_;
};

}  // namespace testsupport
