/*
 * Downloads one text per call on a thread of its own. FetchText starts the thread, its started
 * handler builds the network manager and request there, and the reply's finished handler turns the
 * outcome into a TFetchResult, posts it to the context's thread and ends the loop. Running() holds
 * the threads not yet finished, so that AbandonFetches can stop them.
 */
#include "gui/uVersionFetch.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QThread>
#include <QUrl>
#include <memory>
#include <set>

namespace {
constexpr qint64 MaxBody = 64 * 1024;

// The worker threads still downloading; touched on the user-interface thread only.
std::set<QThread*>& Running() {
  static std::set<QThread*> running;
  return running;
}
} // namespace

void AbandonFetches() {
  for (QThread* thread : std::set<QThread*>(Running())) {
    // Ending the worker's loop frees its network manager there, which aborts the download.
    thread->quit();
    // Each thread gets up to three seconds to end, one after another, so several slow ones add up.
    thread->wait(3000);
  }
  Running().clear();
}

void FetchText(const QString& url, int timeoutMs, QObject* context,
               std::function<void(const TFetchResult&)> done) {
  auto* thread = new QThread;
  QPointer<QObject> receiver(context);
  // The connection names no receiver, so the handler runs on the thread that emits started, the
  // worker; this is what makes the manager belong to it.
  QObject::connect(thread, &QThread::started, [thread, url, timeoutMs, receiver, done = std::move(done)] {
    // Lives on the worker thread and is freed there when the thread ends.
    auto* manager = new QNetworkAccessManager;
    QObject::connect(
        thread, &QThread::finished, manager, [manager] { delete manager; }, Qt::DirectConnection);
    QNetworkRequest request{QUrl(url)};
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(10);
    request.setTransferTimeout(timeoutMs);
    QNetworkReply* reply = manager->get(request);
    auto tooLarge = std::make_shared<bool>(false);
    // Exactly 65536 bytes pass and 65537 abort. The flag is set before abort, because the finished
    // handler needs it to tell an oversized answer from a time-out.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [reply, tooLarge](qint64 received, qint64) {
                       if (received <= MaxBody) return;
                       *tooLarge = true;
                       reply->abort();
                     });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, thread, receiver, done, tooLarge] {
      TFetchResult result;
      if (reply->error() == QNetworkReply::NoError) {
        result.Ok = true;
        result.Text = QString::fromUtf8(reply->read(MaxBody));
      } else if (*tooLarge) {
        result.Error = "The answer is too long";
      } else if (reply->error() == QNetworkReply::OperationCanceledError) {
        result.Error = "No answer in time";
      } else {
        result.Error = reply->errorString();
      }
      if (receiver)
        QMetaObject::invokeMethod(
            receiver.data(),
            [receiver, done, result] {
              if (receiver) done(result);
            },
            Qt::QueuedConnection);
      thread->quit();
    });
  });
  QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
  Running().insert(thread);
  // With qApp as receiver the erase is queued to the user-interface thread, as the set has no
  // lock.
  QObject::connect(thread, &QThread::finished, qApp, [thread] { Running().erase(thread); });
  thread->start();
}
