#pragma once

// A local stand-in for the three search engines whose rankings the test moves between runs and
// whose Google answers the test can hold back, so that a run stays in the middle of its work.

#include "../analysis/SyntheticPages.h"
#include "support/LocalHttpServer.h"

#include <httplib.h>

#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace zvtest {

class StandInEngines
{
public:
    StandInEngines()
    {
        m_http.Server().Get("/search", [this](const httplib::Request &req, httplib::Response &res) {
            ++m_requests;
            const bool yahoo = req.has_param("p");
            const bool bing = !yahoo && req.has_param("format");
            const std::string query = req.get_param_value(yahoo ? "p" : "q");
            {
                std::lock_guard<std::mutex> guard(m_mutex);
                m_queries.append(QString::fromStdString(query));
            }
            QList<PageResult> results = Results(QString::fromStdString(query));
            if (yahoo) {
                Answer(res, YahooPage(results), "text/html");
            } else if (bing) {
                Answer(res, BingFeed(results), "application/rss+xml");
            } else {
                ++m_googleRequests;
                WaitWhileHeld();
                Answer(res, GooglePage(results), "text/html");
            }
        });
    }
    ~StandInEngines() { Release(); }

    QString Host() const { return m_http.Host(); }
    int Requests() const { return m_requests.load(); }
    int GoogleRequests() const { return m_googleRequests.load(); }
    // The queries asked so far, of every engine.
    QStringList Queries()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_queries;
    }

    // Google answers wait until Release() (at most a minute).
    void Hold()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_held = true;
    }
    void Release()
    {
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            m_held = false;
        }
        m_released.notify_all();
    }

    // The round decides the rankings: in round 0 the results are, in order, on the sites
    // a-shop.com, b-shop.com, c-shop.com, d-shop.com; in round 1 c-shop.com is first,
    // a-shop.com third, b-shop.com is gone and e-shop.com is last.
    void SetRound(int round) { m_round = round; }

private:
    QList<PageResult> Results(const QString &query) const
    {
        const QStringList hosts = m_round.load() == 0
            ? QStringList { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                  QStringLiteral("d") }
            : QStringList { QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("a"),
                  QStringLiteral("e") };
        QList<PageResult> results;
        for (const QString &host : hosts) {
            results.append({ QStringLiteral("http://www.%1-shop.com/%2")
                                 .arg(host, query.section(QLatin1Char(' '), 0, 0)),
                QStringLiteral("%1 about %2").arg(host, query), QStringLiteral("text") });
        }
        return results;
    }
    void WaitWhileHeld()
    {
        std::unique_lock<std::mutex> guard(m_mutex);
        m_released.wait_for(guard, std::chrono::minutes(1), [this] { return !m_held; });
    }
    static void Answer(httplib::Response &res, const QString &body, const char *type)
    {
        res.set_content(body.toStdString(), std::string(type) + "; charset=utf-8");
    }

    std::atomic<int> m_requests { 0 };
    std::atomic<int> m_googleRequests { 0 };
    std::atomic<int> m_round { 0 };
    std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_held = false;
    QStringList m_queries;
    LocalHttpServer m_http; // last: stops before the rest goes
};

} // namespace zvtest
