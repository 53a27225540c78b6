// Reading list files: plain, gzip and zip containers, line ends, and the damaged files.

#include "ListTestFiles.h"
#include "support/TestSupport.h"

#include "visibility/ListInput.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace zv;
using namespace zvtest;

namespace {

struct ReadOut
{
    bool opened = false;
    std::vector<std::string> lines;
    std::vector<bool> tooLong;
    QString error;
    QString kind;
};

ReadOut ReadAll(const QString &path)
{
    ReadOut out;
    CListInput input;
    out.opened = input.Open(path);
    out.kind = input.Kind();
    std::string_view line;
    while (out.opened && input.NextLine(line)) {
        out.lines.emplace_back(line);
        out.tooLong.push_back(input.LastLineTooLong());
    }
    out.error = input.Error();
    return out;
}

struct ContainerCase
{
    const char *name;
    std::function<QByteArray(const QByteArray &)> wrap;
    const char *kind;
};

const QByteArray kText = "1,a.com\r\n2,b.org\r\n3,c.net";

class ListInputContainerTest : public testing::TestWithParam<ContainerCase>
{
};

TEST_P(ListInputContainerTest, GivesTheSameLines)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.download"));
    ASSERT_TRUE(WriteFileBytes(path, GetParam().wrap(kText)));
    const ReadOut out = ReadAll(path);
    EXPECT_TRUE(out.opened);
    EXPECT_EQ(out.kind, QString::fromLatin1(GetParam().kind)) << "told by the bytes, not the name";
    EXPECT_TRUE(out.error.isEmpty()) << (out.error).toStdString();
    // The CR stays for the line reader; the last line has no line end.
    EXPECT_EQ(out.lines, (std::vector<std::string> { "1,a.com\r", "2,b.org\r", "3,c.net" }));
}

INSTANTIATE_TEST_SUITE_P(Containers, ListInputContainerTest,
    testing::Values(ContainerCase { "Plain", [](const QByteArray &t) { return t; }, "plain" },
        ContainerCase { "Gzip", [](const QByteArray &t) { return Gzip(t); }, "gzip" },
        ContainerCase { "GzipTwoMembers",
            [](const QByteArray &t) -> QByteArray { return Gzip(t.left(10)) + Gzip(t.mid(10)); },
            "gzip" },
        ContainerCase { "ZipDeflated",
            [](const QByteArray &t) {
                return Zip({ { QStringLiteral("top-1m.csv"), t } });
            },
            "zip" },
        ContainerCase { "ZipStored",
            [](const QByteArray &t) {
                return Zip({ { QStringLiteral("top-1m.csv"), t } }, false);
            },
            "zip" },
        ContainerCase { "ZipCsvAmongOthers",
            [](const QByteArray &t) {
                return Zip({ { QStringLiteral("README.txt"), "not this" },
                    { QStringLiteral("list/top-1m.CSV"), t } });
            },
            "zip" },
        ContainerCase { "ZipOnlyEntryWithoutCsvName",
            [](const QByteArray &t) {
                return Zip({ { QStringLiteral("ranks"), t } });
            },
            "zip" }),
    [](const testing::TestParamInfo<ContainerCase> &info) { return std::string(info.param.name); });

TEST(ListInputTest, LinesAcrossBufferBoundariesStayWhole)
{
    // More than one decompression buffer of lines of varying length.
    QByteArray text;
    std::vector<std::string> expected;
    for (int i = 0; i < 200000; ++i) {
        const std::string line = std::to_string(i) + ',' + std::string(std::size_t(i % 37), 'x');
        expected.push_back(line);
        text += QByteArray::fromStdString(line) + '\n';
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.gz"));
    ASSERT_TRUE(WriteFileBytes(path, Gzip(text)));
    const ReadOut out = ReadAll(path);
    EXPECT_TRUE(out.error.isEmpty()) << (out.error).toStdString();
    EXPECT_EQ(out.lines, expected);
}

// The file is read ahead on a thread of its own: a reader that stops part way (a cancelled
// import) ends at once, and the progress counts only bytes that were read.
TEST(ListInputTest, AReaderStoppedPartWayEndsAtOnce)
{
    QByteArray text;
    for (int i = 0; i < 400000; ++i)
        text += QByteArray::number(i) + ",site" + QByteArray::number(i) + ".example\n";
    QTemporaryDir dir;
    for (const auto &[name, bytes] :
        { std::pair { QStringLiteral("big.txt"), text }, { QStringLiteral("big.gz"), Gzip(text) },
            { QStringLiteral("big.zip"), Zip({ { QStringLiteral("list.csv"), text } }) } }) {
        SCOPED_TRACE(name.toStdString());
        const QString path = dir.filePath(name);
        ASSERT_TRUE(WriteFileBytes(path, bytes));
        auto input = std::make_unique<CListInput>();
        ASSERT_TRUE(input->Open(path));
        std::string_view line;
        ASSERT_TRUE(input->NextLine(line));
        EXPECT_EQ(line, "0,site0.example");
        EXPECT_GT(input->FilePosition(), 0);
        EXPECT_LE(input->FilePosition(), input->FileSize());
        input.reset(); // the reading thread is told to stop and waited for
    }
}

TEST(ListInputTest, AnOverlongLineIsCutAndItsRestSkipped)
{
    const QByteArray text = "1,a.com\n" + QByteArray(300 * 1024, 'z') + "\n2,b.com\n";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.csv"));
    ASSERT_TRUE(WriteFileBytes(path, text));
    const ReadOut out = ReadAll(path);
    ASSERT_EQ(out.lines.size(), 3u);
    EXPECT_EQ(out.lines[0], "1,a.com");
    EXPECT_EQ(out.lines[1].size(), CListInput::kMaxLineBytes);
    EXPECT_TRUE(out.tooLong[1]);
    EXPECT_EQ(out.lines[2], "2,b.com");
    EXPECT_FALSE(out.tooLong[2]);
}

struct DamagedCase
{
    const char *name;
    std::function<QByteArray()> bytes;
    const char *errorPart;
};

class ListInputDamagedTest : public testing::TestWithParam<DamagedCase>
{
};

TEST_P(ListInputDamagedTest, EndsWithAnError)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("damaged"));
    ASSERT_TRUE(WriteFileBytes(path, GetParam().bytes()));
    const ReadOut out = ReadAll(path);
    EXPECT_TRUE(out.error.contains(QString::fromLatin1(GetParam().errorPart)))
        << (out.error).toStdString();
}

QByteArray LongText()
{
    return TrancoText(20000);
}

INSTANTIATE_TEST_SUITE_P(Files, ListInputDamagedTest,
    testing::Values(DamagedCase { "TruncatedGzip",
                        [] {
                            const QByteArray gz = Gzip(LongText());
                            return gz.left(gz.size() / 2);
                        },
                        "ends early" },
        DamagedCase { "GzipWithoutTrailer",
            [] {
                const QByteArray gz = Gzip(LongText());
                return gz.left(gz.size() - 4);
            },
            "ends early" },
        DamagedCase { "CorruptGzip",
            [] {
                QByteArray gz = Gzip(LongText());
                for (int i = 20; i < 60; ++i)
                    gz[i] = char(0xff);
                return gz;
            },
            "damaged" },
        DamagedCase { "TruncatedZip",
            [] {
                const QByteArray zip = Zip({ { QStringLiteral("top-1m.csv"), LongText() } });
                return zip.left(zip.size() / 2);
            },
            "no directory" },
        DamagedCase { "ZipWithoutCsv",
            [] {
                return Zip({ { QStringLiteral("a.txt"), "x" }, { QStringLiteral("b.txt"), "y" } });
            },
            "no .csv" },
        DamagedCase { "ZipWrongChecksum",
            [] {
                QByteArray zip
                    = Zip({ { QStringLiteral("top-1m.csv"), LongText() } }, /*deflate=*/false);
                zip[200] = zip[200] == '7' ? '8' : '7'; // a digit of a stored line
                return zip;
            },
            "checksum" },
        DamagedCase { "ZipDirectoryPointsOutside",
            [] {
                QByteArray zip = Zip({ { QStringLiteral("top-1m.csv"), "1,a.com\n" } });
                const qsizetype end = zip.size() - 22;
                zip[end + 16] = char(0xf0); // the directory offset
                zip[end + 19] = char(0x7f);
                return zip;
            },
            "damaged" }),
    [](const testing::TestParamInfo<DamagedCase> &info) { return std::string(info.param.name); });

TEST(ListInputTest, AMissingFileCannotBeOpened)
{
    CListInput input;
    EXPECT_FALSE(input.Open(QStringLiteral("/nonexistent/list.csv")));
    EXPECT_FALSE(input.Error().isEmpty());
}

} // namespace
