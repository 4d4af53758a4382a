/*
 * Fetches one address with Qt's asynchronous network classes and holds the caller in a local event
 * loop until the reply finishes. The idle timer, the size limit and the cancel flag can each cut
 * the read short: each notes its reason and aborts the reply, whose finished signal ends the loop.
 */
#include "platform/net/http_get.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <memory>

namespace platform {

HttpGetResult HttpGet(const std::string& url, const HttpGetOptions& options) {
  HttpGetResult result;
  const QUrl address(QString::fromStdString(url));
  if (!address.isValid() || (address.scheme() != "http" && address.scheme() != "https")) {
    result.error = "地址不正确：" + url;
    return result;
  }
  QNetworkAccessManager manager;
  QNetworkRequest request(address);
  // Follows redirects, but not from https down to http.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  // Declared after the manager, which is its parent, so the reply is destroyed first and not
  // deleted twice.
  std::unique_ptr<QNetworkReply> reply(manager.get(request));
  QEventLoop loop;
  QTimer idle;
  idle.setSingleShot(true);
  QTimer cancelWatch;  // the flag is set from another thread: looked at every 50 ms
  bool timedOut = false, tooLarge = false;

  QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
  QObject::connect(reply.get(), &QNetworkReply::downloadProgress, &loop, [&](qint64 received, qint64 total) {
    // Each progress report restarts the timer, so it measures silence and not the length of the
    // whole download.
    idle.start(options.idleTimeoutMs);
    // An unknown total of -1 passes, so the received count has to be checked as well.
    if (received > options.maxBytes || total > options.maxBytes) {
      tooLarge = true;
      reply->abort();
      return;
    }
    if (options.progress) options.progress(received, total);
  });
  QObject::connect(&idle, &QTimer::timeout, &loop, [&] {
    timedOut = true;
    reply->abort();
  });
  QObject::connect(&cancelWatch, &QTimer::timeout, &loop, [&] {
    if (options.cancelled && options.cancelled->load()) {
      result.cancelled = true;
      reply->abort();
    }
  });
  idle.start(options.idleTimeoutMs);
  cancelWatch.start(50);
  // A reply that has already finished would send no signal to end the loop.
  if (!reply->isFinished()) loop.exec();
  idle.stop();
  cancelWatch.stop();

  result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  // The noted reasons come before the reply's own error, because abort() sets one too and would
  // hide them.
  if (result.cancelled) {
    result.error = "下载已取消";
  } else if (tooLarge) {
    result.error = "下载的文件过大";
  } else if (timedOut) {
    result.error = "连接超时";
  } else if (reply->error() != QNetworkReply::NoError) {
    result.error = reply->errorString().toStdString();
  } else if (result.status != 200) {
    result.error = "服务器回答 " + std::to_string(result.status);
  } else {
    const QByteArray body = reply->readAll();
    result.body.assign(body.constData(), static_cast<std::size_t>(body.size()));
    result.ok = true;
  }
  return result;
}

}  // namespace platform
