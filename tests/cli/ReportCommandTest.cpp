/*
 * Builds a project on disk once per test, then runs the real zentravox-cli `report` command on it
 * in a child process and checks what the command prints and writes. SetUp writes a settings file
 * whose data directory lies inside a temporary folder and creates the project "Shoes" there. The
 * project has stored engine pages for two keywords, and the document saves it. Each Report call
 * starts the program with that settings file. Tests read the JSON on standard output, the report
 * file written to the temporary folder, and the exit code.
 */
#include "../analysis/SyntheticPages.h"
#include "../reports/PdfReadBack.h"
#include "support/TestSupport.h"

#include "app/KovitaDoc.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsTable.h"
#include "store/UserQuestions.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

using namespace zv;

namespace {

QString U(const char *text)
{
    return QString::fromUtf8(text);
}

class ReportCommand : public ::testing::Test
{
protected:
    // The outcome of one run of the program: its exit code and both output streams, read in full
    // after it ends.
    struct Run
    {
        int exitCode = -1;
        QByteArray out;
        QByteArray err;
    };

    // Nothing here runs the program; the document writes the project straight into the data
    // directory that the child process will later read through the same settings file.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        CSettingsStore settings(SettingsPath());
        // The store lives inside the temporary folder, so each test starts from a fresh project
        // store that it alone uses.
        settings.SetText(section::Settings, key::DataDirectory, m_dir.filePath(U("store")));
        // The ";;"-separated fields surface in the reports. The first becomes the HTML heading and
        // the PDF Subject, and the third becomes the HTML footer and the PDF Author, as the tests
        // below check.
        settings.SetText(section::Settings, key::CustomPdfData,
            U("Shoe Market Study;;-;;Prepared by Acme;;http://acme.example/"));
        settings.SetText(section::PdfCustomText, key::Watermark, U("Draft copy"));

        // "red shoes" has all three pages; "blue shoes" only Google's and is current when saved.
        CNoUserQuestions questions;
        CKovitaDoc document;
        document.SetSettingsStore(&settings);
        document.SetUserQuestions(&questions);
        ASSERT_TRUE(document.NewProject(U("Shoes"))) << document.LastError().toStdString();
        const zvtest::WorkedPages pages = zvtest::WorkedExamplePages();
        document.SelectKeyword(U("red shoes"));
        document.StoreKeywordResult(U("red shoes"), U("Google"), pages.google);
        document.StoreKeywordResult(U("red shoes"), U("Yahoo"), pages.yahoo);
        document.StoreKeywordResult(U("red shoes"), U("Bing"), pages.bing);
        document.SelectKeyword(U("blue shoes"));
        document.StoreKeywordResult(U("blue shoes"), U("Google"), pages.google);
        ASSERT_TRUE(document.DoFileSave()) << document.LastError().toStdString();
        // Flushes the settings to disk before the fixture's store goes out of scope, so the child
        // process finds the data directory and the PDF texts in the file.
        settings.Sync();
    }

    Run Report(const QStringList &args)
    {
        QProcess process;
        // Every run gets the same leading arguments, so tests pass only the report options; the
        // settings file written in SetUp is what points the program at the project store.
        process.start(zvtest::BinaryPath(U("zentravox-cli")),
            QStringList { U("--settings"), SettingsPath(), U("report") } + args);
        // A timeout only fails the expectation; the exit code and whatever output there is are
        // still returned.
        EXPECT_TRUE(process.waitForFinished(60000));
        return { process.exitCode(), process.readAllStandardOutput(),
            process.readAllStandardError() };
    }

    // The default keyword is upper case and the project lower case while the stored names are "red
    // shoes" and "Shoes", so every default run also checks that both are found regardless of case.
    Run Report(const char *kind, const QString &output, const char *keyword = "RED SHOES",
        const char *project = "shoes")
    {
        return Report({ U("--project"), U(project), U("--keyword"), U(keyword), U("--kind"),
            U(kind), U("--output"), output });
    }

    QString SettingsPath() const { return m_dir.filePath(U("settings.ini")); }
    QString Out(const char *name) const { return m_dir.filePath(U(name)); }

    QTemporaryDir m_dir;
};

TEST_F(ReportCommand, WritesTheHtmlSummaryOfTheNamedKeyword)
{
    const Run run = Report("html", Out("summary.htm"));
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    // The program reports what it wrote as a JSON object on standard output: the keyword as
    // stored, the kind and the output path.
    const QJsonObject json = QJsonDocument::fromJson(run.out).object();
    EXPECT_EQ(json.value(U("keyword")).toString(), U("red shoes"));
    EXPECT_EQ(json.value(U("kind")).toString(), U("html"));
    EXPECT_EQ(json.value(U("path")).toString(), Out("summary.htm"));

    const QByteArray bytes = zvtest::ReadFileBytes(Out("summary.htm"));
    // The file must begin with the UTF-8 byte order mark and use CRLF line ends.
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF<html>\r\n"));
    // Skips the three bytes of the byte order mark before decoding the rest as UTF-8.
    const QString html = QString::fromUtf8(bytes.mid(3));
    EXPECT_TRUE(html.contains(U("<h1>Shoe Market Study</h1>\r\n<h3>Keyword: red shoes</h3>")));
    EXPECT_TRUE(html.contains(U("<div id=\"s_footer\">\r\nPrepared by Acme\r\n")));
    EXPECT_TRUE(html.contains(
        U("<li class=\"li-sites-odd\"><a href=\"http://www.alpha.com\">www.alpha.com</a></li>")));
    EXPECT_TRUE(html.contains(U("<li class=\"li-titles-odd\">Alpha Red Shoes</li>")));
    EXPECT_TRUE(html.contains(U("<li class=\"li-words-odd\">")));
}

TEST_F(ReportCommand, WritesThePdfReports)
{
    ZV_SKIP_WITHOUT_POPPLER();
    struct Case
    {
        const char *kind;
        const char *file;
        const char *title;
        const char *content;
    } cases[] = {
        { "pdf-summary", "summary.pdf", "Competition & Keyword Summary Report", "Alpha Red Shoes" },
        { "pdf-sites", "sites.pdf", "Top Competition (Main Sites)", "beta-shoes.net" },
        { "pdf-urls", "urls.pdf", "Top Competition (Actual URLs)", "http://www.alpha.com/shop" },
    };
    // One program run per PDF kind, each to its own file. Every kind has to carry the same
    // document info and footer text, and one piece of content that only it prints.
    for (const Case &c : cases) {
        const Run run = Report(c.kind, Out(c.file));
        ASSERT_EQ(run.exitCode, 0) << c.kind << ": " << run.err.constData();
        const QMap<QString, QString> info = zvtest::PdfInfo(Out(c.file));
        EXPECT_EQ(info.value(U("Title")), U(c.title)) << c.kind;
        EXPECT_EQ(info.value(U("Author")), U("Prepared by Acme")) << c.kind;
        EXPECT_EQ(info.value(U("Subject")), U("Shoe Market Study")) << c.kind;
        const QString text = zvtest::PdfToText(Out(c.file), 1, 1);
        EXPECT_TRUE(text.contains(U("\"red shoes\""))) << c.kind;
        EXPECT_TRUE(text.contains(U(c.content))) << c.kind << "\n" << text.toStdString();
        EXPECT_TRUE(text.contains(U("Prepared by Acme"))) << c.kind;
    }
    // 100 filler results per engine do not fit on one page.
    EXPECT_GE(zvtest::PdfInfo(Out("urls.pdf")).value(U("Pages")).toInt(), 3);
}

TEST_F(ReportCommand, ErrorsAndBadCommandLines)
{
    // Failures at run time (a keyword or project that is not in the store, or an output path that
    // cannot be opened) exit with 1 and explain on standard error.
    Run run = Report("html", Out("x.htm"), "green shoes");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("has no keyword \"green shoes\"")) << run.err.constData();

    run = Report("html", Out("x.htm"), "red shoes", "boots");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("There is no project \"boots\"")) << run.err.constData();

    run = Report("pdf-sites", Out("missing folder/x.pdf"));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("ERROR: Unable to open file for write.")) << run.err.constData();

    // For the HTML kind only the exit code is checked here.
    run = Report("html", Out("missing folder/x.htm"));
    EXPECT_EQ(run.exitCode, 1);

    // An unknown kind and a missing --output are command-line errors and exit with 2 instead of 1.
    EXPECT_EQ(Report("rtf", Out("x.rtf")).exitCode, 2);
    EXPECT_EQ(Report({ U("--project"), U("shoes"), U("--keyword"), U("red shoes"), U("--kind"),
                         U("html") })
                  .exitCode,
        2);
    // None of the failed runs that targeted x.htm may leave a file behind.
    EXPECT_FALSE(QFile::exists(Out("x.htm")));
}

} // namespace
