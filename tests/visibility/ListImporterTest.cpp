// Importing the lists into the store: every container and line end, the external sort, the
// files that are refused with the old list kept, and cancelling.

#include "ListTestFiles.h"
#include "support/TestSupport.h"

#include "visibility/ListImporter.h"
#include "visibility/VisibilityStore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

using namespace zv;
using namespace zvtest;

namespace {

class ListImporterTest : public testing::Test
{
protected:
    QString Folder() const { return m_dir.filePath(QStringLiteral("visibility")); }

    QString Write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(WriteFileBytes(path, bytes));
        return path;
    }

    ListImportResult Import(VisibilityList list, const QString &path,
        std::size_t memory = CListImporter::kDefaultMemoryBytes)
    {
        CListImporter importer(Folder(), list);
        importer.SetMemoryBytes(memory);
        return importer.Import(path);
    }

    // The figures of `host` after the store looked at its folder again.
    std::optional<ListFigures> Find(VisibilityList list, const QString &host)
    {
        CVisibilityStore store(Folder());
        store.Refresh();
        return store.Lookup(host).lists[std::size_t(list)];
    }

    QStringList ScratchFiles() const
    {
        return QDir(Folder()).entryList({ QStringLiteral(".*.tmp") }, QDir::Files | QDir::Hidden);
    }

    QTemporaryDir m_dir;
};

struct ImportCase
{
    const char *name;
    VisibilityList list;
    QByteArray text;
    const char *host;
    ListFigures figures;
};

QByteArray Lines(const QList<QByteArray> &lines, const QByteArray &end)
{
    return lines.join(end) + end;
}

QList<ImportCase> ImportCases()
{
    QList<ImportCase> cases;
    for (const QByteArray &end : { QByteArray("\n"), QByteArray("\r\n") }) {
        const char *suffix = end.size() == 1 ? "Lf" : "CrLf";
        cases.append({ suffix, VisibilityList::Tranco,
            Lines({ "1,google.com", "2,example.com", "3,bbc.co.uk" }, end), "example.com",
            { 2, 0, 0 } });
        cases.append({ suffix, VisibilityList::Majestic,
            Lines({ MajesticHeader(), MajesticLine(1, "google.com", 500, 900),
                      MajesticLine(2, "example.com", 40, 70), MajesticLine(3, "b.org", 1, 1) },
                end),
            "example.com", { 2, 40, 70 } });
        cases.append({ suffix, VisibilityList::WebGraph,
            Lines({ WebGraphHeader(), WebGraphLine(1, 3, "com.google"),
                      WebGraphLine(2, 1, "com.example"), WebGraphLine(3, 2, "org.b") },
                end),
            "example.com", { 2, 1, 0 } });
    }
    return cases;
}

TEST_F(ListImporterTest, ImportsEveryListFromEveryContainer)
{
    const QList<std::pair<const char *, std::function<QByteArray(const QByteArray &)>>> containers
        = {
              { "plain", [](const QByteArray &t) { return t; } },
              { "gzip", [](const QByteArray &t) { return Gzip(t); } },
              { "zip",
                  [](const QByteArray &t) {
                      return Zip({ { QStringLiteral("l.csv"), t } });
                  } },
          };
    for (const ImportCase &c : ImportCases()) {
        for (const auto &[container, wrap] : containers) {
            SCOPED_TRACE(ListName(c.list).toStdString() + " " + c.name + " " + container);
            const QString path = Write(QStringLiteral("download"), wrap(c.text));
            const ListImportResult result = Import(c.list, path);
            ASSERT_TRUE(result.ok) << (result.error).toStdString();
            EXPECT_EQ(result.rows, 3u);
            EXPECT_EQ(result.skipped, 0u);
            EXPECT_EQ(result.file, path);
            EXPECT_TRUE(result.imported.isValid());
            EXPECT_EQ(Find(c.list, QString::fromLatin1(c.host)), c.figures);
            EXPECT_EQ(Find(c.list, QStringLiteral("missing.example")), std::nullopt);
            EXPECT_TRUE(ScratchFiles().isEmpty()) << (ScratchFiles().join(u' ')).toStdString();
        }
    }
}

TEST_F(ListImporterTest, TheExternalSortGivesWhatTheSortInMemoryGives)
{
    // 30 000 names in chunks of a few thousand; some names again, further down (their first
    // line wins, wherever the chunks split).
    QByteArray text = TrancoText(30000);
    for (int i = 1; i <= 30000; i += 1000)
        text += QByteArray::number(40000 + i) + ",site" + QByteArray::number(i) + ".example\n";
    const QString path = Write(QStringLiteral("tranco.csv"), text);

    const ListImportResult small = Import(VisibilityList::Tranco, path, 64 * 1024);
    ASSERT_TRUE(small.ok) << (small.error).toStdString();
    EXPECT_EQ(small.rows, 30000u);
    const QByteArray external = ReadFileBytes(Folder() + QStringLiteral("/tranco.zvv"));
    for (int i = 1; i <= 30000; i += 997)
        EXPECT_EQ(Find(VisibilityList::Tranco, QStringLiteral("site%1.example").arg(i)),
            (ListFigures { quint32(i), 0, 0 }));

    const ListImportResult large = Import(VisibilityList::Tranco, path);
    ASSERT_TRUE(large.ok) << (large.error).toStdString();
    const QByteArray inMemory = ReadFileBytes(Folder() + QStringLiteral("/tranco.zvv"));
    // Equal but for the import time in the header.
    ASSERT_EQ(external.size(), inMemory.size());
    EXPECT_EQ(external.mid(0, 64), inMemory.mid(0, 64));
    EXPECT_EQ(external.mid(72), inMemory.mid(72));
    EXPECT_TRUE(ScratchFiles().isEmpty());
}

TEST_F(ListImporterTest, AFewUnreadableLinesAreSkippedAndCounted)
{
    QByteArray text = TrancoText(300);
    text += "oops\n301,bad name.example\n";
    const ListImportResult result
        = Import(VisibilityList::Tranco, Write(QStringLiteral("t.csv"), text));
    ASSERT_TRUE(result.ok) << (result.error).toStdString();
    EXPECT_EQ(result.rows, 300u);
    EXPECT_EQ(result.skipped, 2u);
}

struct RefusedCase
{
    const char *name;
    VisibilityList list;
    std::function<QByteArray()> bytes;
    const char *errorPart; // besides the file's name
};

class ListImporterRefusalTest : public ListImporterTest,
                                public testing::WithParamInterface<RefusedCase>
{
};

TEST_P(ListImporterRefusalTest, RefusesTheFileAndKeepsTheOldList)
{
    const RefusedCase &c = GetParam();
    QByteArray good = "1,old.example\n";
    if (c.list == VisibilityList::Majestic)
        good = MajesticHeader() + '\n' + MajesticLine(1, "old.example", 5, 6) + '\n';
    else if (c.list == VisibilityList::WebGraph)
        good = WebGraphHeader() + '\n' + WebGraphLine(1, 2, "example.old") + '\n';
    ASSERT_TRUE(Import(c.list, Write(QStringLiteral("good.csv"), good)).ok);
    const std::optional<ListFigures> before = Find(c.list, QStringLiteral("old.example"));
    ASSERT_TRUE(before.has_value());

    const QString path = Write(QStringLiteral("refused.download"), c.bytes());
    const ListImportResult result = Import(c.list, path, 64 * 1024);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.startsWith(path + QStringLiteral(": ")))
        << (result.error).toStdString();
    EXPECT_TRUE(result.error.contains(QString::fromLatin1(c.errorPart)))
        << (result.error).toStdString();
    EXPECT_EQ(Find(c.list, QStringLiteral("old.example")), before);
    EXPECT_TRUE(ScratchFiles().isEmpty()) << (ScratchFiles().join(u' ')).toStdString();
}

QByteArray ManyBadLines()
{
    QByteArray text = TrancoText(1000);
    for (int i = 0; i < 11; ++i)
        text += "x,y\n";
    return text;
}

INSTANTIATE_TEST_SUITE_P(Files, ListImporterRefusalTest,
    testing::Values(
        RefusedCase { "HtmlPage", VisibilityList::Tranco,
            [] { return QByteArray("<!DOCTYPE html>\n<html><body>Not found</body></html>\n"); },
            "line 1: not a Tranco list" },
        RefusedCase { "MajesticFileAsTranco", VisibilityList::Tranco,
            [] {
                return QByteArray(MajesticHeader() + '\n' + MajesticLine(1, "a.com", 1, 1) + '\n');
            },
            "line 1: not a Tranco list" },
        RefusedCase { "TrancoFileAsMajestic", VisibilityList::Majestic,
            [] { return TrancoText(10); }, "line 1: not a Majestic Million list" },
        RefusedCase { "TrancoFileAsWebGraph", VisibilityList::WebGraph,
            [] { return Gzip(TrancoText(10)); }, "line 1: not a Web Graph list" },
        RefusedCase { "HeaderThenOtherColumns", VisibilityList::Majestic,
            [] { return QByteArray(MajesticHeader() + "\n1,a.com\n2,b.com\n"); },
            "line 2: not a Majestic Million list" },
        RefusedCase { "TruncatedGzip", VisibilityList::WebGraph,
            [] {
                QByteArray text = WebGraphHeader() + '\n';
                for (int i = 1; i < 30000; ++i)
                    text += WebGraphLine(i, i, "com.site" + QByteArray::number(i)) + '\n';
                const QByteArray gz = Gzip(text);
                return gz.left(gz.size() * 2 / 3);
            },
            "ends early" },
        RefusedCase { "MoreThanOnePercentBad", VisibilityList::Tranco, &ManyBadLines,
            "11 of 1011 lines cannot be read (more than 1 %); the first is line 1001" },
        RefusedCase { "Empty", VisibilityList::Tranco, [] { return QByteArray(); }, "no entries" },
        RefusedCase { "OnlyTheHeader", VisibilityList::Majestic,
            [] { return QByteArray(MajesticHeader() + "\r\n"); }, "no entries" }),
    [](const testing::TestParamInfo<RefusedCase> &info) { return std::string(info.param.name); });

TEST_F(ListImporterTest, AMissingFileIsRefusedWithItsName)
{
    const ListImportResult result
        = Import(VisibilityList::Tranco, m_dir.filePath(QStringLiteral("none.csv")));
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.contains(QStringLiteral("none.csv"))) << (result.error).toStdString();
}

TEST_F(ListImporterTest, ACancelledImportLeavesTheOldList)
{
    ASSERT_TRUE(
        Import(VisibilityList::Tranco, Write(QStringLiteral("old.csv"), "7,site1.example\n")).ok);
    for (const QString &phase : { QStringLiteral("Reading"), QStringLiteral("Writing") }) {
        SCOPED_TRACE(phase.toStdString());
        std::atomic<bool> cancel { false };
        CListImporter importer(Folder(), VisibilityList::Tranco);
        importer.SetMemoryBytes(64 * 1024);
        importer.SetCancelFlag(&cancel);
        importer.SetProgress([&](const QString &now, qint64, qint64) {
            if (now == phase)
                cancel = true;
        });
        const ListImportResult result
            = importer.Import(Write(QStringLiteral("new.csv"), TrancoText(200000)));
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.cancelled);
        EXPECT_EQ(Find(VisibilityList::Tranco, QStringLiteral("site1.example")),
            (ListFigures { 7, 0, 0 }));
        EXPECT_TRUE(ScratchFiles().isEmpty()) << (ScratchFiles().join(u' ')).toStdString();
    }
}

TEST_F(ListImporterTest, ScratchFilesOfAGoneImportAreRemovedAndOthersKept)
{
    ASSERT_TRUE(QDir().mkpath(Folder()));
    // A process that has ended: a child that was started and waited for.
    const pid_t gone = ::fork();
    if (gone == 0)
        ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const QString stale = QStringLiteral("%1/.tranco.%2.run1.tmp").arg(Folder()).arg(gone);
    const QString alive = QStringLiteral("%1/.tranco.%2.run1.tmp").arg(Folder()).arg(::getppid());
    const QString other = Folder() + QStringLiteral("/.notes.tmp");
    for (const QString &path : { stale, alive, other })
        ASSERT_TRUE(WriteFileBytes(path, "x"));
    ASSERT_TRUE(Import(VisibilityList::Tranco, Write(QStringLiteral("t.csv"), TrancoText(5))).ok);
    EXPECT_FALSE(QFile::exists(stale));
    EXPECT_TRUE(QFile::exists(alive));
    EXPECT_TRUE(QFile::exists(other));
}

} // namespace
