/*
 * Serves canned replies over HTTP on a loopback port, from the test's own event loop. Each
 * connection gathers bytes until the blank line that ends the request headers; then the path in
 * the first line is counted and its route written back. Nothing is answered while the event loop
 * stands still, so a client must not block it.
 */
#include "support/local_http_server.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <memory>

namespace testsupport {

LocalHttpServer::LocalHttpServer() : server_(new QTcpServer(this)) {
  // Port 0 lets the system pick a free one, which Url reads back.
  server_->listen(QHostAddress::LocalHost, 0);
  connect(server_, &QTcpServer::newConnection, this, [this] {
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
      socket->setParent(this);
      auto buffer = std::make_shared<QByteArray>();
      connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
        buffer->append(socket->readAll());
        if (!buffer->contains("\r\n\r\n")) return;
        socket->setProperty("request", *buffer);
        Answer(socket);
      });
    }
  });
}

LocalHttpServer::~LocalHttpServer() = default;

void LocalHttpServer::Set(const std::string& path, Route route) { routes_[path] = std::move(route); }

std::string LocalHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(server_->serverPort()) + path;
}

int LocalHttpServer::Requests(const std::string& path) const {
  const auto it = requests_.find(path);
  return it == requests_.end() ? 0 : it->second;
}

std::string LocalHttpServer::UnreachableUrl() {
  // A port that was free a moment ago: its server is gone, so the connection is refused.
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  const int port = probe.serverPort();
  probe.close();
  return "http://127.0.0.1:" + std::to_string(port) + "/other/updatg/gg.zip";
}

void LocalHttpServer::Answer(QTcpSocket* socket) {
  const QByteArray request = socket->property("request").toByteArray();
  // "GET /a.zip HTTP/1.1" gives three words, the second being the path; a line without a space
  // gives an empty path.
  const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
  const std::string path = words.size() > 1 ? words[1].toStdString() : std::string();
  // Counted before the lookup, so a path answered with 404 counts too.
  ++requests_[path];
  const auto it = routes_.find(path);
  const Route route = it == routes_.end() ? Route{404, "not found", false} : it->second;
  QByteArray head = "HTTP/1.1 " + QByteArray::number(route.status) +
                    " X\r\nContent-Length: " + QByteArray::number(static_cast<qint64>(route.body.size())) +
                    "\r\nContent-Type: application/zip\r\nConnection: close\r\n\r\n";
  socket->write(head);
  if (route.stall) {
    // The header promised the whole length, so the client keeps waiting: of 21 bytes it gets 10.
    socket->write(route.body.data(), static_cast<qint64>(route.body.size() / 2));
    socket->flush();
    return;  // the rest never comes
  }
  socket->write(route.body.data(), static_cast<qint64>(route.body.size()));
  socket->disconnectFromHost();
}

}  // namespace testsupport
