// Domains of URLs and hosts, tracked sites and their file, the packed results and the server
// address of the history setting.

#include "history/SiteDomain.h"
#include "history/HistoryServerUrl.h"
#include "history/PackedResults.h"
#include "history/TrackedSites.h"

#include <gtest/gtest.h>

using namespace zv;

namespace {

QString U(const char *text)
{
    return QString::fromUtf8(text);
}

struct DomainCase
{
    const char *text;
    const char *domain;
};

class SiteDomainCases : public ::testing::TestWithParam<DomainCase>
{
};

TEST_P(SiteDomainCases, ReducesToTheRegistrableDomain)
{
    EXPECT_EQ(SiteDomainOf(U(GetParam().text)), U(GetParam().domain)) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(History, SiteDomainCases,
    ::testing::Values(DomainCase { "example.com", "example.com" },
        DomainCase { "WWW.Example.COM", "example.com" },
        DomainCase { "https://shop.example.com/path?q=1", "example.com" },
        DomainCase { "http://www.example.co.uk:8080/", "example.co.uk" },
        DomainCase { "blog.example.co.uk.", "example.co.uk" },
        DomainCase { "127.0.0.1:8080", "127.0.0.1" }, DomainCase { "localhost", "localhost" },
        DomainCase { "co.uk", "co.uk" }, DomainCase { "", "" }, DomainCase { "   ", "" },
        DomainCase { "http://", "" }));

struct BelongsCase
{
    const char *host;
    const char *domain;
    bool belongs;
};

class HostBelongsCases : public ::testing::TestWithParam<BelongsCase>
{
};

TEST_P(HostBelongsCases, MatchesOnlyWholeLabels)
{
    const BelongsCase &c = GetParam();
    EXPECT_EQ(HostBelongsTo(U(c.host), U(c.domain)), c.belongs) << c.host << " in " << c.domain;
}

INSTANTIATE_TEST_SUITE_P(History, HostBelongsCases,
    ::testing::Values(BelongsCase { "example.com", "example.com", true },
        BelongsCase { "www.example.com", "example.com", true },
        BelongsCase { "a.b.shop.example.com", "example.com", true },
        BelongsCase { "badexample.com", "example.com", false },
        BelongsCase { "example.com.evil.net", "example.com", false },
        BelongsCase { "com", "example.com", false }, BelongsCase { "example.com", "", false }));

TEST(TrackedSites, AddsDomainsOnceInOrderAndRefusesTextsWithoutHost)
{
    CTrackedSites sites;
    QStringList refused;
    EXPECT_EQ(sites.Add({ U("https://www.Mine.com/"), U("rival.org"), U("shop.mine.com"), U(""),
                            U("http://") },
                  &refused),
        2);
    EXPECT_EQ(sites.Domains(), (QStringList { U("mine.com"), U("rival.org") }));
    EXPECT_EQ(refused.size(), 2);
    EXPECT_EQ(sites.OwnSite(), U("mine.com"));
    EXPECT_EQ(sites.SiteOfHost(U("news.rival.org")), 1);
    EXPECT_EQ(sites.SiteOfHost(U("other.net")), -1);
    EXPECT_EQ(sites.Remove({ U("http://www.mine.com") }), 1);
    EXPECT_EQ(sites.Domains(), QStringList { U("rival.org") });
}

TEST(TrackedSites, FileTextRoundTripsAndSkipsJunk)
{
    CTrackedSites sites;
    sites.Add({ U("a.com"), U("b.net") });
    EXPECT_EQ(CTrackedSites::FromText(sites.ToText()).Domains(), sites.Domains());
    const QByteArray hostile = QByteArray("\n\n  www.A.com \r\n\xff\xfe\n:::\nA.COM\n");
    EXPECT_EQ(CTrackedSites::FromText(hostile).Domains(), QStringList { U("a.com") });
}

TEST(PackedResults, RoundTripsIdsOfEverySize)
{
    const std::vector<PackedResult> results { { 1, 2 }, { 0, 0 }, { 127, 128 }, { 300000, 1 },
        { std::numeric_limits<qint64>::max(), 5 } };
    const QByteArray packed = PackResults(results);
    std::vector<PackedResult> back;
    ASSERT_TRUE(UnpackResults(packed, back));
    ASSERT_EQ(back.size(), results.size());
    for (size_t i = 0; i < results.size(); ++i) {
        EXPECT_EQ(back[i].urlId, results[i].urlId);
        EXPECT_EQ(back[i].titleId, results[i].titleId);
    }
    // Small ids take one byte each: what keeps a stored result at a few bytes.
    EXPECT_EQ(PackResults({ { 5, 6 }, { 7, 8 } }).size(), 4);
}

TEST(PackedResults, RefusesDamagedRuns)
{
    std::vector<PackedResult> back;
    const QByteArray cases[] = {
        QByteArray("\x05", 1), // a URL id without its title id
        QByteArray("\x85", 1), // a number cut short
        QByteArray(10, '\xff') + QByteArray("\x01", 1), // more than 63 bits
    };
    for (const QByteArray &packed : cases)
        EXPECT_FALSE(UnpackResults(packed, back)) << packed.toHex().constData();
    EXPECT_FALSE(UnpackResults(PackResults(std::vector<PackedResult>(11)), back, 10));
    EXPECT_TRUE(UnpackResults(QByteArray(), back));
    EXPECT_TRUE(back.empty());
}

struct UrlCase
{
    const char *text;
    bool ok;
    const char *host;
    int port;
};

class ServerUrlCases : public ::testing::TestWithParam<UrlCase>
{
};

TEST_P(ServerUrlCases, AcceptsOnlyAddressesWithoutPassword)
{
    const UrlCase &c = GetParam();
    HistoryServerUrl url;
    QString error;
    EXPECT_EQ(ParseHistoryServerUrl(U(c.text), url, &error), c.ok) << c.text;
    if (c.ok) {
        EXPECT_EQ(url.host, U(c.host));
        EXPECT_EQ(url.port, c.port);
        EXPECT_FALSE(url.Display().contains(U("secret")));
    } else {
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(error.contains(U("secret"))) << error.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(History, ServerUrlCases,
    ::testing::Values(UrlCase { "postgresql://team@db.local:5433/ranks", true, "db.local", 5433 },
        UrlCase { "postgres://team@127.0.0.1/ranks", true, "127.0.0.1", 5432 },
        UrlCase { "postgresql://team@[::1]:6000/ranks", true, "::1", 6000 },
        UrlCase { "postgresql://team:secret@db.local:5432/ranks", false, "", 0 },
        UrlCase { "postgresql://team:@db.local/ranks", false, "", 0 },
        UrlCase { "postgresql://db.local:5432/ranks", false, "", 0 },
        UrlCase { "postgresql://team@db.local:5432/", false, "", 0 },
        UrlCase { "postgresql://team@db.local/ranks?password=secret", false, "", 0 },
        UrlCase { "mysql://team@db.local/ranks", false, "", 0 },
        UrlCase { "postgresql://te am@db.local/ranks", false, "", 0 },
        UrlCase { "history.sqlite", false, "", 0 }));

} // namespace
