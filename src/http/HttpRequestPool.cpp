/*
 * Turns the head entry of a lookup queue into a running request and paces the requests to each
 * host. StartNextQueued splits the entry and checks the pool limit, the host's wait and whether
 * the browser is free. It then calls StartHttpRequest, which builds a CHttpGet from the settings
 * and adds it to the active list. ReturnRequest stamps the request's host in the throttle list,
 * which later admission steps read, and then deletes the request.
 */
#include "http/HttpRequestPool.h"

#include "page/UrlUtils.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsTable.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <random>

namespace zv {

namespace {

const QString kFieldSeparator = QStringLiteral("::");
const QString kNoHostWaitFlag = QStringLiteral("_NOHCW");
const QString kNoRedirectFlag = QStringLiteral("_NOREDIR");

CHttpRequestPool::RandomSource SeededRandom()
{
    auto engine = std::make_shared<std::mt19937>(std::random_device {}());
    return [engine] { return std::uniform_int_distribution<int>(0, 32767)(*engine); };
}

// Undoes the count of nested admission steps on every way out.
class DepthGuard
{
public:
    explicit DepthGuard(int &depth)
        : m_depth(depth)
    {
        ++m_depth;
    }
    ~DepthGuard() { --m_depth; }

private:
    int &m_depth;
};

} // namespace

CHttpRequestPool::CHttpRequestPool(CSettingsStore &settings, Clock clock, RandomSource random)
    : m_settings(settings)
    , m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); }))
    , m_random(random ? std::move(random) : SeededRandom())
{ }

CHttpRequestPool::~CHttpRequestPool()
{
    m_requests.DestroyAll(6, m_exitPassWait);
}

quint32 CHttpRequestPool::RequestTimeoutMs() const
{
    qint64 seconds = m_settings.GetInt(section::Settings, key::HttpTimeout);
    if (seconds <= 0) // a request must end some time
        seconds = DefaultInt(section::Settings, key::HttpTimeout);
    // Seconds are multiplied in 64 bits and then clamped: 5,000,000 s gives 5,000,000,000 ms,
    // which is cut to 4,294,967,295.
    return quint32(std::min<qint64>(seconds * 1000, std::numeric_limits<quint32>::max()));
}

int CHttpRequestPool::StartNextQueued(QStringList &queue, const QString &contentType, bool rotate)
{
    // A call made while another admission step is still running returns without touching the
    // queue. The guard restores the depth on every return.
    if (m_admissionDepth != 0)
        return kNothingToStart;
    const DepthGuard guard(m_admissionDepth);

    const int limit = m_settings.GetInt(section::Settings, key::MaxSimulHttpConnections);
    // Only a count above the limit waits: with a limit of 4 and 4 requests running, a fifth
    // request still starts.
    if (m_requests.GetSize() > limit)
        return kMustWait;
    if (queue.isEmpty())
        return kNothingToStart;

    // Only the first two separators split the entry: "u::a::b_NOHCW" gives URL "u", tag1 "a" and
    // tag2 "b_NOHCW". Without a separator, the whole entry is the URL.
    const QString entry = queue.first();
    const qsizetype firstSplit = entry.indexOf(kFieldSeparator);
    const QString url = firstSplit < 0 ? entry : entry.left(firstSplit);
    const QString rest = firstSplit < 0 ? QString() : entry.mid(firstSplit + 2);
    const qsizetype secondSplit = rest.indexOf(kFieldSeparator);
    const QString tag1 = secondSplit < 0 ? rest : rest.left(secondSplit);
    const QString tag2 = secondSplit < 0 ? QString() : rest.mid(secondSplit + 2);

    // One browser at a time: its profile (cookies, consents) is not shared by two processes.
    if (HostMustWait(GetUrlHost(url), tag2) || (UsesBrowser(url, tag2) && BrowserIsBusy())) {
        // Rotating lets the entries behind a waiting head get their turn; without it, the queue
        // stays as it was.
        if (rotate)
            queue.move(0, queue.size() - 1);
        return kMustWait;
    }

    // No byte limit is set here. Redirects are followed unless tag2 carries the no-redirect flag.
    // The entry leaves the queue only after its request has started.
    StartHttpRequest(url, tag1, tag2, std::numeric_limits<quint32>::max(), contentType, true);
    queue.removeFirst();
    return kStarted;
}

bool CHttpRequestPool::HostMustWait(const QString &host, const QString &flags)
{
    const QDateTime lastAccess = m_throttles.GetLastAccess(host);
    if (!IsUsableStamp(lastAccess))
        return false; // never seen, or a stamp from a clock set wrong
    if (flags.contains(kNoHostWaitFlag))
        return false;

    const int minWait = m_settings.GetInt(host, key::ConnectionMinWait);
    int maxWait = m_settings.GetInt(host, key::ConnectionMaxWait);
    // A zero or negative maximum becomes 1, which keeps the modulo defined and makes the wait
    // exactly the minimum.
    if (maxWait <= 0)
        maxWait = 1;
    const int draw = std::clamp(m_random(), 0, 32767); // drawn anew at every test
    // Example: minimum 5, maximum 10 and draw 23 give 5 + 3 = 8 s, so a host last done at 12:00:00
    // still waits at 12:00:07. An invalid present moment never makes a host wait.
    const qint64 waitSeconds = qint64(minWait) + draw % maxWait;
    const QDateTime now = m_clock();
    return now.isValid() && lastAccess.addSecs(waitSeconds) > now;
}

bool CHttpRequestPool::UsesBrowser(const QString &url, const QString &tag2) const
{
    return m_browserRule && m_browserRule(url, tag2);
}

bool CHttpRequestPool::BrowserIsBusy() const
{
    for (qsizetype i = 0; i < m_requests.GetSize(); ++i) {
        if (m_requests.GetAt(i)->IsBrowserFetch())
            return true;
    }
    return false;
}

bool CHttpRequestPool::StartHttpRequest(const QString &url, const QString &tag1,
    const QString &tag2, quint32 maxBytes, const QString &contentType, bool followRedirects)
{
    const quint32 timeoutMs = RequestTimeoutMs();

    auto request = std::make_unique<CHttpGet>();
    // Two tags join as "tag1::::tag2", a single tag stands alone, and with no tag the URL serves
    // as the tag.
    if (!tag1.isEmpty() && !tag2.isEmpty())
        request->SetTag(QStringLiteral("%1::::%2").arg(tag1, tag2));
    else if (!tag1.isEmpty() || !tag2.isEmpty())
        request->SetTag(tag1.isEmpty() ? tag2 : tag1);
    else
        request->SetTag(url);
    request->SetNoRedirect(!followRedirects || tag2.contains(kNoRedirectFlag));
    request->SetMaxBytes(maxBytes);
    request->SetMaxPageBytes(CHttpGet::MaxPageBytesSetting(m_settings));
    request->SetContentType(contentType);
    request->SetNotifyMessage(WM_HTTP_NOTIFY);
    request->SetRequestId(m_nextRequestId++);
    if (UsesBrowser(url, tag2))
        request->SetBrowserFetch(m_browserOptions);

    request->Start(url, timeoutMs, &m_notifyTarget);
    m_requests.Add(std::move(request));
    return true;
}

void CHttpRequestPool::SetBrowserFetch(BrowserRule rule, BrowserFetchOptions options)
{
    m_browserRule = std::move(rule);
    m_browserOptions = std::move(options);
}

bool CHttpRequestPool::RemoveRequest(CHttpGet *request)
{
    return m_requests.Remove(request);
}

bool CHttpRequestPool::ReturnRequest(CHttpGet *request)
{
    if (!m_requests.Contains(request))
        return false;
    // The host is read and stamped before the removal, which deletes the request; pacing then
    // counts from this completion.
    StampHost(GetUrlHost(request->GetUrl()));
    return RemoveRequest(request);
}

void CHttpRequestPool::StampHost(const QString &host)
{
    m_throttles.StampHost(host, m_clock());
}

} // namespace zv
