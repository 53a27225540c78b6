/*
 * Downloads a list over HTTP into a ".part" file beside the target and renames it into place only
 * after a complete 200 answer. DownloadListFile loops over redirects, reopening and truncating the
 * part file for each request. Each request gets a fresh CFileListener, which writes the body,
 * reports progress and keeps the status, Location and Content-Length it saw. Every failure path
 * removes the part file, and every error text is prefixed with the URL.
 */
#include "visibility/ListDownload.h"

#include "http/CurlTransfer.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <cstdio>

namespace zv {

namespace {

constexpr int kMaxRedirects = 10;
constexpr int kConnectTimeoutMs = 30000;
constexpr int kStallTimeoutMs = 60000;

// Writes the body of a 200 answer to a file; notes where a redirect points.
class CFileListener : public CCurlTransfer::Listener
{
public:
    // Holds the caller's progress function by reference; each listener lives for one request of
    // DownloadListFile.
    CFileListener(std::FILE *file, const ListDownloadProgress &progress)
        : m_file(file)
        , m_progress(progress)
    { }

    bool OnHeaders(int status, const QByteArray &rawHeaders) override
    {
        m_status = status;
        // Header names are compared in lower case; when a header repeats, its last value wins. A
        // missing Content-Length leaves the total at 0.
        for (const QByteArray &line : rawHeaders.split('\n')) {
            const QByteArray trimmed = line.trimmed();
            const int colon = trimmed.indexOf(':');
            if (colon <= 0)
                continue;
            const QByteArray name = trimmed.left(colon).trimmed().toLower();
            const QByteArray value = trimmed.mid(colon + 1).trimmed();
            if (name == "location")
                m_location = QString::fromLatin1(value);
            else if (name == "content-length")
                m_total = value.toLongLong();
        }
        return status == 200;
    }

    bool OnBody(const char *data, size_t size) override
    {
        // A short write is recorded in m_writeFailed and stops the body with false.
        if (std::fwrite(data, 1, size, m_file) != size) {
            m_writeFailed = true;
            return false;
        }
        m_bytes += qint64(size);
        if (m_progress)
            m_progress(m_bytes, m_total);
        return true;
    }

    void OnConnectionEvent(HttpConnectionEvent) override { }

    int m_status = 0;
    QString m_location;
    qint64 m_total = 0;
    qint64 m_bytes = 0;
    bool m_writeFailed = false;

private:
    std::FILE *m_file;
    const ListDownloadProgress &m_progress;
};

bool IsRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

} // namespace

QString DownloadFileName(const QString &url, const QString &listName)
{
    QString name = QUrl(url).fileName();
    // Every character outside letters, digits, '.', '_' and '-' becomes '_', so "top list.csv"
    // gives "top_list.csv". An empty name, or one starting with a dot such as "..", falls back to
    // the list's name.
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]"));
    name.replace(unsafe, QStringLiteral("_"));
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
        name = listName + QStringLiteral(".download");
    return name;
}

ListDownloadResult DownloadListFile(const QString &url, const QString &targetPath,
    const std::atomic<bool> &cancel, const ListDownloadProgress &progress)
{
    ListDownloadResult result;
    result.file = targetPath;
    auto fail = [&](const QString &message) {
        result.error = QStringLiteral("%1: %2").arg(url, message);
        return result;
    };
    QUrl current(url.trimmed());
    if (!current.isValid()
        || (current.scheme() != QLatin1String("http")
            && current.scheme() != QLatin1String("https")))
        return fail(QStringLiteral("not an http or https address"));

    const QString partPath = targetPath + QStringLiteral(".part");
    CCurlTransfer transfer(cancel);
    if (!transfer.IsValid())
        return fail(QStringLiteral("the HTTP library cannot start"));
    CCurlTransfer::Limits limits;
    limits.connectTimeoutMs = kConnectTimeoutMs;
    limits.stallTimeoutMs = kStallTimeoutMs;

    for (int redirects = 0;; ++redirects) {
        // "wb" truncates whatever an earlier request of a redirect chain left in the part file.
        std::FILE *file = std::fopen(QFile::encodeName(partPath).constData(), "wb");
        if (!file)
            return fail(QStringLiteral("cannot write %1").arg(partPath));
        CFileListener listener(file, progress);
        QString error;
        const CCurlTransfer::Result got
            = transfer.Get(current.toEncoded(), {}, limits, listener, &error);
        const bool closed = std::fclose(file) == 0;
        result.bytes = listener.m_bytes;
        // A cancel seen after the transfer returns still discards the download, even a complete
        // one.
        if (got == CCurlTransfer::Result::Aborted || cancel.load()) {
            QFile::remove(partPath);
            result.cancelled = true;
            return fail(QStringLiteral("the download was cancelled"));
        }
        if (got == CCurlTransfer::Result::Failed) {
            QFile::remove(partPath);
            return fail(error);
        }
        if (listener.m_writeFailed || !closed) {
            QFile::remove(partPath);
            return fail(QStringLiteral("cannot write %1").arg(partPath));
        }
        if (IsRedirect(listener.m_status) && !listener.m_location.isEmpty()) {
            // Example: the first request runs with redirects at 0, so ten redirects are followed
            // and an eleventh fails.
            if (redirects >= kMaxRedirects) {
                QFile::remove(partPath);
                return fail(QStringLiteral("too many redirects"));
            }
            // A relative Location is resolved against the address that gave it.
            current = current.resolved(QUrl(listener.m_location));
            if (current.scheme() != QLatin1String("http")
                && current.scheme() != QLatin1String("https")) {
                QFile::remove(partPath);
                return fail(QStringLiteral("a redirect to an address that is not http or https"));
            }
            continue;
        }
        if (listener.m_status != 200 || got != CCurlTransfer::Result::Completed) {
            QFile::remove(partPath);
            return fail(
                QStringLiteral("the server answered with status %1").arg(listener.m_status));
        }
        break;
    }
    // The old file is removed first, since QFile::rename does not overwrite an existing file; the
    // earlier download stays until this point.
    QFile::remove(targetPath);
    if (!QFile::rename(partPath, targetPath)) {
        QFile::remove(partPath);
        return fail(QStringLiteral("cannot write %1").arg(targetPath));
    }
    result.ok = true;
    return result;
}

} // namespace zv
