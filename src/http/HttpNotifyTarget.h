// CHttpNotifyTarget: receives the notices of requests on the main thread.
// CHttpNoticeChannel: what a request shares with the notices it has queued.

#pragma once

#include <QObject>
#include <QString>

#include <atomic>

namespace zv {

class CHttpGet;

// Receives the notices of requests. It lives in the thread that owns the requests (the main
// thread); workers reach it only through queued calls, so its signals are always emitted in
// that thread. Within one request the order is: status texts and progress while it runs, the
// final progress after the body, then RequestFinished.
class CHttpNotifyTarget : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    // The worker is done; GetError() is empty when `failed` is false. The request may be read
    // and deleted now.
    void RequestFinished(zv::CHttpGet *request, bool failed);
    // Body bytes arrived: `bytesRead` bytes so far, decoded into `bodyLength` characters.
    // Notices during the transfer are merged while one is still queued.
    void RequestProgress(zv::CHttpGet *request, qint64 bytesRead, qint64 bodyLength);
    // A connection status text; `context` is the low 16 bits of the request identifier.
    void RequestStatus(zv::CHttpGet *request, int context, const QString &text);
};

// What a request shares with the notices it has queued: they are dropped once the request is
// gone, and progress notices are merged while one waits.
struct CHttpNoticeChannel
{
    std::atomic<bool> open { true };
    std::atomic<bool> progressQueued { false };
};

} // namespace zv
