// Looking hosts up in the store: host names to registrable domains, the order of the lookups,
// replaced lists and damaged list files.

#include "ListTestFiles.h"
#include "support/TestSupport.h"

#include "visibility/DomainNames.h"
#include "visibility/ListImporter.h"
#include "visibility/VisibilityStore.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

using namespace zv;
using namespace zvtest;

namespace {

// One row of the HostNamesTest table: the argument as typed, the normalized host, the name looked
// up first, and the registrable domain.
struct HostCase
{
    const char *argument;
    const char *host;
    const char *lookupHost;
    const char *domain;
};

class HostNamesTest : public testing::TestWithParam<HostCase>
{
};

// HostNamesOf accepts a bare name or a whole URL, and all three resulting names are compared as
// text.
TEST_P(HostNamesTest, GivesTheNamesToLookUp)
{
    const HostCase &c = GetParam();
    const HostNames names = HostNamesOf(QString::fromUtf8(c.argument));
    EXPECT_EQ(names.host, QString::fromUtf8(c.host));
    EXPECT_EQ(names.lookupHost, QString::fromUtf8(c.lookupHost));
    EXPECT_EQ(names.domain, QString::fromUtf8(c.domain));
}

// The cases cover upper case and a trailing dot, a leading www dropped only from lookupHost, a
// user and a port stripped, a URL without a scheme, and inputs with no host that give three empty
// names.
INSTANTIATE_TEST_SUITE_P(Hosts, HostNamesTest,
    testing::Values(HostCase { "example.com", "example.com", "example.com", "example.com" },
        HostCase { "www.example.com", "www.example.com", "example.com", "example.com" },
        HostCase { "WWW.Example.COM.", "www.example.com", "example.com", "example.com" },
        HostCase {
            "https://news.bbc.co.uk/sport?x=1", "news.bbc.co.uk", "news.bbc.co.uk", "bbc.co.uk" },
        HostCase { "http://user@a.b.example.org:8080/path", "a.b.example.org", "a.b.example.org",
            "example.org" },
        HostCase { "example.com:8080/x", "example.com", "example.com", "example.com" },
        // Private suffixes of the list count.
        HostCase { "foo.blogspot.com", "foo.blogspot.com", "foo.blogspot.com", "foo.blogspot.com" },
        HostCase { "bar.foo.blogspot.com", "bar.foo.blogspot.com", "bar.foo.blogspot.com",
            "foo.blogspot.com" },
        // International names in punycode.
        HostCase { "bücher.de", "xn--bcher-kva.de", "xn--bcher-kva.de", "xn--bcher-kva.de" },
        HostCase { "http://www.Bücher.de/", "www.xn--bcher-kva.de", "xn--bcher-kva.de",
            "xn--bcher-kva.de" },
        HostCase { "shop.пример.рф", "shop.xn--e1afmkfd.xn--p1ai", "shop.xn--e1afmkfd.xn--p1ai",
            "xn--e1afmkfd.xn--p1ai" },
        // Names without a registrable domain stand for themselves.
        HostCase { "http://127.0.0.1:8080/", "127.0.0.1", "127.0.0.1", "127.0.0.1" },
        HostCase { "localhost", "localhost", "localhost", "localhost" },
        HostCase { "co.uk", "co.uk", "co.uk", "co.uk" }, HostCase { "", "", "", "" },
        HostCase { "http://", "", "", "" }));

class VisibilityStoreTest : public testing::Test
{
protected:
    QString Folder() const { return m_dir.filePath(QStringLiteral("visibility")); }

    // Each call writes list.csv again and imports it at once. An ASSERT failure leaves only this
    // helper, so the calling test goes on.
    void ImportText(VisibilityList list, const QByteArray &text)
    {
        const QString path = m_dir.filePath(QStringLiteral("list.csv"));
        ASSERT_TRUE(WriteFileBytes(path, text));
        const ListImportResult result = CListImporter(Folder(), list).Import(path);
        ASSERT_TRUE(result.ok) << (result.error).toStdString();
    }

    QTemporaryDir m_dir;
};

TEST_F(VisibilityStoreTest, LooksUpTheHostWithoutWwwThenItsRegistrableDomain)
{
    ImportText(VisibilityList::Tranco,
        "1,example.com\n2,shop.example.com\n3,bbc.co.uk\n4,foo.blogspot.com\n"
        "5,xn--bcher-kva.de\n6,blogspot.com\n");
    CVisibilityStore store(Folder());
    store.Refresh();
    // The host without www is looked up first, then its registrable domain. shop.example.com has
    // its own entry and other.example.com falls back to example.com. other.blogspot.com finds
    // nothing, even though blogspot.com is listed at rank 6.
    const struct
    {
        const char *argument;
        std::optional<quint32> rank;
    } cases[] = {
        { "example.com", 1 },
        { "www.example.com", 1 },
        { "shop.example.com", 2 }, // the host's own entry comes first
        { "www.shop.example.com", 2 },
        { "other.example.com", 1 }, // else its registrable domain
        { "https://news.bbc.co.uk/a", 3 },
        { "bar.foo.blogspot.com", 4 },
        { "other.blogspot.com", std::nullopt }, // a private suffix is no parent domain
        { "bücher.de", 5 },
        { "example.org", std::nullopt },
        { "", std::nullopt },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.argument);
        const VisibilityFigures figures = store.Lookup(QString::fromUtf8(c.argument));
        const std::optional<ListFigures> &tranco
            = figures.lists[std::size_t(VisibilityList::Tranco)];
        // The rank is the first figure of the list's entry; an absent entry compares as nullopt.
        EXPECT_EQ(tranco ? std::optional<quint32>((*tranco)[0]) : std::nullopt, c.rank);
        // Majestic was never imported, so its slot stays empty for every host.
        EXPECT_FALSE(figures.lists[std::size_t(VisibilityList::Majestic)].has_value());
    }
}

TEST_F(VisibilityStoreTest, ColumnsNameEveryFigureInOrder)
{
    ImportText(VisibilityList::Majestic,
        MajesticHeader() + '\n' + MajesticLine(9, "example.com", 11, 12) + '\n');
    ImportText(VisibilityList::WebGraph,
        WebGraphHeader() + '\n' + WebGraphLine(21, 22, "com.example") + '\n');
    CVisibilityStore store(Folder());
    store.Refresh();
    // Six columns in a fixed order: Tranco, the three Majestic figures, then the two web-graph
    // figures. A list that was not imported keeps its column, with nullopt.
    const auto columns = store.Lookup(QStringLiteral("example.com")).Columns();
    const std::vector<std::pair<QString, std::optional<quint32>>> expected = {
        { QStringLiteral("Tranco Rank"), std::nullopt },
        { QStringLiteral("Majestic Rank"), 9 },
        { QStringLiteral("Referring Subnets"), 11 },
        { QStringLiteral("Referring IPs"), 12 },
        { QStringLiteral("Web Graph Rank"), 21 },
        { QStringLiteral("Web Graph PageRank"), 22 },
    };
    EXPECT_EQ(columns, expected);
}

TEST_F(VisibilityStoreTest, TheOldMappingAnswersUntilRefreshSeesTheNewList)
{
    ImportText(VisibilityList::Tranco, "1,old.example\n");
    CVisibilityStore store(Folder());
    store.Refresh();
    // The second import replaces the file under the open store. The store keeps answering from
    // what it read at the last Refresh until Refresh is called again.
    ImportText(VisibilityList::Tranco, "1,new.example\n");
    EXPECT_TRUE(store.Lookup(QStringLiteral("old.example")).lists[0].has_value());
    store.Refresh();
    EXPECT_FALSE(store.Lookup(QStringLiteral("old.example")).lists[0].has_value());
    EXPECT_TRUE(store.Lookup(QStringLiteral("new.example")).lists[0].has_value());
}

TEST_F(VisibilityStoreTest, DamagedListFilesAreRefusedWithoutHarm)
{
    ImportText(VisibilityList::Tranco, TrancoText(50));
    const QString path = Folder() + QStringLiteral("/tranco.zvv");
    const QByteArray good = ReadFileBytes(path);
    // Overwrites bytes at the given offset in a copy of the good file while keeping the copy's
    // length, so each patched case differs from a valid file only there.
    auto patched = [&](qsizetype at, const QByteArray &bytes) {
        QByteArray copy = good;
        copy.replace(at, bytes.size(), bytes);
        return copy;
    };
    const struct
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        { "empty", QByteArray() },
        { "html", QByteArray("<html><body>not a list</body></html>") },
        { "truncated", good.left(good.size() - 10) },
        { "header only", good.left(128) },
        { "other version", patched(8, QByteArray("\x02\0\0\0", 4)) },
        { "other list", patched(12, QByteArray("\x01\0\0\0", 4)) },
        { "rows beyond the file", patched(24, QByteArray("\xff\xff\xff\xff\0\0\0\0", 8)) },
        { "names beyond the file", patched(48, QByteArray("\xff\xff\xff\0\0\0\0\0", 8)) },
    };
    // Each case replaces tranco.zvv and opens a new store on it. The list must not load, the error
    // must name the file, and lookups must find nothing.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteFileBytes(path, c.bytes));
        CVisibilityStore store(Folder());
        store.Refresh();
        EXPECT_EQ(store.List(VisibilityList::Tranco), nullptr);
        EXPECT_TRUE(store.OpenError(VisibilityList::Tranco).contains(path))
            << (store.OpenError(VisibilityList::Tranco)).toStdString();
        EXPECT_FALSE(store.Lookup(QStringLiteral("site1.example")).lists[0].has_value());
    }
}

TEST_F(VisibilityStoreTest, ANameReferenceOutsideTheNamesFindsNothing)
{
    ImportText(VisibilityList::Tranco, "1,example.com\n");
    const QString path = Folder() + QStringLiteral("/tranco.zvv");
    QByteArray bytes = ReadFileBytes(path);
    // The one entry's name reference (after the header and the source's name).
    const qsizetype records
        = qsizetype((128 + m_dir.filePath(QStringLiteral("list.csv")).toUtf8().size() + 7) / 8 * 8);
    // The records start at the first multiple of 8 at or after the 128-byte header plus the path.
    // For example, a 41-byte path gives 128 + 41 + 7 = 176, and 176 / 8 * 8 = 176. The file keeps
    // its size, so it still opens, as the next check requires; only the entry's lookup fails.
    bytes.replace(records + 8, 8, QByteArray("\x0b\xff\xff\xff\0\0\0\0", 8));
    ASSERT_TRUE(WriteFileBytes(path, bytes));
    CVisibilityStore store(Folder());
    store.Refresh();
    ASSERT_NE(store.List(VisibilityList::Tranco), nullptr);
    EXPECT_FALSE(store.Lookup(QStringLiteral("example.com")).lists[0].has_value());
}

} // namespace

namespace {

TEST(VisibilityStoreAge, AListIsOldAfterNinetyDays)
{
    const QDateTime imported(QDate(2026, 1, 1), QTime(12, 0), QTimeZone::utc());
    // Exactly ninety days after the import is not old; ninety-one days is.
    EXPECT_FALSE(IsListOld(imported, imported.addDays(90)));
    EXPECT_TRUE(IsListOld(imported, imported.addDays(91)));
    EXPECT_FALSE(IsListOld(imported, imported.addDays(-5))); // a clock set back
    // An invalid import time never counts as old.
    EXPECT_FALSE(IsListOld(QDateTime(), imported));
}

} // namespace
