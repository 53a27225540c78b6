/*
 * Runs "zentravox-cli page" as a child process on a small HTML file and checks the JSON it prints:
 * the converted text, the heading outline and the link list. With --url, each link is also
 * resolved against that address and given a status. An unreadable file exits with 1, and a missing
 * file argument or an unknown subcommand exits with 2.
 */
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

namespace {

class PageCommand : public ::testing::Test
{
protected:
    // Runs zentravox-cli page ...; returns the exit status and fills the parsed output.
    int Run(const QStringList &args, QJsonObject *document = nullptr)
    {
        QProcess process;
        process.start(zvtest::BinaryPath(QStringLiteral("zentravox-cli")),
            QStringList { QStringLiteral("--settings"),
                m_dir.filePath(QStringLiteral("settings.ini")), QStringLiteral("page") }
                + args);
        EXPECT_TRUE(process.waitForFinished(30000));
        // Standard output is parsed only when the caller asks for it; the error tests pass no
        // document.
        if (document)
            *document = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
        return process.exitCode();
    }

    QString Page(const QByteArray &bytes)
    {
        // Every call writes the same file name, so a second call in one test replaces the first
        // page.
        const QString path = m_dir.filePath(QStringLiteral("page.htm"));
        EXPECT_TRUE(zvtest::WriteFileBytes(path, bytes));
        return path;
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(PageCommand, AnalyzePrintsConversionHeadingsAndLinks)
{
    const QString path = Page("<html><head><meta charset=\"UTF-8\"></head><body>"
                              "<h1>Caf\xC3\xA9</h1><p>red shoes and red shoes</p>"
                              "<a href=\"other.htm\">Other</a></body></html>");
    QJsonObject document;
    ASSERT_EQ(Run({ QStringLiteral("analyze"), path }, &document), 0);
    const QString converted = document.value(QStringLiteral("converted")).toString();
    // The converted text starts with numbered lines such as "001*" and "002*Red Shoes", where the
    // phrase repeated in the body appears in title case. It ends with "->" and the page text, its
    // blocks joined by CRLF.
    EXPECT_TRUE(converted.startsWith(QString::fromUtf8("001*Caf\xC3\xA9\n")));
    EXPECT_TRUE(converted.contains(QStringLiteral("002*Red Shoes\n")));
    EXPECT_TRUE(
        converted.endsWith(QStringLiteral("->Caf\u00E9\r\nred shoes and red shoes\r\nOther")));
    // The heading outline lists the tag, a "--" line and the heading text, each followed by CRLF,
    // with two blank lines after.
    EXPECT_EQ(document.value(QStringLiteral("headings")).toString(),
        QStringLiteral("h1\r\n--\r\nCaf\u00E9\r\n\r\n\r\n"));
    const QJsonArray links = document.value(QStringLiteral("links")).toArray();
    ASSERT_EQ(links.size(), 1);
    // Without --url, a link carries only its anchor text and its address as written, with no
    // resolved address or status.
    EXPECT_EQ(links.at(0).toObject(),
        (QJsonObject { { QStringLiteral("anchor"), QStringLiteral("Other") },
            { QStringLiteral("url"), QStringLiteral("other.htm") } }));
}

TEST_F(PageCommand, WithUrlTheLinksAreResolvedAndChecked)
{
    const QString path = Page("<a href=\"x.htm\">X</a><a href=\"mailto:a@b.c\">M</a>"
                              "<a href=\"http://other.com/\">O</a>");
    QJsonObject document;
    ASSERT_EQ(Run({ QStringLiteral("analyze"), path, QStringLiteral("--url"),
                      QStringLiteral("http://site.com/dir/index.htm") },
                  &document),
        0);
    const QJsonArray links = document.value(QStringLiteral("links")).toArray();
    ASSERT_EQ(links.size(), 3);
    EXPECT_EQ(links.at(0)[QStringLiteral("fullUrl")].toString(),
        QStringLiteral("http://site.com/dir/x.htm"));
    EXPECT_EQ(links.at(0)[QStringLiteral("status")].toString(), QStringLiteral("N"));
    EXPECT_EQ(links.at(1)[QStringLiteral("status")].toString(), QStringLiteral("U"));
    EXPECT_EQ(links.at(2)[QStringLiteral("status")].toString(), QStringLiteral("N [Ext]"));
}

TEST_F(PageCommand, Errors)
{
    // A file that cannot be read exits with 1. A missing file argument or an unknown subcommand is
    // a usage error, exit code 2.
    EXPECT_EQ(Run({ QStringLiteral("analyze"), m_dir.filePath(QStringLiteral("missing.htm")) }), 1);
    EXPECT_EQ(Run({ QStringLiteral("analyze") }), 2);
    EXPECT_EQ(Run({ QStringLiteral("unknown") }), 2);
}
