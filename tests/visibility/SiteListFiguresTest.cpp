// The site analyzer's figures of the rank lists: filled from the visibility store when a URL is
// added, with no request to a closed service unless "Look Up Closed Services" is 1.

#include "ListTestFiles.h"
#include "support/LocalHttpServer.h"
#include "support/TestSupport.h"

#include "app/KovitaDoc.h"
#include "app/SiteAnalyzer.h"
#include "data/SitePopData.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsTable.h"
#include "store/ProjectStore.h"
#include "visibility/ListImporter.h"
#include "visibility/VisibilityStore.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <mutex>

using namespace zv;
using namespace zvtest;

namespace {

// Counts the paths asked for; "/site/page" is the page, everything else a closed service.
class CountingServer
{
public:
    // The one handler answers every GET path, so both the page and any request meant for a closed
    // service reach it and are counted.
    CountingServer()
    {
        // The handler runs on the server's threads while the test reads Paths() from its own
        // thread, hence the lock around the append. Every answer is the same small page, and the
        // HTML column check later looks for its heading.
        m_http.Server().Get(".*", [this](const httplib::Request &req, httplib::Response &res) {
            {
                std::lock_guard lock(m_mutex);
                m_paths.append(QString::fromStdString(req.path));
            }
            res.set_content("<html><body><h1>Shoes</h1></body></html>", "text/html");
        });
    }
    // Returns a copy taken under the lock, so the caller can compare or count it while the server
    // goes on appending.
    QStringList Paths() const
    {
        std::lock_guard lock(m_mutex);
        return m_paths;
    }
    QString Host() const { return m_http.Host(); }

private:
    mutable std::mutex m_mutex;
    QStringList m_paths;
    // Members are destroyed in reverse order, so the server stops before the list and the mutex
    // go, and no late handler can touch them.
    LocalHttpServer m_http; // last: stops first
};

class SiteListFiguresTest : public testing::Test
{
protected:
    // Each test gets a fresh settings file in its own temporary folder. The command line tool
    // started by Site() reads this same file, so everything has to be in place before the first
    // run.
    void SetUp() override
    {
        CSettingsStore settings(SettingsPath());
        settings.SetText(
            section::Settings, key::DataDirectory, m_dir.filePath(QStringLiteral("store")));
        settings.SetInt(section::Settings, key::LookupTick, 20);
        settings.SetInt(section::Settings, key::HttpTimeout, 10);
        settings.SetInt(section::Settings, key::ShowWebScreenSnaps, 0);
        settings.SetInt(section::Settings, key::FetchGoogleThroughBrowser, 0);
        // Requests to closed services are counted through the local server's paths, which relies
        // on the services being set to its host here. The two waits below are keyed by that host
        // too.
        PointServicesAt(settings, m_server.Host());
        settings.SetInt(m_server.Host(), key::ConnectionMinWait, 0);
        settings.SetInt(m_server.Host(), key::ConnectionMaxWait, 1);
        // Written out before the lists are imported and before any tool run reads the file.
        settings.Sync();

        // The page's host is the local server's address; the lists know it.
        const QString folder = CVisibilityStore::FolderFor(settings);
        const QString tranco = m_dir.filePath(QStringLiteral("top-1m.csv"));
        ASSERT_TRUE(WriteFileBytes(tranco, "1,example.com\n2,127.0.0.1\n"));
        ASSERT_TRUE(CListImporter(folder, VisibilityList::Tranco).Import(tranco).ok);
        const QString majestic = m_dir.filePath(QStringLiteral("majestic_million.csv"));
        // Majestic's rank 4, 50 subnets and 60 IPs for the same host fill the three Majestic
        // cells. No web-graph list is imported, so its two columns stay empty.
        ASSERT_TRUE(WriteFileBytes(
            majestic, MajesticHeader() + '\n' + MajesticLine(4, "127.0.0.1", 50, 60) + '\n'));
        ASSERT_TRUE(CListImporter(folder, VisibilityList::Majestic).Import(majestic).ok);
    }

    QString SettingsPath() const { return m_dir.filePath(QStringLiteral("settings.ini")); }
    QString PageUrl() const { return QStringLiteral("http://%1/site/page").arg(m_server.Host()); }

    // Runs "site --project S", then any extra arguments, then the page URL, and parses standard
    // output. If the output is not JSON, the object is empty and value("queued").toInt() reads 0.
    QJsonObject Site(const QStringList &extra = {})
    {
        const CliRun run = RunCli(SettingsPath(),
            QStringList { QStringLiteral("site"), QStringLiteral("--project"), QStringLiteral("S") }
                + extra + QStringList { PageUrl() });
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        return QJsonDocument::fromJson(run.out).object();
    }

    // The settings store is a local, so the document holds its address only while it opens the
    // project. The pointer is cleared before the return, so the document keeps no pointer to a
    // destroyed store.
    std::unique_ptr<CKovitaDoc> OpenProject()
    {
        CSettingsStore settings(SettingsPath());
        auto document = std::make_unique<CKovitaDoc>();
        document->SetSettingsStore(&settings);
        const QString path
            = CProjectStore(settings).BuildProjectPath(QStringLiteral("S"), QString(), true);
        EXPECT_TRUE(document->OnOpenDocument(path)) << path.toStdString();
        document->SetSettingsStore(nullptr);
        return document;
    }

    // Declared before m_server, so the server stops before the folder holding the store and the
    // settings is removed.
    QTemporaryDir m_dir;
    CountingServer m_server;
};

TEST_F(SiteListFiguresTest, FillsTheListColumnsAndAsksNoClosedService)
{
    EXPECT_EQ(Site().value(QStringLiteral("queued")).toInt(), 1); // the page only
    EXPECT_EQ(m_server.Paths(), QStringList { QStringLiteral("/site/page") });

    const auto document = OpenProject();
    const CSitePopData &sites = document->SiteTable();
    ASSERT_EQ(sites.GetRowCount(), 1);
    const struct
    {
        const char *column;
        const char *text;
    } cells[] = {
        { "Tranco Rank", "2" },
        { "Majestic Rank", "4" },
        { "Referring Subnets", "50" },
        { "Referring IPs", "60" },
        { "Web Graph Rank", "" }, // not imported
        { "Web Graph PageRank", "" },
        { "PR", "" },
        { "Alexa Rank", "" },
        { "Google Links", "" },
    };
    // Columns of lists that were not imported, and of closed services, read as empty text rather
    // than as zero.
    for (const auto &cell : cells)
        EXPECT_EQ(
            sites.GetText(0, QString::fromLatin1(cell.column)), QString::fromLatin1(cell.text))
            << cell.column;
    EXPECT_TRUE(
        sites.GetText(0, QStringLiteral("HTML")).contains(QStringLiteral("<h1>Shoes</h1>")));

    // Only the figures: nothing is asked at all.
    EXPECT_EQ(Site({ QStringLiteral("--only"), QStringLiteral("visibility") })
                  .value(QStringLiteral("queued"))
                  .toInt(),
        0);
    // Still the one path from the first run, so the visibility-only run fetched nothing.
    EXPECT_EQ(m_server.Paths().size(), 1);
}

TEST_F(SiteListFiguresTest, TheClosedServicesAreAskedWhenTheSettingSaysSo)
{
    {
        CSettingsStore settings(SettingsPath());
        // The store lives only inside the braces, so it is gone before Site() starts the tool that
        // reads the same file.
        settings.SetInt(section::Settings, key::LookUpClosedServices, 1);
    }
    // Seven queued and seven paths: the page plus six requests to closed services, all landing on
    // the counting server. The rank-list figures are still filled from the store.
    EXPECT_EQ(Site().value(QStringLiteral("queued")).toInt(), 7);
    EXPECT_EQ(m_server.Paths().size(), 7);
    EXPECT_EQ(
        OpenProject()->SiteTable().GetText(0, QStringLiteral("Tranco Rank")), QStringLiteral("2"));
}

TEST(SiteListColumns, TheDefaultSetFollowsTheSetting)
{
    QTemporaryDir dir;
    CSettingsStore settings(dir.filePath(QStringLiteral("s.ini")));
    const QString lists = SiteListDefaultColumns(settings);
    for (const char *column : { "Tranco Rank", "Majestic Rank", "Referring Subnets",
             "Referring IPs", "Web Graph Rank", "Web Graph PageRank" })
        EXPECT_TRUE(lists.contains(QString::fromLatin1(column) + QLatin1Char(':'))) << column;
    EXPECT_FALSE(lists.contains(QStringLiteral("PR:")));
    EXPECT_FALSE(lists.contains(QStringLiteral("Alexa")));
    // Setup Columns still offers the closed services' columns.
    EXPECT_TRUE(siteview::ListAvailableColumns.contains(QStringLiteral("Alexa Rank:")));
    // With the setting at 1, the closed services' columns join the default set and the list
    // columns stay.
    settings.SetInt(section::Settings, key::LookUpClosedServices, 1);
    EXPECT_TRUE(SiteListDefaultColumns(settings).contains(QStringLiteral("PR:")));
    EXPECT_TRUE(SiteListDefaultColumns(settings).contains(QStringLiteral("Tranco Rank:")));
}

TEST(SiteListColumns, TheHeaderTipNamesTheListAndItsDate)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("visibility"));
    const QString source = dir.filePath(QStringLiteral("top-1m.csv.zip"));
    // The Tranco list comes zipped, and the tip must name the zip that was imported, not the csv
    // inside it.
    ASSERT_TRUE(WriteFileBytes(source, Zip({ { QStringLiteral("top-1m.csv"), TrancoText(3) } })));
    const ListImportResult imported = CListImporter(folder, VisibilityList::Tranco).Import(source);
    ASSERT_TRUE(imported.ok);
    CVisibilityStore store(folder);
    store.Refresh();
    const QString tip = SiteColumnToolTip(QStringLiteral("Tranco Rank"), store);
    // The expected text is the import time turned into a local date in ISO form.
    EXPECT_TRUE(tip.contains(imported.imported.toLocalTime().date().toString(Qt::ISODate)))
        << tip.toStdString();
    EXPECT_TRUE(tip.contains(QStringLiteral("top-1m.csv.zip"))) << tip.toStdString();
    // Referring IPs comes from the Majestic list, which this folder never received.
    EXPECT_TRUE(SiteColumnToolTip(QStringLiteral("Referring IPs"), store)
                    .contains(QStringLiteral("not imported")));
    // A column that comes from no list has no tip at all.
    EXPECT_TRUE(SiteColumnToolTip(QStringLiteral("URL"), store).isEmpty());
}

} // namespace
