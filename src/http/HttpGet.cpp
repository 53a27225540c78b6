#include "http/HttpGet.h"

#include "http/CurlTransfer.h"
#include "http/HttpNotifyTarget.h"
#include "page/CodePages.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsTable.h"

#include <QMetaObject>
#include <QStringDecoder>
#include <QUrl>

#include <sys/mman.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <new>
#include <optional>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23 // Linux 5.14; older kernels refuse it and nothing changes
#endif

namespace zv {

namespace {

// Error texts longer than this are cut.
constexpr qsizetype kMaxErrorLength = 1024;
const QString kOutOfMemoryError
    = QStringLiteral("Out of memory: the page is too large to be kept in memory");
// The code page of a body without a declared charset is looked up in its first bytes.
constexpr qsizetype kCodePageProbeBytes = 2048;

// Makes room in the body text before a chunk is decoded into it. The text grows by half its
// size at a time (no copies: large blocks are moved by the allocator), and the memory just
// ahead of the text is mapped a few megabytes at a time in one call instead of one page fault
// per page, which is what a large body otherwise spends most of its time on.
class BodyGrowth
{
public:
    void MakeRoom(QString &text, qsizetype chunkBytes)
    {
        // A byte never decodes into more than one UTF-16 unit, bar the odd substitution.
        const qsizetype needed = text.size() + chunkBytes + 2;
        if (needed > text.capacity()) {
            text.reserve(std::max(needed, text.capacity() + text.capacity() / 2));
            m_mappedEnd = 0;
        }
        if (text.capacity() * qsizetype(sizeof(QChar)) < kMinimumMappedBytes)
            return;
        const auto start = reinterpret_cast<std::uintptr_t>(text.constData() + text.size());
        const auto capacityEnd
            = reinterpret_cast<std::uintptr_t>(text.constData() + text.capacity());
        if (start + std::uintptr_t(chunkBytes) * sizeof(QChar) <= m_mappedEnd)
            return;
        const std::uintptr_t from = std::max(m_mappedEnd, start) & ~std::uintptr_t(kPage - 1);
        const std::uintptr_t to
            = std::min(capacityEnd, from + kMapAheadBytes) & ~std::uintptr_t(kPage - 1);
        if (to > from)
            ::madvise(reinterpret_cast<void *>(from), to - from, MADV_POPULATE_WRITE);
        m_mappedEnd = to;
    }

private:
    static constexpr std::uintptr_t kPage = 4096;
    static constexpr std::uintptr_t kMapAheadBytes = 4 * 1024 * 1024;
    static constexpr qsizetype kMinimumMappedBytes = 8 * 1024 * 1024;
    std::uintptr_t m_mappedEnd = 0;
};

QString HeaderText(const QByteArray &raw)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(raw);
    if (utf8.hasError())
        return QString::fromLatin1(raw);
    return text;
}

QString StatusText(HttpConnectionEvent event)
{
    switch (event) {
    case HttpConnectionEvent::LookingUp:
        return QStringLiteral("Looking up server");
    case HttpConnectionEvent::Located:
        return QStringLiteral("Server located");
    case HttpConnectionEvent::Connecting:
        return QStringLiteral("Connecting to server");
    case HttpConnectionEvent::Connected:
        return QStringLiteral("Connected to server");
    case HttpConnectionEvent::Sending:
        return QStringLiteral("Sending request to server");
    case HttpConnectionEvent::Sent:
        return QStringLiteral("Request sent to server");
    case HttpConnectionEvent::Closing:
        return QStringLiteral("Closing connection");
    case HttpConnectionEvent::Closed:
        return QStringLiteral("Connection closed");
    }
    return {};
}

// The URL as it goes on the wire, or the error text that ends the request.
bool EncodeUrl(const QString &url, QByteArray *encoded, QString *error)
{
    if (url.size() > kHttpMaxUrlLength) {
        *error = QStringLiteral("URL is too long");
        return false;
    }
    const QUrl parsed(url, QUrl::TolerantMode);
    if (!parsed.isValid() || parsed.scheme().isEmpty()) {
        *error = QStringLiteral("Error Parsing URL");
        return false;
    }
    const QString scheme = parsed.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        *error = QStringLiteral("Not an http request");
        return false;
    }
    if (parsed.host().isEmpty()) {
        *error = QStringLiteral("Error Parsing URL");
        return false;
    }
    *encoded = parsed.toEncoded(QUrl::RemoveFragment);
    return true;
}

// A header value without the blanks and tabs around it.
QString TrimmedHeaderValue(QStringView value)
{
    const auto isBlank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (!value.isEmpty() && isBlank(value.front()))
        value = value.sliced(1);
    while (!value.isEmpty() && isBlank(value.back()))
        value.chop(1);
    return value.toString();
}

// The location a redirect answer names, from its raw header block; empty when it names none.
// The header name is matched as "Location:" or "location:" (no other case); blanks and tabs
// around the value are not part of it.
QString RedirectLocation(const QString &headers)
{
    static const QString kLocation = QStringLiteral("Location:");
    static const QString kLowerLocation = QStringLiteral("location:");
    qsizetype at = headers.indexOf(kLocation);
    if (at < 0)
        at = headers.indexOf(kLowerLocation);
    if (at < 0)
        return {};
    const qsizetype start = at + kLocation.size();
    qsizetype end = headers.indexOf(QLatin1String("\r\n"), start);
    if (end < 0)
        end = headers.size();
    return TrimmedHeaderValue(QStringView(headers).sliced(start, end - start));
}

// The URL a relative location leads to from the URL just requested.
QString ResolveRelativeLocation(const QString &currentUrl, const QString &location)
{
    const QUrl base(currentUrl, QUrl::TolerantMode);
    if (location.startsWith(QLatin1String("../"))) {
        // Taken from the host's root, keeping the location's leading slash.
        QUrl root = base.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
        return root.toString() + location.mid(2);
    }
    return base.resolved(QUrl(location, QUrl::TolerantMode)).toString();
}

} // namespace

// The run of one request on its worker thread.
class CHttpGet::Worker : public CCurlTransfer::Listener
{
public:
    explicit Worker(CHttpGet &request)
        : m_request(request)
    { }

    void Run();

    bool OnHeaders(int status, const QByteArray &rawHeaders) override;
    bool OnBody(const char *data, size_t size) override;
    void OnConnectionEvent(HttpConnectionEvent event) override;

private:
    enum class HopEnd { Done, Redirect };
    HopEnd FinishHop(QString *currentUrl);
    bool FollowRedirect(QString *currentUrl);
    void Fail(const QString &error);
    void StartDecoding(int codePage);
    void DecodeIntoBody(QByteArrayView bytes);
    void FinishBody();
    bool ExceedsMaxPageBytes(size_t more) const;
    QString TooLargeError() const;

    CHttpGet &m_request;
    int m_status = 0;
    bool m_contentTypeRejected = false;
    int m_headerCodePage = codepage::None;
    std::unique_ptr<CTextDecoder> m_decoder;
    // The first bytes of a body whose headers declare no charset, kept until they are enough
    // to look for a declaration in them (or the body ends).
    QByteArray m_probe;
    BodyGrowth m_bodyGrowth;
    qint64 m_bytesRead = 0;
    bool m_capReached = false;
    bool m_tooLarge = false;
    bool m_outOfMemory = false;
    int m_redirects = 0;
};

void CHttpGet::Worker::Fail(const QString &error)
{
    m_request.m_strError = error.left(kMaxErrorLength);
}

void CHttpGet::Worker::Run()
{
    const quint32 timeoutMs = m_request.m_nTimeoutMs;
    CCurlTransfer::Limits limits;
    limits.maxHeaderBytes = kHttpMaxHeaderBytes;
    if (timeoutMs > 0) {
        const int third = int(std::max<quint32>(1, timeoutMs / 3));
        limits.connectTimeoutMs = third;
        limits.stallTimeoutMs = third;
        limits.deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    }

    QList<QByteArray> headerLines;
    const QStringList lines
        = m_request.m_strRequestHeaders.split(QLatin1String("\r\n"), Qt::SkipEmptyParts);
    for (const QString &line : lines)
        headerLines.append(line.toUtf8());

    CCurlTransfer transfer(m_request.m_abort);
    QString currentUrl = m_request.m_strUrl;
    for (;;) {
        QByteArray encoded;
        QString error;
        if (!EncodeUrl(currentUrl, &encoded, &error)) {
            Fail(error);
            break;
        }
        m_status = 0;
        m_contentTypeRejected = false;
        const CCurlTransfer::Result result
            = transfer.Get(encoded, headerLines, limits, *this, &error);
        if (result == CCurlTransfer::Result::Aborted) {
            Fail(QStringLiteral("The request was cancelled"));
            break;
        }
        if (result == CCurlTransfer::Result::Failed) {
            FinishBody();
            Fail(m_outOfMemory ? kOutOfMemoryError : error);
            break;
        }
        if (FinishHop(&currentUrl) == HopEnd::Done)
            break;
    }
}

// A response's headers arrived: decides whether its body is read.
bool CHttpGet::Worker::OnHeaders(int status, const QByteArray &rawHeaders)
{
    m_status = status;
    m_request.m_strResponseHeaders = HeaderText(rawHeaders);
    if (status != 200)
        return false; // the body of any other answer is of no use

    const QString &contentType = m_request.m_strContentType;
    if (!contentType.isEmpty() && contentType != QLatin1String("*")
        && !m_request.m_strResponseHeaders.contains(contentType, Qt::CaseInsensitive)) {
        m_contentTypeRejected = true;
        return false;
    }
    m_headerCodePage = DetectCodePage(QByteArrayView(rawHeaders));
    return true;
}

bool CHttpGet::Worker::ExceedsMaxPageBytes(size_t more) const
{
    const qint64 limit = m_request.m_nMaxPageBytes;
    if (limit <= 0)
        return false;
    // A cap of the request's own that comes first ends the reading without an error.
    const quint32 cap = m_request.m_nMaxBytes;
    if (cap != 0 && qint64(cap) <= limit)
        return false;
    return m_bytesRead + qint64(more) > limit;
}

QString CHttpGet::Worker::TooLargeError() const
{
    return PageTooLargeError(m_request.m_nMaxPageBytes);
}

void CHttpGet::Worker::StartDecoding(int codePage)
{
    m_decoder
        = std::make_unique<CTextDecoder>(codePage == codepage::None ? codepage::Utf8 : codePage);
}

void CHttpGet::Worker::DecodeIntoBody(QByteArrayView bytes)
{
    // Bytes the converter rejects are dropped; reading goes on. NUL bytes are decoded like any
    // other byte: they must not cost the text after them.
    m_bodyGrowth.MakeRoom(m_request.m_strBody, bytes.size());
    m_decoder->Decode(bytes, m_request.m_strBody, false);
}

bool CHttpGet::Worker::OnBody(const char *data, size_t size)
{
    if (ExceedsMaxPageBytes(size)) {
        m_tooLarge = true;
        return false;
    }
    const QByteArrayView chunk(data, qsizetype(size));
    try {
        if (m_decoder) {
            DecodeIntoBody(chunk);
        } else if (m_headerCodePage != codepage::None) {
            StartDecoding(m_headerCodePage);
            DecodeIntoBody(chunk);
        } else {
            // The declaration may come after the first piece the server sent: the code page is
            // looked up in the first kCodePageProbeBytes bytes of the body, whatever its pieces.
            m_probe.append(chunk);
            if (m_probe.size() >= kCodePageProbeBytes) {
                StartDecoding(DetectCodePage(QByteArrayView(m_probe).first(kCodePageProbeBytes)));
                DecodeIntoBody(m_probe);
                m_probe = QByteArray();
            }
        }
    } catch (const std::bad_alloc &) {
        m_outOfMemory = true;
        return false;
    }
    m_bytesRead += qint64(size);
    m_request.PostProgress(m_bytesRead, false);
    if (m_request.m_nMaxBytes != 0 && quint64(m_bytesRead) >= m_request.m_nMaxBytes) {
        m_capReached = true;
        return false;
    }
    return true;
}

void CHttpGet::Worker::OnConnectionEvent(HttpConnectionEvent event)
{
    m_request.PostStatus(StatusText(event));
}

void CHttpGet::Worker::FinishBody()
{
    try {
        if (!m_decoder && !m_probe.isEmpty()) {
            // A body shorter than the probe: the declaration is looked up in all of it.
            StartDecoding(DetectCodePage(QByteArrayView(m_probe)));
            DecodeIntoBody(m_probe);
        }
        if (m_decoder)
            m_decoder->Finish(m_request.m_strBody);
    } catch (const std::bad_alloc &) {
        m_outOfMemory = true;
    }
    m_probe = QByteArray();
    m_decoder.reset();
    if (m_outOfMemory) // what was kept is released: the program needs the memory more
        m_request.m_strBody = QString();
}

CHttpGet::Worker::HopEnd CHttpGet::Worker::FinishHop(QString *currentUrl)
{
    switch (m_status) {
    case 200:
        if (m_contentTypeRejected) {
            Fail(QStringLiteral("ContentType Error: Not %1").arg(m_request.m_strContentType));
            return HopEnd::Done;
        }
        FinishBody();
        if (m_outOfMemory)
            Fail(kOutOfMemoryError);
        else if (m_tooLarge)
            Fail(TooLargeError());
        m_request.PostProgress(m_bytesRead, true);
        return HopEnd::Done;
    case 401:
    case 407:
        Fail(QStringLiteral("Access Denied"));
        return HopEnd::Done;
    case 301:
    case 302:
    case 303:
        return FollowRedirect(currentUrl) ? HopEnd::Redirect : HopEnd::Done;
    default:
        Fail(QStringLiteral("Error: %1").arg(m_status));
        return HopEnd::Done;
    }
}

bool CHttpGet::Worker::FollowRedirect(QString *currentUrl)
{
    const QString location = RedirectLocation(m_request.m_strResponseHeaders);
    if (location.isEmpty()) {
        Fail(QStringLiteral("Site redirects with no new location"));
        return false;
    }
    if (location.compare(*currentUrl, Qt::CaseInsensitive) == 0) {
        Fail(QStringLiteral("Site redirects to same location"));
        return false;
    }
    if (m_request.m_bNoRedirect) {
        Fail(QStringLiteral("Site Redirects"));
        return false;
    }
    if (m_redirects >= kHttpMaxRedirects) {
        Fail(QStringLiteral("Too many redirects"));
        return false;
    }
    ++m_redirects;
    // An absolute location carries its own scheme (and so decides on TLS); a relative one
    // keeps the scheme of the URL just requested.
    if (location.startsWith(QLatin1String("http")))
        *currentUrl = location;
    else
        *currentUrl = ResolveRelativeLocation(*currentUrl, location);
    return true;
}

QString CHttpGet::PageTooLargeError(qint64 maxPageBytes)
{
    return QStringLiteral("The page is larger than %1 bytes (setting \"Max Page Bytes\")")
        .arg(maxPageBytes);
}

qint64 CHttpGet::MaxPageBytesSetting(const CSettingsStore &settings)
{
    const int bytes = settings.GetInt(section::Settings, key::MaxPageBytes);
    return bytes > 0 ? bytes : DefaultInt(section::Settings, key::MaxPageBytes);
}

CHttpGet::CHttpGet()
    : m_strContentType(QStringLiteral("*"))
    , m_strRequestHeaders(QStringLiteral("Accept: */*\r\nUser-Agent: %1\r\n").arg(UserAgent()))
    , m_nMaxPageBytes(MaxPageBytesSetting(AppSettings()))
    , m_channel(std::make_shared<CHttpNoticeChannel>())
{ }

CHttpGet::~CHttpGet()
{
    // No notice of this request is delivered from now on, even one already queued.
    m_channel->open.store(false);
    if (m_thread.joinable()) {
        m_abort.store(true);
        m_thread.join();
    }
    m_pNotifyWnd = nullptr;
}

QString CHttpGet::UserAgent()
{
    return QStringLiteral("Mozilla/4.0 (compatible; Windows XP 5.1; MSIE 8.0.6001.18702)");
}

bool CHttpGet::Start(const QString &url, quint32 timeoutMs, CHttpNotifyTarget *target)
{
    if (m_started)
        return false;
    m_started = true;
    m_strUrl = url;
    m_nTimeoutMs = timeoutMs;
    if (target)
        m_pNotifyWnd = target;
    m_finished.store(false, std::memory_order_release);
    m_thread = std::thread([this] { Run(); });
    return true;
}

void CHttpGet::Run()
{
    try {
        if (m_bBrowserFetch) {
            RunThroughBrowser();
        } else {
            Worker worker(*this);
            worker.Run();
        }
    } catch (const std::bad_alloc &) {
        m_strBody = QString();
        m_strError = kOutOfMemoryError;
    } catch (const std::exception &) {
        m_strError = QStringLiteral("The request failed on an unexpected error");
    }
    PostFinished();
}

void CHttpGet::RunThroughBrowser()
{
    // The same addresses as over libcurl: http and https only.
    QByteArray encoded;
    QString urlError;
    if (!EncodeUrl(m_strUrl, &encoded, &urlError)) {
        m_strError = urlError;
        return;
    }
    PostStatus(QStringLiteral("Loading the page in the browser"));
    BrowserFetchResult result
        = FetchThroughBrowser(m_browserFetch, m_strUrl, m_nTimeoutMs, &m_abort);
    if (!result.error.isEmpty()) {
        m_strError = m_abort.load() ? QStringLiteral("The request was cancelled")
                                    : result.error.left(kMaxErrorLength);
        return;
    }
    // A UTF-16 document of n units came from at least n bytes of page.
    if (m_nMaxPageBytes > 0 && result.html.size() > m_nMaxPageBytes) {
        m_strError = PageTooLargeError(m_nMaxPageBytes);
        return;
    }
    m_strBody = std::move(result.html);
    PostProgress(m_strBody.size(), true);
}

bool CHttpGet::NoticesWanted() const
{
    return m_pNotifyWnd && m_nNotifyMsg >= kHttpMinNotifyMessage;
}

void CHttpGet::PostStatus(const QString &text)
{
    if (!NoticesWanted() || !m_bProgress || text.isEmpty())
        return;
    CHttpNotifyTarget *target = m_pNotifyWnd;
    const std::shared_ptr<CHttpNoticeChannel> channel = m_channel;
    const int context = m_nRequestId & 0xFFFF;
    QMetaObject::invokeMethod(
        target,
        [target, channel, request = this, context, text] {
            if (channel->open.load())
                emit target->RequestStatus(request, context, text);
        },
        Qt::QueuedConnection);
}

void CHttpGet::PostProgress(qint64 bytesRead, bool final)
{
    if (!NoticesWanted() || !m_bProgress)
        return;
    // While one progress notice waits in the queue, the next ones are merged into it: a fast
    // transfer must not flood the main thread. The final one is always sent.
    if (!final && m_channel->progressQueued.exchange(true))
        return;
    CHttpNotifyTarget *target = m_pNotifyWnd;
    const std::shared_ptr<CHttpNoticeChannel> channel = m_channel;
    const qint64 bodyLength = m_strBody.size();
    QMetaObject::invokeMethod(
        target,
        [target, channel, request = this, bytesRead, bodyLength, final] {
            if (!final)
                channel->progressQueued.store(false);
            if (channel->open.load())
                emit target->RequestProgress(request, bytesRead, bodyLength);
        },
        Qt::QueuedConnection);
}

void CHttpGet::PostFinished()
{
    const bool notify = NoticesWanted();
    CHttpNotifyTarget *target = m_pNotifyWnd;
    const std::shared_ptr<CHttpNoticeChannel> channel = m_channel;
    const bool failed = !m_strError.isEmpty();
    CHttpGet *request = this;
    // The last write to the request: from here on the main thread may read and delete it.
    m_finished.store(true, std::memory_order_release);
    if (!notify)
        return;
    QMetaObject::invokeMethod(
        target,
        [target, channel, request, failed] {
            if (channel->open.load())
                emit target->RequestFinished(request, failed);
        },
        Qt::QueuedConnection);
}

} // namespace zv
