// `import`: a result page saved from a browser stored as an engine's page for a keyword, read
// back through `show` as a lookup's page would be.

#include "support/TestSupport.h"

#include "settings/SettingsStore.h"
#include "settings/SettingsTable.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace zv;
using namespace Qt::StringLiterals;

namespace {

// A page of today's Google layout, as "Save page as" writes it.
const QByteArray kSavedGooglePage
    = R"(<!DOCTYPE html><html><head><meta charset="utf-8"><title>blue shoes - Google Search</title></head><body>
<div id="result-stats">About 1,250,000 results<nobr> (0.40 seconds)</nobr></div><div id="rso">
<div class="g"><a href="https://shoes.example/blue"><h3 class="LC20lb">Blue Shoes – Shop</h3></a><div class="VwiC3b"><span>Blue shoes for every day.</span></div></div>
<div class="g"><a href="/url?q=https://www.wiki.example/Blue_shoe&amp;sa=U"><h3>Blue shoe - Wiki</h3></a><div class="VwiC3b"><span>A blue shoe is a shoe that is blue.</span></div></div>
</div></body></html>)";

class ImportCommand : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CSettingsStore settings(SettingsPath());
        settings.SetText(section::Settings, key::DataDirectory, m_dir.filePath(u"store"_s));
    }

    zvtest::CliRun Run(const QStringList &args) { return zvtest::RunCli(SettingsPath(), args); }
    QJsonDocument RunJson(const QStringList &args)
    {
        const zvtest::CliRun run = Run(args);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        return QJsonDocument::fromJson(run.out);
    }
    QString SettingsPath() const { return m_dir.filePath(u"settings.ini"_s); }
    QString Write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(zvtest::WriteFileBytes(path, bytes));
        return path;
    }

    QTemporaryDir m_dir;
};

// The stored Google page yields two results. One is a plain link; the other is a "/url?q="
// redirect, which "show" later reports as its target, with the "&amp;sa=U" part gone.
TEST_F(ImportCommand, RoundTripThroughTheProject)
{
    const QString page = Write(u"google.html"_s, kSavedGooglePage);
    const QJsonObject imported = RunJson({ u"import"_s, u"--project"_s, u"shop"_s, u"--keyword"_s,
                                             u"blue shoes"_s, u"--engine"_s, u"google"_s, page })
                                     .object();
    EXPECT_EQ(imported.value(u"status"_s).toString(), u"results"_s);
    EXPECT_EQ(imported.value(u"count"_s).toInt(), 2);
    EXPECT_EQ(imported.value(u"engine"_s).toString(), u"google"_s);

    // A block page for another engine of the same keyword, as a web archive.
    const QByteArray archive = "From: <Saved by a browser>\r\nMIME-Version: 1.0\r\n"
                               "Content-Type: multipart/related;\r\n\ttype=\"text/html\";\r\n"
                               "\tboundary=\"----MultipartBoundary--abc\"\r\n\r\n"
                               "------MultipartBoundary--abc\r\nContent-Type: text/html\r\n"
                               "Content-Transfer-Encoding: quoted-printable\r\n\r\n"
                               "<html><body><iframe src=3D\"https://www.bing.com/turing/captc=\r\n"
                               "ha/challenge\"></iframe></body></html>\r\n"
                               "------MultipartBoundary--abc--\r\n";
    // The archive is quoted-printable, so "=3D" and the soft line break inside the iframe address
    // must be decoded before the block page is recognised. The keyword here is "Blue Shoes",
    // capitalised unlike the Google import.
    const QJsonObject blocked
        = RunJson({ u"import"_s, u"--project"_s, u"shop"_s, u"--keyword"_s, u"Blue Shoes"_s,
                      u"--engine"_s, u"bing"_s, Write(u"bing.mhtml"_s, archive) })
              .object();
    // A block page counts as stored, with status "captcha", but it contributes no results.
    EXPECT_EQ(blocked.value(u"status"_s).toString(), u"captcha"_s);
    EXPECT_EQ(blocked.value(u"count"_s).toInt(), 0);

    // The tables are built once every engine has a page.
    const QJsonObject nothing = RunJson(
        { u"import"_s, u"--project"_s, u"shop"_s, u"--keyword"_s, u"blue shoes"_s, u"--engine"_s,
            u"yahoo"_s,
            Write(u"yahoo.html"_s, "<p class=\"msg zrpmsg\">We did not find results for: x</p>") })
                                    .object();
    EXPECT_EQ(nothing.value(u"status"_s).toString(), u"no results"_s);

    // The Google table keeps the page's order: the plain link first, then the unwrapped redirect.
    const QJsonArray google = RunJson({ u"show"_s, u"--project"_s, u"shop"_s, u"--keyword"_s,
                                          u"blue shoes"_s, u"--table"_s, u"google"_s })
                                  .array();
    ASSERT_EQ(google.size(), 2);
    EXPECT_EQ(google.at(0).toObject().value(u"URL"_s).toString(), u"https://shoes.example/blue"_s);
    EXPECT_EQ(google.at(1).toObject().value(u"URL"_s).toString(),
        u"https://www.wiki.example/Blue_shoe"_s);

    const QJsonObject status = RunJson({ u"show"_s, u"--project"_s, u"shop"_s, u"--keyword"_s,
                                           u"blue shoes"_s, u"--table"_s, u"status"_s })
                                   .object();
    // In JSON, the status table maps each engine name to its status word. The text format prints
    // one "engine: status" line per engine and spells "captcha" out as "blocked by captcha".
    EXPECT_EQ(status,
        (QJsonObject { { u"google"_s, u"results"_s }, { u"yahoo"_s, u"no results"_s },
            { u"bing"_s, u"captcha"_s } }));
    const zvtest::CliRun text = Run({ u"show"_s, u"--project"_s, u"shop"_s, u"--keyword"_s,
        u"blue shoes"_s, u"--table"_s, u"status"_s, u"--format"_s, u"text"_s });
    EXPECT_EQ(text.out, "google: results\nyahoo: no results\nbing: blocked by captcha\n");

    // The keyword is in the project once, with the imported pages stamped as looked up.
    const QJsonObject project = RunJson({ u"project"_s, u"show"_s, u"shop"_s }).object();
    // The "Blue Shoes" import for Bing added no second keyword row, so keywords are matched
    // without regard to case.
    EXPECT_EQ(project.value(u"keywords"_s).toArray().size(), 1)
        << QJsonDocument(project).toJson().toStdString();
}

// One engine's page is shown as soon as it is stored, before the other engines have answered
// (as after `lookup --engines google`); the others show no rows.
TEST_F(ImportCommand, OneEnginesPageIsShownBeforeTheOthersAnswer)
{
    // Only the Google page is stored for this project. The other two engines have never answered.
    RunJson({ u"import"_s, u"--project"_s, u"one"_s, u"--keyword"_s, u"blue shoes"_s, u"--engine"_s,
        u"google"_s, Write(u"google.html"_s, kSavedGooglePage) });
    const struct
    {
        QString engine;
        qsizetype rows;
    } cases[] = { { u"google"_s, 2 }, { u"yahoo"_s, 0 }, { u"bing"_s, 0 } };
    for (const auto &c : cases) {
        const QJsonArray shown = RunJson({ u"show"_s, u"--project"_s, u"one"_s, u"--keyword"_s,
                                             u"blue shoes"_s, u"--table"_s, c.engine })
                                     .array();
        EXPECT_EQ(shown.size(), c.rows) << c.engine.toStdString();
    }
    const zvtest::CliRun csv = Run({ u"show"_s, u"--project"_s, u"one"_s, u"--keyword"_s,
        u"blue shoes"_s, u"--table"_s, u"google"_s, u"--format"_s, u"csv"_s });
    EXPECT_TRUE(csv.out.contains("https://shoes.example/blue")) << csv.out.toStdString();

    // The same table as an Excel workbook; --format xlsx needs --output, and only it takes one.
    const QString workbook = m_dir.filePath(u"google.xlsx"_s);
    // With --format xlsx, the table goes to the file and standard output carries a JSON summary
    // whose "rows" matches the two results.
    const QJsonObject written = RunJson(
        { u"show"_s, u"--project"_s, u"one"_s, u"--keyword"_s, u"blue shoes"_s, u"--table"_s,
            u"google"_s, u"--format"_s, u"xlsx"_s, u"--output"_s, workbook })
                                    .object();
    EXPECT_EQ(written.value(u"rows"_s).toInt(), 2);
    EXPECT_GT(QFileInfo(workbook).size(), 0);
    // --format xlsx without --output, and --output with a text format, are both command-line
    // errors with exit code 2.
    for (const QStringList &bad : {
             QStringList { u"--format"_s, u"xlsx"_s },
             QStringList { u"--format"_s, u"csv"_s, u"--output"_s, workbook },
         }) {
        const zvtest::CliRun run
            = Run(QStringList { u"show"_s, u"--project"_s, u"one"_s, u"--keyword"_s,
                      u"blue shoes"_s, u"--table"_s, u"google"_s }
                + bad);
        EXPECT_EQ(run.exitCode, 2) << bad.join(u' ').toStdString();
    }
}

TEST_F(ImportCommand, Errors)
{
    const QString page = Write(u"page.html"_s, kSavedGooglePage);
    struct Case
    {
        QStringList args;
        int exitCode;
    };
    // An unknown engine name or a missing page argument gives exit code 2. A page file that does
    // not exist, or that holds only whitespace, gives exit code 1. Every case must also write
    // something to standard error.
    const Case cases[] = {
        { { u"import"_s, u"--project"_s, u"p"_s, u"--keyword"_s, u"k"_s, u"--engine"_s,
              u"altavista"_s, page },
            2 },
        { { u"import"_s, u"--project"_s, u"p"_s, u"--keyword"_s, u"k"_s, u"--engine"_s,
              u"google"_s },
            2 },
        { { u"import"_s, u"--project"_s, u"p"_s, u"--keyword"_s, u"k"_s, u"--engine"_s, u"google"_s,
              m_dir.filePath(u"missing.html"_s) },
            1 },
        { { u"import"_s, u"--project"_s, u"p"_s, u"--keyword"_s, u"k"_s, u"--engine"_s, u"google"_s,
              Write(u"empty.html"_s, " \n ") },
            1 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const zvtest::CliRun run = Run(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        EXPECT_FALSE(run.err.isEmpty());
    }
}

} // namespace
