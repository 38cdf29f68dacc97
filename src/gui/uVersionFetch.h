#pragma once
// Downloads a small text (the version file of the update check) on a worker thread: HTTPS and HTTP,
// redirects followed as long as they do not go from HTTPS to HTTP, a time-out, at most 64 KiB. The
// result is delivered on the thread of the context object; nothing else is touched.

#include <QObject>
#include <QString>
#include <functional>

struct TFetchResult {
  bool Ok = false;
  QString Text;  // the body when Ok
  QString Error; // the failure in words otherwise
};

// Starts the download; done runs once, on context's thread, unless context is gone by then.
void FetchText(const QString& url, int timeoutMs, QObject* context,
               std::function<void(const TFetchResult&)> done);
// Ends every download still running (at shutdown); their results are dropped.
void AbandonFetches();
