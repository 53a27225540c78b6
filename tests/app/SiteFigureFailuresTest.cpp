// Failed site figures: the reason a lookup found no figure travels from the answer into the
// document beside the stored figure, which stays as stored; the URL list's cell decision reads
// both, and a reopened project still tells a failed figure, with a reason it no longer knows.

#include "support/TempSettingsTest.h"

#include "app/KovitaDoc.h"
#include "app/LookupControl.h"
#include "app/SiteFigureFailures.h"
#include "data/Stamps.h"

#include <gtest/gtest.h>

#include <optional>

using namespace zv;

namespace {

// Turns UTF-8 bytes into a QString, so expected texts compare as QString values.
QString U(const char *text)
{
    return QString::fromUtf8(text);
}

// Every routed answer is for this one URL, so each case works on a single row of the site table.
const QString kUrl = QStringLiteral("http://ex.com");

// One answer in the order OnLookupResult takes it: the lookup kind, the page body or, when fetched
// is false, the error text, the raw response headers, and whether the request came through.
struct Answer
{
    QString kind;
    QString content;
    QString headers;
    bool fetched;
};

// A document and a lookup control; answers go in as the request pool hands them over.
class SiteFigureFailures : public zvtest::TempSettingsTest
{
protected:
    void SetUp() override
    {
        // The base SetUp runs first because it provides m_store, which the control is built on;
        // the control is then given this document, so routed answers land in m_doc.
        TempSettingsTest::SetUp();
        m_control = std::make_unique<CLookupControl>(*m_store);
        m_control->SetDocument(&m_doc);
    }

    void Route(const Answer &answer)
    {
        // Each answer must be accepted by the control; a refused one fails the running case.
        ASSERT_TRUE(m_control->OnLookupResult(
            kUrl, answer.kind, answer.content, answer.headers, answer.fetched));
    }

    // Asks the cell decision about one cell, reading the stored table and the document's failure
    // reasons together; none means the cell shows its stored figure, otherwise the cell must read
    // "failed" and the reason comes back as its tip.
    static std::optional<QString> FailureTip(const CKovitaDoc &doc, int row, const QString &column)
    {
        const std::optional<FailedSiteFigure> failed
            = FindFailedSiteFigure(doc.SiteTable(), doc.SiteFigureFailures(), row, column);
        if (!failed)
            return std::nullopt;
        EXPECT_EQ(failed->text, U("failed")) << column.toStdString();
        return failed->toolTip;
    }

    // Declared before m_control, so the control, handed this document's address in SetUp, is
    // destroyed first and the document last.
    CKovitaDoc m_doc;
    std::unique_ptr<CLookupControl> m_control;
};

} // namespace

TEST_F(SiteFigureFailures, AnswersDecideTheCell)
{
    // A PageRank answer the cases expect to store 6; the AltaVista count "2,345" is expected to be
    // stored as 2345, without its separator.
    const Answer rankSix { lookupkind::PageRank, U("Rank_1:1:6"), {}, true };
    const Answer altavista { lookupkind::AltavistaLinks, U("AltaVista found 2,345 results"), {},
        true };
    struct Case
    {
        const char *name;
        QList<Answer> answers;
        QString column;
        const char *stored; // the table's text, as it has always been stored
        std::optional<QString> tip; // none: the cell shows its figure
    };
    // Read down the stored column: with no figure, the Bing and Blekko counts store -1 while PR
    // and the Alexa columns store blank, a failed lookup leaves a rank found before it, and a
    // Google count of no known form stores 0, which is a failure only when the status line says
    // the server refused.
    const Case cases[] = {
        { "network error",
            { { lookupkind::BingLinks, U("Could not connect to server"), {}, false } },
            U("Bing Links"), "-1", U("Could not connect to server") },
        { "request failed without an error text", { { lookupkind::BingLinks, {}, {}, false } },
            U("Bing Links"), "-1", U("The lookup failed.") },
        { "page came but held no figure",
            { { lookupkind::BlekkoLinks, U("<html>nothing here</html>"), {}, true } },
            U("Blekko Links"), "-1", U("The answer could not be read.") },
        { "blocked: the server refused",
            { { lookupkind::PageRank, {}, U("HTTP/1.1 403 Forbidden\r\nServer: x\r\n"), true } },
            U("PR"), "", U("The server answered \"HTTP/1.1 403 Forbidden\".") },
        { "a status line of 200 with no figure is unreadable",
            { { lookupkind::PageRank, U("<p>"), U("HTTP/1.1 200 OK\r\n"), true } }, U("PR"), "",
            U("The answer could not be read.") },
        { "failed lookup keeps the rank stored before",
            { rankSix, { lookupkind::PageRank, U("Couldn't connect"), {}, false } }, U("PR"), "6",
            U("Couldn't connect") },
        { "Google's failed request, whatever its text reads as",
            { { lookupkind::GoogleLinks, U("Operation timed out"), {}, false } }, U("Google Links"),
            nullptr, U("Operation timed out") },
        { "Google blocked: its count of no known form is no figure",
            { { lookupkind::GoogleLinks, {}, U("HTTP/1.1 429 Too Many Requests\r\n"), true } },
            U("Google Links"), "0", U("The server answered \"HTTP/1.1 429 Too Many Requests\".") },
        { "Google's page of no known form counts 0",
            { { lookupkind::GoogleLinks, U("<html></html>"), U("HTTP/1.1 200 OK\r\n"), true } },
            U("Google Links"), "0", std::nullopt },
        { "unreadable Alexa answer: its rank", { { lookupkind::Alexa, U("garbage"), {}, true } },
            U("Alexa Rank"), "", U("The answer could not be read.") },
        { "unreadable Alexa answer: its links", { { lookupkind::Alexa, U("garbage"), {}, true } },
            U("Alexa Links"), "", U("The answer could not be read.") },
        { "success clears the reason",
            { { lookupkind::AltavistaLinks, U("Couldn't resolve host name"), {}, false },
                altavista },
            U("Altavista Links"), "2345", std::nullopt },
        { "success after a page with no figure",
            { { lookupkind::PageRank, U("nothing"), {}, true }, rankSix }, U("PR"), "6",
            std::nullopt },
        { "failure of another figure leaves this one",
            { rankSix, { lookupkind::BingLinks, U("Could not connect to server"), {}, false } },
            U("PR"), "6", std::nullopt },
        { "the URL column is no figure", { { lookupkind::BingLinks, {}, {}, false } }, U("URL"),
            "http://ex.com", std::nullopt },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty table and no reasons, so nothing carries over from the
        // case before.
        m_doc.ResetData();
        for (const Answer &answer : c.answers)
            Route(answer);
        // All answers share kUrl, so together they must have made exactly one row.
        ASSERT_EQ(m_doc.SiteTable().GetRowCount(), 1);
        // A null stored text leaves the table unchecked, as for Google's failed request.
        if (c.stored) {
            EXPECT_EQ(m_doc.SiteTable().GetText(0, c.column), U(c.stored));
        }
        EXPECT_EQ(FailureTip(m_doc, 0, c.column), c.tip);
    }
}

TEST_F(SiteFigureFailures, ReasonsFromAfarAreOneShortLine)
{
    // A 5000-character reason with a second line after CR LF must come back as one line of at most
    // 200 characters.
    Route({ lookupkind::BingLinks, QString(5000, u'x') + U("\r\nsecond line"), {}, false });
    const std::optional<QString> tip = FailureTip(m_doc, 0, U("Bing Links"));
    ASSERT_TRUE(tip);
    EXPECT_LE(tip->size(), 200);
    EXPECT_FALSE(tip->contains(u'\n'));

    // An overlong status line followed by a header line: the tip keeps its quoted opening and
    // stays within 250 characters, and this PR failure sits on the same row as the Bing one.
    const QString status = U("HTTP/1.1 503 ") + QString(5000, u'y') + U("\nX: y");
    Route({ lookupkind::PageRank, {}, status, true });
    const std::optional<QString> blocked = FailureTip(m_doc, 0, U("PR"));
    ASSERT_TRUE(blocked);
    EXPECT_TRUE(blocked->startsWith(U("The server answered \"HTTP/1.1 503 ")));
    EXPECT_LE(blocked->size(), 250);
}

// The reasons live in memory only: a reopened project tells a failed figure by its stored -1 or
// its blank under a stamp, with a reason it no longer knows; the rank-list figures and a row
// never looked up are no failures.
TEST_F(SiteFigureFailures, ReopenedProjectKnowsNoReason)
{
    m_doc.SetSettingsStore(m_store.get());
    // The kUrl row gets a Bing network failure, a PR of 6 followed by a failed PR lookup, and an
    // unreadable Alexa answer.
    Route({ lookupkind::BingLinks, U("Could not connect to server"), {}, false });
    Route({ lookupkind::PageRank, U("Rank_1:1:6"), {}, true });
    Route({ lookupkind::PageRank, U("Couldn't connect"), {}, false });
    Route({ lookupkind::Alexa, U("garbage"), {}, true });
    m_doc.SiteTable().SetLong(0, U("Tranco Rank"), 12);
    const int fresh = m_doc.SiteTable().FindOrAddUrlRow(U("http://new.org"));
    m_doc.SiteTable().SetLong(fresh, U("Bing Links"), -1);
    const QString path = m_dir.filePath(U("project.zvp"));
    ASSERT_TRUE(m_doc.OnSaveDocument(path));

    CKovitaDoc reopened;
    reopened.SetSettingsStore(m_store.get());
    ASSERT_TRUE(reopened.OnOpenDocument(path));
    // No reason survives the save, so the reopened document's failure record starts empty.
    EXPECT_TRUE(reopened.SiteFigureFailures().IsEmpty());
    const int row = reopened.SiteTable().FindUrlRow(kUrl);
    ASSERT_GE(row, 0);
    const int freshRow = reopened.SiteTable().FindUrlRow(U("http://new.org"));
    ASSERT_GE(freshRow, 0);
    struct Case
    {
        int row;
        const char *column;
        std::optional<QString> tip;
    };
    // Each failure is now told only by its stored value and its stamp, so its tip falls back to
    // the general "The lookup failed." text.
    const Case cases[] = {
        { row, "Bing Links", U("The lookup failed.") },
        { row, "Alexa Rank", U("The lookup failed.") },
        { row, "Alexa Links", U("The lookup failed.") },
        { row, "PR", std::nullopt }, // the rank found before the failure
        { row, "Tranco Rank", std::nullopt }, { row, "Majestic Rank", std::nullopt },
        { row, "Google Links", std::nullopt }, // never looked up
        { freshRow, "Bing Links", std::nullopt }, // -1 with no stamp
    };
    for (const Case &c : cases)
        EXPECT_EQ(FailureTip(reopened, c.row, U(c.column)), c.tip) << c.row << " " << c.column;
    // The -1 itself is saved and read back unchanged.
    EXPECT_EQ(reopened.SiteTable().GetText(row, U("Bing Links")), U("-1"));
    reopened.SetSettingsStore(nullptr);
    m_doc.SetSettingsStore(nullptr);
}
