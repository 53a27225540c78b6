// The rank history on a PostgreSQL server that the test starts (initdb and pg_ctl in a temporary
// folder, as the postgres user when the test runs as root): delivery through the project's
// outbox, a server that goes away and comes back, rows keyed by project, the password from
// libpq's password file only.

#include "support/TestSupport.h"

#include "data/EngineNames.h"
#include "history/ProjectHistory.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsTable.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace zv;

namespace {

QString U(const char *text)
{
    return QString::fromUtf8(text);
}

QString ServerBinDir()
{
    const QDir root(U("/usr/lib/postgresql"));
    QStringList versions = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (auto it = versions.crbegin(); it != versions.crend(); ++it) {
        const QString bin = root.filePath(*it + U("/bin"));
        if (QFileInfo::exists(bin + U("/initdb")) && QFileInfo::exists(bin + U("/pg_ctl")))
            return bin;
    }
    return QString();
}

int FreePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

// A PostgreSQL server of its own: user "zv" with a password, on 127.0.0.1 and a free port.
class PostgresServer
{
public:
    static constexpr const char *kPassword = "history-test-secret";

    bool Create(QString *error)
    {
        m_bin = ServerBinDir();
        if (m_bin.isEmpty() || !m_dir.isValid()) {
            *error = U("no PostgreSQL server programs");
            return false;
        }
        m_port = FreePort();
        const QString root = m_dir.path();
        QFile::setPermissions(root,
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther
                | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::WriteGroup);
        zvtest::WriteFileBytes(root + U("/pwfile"), QByteArray(kPassword) + '\n');
        if (::geteuid() == 0)
            Run(U("/bin/chown"), { U("-R"), U("postgres"), root }, error);
        return Run(m_bin + U("/initdb"),
                   { U("-D"), DataDir(), U("-U"), U("zv"), U("--pwfile=") + root + U("/pwfile"),
                       U("-A"), U("scram-sha-256"), U("-N"), U("-E"), U("UTF8") },
                   error)
            && Start(error);
    }

    bool Start(QString *error)
    {
        const QString options = QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1 "
                                               "-c fsync=off")
                                    .arg(m_port)
                                    .arg(m_dir.path());
        return Run(m_bin + U("/pg_ctl"),
            { U("-D"), DataDir(), U("-l"), m_dir.path() + U("/log"), U("-o"), options, U("-w"),
                U("start") },
            error);
    }

    bool Stop(QString *error = nullptr)
    {
        QString ignored;
        return Run(m_bin + U("/pg_ctl"),
            { U("-D"), DataDir(), U("-m"), U("fast"), U("-w"), U("stop") },
            error ? error : &ignored);
    }

    int Port() const { return m_port; }
    QString Address() const
    {
        return QStringLiteral("postgresql://zv@127.0.0.1:%1/postgres").arg(m_port);
    }

private:
    QString DataDir() const { return m_dir.path() + U("/data"); }

    // Runs a server program, as the postgres user when this is root (initdb refuses root).
    static bool Run(const QString &program, const QStringList &args, QString *error)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        if (::geteuid() == 0 && !program.startsWith(U("/bin/")))
            process.start(
                U("runuser"), QStringList { U("-u"), U("postgres"), U("--"), program } + args);
        else
            process.start(program, args);
        if (!process.waitForFinished(120000) || process.exitCode() != 0) {
            *error = program + U(": ") + QString::fromLocal8Bit(process.readAll());
            return false;
        }
        return true;
    }

    QTemporaryDir m_dir;
    QString m_bin;
    int m_port = 0;
};

LookupRecord Lookup(const QString &keyword, int day, const QStringList &urls)
{
    LookupRecord record;
    record.time = QDateTime(QDate(2026, 4, day), QTime(8, 0), Qt::UTC);
    record.engine = kGoogle;
    record.keyword = keyword;
    record.region = U("us:United States");
    record.status = U("results");
    record.urls = urls;
    record.titles = QStringList(urls.size(), U("T"));
    record.depth = int(urls.size());
    return record;
}

class PostgresHistory : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (ServerBinDir().isEmpty())
            return;
        s_server = new PostgresServer;
        QString error;
        if (!s_server->Create(&error)) {
            s_error = error;
            delete s_server;
            s_server = nullptr;
        }
    }
    static void TearDownTestSuite()
    {
        if (s_server)
            s_server->Stop();
        delete s_server;
        s_server = nullptr;
    }

    void SetUp() override
    {
        if (ServerBinDir().isEmpty()) {
            if (qEnvironmentVariableIsSet("CI"))
                FAIL() << "the PostgreSQL server programs are missing, and CI is set";
            GTEST_SKIP() << "the PostgreSQL server programs are missing";
        }
        ASSERT_TRUE(s_server) << s_error.toStdString();
        // The password comes from libpq's password file, nowhere else.
        const QString passFile = m_dir.filePath(U("pgpass"));
        zvtest::WriteFileBytes(passFile,
            QStringLiteral("127.0.0.1:%1:*:zv:%2\n")
                .arg(s_server->Port())
                .arg(U(PostgresServer::kPassword))
                .toUtf8());
        QFile::setPermissions(passFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        qputenv("PGPASSFILE", passFile.toUtf8());
        m_settings = std::make_unique<CSettingsStore>(m_dir.filePath(U("settings.ini")));
        m_settings->SetText(section::Settings, key::HistoryDatabase, s_server->Address());
    }
    void TearDown() override { qunsetenv("PGPASSFILE"); }

    std::unique_ptr<CProjectHistory> MakeHistory(const QString &project, const QString &folder)
    {
        auto history = std::make_unique<CProjectHistory>();
        history->SetSettingsStore(m_settings.get());
        history->SetProjectName(project);
        QDir().mkpath(folder);
        EXPECT_TRUE(history->StartEmpty(folder + U("/")));
        return history;
    }
    // The project's lookups as the server holds them.
    size_t OnServer(const QString &project)
    {
        HistoryServerUrl url;
        EXPECT_TRUE(ParseHistoryServerUrl(s_server->Address(), url, nullptr));
        QString error;
        auto store = CHistoryStore::OpenPostgres(url, project, &error);
        EXPECT_TRUE(store) << error.toStdString();
        std::vector<LookupRecord> read;
        if (store)
            EXPECT_TRUE(store->Read({}, read));
        return read.size();
    }

    static PostgresServer *s_server;
    static QString s_error;
    QTemporaryDir m_dir;
    std::unique_ptr<CSettingsStore> m_settings;
};

PostgresServer *PostgresHistory::s_server = nullptr;
QString PostgresHistory::s_error;

TEST_F(PostgresHistory, DeliversEachLookupAndReadsTheProjectsRowsFromTheServer)
{
    auto shoes = MakeHistory(U("Shoes"), m_dir.filePath(U("shoes")));
    shoes->Append(Lookup(U("red shoes"), 1, { U("http://a.net/"), U("http://mine.com/") }));
    shoes->Append(Lookup(U("red shoes"), 2, { U("http://mine.com/") }));
    EXPECT_EQ(shoes->WaitingCount(), 0);
    EXPECT_TRUE(shoes->Problems().isEmpty()) << shoes->Problems().join(U("\n")).toStdString();
    auto boots = MakeHistory(U("Boots"), m_dir.filePath(U("boots")));
    boots->Append(Lookup(U("boots"), 3, { U("http://b.net/") }));

    EXPECT_EQ(OnServer(U("Shoes")), 2u);
    EXPECT_EQ(OnServer(U("Boots")), 1u);
    // Another desktop of the team reads what this one delivered.
    auto colleague = MakeHistory(U("Shoes"), m_dir.filePath(U("colleague")));
    HistoryFilter filter;
    filter.withTitles = true;
    std::vector<LookupRecord> read;
    ASSERT_TRUE(colleague->Read(filter, read));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].urls, (QStringList { U("http://a.net/"), U("http://mine.com/") }));
    EXPECT_EQ(read[0].titles, (QStringList { U("T"), U("T") }));
    EXPECT_EQ(read[1].time, QDateTime(QDate(2026, 4, 2), QTime(8, 0), Qt::UTC));
}

TEST_F(PostgresHistory, LookupsWaitWhileTheServerIsDownAndAreDeliveredOnceWhenItIsBack)
{
    auto history = MakeHistory(U("Outage"), m_dir.filePath(U("outage")));
    history->Append(Lookup(U("k"), 1, { U("http://a.net/") }));
    ASSERT_EQ(OnServer(U("Outage")), 1u);

    QString error;
    ASSERT_TRUE(s_server->Stop(&error)) << error.toStdString();
    history->Append(Lookup(U("k"), 2, { U("http://b.net/") }));
    history->Append(Lookup(U("k"), 3, { U("http://c.net/") }));
    EXPECT_EQ(history->WaitingCount(), 2);
    ASSERT_FALSE(history->Problems().isEmpty());
    EXPECT_TRUE(history->Problems().first().contains(U("wait in the project")))
        << history->Problems().first().toStdString();
    // Reading falls back to the project's own file, which has everything.
    std::vector<LookupRecord> read;
    ASSERT_TRUE(history->Read({}, read));
    EXPECT_EQ(read.size(), 3u);
    EXPECT_EQ(history->DeliverOutbox(), -1);

    ASSERT_TRUE(s_server->Start(&error)) << error.toStdString();
    EXPECT_EQ(history->DeliverOutbox(), 2);
    EXPECT_EQ(history->WaitingCount(), 0);
    EXPECT_EQ(history->DeliverOutbox(), 0);
    EXPECT_EQ(OnServer(U("Outage")), 3u);

    // A delivery whose answer was lost is made again: the server keeps the lookup once.
    LookupRecord again;
    ASSERT_TRUE(history->LocalStore()->ReadLookup(1, again))
        << history->LocalStore()->LastError().toStdString();
    HistoryServerUrl url;
    ASSERT_TRUE(ParseHistoryServerUrl(s_server->Address(), url, nullptr));
    auto direct = CHistoryStore::OpenPostgres(url, U("Outage"), &error);
    ASSERT_TRUE(direct) << error.toStdString();
    ASSERT_TRUE(direct->Append(again));
    EXPECT_EQ(OnServer(U("Outage")), 3u);
}

TEST_F(PostgresHistory, WithoutThePasswordFileTheServerRefusesAndLookupsWait)
{
    qunsetenv("PGPASSFILE");
    qputenv("PGPASSFILE", m_dir.filePath(U("missing")).toUtf8());
    auto history = MakeHistory(U("NoPassword"), m_dir.filePath(U("nopw")));
    history->Append(Lookup(U("k"), 1, { U("http://a.net/") }));
    EXPECT_EQ(history->WaitingCount(), 1);
    ASSERT_FALSE(history->Problems().isEmpty());
    EXPECT_FALSE(history->Problems().join(U(" ")).contains(U(PostgresServer::kPassword)));
}

TEST(PostgresHistorySetting, AnAddressWithAPasswordIsRefusedAndNeverRepeated)
{
    QTemporaryDir dir;
    CSettingsStore settings(dir.filePath(U("settings.ini")));
    settings.SetText(section::Settings, key::HistoryDatabase,
        U("postgresql://zv:hunter2@127.0.0.1:5432/postgres"));
    CProjectHistory history;
    history.SetSettingsStore(&settings);
    ASSERT_TRUE(history.StartEmpty(dir.path() + U("/")));
    history.Append(Lookup(U("k"), 1, { U("http://a.net/") }));
    // Kept in the project, not queued for a server that is not used.
    std::vector<LookupRecord> read;
    ASSERT_TRUE(history.Read({}, read));
    EXPECT_EQ(read.size(), 1u);
    EXPECT_EQ(history.WaitingCount(), 0);
    ASSERT_FALSE(history.Problems().isEmpty());
    const QString problems = history.Problems().join(U("\n"));
    EXPECT_TRUE(problems.contains(U("password"))) << problems.toStdString();
    EXPECT_FALSE(problems.contains(U("hunter2"))) << problems.toStdString();
}

} // namespace
