/*
 * Tests for the site analyzer's helpers. They cover splitting and normalising typed URL entries,
 * formatting cells, renaming stored column layouts, queueing lookup sets through a lookup control,
 * selecting a URL to rebuild its link and keyword data, exporting snapshots, and reading page
 * fields of the selected row. The fixture gives each test a temporary settings store, a document,
 * and a lookup control bound to both. It records every sender of the document's Updated signal so
 * tests can count notifications. Because lookups only sit in the control's queue, the tests check
 * the queue's size and order directly.
 */
#include "support/TempSettingsTest.h"

#include "app/KovitaDoc.h"
#include "app/LookupControl.h"
#include "app/SiteAnalyzer.h"
#include "page/SnapshotFacility.h"
#include "settings/SettingsTable.h"

#include <gtest/gtest.h>

using namespace zv;

namespace {

// Turns a UTF-8 literal into a QString so the case tables can hold plain char pointers.
QString U(const char *text)
{
    return QString::fromUtf8(text);
}

// Keeps only the text after the last "::" of each queued entry, in queue order, so an entry ending
// in "::alexa" contributes "alexa".
QStringList QueuedKinds(const CLookupControl &control)
{
    QStringList kinds;
    for (const QString &entry : control.LookupQueue())
        kinds.append(entry.section(U("::"), -1));
    return kinds;
}

// A document with a lookup control whose services all sit on a closed port; nothing here
// starts a request (no tick runs).
class SiteAnalyzer : public zvtest::TempSettingsTest
{
protected:
    // The base SetUp must run first because it creates m_store, which the control is built on; the
    // control is then pointed at this document.
    void SetUp() override
    {
        TempSettingsTest::SetUp();
        m_control = std::make_unique<CLookupControl>(*m_store);
        m_control->SetDocument(&m_doc);
        // Each Updated emission appends its sender, so tests can compare the list with the view
        // they passed or simply count it; m_doc as context ties the connection's life to the
        // document.
        QObject::connect(&m_doc, &CKovitaDoc::Updated, &m_doc,
            [this](QObject *sender, qint64, qint64) { m_senders.append(sender); });
    }

    // Finds or adds the URL's row and fills the HTML and Keywords cells, the two inputs
    // SelectSiteUrl rebuilds link and keyword data from.
    void AddPage(const QString &url, const QString &html, const QString &keywords)
    {
        CSitePopData &sites = m_doc.SiteTable();
        const int row = sites.FindOrAddUrlRow(url);
        sites.SetText(row, U("HTML"), html);
        sites.SetText(row, U("Keywords"), keywords);
    }

    // Declared before m_control, so members are destroyed in reverse order and the control, which
    // holds a pointer to this document, goes first.
    CKovitaDoc m_doc;
    std::unique_ptr<CLookupControl> m_control;
    QList<QObject *> m_senders;
};

} // namespace

TEST(SiteUrlEntries, SplitTrimNormaliseAndKeepOnce)
{
    struct Case
    {
        const char *text;
        QStringList urls;
    };
    const Case cases[] = {
        { "", {} },
        { " \r\n\t ", {} },
        { "a", { U("http://a") } },
        { "a\na/", { U("http://a") } },
        { "  ex.com/ \r\nhttps://b.org\tc.net  d.io",
            { U("http://ex.com"), U("https://b.org"), U("http://c.net"), U("http://d.io") } },
        // Host names are one whatever their case; paths are not.
        { "HTTP://Up.com/path/", { U("http://up.com/path") } },
        { "http://A.com\nhttp://a.com", { U("http://a.com") } },
        { "a.com/ A.COM", { U("http://a.com") } },
        { "a.com/Path a.com/path A.com/Path/", { U("http://a.com/Path"), U("http://a.com/path") } },
    };
    for (const Case &c : cases)
        EXPECT_EQ(SplitSiteUrlEntries(U(c.text)), c.urls) << c.text;
    EXPECT_EQ(SiteUrlFromEntry(U("  ex.com/  ")), U("http://ex.com"));
    EXPECT_TRUE(SiteUrlFromEntry(U("   ")).isEmpty());
}

// Only a Bing Links column, named in any case, shows -1 as a dash; -10 and a Google Links -1 stay
// as typed.
TEST(SiteCells, BingLinksMinusOneShowsADash)
{
    struct Case
    {
        const char *column;
        const char *text;
        const char *shown;
    };
    const Case cases[] = {
        { "Bing Links", "-1", "-" },
        { "bing links", "-1", "-" },
        { "Bing Links", "12", "12" },
        { "Bing Links", "-10", "-10" },
        { "Google Links", "-1", "-1" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatSiteCellText(U(c.column), U(c.text)), U(c.shown)) << c.column << c.text;
}

// Only the names change, Yahoo Links to Blekko Links and Live Links to Bing Links, while widths
// and flags such as "w70f" stay; "Yahoo#" is left alone.
TEST_F(SiteAnalyzer, StoredLayoutComesBackWithTheCurrentEngineNames)
{
    m_store->SetText(siteview::ListSection, U("Columns"),
        U("#:w70f,URL:w285,Yahoo Links:w90,Live Links:w90,Yahoo#:w5"));
    RenameStoredSiteColumns(*m_store);
    EXPECT_EQ(m_store->GetText(siteview::ListSection, U("Columns"), QString()),
        U("#:w70f,URL:w285,Blekko Links:w90,Bing Links:w90,Yahoo#:w5"));
}

TEST_F(SiteAnalyzer, AddingAnEntryAddsOneRowAndQueuesItsLookups)
{
    // Set to 1 so lookups of closed services are queued too; the queue counts below depend on it.
    m_store->SetInt(section::Settings, key::LookUpClosedServices, 1);
    EXPECT_EQ(AddSiteUrlWithSnapshot(*m_control, U(" ex.com/ ")), U("http://ex.com"));
    EXPECT_EQ(AddSiteUrlWithSnapshot(*m_control, U("ex.com")), U("http://ex.com"));
    EXPECT_EQ(m_doc.SiteTable().GetRowCount(), 1);
    EXPECT_EQ(m_control->LookupQueue().size(), 7);

    // Too short once normalised ("http:/"): no row, nothing queued.
    EXPECT_TRUE(AddSiteUrlWithSnapshot(*m_control, U("http://")).isEmpty());
    EXPECT_TRUE(AddSiteUrlWithSnapshot(*m_control, U("  ")).isEmpty());
    EXPECT_EQ(m_doc.SiteTable().GetRowCount(), 1);
    EXPECT_EQ(m_control->LookupQueue().size(), 7);
}

TEST_F(SiteAnalyzer, LookupCommandsQueueTheirSets)
{
    m_store->SetInt(section::Settings, key::LookUpClosedServices, 1);
    const QStringList urls { U(" ex.com "), U("b.org/") };
    // Five visibility kinds per URL, so two URLs queue 10 in this fixed order.
    EXPECT_EQ(QueueSiteLookups(*m_control, urls, SiteLookupSet::Visibility), 10);
    EXPECT_EQ(QueuedKinds(*m_control),
        QStringList({ U("alexa"), U("googpr"), U("googlink"), U("blekkolink"), U("binglink"),
            U("alexa"), U("googpr"), U("googlink"), U("blekkolink"), U("binglink") }));
    EXPECT_EQ(m_doc.SiteTable().GetRowCount(), 0); // visibility lookups add no rows

    // Empties the queue, so each later check sees only the set just queued.
    m_control->StopAllLookups();
    EXPECT_EQ(QueueSiteLookups(*m_control, urls, SiteLookupSet::Page), 2);
    EXPECT_EQ(m_control->LookupQueue().first().section(U("::"), 0, 0), U("http://ex.com"));
    EXPECT_EQ(QueuedKinds(*m_control), QStringList({ U("URL_NOHCW"), U("URL_NOHCW") }));

    m_control->StopAllLookups();
    // All queues 7 per URL (14 for two) and, unlike Visibility, adds a row for each URL.
    EXPECT_EQ(QueueSiteLookups(*m_control, urls, SiteLookupSet::All), 14);
    EXPECT_EQ(m_doc.SiteTable().GetRowCount(), 2);

    // Snapshots need the facility; without it nothing is queued.
    EXPECT_EQ(QueueSiteLookups(*m_control, urls, SiteLookupSet::Snapshot), 0);
}

// SelectSiteUrl returns true when it rebuilt the data and told the sender; the sender list grows
// by one each time.
TEST_F(SiteAnalyzer, SelectingAUrlRebuildsItsPageData)
{
    AddPage(U("http://ex.com"), U("<a href=\"/a\">A</a><a href=\"http://other.org/\">O</a>"),
        U("001*Red\n003*Shoes\n"));
    AddPage(U("http://b.org"), U("<p>none</p>"), QString());
    QObject *view = &m_doc;

    EXPECT_TRUE(SelectSiteUrl(m_doc, U("http://ex.com"), view));
    EXPECT_EQ(m_doc.SiteTable().GetCurrentKey(), U("http://ex.com"));
    EXPECT_EQ(m_doc.LinkTable().GetRowCount(), 2);
    EXPECT_EQ(m_doc.LinkTable().GetText(1, U("Full URL")), U("http://other.org/"));
    // The stored keyword lines come back with 003*Shoes before 001*Red.
    EXPECT_EQ(m_doc.KeywordLines(), QStringList({ U("003*Shoes"), U("001*Red") }));
    EXPECT_EQ(m_senders, QList<QObject *>({ view }));

    // The same URL again (in other case): nothing rebuilt, nobody told.
    m_doc.KeywordLines().clear();
    EXPECT_FALSE(SelectSiteUrl(m_doc, U("HTTP://EX.COM"), view));
    EXPECT_TRUE(m_doc.KeywordLines().isEmpty());
    EXPECT_EQ(m_senders.size(), 1);
    // ... unless new page data arrived.
    EXPECT_TRUE(SelectSiteUrl(m_doc, U("http://ex.com"), view, true));
    EXPECT_EQ(m_doc.KeywordLines().size(), 2);

    // Another URL: its own (empty) data.
    EXPECT_TRUE(SelectSiteUrl(m_doc, U("http://b.org"), view));
    EXPECT_EQ(m_doc.LinkTable().GetRowCount(), 0);
    EXPECT_TRUE(m_doc.KeywordLines().isEmpty());

    // No selection: everything emptied, and told again even when already empty.
    SelectSiteUrl(m_doc, U("http://ex.com"), view);
    EXPECT_TRUE(SelectSiteUrl(m_doc, QString(), view));
    EXPECT_TRUE(m_doc.SiteTable().GetCurrentKey().isEmpty());
    EXPECT_EQ(m_doc.LinkTable().GetRowCount(), 0);
    EXPECT_TRUE(m_doc.KeywordLines().isEmpty());
    EXPECT_TRUE(SelectSiteUrl(m_doc, QString(), view));
    // Six notifications: the first ex.com selection, the forced one, b.org, ex.com again, and the
    // two empty selections; the repeated same-URL call added none.
    EXPECT_EQ(m_senders.size(), 6);
}

// Exporting needs a Snapshot path and the page's width and height in the row; a missing row or
// missing snapshot both refuse.
TEST_F(SiteAnalyzer, ActualSizeExportNeedsAStoredSnapshot)
{
    CSitePopData &sites = m_doc.SiteTable();
    const int row = sites.FindOrAddUrlRow(U("http://ex.com"));
    EXPECT_FALSE(CanExportActualSize(sites, U("http://ex.com")));
    EXPECT_FALSE(CanExportActualSize(sites, U("http://missing.com")));

    // The helper path points at a file that does not exist, so any export attempt fails after the
    // snapshot check.
    CSnapshotFacility facility(nullptr,
        SnapshotOptions { m_dir.filePath(U("no-helper")), m_dir.filePath(U("appdata")), {} });
    QString error;
    EXPECT_FALSE(
        ExportActualSize(facility, sites, U("http://ex.com"), m_dir.filePath(U("x.png")), &error));
    EXPECT_EQ(error, U("There is no snapshot of http://ex.com yet."));

    // With the snapshot path and 800 by 600 size stored, export becomes possible.
    sites.SetText(row, U("Snapshot"), m_dir.filePath(U("snap.jpg")));
    sites.SetLong(row, U("Page Width"), 800);
    sites.SetLong(row, U("Page Height"), 600);
    EXPECT_TRUE(CanExportActualSize(sites, U("http://ex.com")));
    // The helper is missing: a clear error, no file.
    EXPECT_FALSE(
        ExportActualSize(facility, sites, U("http://ex.com"), m_dir.filePath(U("x.png")), &error));
    EXPECT_TRUE(error.startsWith(U("The snapshot could not be written to ")))
        << error.toStdString();
    EXPECT_FALSE(QFile::exists(m_dir.filePath(U("x.png"))));
}

// Each field reads from the row whose key is the current key; with no current key, or a key
// matching no row, every field is empty.
TEST_F(SiteAnalyzer, PageViewsShowTheSelectedRow)
{
    CSitePopData &sites = m_doc.SiteTable();
    const int row = sites.FindOrAddUrlRow(U("http://ex.com"));
    sites.SetText(row, U("Text"), U("Plain"));
    sites.SetText(row, U("Header"), U("HTTP/1.1 200 OK"));
    sites.SetText(row, U("HTML"), U("<h2><b>Big</b> news</h2><h1>Top</h1>"));

    const PageField fields[]
        = { PageField::Text, PageField::Header, PageField::Html, PageField::Headings };
    for (const PageField field : fields)
        EXPECT_TRUE(SelectedPageText(sites, field).isEmpty()); // nothing selected

    sites.SetCurrentKey(U("http://ex.com"));
    EXPECT_EQ(SelectedPageText(sites, PageField::Text), U("Plain"));
    EXPECT_EQ(SelectedPageText(sites, PageField::Header), U("HTTP/1.1 200 OK"));
    EXPECT_EQ(SelectedPageText(sites, PageField::Html), U("<h2><b>Big</b> news</h2><h1>Top</h1>"));
    // Headings are listed h1 before h2 whatever their order in the page, inner tags are stripped
    // ("Big news"), and each block is the tag, a "--" line and the text, separated by CRLF.
    EXPECT_EQ(SelectedPageText(sites, PageField::Headings),
        U("h1\r\n--\r\nTop\r\n\r\n\r\nh2\r\n--\r\nBig news\r\n\r\n\r\n"));

    sites.SetCurrentKey(U("http://gone.com"));
    EXPECT_TRUE(SelectedPageText(sites, PageField::Headings).isEmpty());
}
