// zentravox-cli track and history against a local server that answers like the search engines:
// three lookups of a keyword, a tracked site that is absent, then third, then first.

#include "../analysis/SyntheticPages.h"
#include "support/LocalHttpServer.h"
#include "support/TestSupport.h"

#include "settings/SettingsStore.h"
#include "settings/SettingsTable.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <atomic>

using namespace zv;

namespace {

QString U(const char *text)
{
    return QString::fromUtf8(text);
}

// The n-th answer of each engine: "mine.com" absent (1), third (2), first (3 and later).
QList<zvtest::PageResult> Results(int n)
{
    QList<zvtest::PageResult> results { { U("http://a.net/"), U("A"), U("a") },
        { U("http://b.net/"), U("B"), U("b") } };
    if (n == 2)
        results.append({ U("http://www.mine.com/shoes"), U("Mine"), U("m") });
    if (n >= 3)
        results.prepend({ U("https://shop.mine.com/"), U("Shop"), U("s") });
    return results;
}

class HistoryCommand : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_http.Server().Get("/search", [this](const httplib::Request &req, httplib::Response &res) {
            QString page;
            if (req.has_param("p"))
                page = zvtest::YahooPage(Results(++m_yahoo));
            else if (req.has_param("format"))
                page = zvtest::BingFeed(Results(++m_bing));
            else
                page = zvtest::GooglePage(Results(++m_google));
            res.set_content(page.toStdString(), "text/html; charset=utf-8");
        });
        CSettingsStore settings(SettingsPath());
        settings.SetText(section::Settings, key::DataDirectory, m_dir.filePath(U("store")));
        settings.SetInt(section::Settings, key::LookupTick, 20);
        settings.SetInt(section::Settings, key::HttpTimeout, 10);
        settings.SetInt(section::Settings, key::ShowWebScreenSnaps, 0);
        settings.SetInt(section::Settings, key::FetchGoogleThroughBrowser, 0);
        zvtest::PointServicesAt(settings, m_http.Host());
        settings.SetInt(m_http.Host(), key::ConnectionMinWait, 0);
        settings.SetInt(m_http.Host(), key::ConnectionMaxWait, 1);
        settings.Sync();
    }

    zvtest::CliRun Run(const QStringList &args) { return zvtest::RunCli(SettingsPath(), args); }
    QJsonArray RunArray(const QStringList &args)
    {
        const zvtest::CliRun run = Run(args);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        return QJsonDocument::fromJson(run.out).array();
    }
    QString SettingsPath() const { return m_dir.filePath(U("settings.ini")); }

    QTemporaryDir m_dir;
    std::atomic<int> m_google { 0 };
    std::atomic<int> m_yahoo { 0 };
    std::atomic<int> m_bing { 0 };
    zvtest::LocalHttpServer m_http; // last: stops before the counters go
};

TEST_F(HistoryCommand, ThreeLookupsGiveTheTrackedSitesRanksInOrderPerEngine)
{
    EXPECT_EQ(RunArray({ U("track"), U("add"), U("--project"), U("Shoes"),
                  U("https://www.Mine.com/"), U("b.net") }),
        QJsonArray({ U("mine.com"), U("b.net") }));
    for (int i = 0; i < 3; ++i) {
        const zvtest::CliRun run
            = Run({ U("lookup"), U("--project"), U("Shoes"), U("--force"), U("red shoes") });
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    }
    const QJsonArray rows
        = RunArray({ U("history"), U("--project"), U("Shoes"), U("--site"), U("mine.com") });
    ASSERT_EQ(rows.size(), 9);
    QMap<QString, QList<QJsonValue>> ranks;
    QString lastTime;
    for (const QJsonValue &value : rows) {
        const QJsonObject row = value.toObject();
        EXPECT_EQ(row.value(U("Site")).toString(), U("mine.com"));
        EXPECT_EQ(row.value(U("Keyword")).toString(), U("red shoes"));
        EXPECT_EQ(row.value(U("Status")).toString(), U("results"));
        const QString time = row.value(U("Time")).toString();
        EXPECT_TRUE(time.endsWith(U("Z"))) << time.toStdString();
        EXPECT_LE(lastTime, time);
        lastTime = time;
        ranks[row.value(U("Engine")).toString()].append(row.value(U("Rank")));
        if (row.value(U("Rank")).isNull())
            EXPECT_TRUE(row.value(U("URL")).isNull());
    }
    const QList<QJsonValue> expected { QJsonValue(QJsonValue::Null), QJsonValue(3), QJsonValue(1) };
    for (const QString &engine : { U("Google"), U("Yahoo"), U("Bing") })
        EXPECT_EQ(ranks.value(engine), expected) << engine.toStdString();

    struct Case
    {
        QStringList args;
        qsizetype rows;
    };
    const Case cases[] = {
        { {}, 18 }, // both tracked sites
        { { U("--engine"), U("bing") }, 6 },
        { { U("--keyword"), U("RED SHOES"), U("--site"), U("b.net") }, 9 },
        { { U("--keyword"), U("blue shoes") }, 0 }, { { U("--since"), U("2099-01-01") }, 0 },
        { { U("--since"), U("2000-01-01"), U("--engine"), U("google") }, 6 },
        { { U("--results") }, 3 * 2 + 3 * 3 + 3 * 3 }, // every stored result
    };
    for (const Case &c : cases) {
        const QJsonArray shown
            = RunArray(QStringList { U("history"), U("--project"), U("Shoes") } + c.args);
        EXPECT_EQ(shown.size(), c.rows) << c.args.join(U(" ")).toStdString();
    }
    const QJsonArray results = RunArray(
        { U("history"), U("--project"), U("Shoes"), U("--results"), U("--engine"), U("google") });
    ASSERT_EQ(results.size(), 2 + 3 + 3);
    const QJsonObject third = results.at(5).toObject();
    EXPECT_EQ(third.value(U("Rank")).toInt(), 1);
    EXPECT_EQ(third.value(U("URL")).toString(), U("https://shop.mine.com/"));
    EXPECT_EQ(third.value(U("Title")).toString(), U("Shop"));

    const zvtest::CliRun csv = Run({ U("history"), U("--project"), U("Shoes"), U("--site"),
        U("mine.com"), U("--engine"), U("google"), U("--format"), U("csv") });
    ASSERT_EQ(csv.exitCode, 0) << csv.err.toStdString();
    const QStringList lines
        = QString::fromUtf8(csv.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines.at(0).contains(U("Time")) && lines.at(0).contains(U("Status")))
        << lines.at(0).toStdString();
    EXPECT_TRUE(lines.at(2).contains(U("\"3\"")) || lines.at(2).contains(U(",3,")))
        << lines.at(2).toStdString();

    EXPECT_EQ(RunArray({ U("track"), U("remove"), U("--project"), U("Shoes"), U("b.net") }),
        QJsonArray({ U("mine.com") }));
    EXPECT_EQ(RunArray({ U("track"), U("list"), U("--project"), U("Shoes") }),
        QJsonArray({ U("mine.com") }));
}

TEST_F(HistoryCommand, BadArgumentsAndARefusedServerAddress)
{
    struct Case
    {
        QStringList args;
        int exitCode;
    };
    const Case cases[] = {
        { { U("history"), U("--project"), U("Nowhere") }, 1 },
        { { U("history"), U("--project"), U("P"), U("--since"), U("yesterday") }, 2 },
        { { U("history"), U("--project"), U("P"), U("--engine"), U("altavista") }, 2 },
        { { U("history"), U("--project"), U("P"), U("--format"), U("xml") }, 2 },
        { { U("track"), U("add"), U("--project"), U("P") }, 2 },
        { { U("track"), U("rename"), U("--project"), U("P"), U("a.com") }, 2 },
        { { U("track"), U("add"), U("--project"), U("P"), U("http://") }, 1 },
    };
    for (const Case &c : cases)
        EXPECT_EQ(Run(c.args).exitCode, c.exitCode) << c.args.join(U(" ")).toStdString();

    CSettingsStore(SettingsPath())
        .SetText(section::Settings, key::HistoryDatabase,
            U("postgresql://team:topsecret@127.0.0.1:1/ranks"));
    const zvtest::CliRun run
        = Run({ U("lookup"), U("--project"), U("P"), U("--engines"), U("google"), U("red") });
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonArray problems
        = QJsonDocument::fromJson(run.out).object().value(U("problems")).toArray();
    ASSERT_FALSE(problems.isEmpty());
    EXPECT_TRUE(problems.at(0).toString().contains(U("password")));
    EXPECT_FALSE(run.out.contains("topsecret"));
    EXPECT_FALSE(run.err.contains("topsecret"));
    // The lookup is kept in the project all the same.
    EXPECT_EQ(RunArray({ U("history"), U("--project"), U("P"), U("--results") }).size(), 2);
}

} // namespace
