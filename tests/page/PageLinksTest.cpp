/*
 * Tests ExtractLinks, which fills two parallel lists of anchor texts and targets from HTML. Tests
 * AnalyzePageLinks, which finds a page's row in a site table by URL, extracts its links and writes
 * one row per link into a links table. Each link row holds the anchor, the raw URL, the resolved
 * Full URL and a Checked? code. That code is chosen by looking the Full URL up in the same site
 * table, whose URL, HTML and Error cells stand for pages already fetched. The fixture installs a
 * settings store in a temporary folder for each test and removes it afterwards.
 */
#include "page/PageLinks.h"
#include "data/GenericTableData.h"
#include "engines/StoredPage.h"
#include "settings/SettingsStore.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

using namespace zv;

namespace {

QString Q(const char *text)
{
    return QString::fromUtf8(text);
}

// The two lists that ExtractLinks fills. Index i of each belongs to the same link.
struct Links
{
    QStringList anchors;
    QStringList targets;
};

// Checks the returned count against both list sizes, so every test that calls this also checks
// that the lists stay the same length.
Links Extract(const QString &html)
{
    Links links;
    const int count = ExtractLinks(html, links.anchors, links.targets);
    EXPECT_EQ(count, links.anchors.size());
    EXPECT_EQ(count, links.targets.size());
    return links;
}

} // namespace

// Anchor text loses tags, entities, line breaks, surrounding spaces and quotes. An image inside a
// link becomes IMG, with its alt text in brackets when alt is non-empty. Attribute names match in
// any case, and values may be double-quoted, single-quoted or bare. The src salt.gif checks that
// "alt" inside another value is not read as an attribute.
TEST(ExtractLinksTest, AnchorsAndTargetsInPageOrder)
{
    const Links links = Extract(Q("<A HREF=\"one.htm\">One &amp; <b>only</b>\r\n</A>"
                                  "<a class=\"c\" href=two.htm target=_blank>  \"Two\"  </a>"
                                  "<a href=\"\">empty</a>"
                                  "<a href=\"pic.htm\"><img src=\"p.gif\" alt=\"A picture\"></a>"
                                  "<a href=\"pic2.htm\"><IMG SRC='q.gif' ALT = 'Quoted'></a>"
                                  "<a href=\"pic3.htm\"><img src=\"r.gif\" alt=\"\"></a>"
                                  "<a href=\"pic4.htm\"><img src=\"salt.gif\"></a>"));
    EXPECT_EQ(links.targets,
        (QStringList { Q("one.htm"), Q("two.htm"), QString(), Q("pic.htm"), Q("pic2.htm"),
            Q("pic3.htm"), Q("pic4.htm") }));
    EXPECT_EQ(links.anchors,
        (QStringList { Q("One & only"), Q("Two"), Q("empty"), Q("IMG [ A picture ]"),
            Q("IMG [ Quoted ]"), Q("IMG"), Q("IMG") }));
}

// With no links on the page, each frame's src becomes a row with the anchor [Frame].
TEST(ExtractLinksTest, FramesOnlyPageGivesOneRowPerFrame)
{
    const Links links = Extract(Q("<frameset cols=\"20%,80%\"><frame name=a src=\"menu.htm\">"
                                  "<FRAME SRC=\"main.htm\"></frameset>"));
    EXPECT_EQ(links.targets, (QStringList { Q("menu.htm"), Q("main.htm") }));
    EXPECT_EQ(links.anchors, (QStringList { Q("[Frame]"), Q("[Frame]") }));
}

// A single real link means the frames give no rows at all.
TEST(ExtractLinksTest, FramesAreIgnoredWhenThePageHasLinks)
{
    const Links links
        = Extract(Q("<frameset><frame src=\"f.htm\"></frameset><a href=\"x.htm\">x</a>"));
    EXPECT_EQ(links.targets, QStringList { Q("x.htm") });
}

// Truncated or unclosed markup may lose a link, but never gives more than one row here, or lists
// of different lengths.
TEST(ExtractLinksTest, BrokenMarkupNeverLeavesTheListsUneven)
{
    for (const char *html : { "<a href=\"x.htm\">no end", "<a href=\"x.htm\"", "<a href=", "<a",
             "<a href=\"a\">A</a><a href=\"b\">B", "<frame src=", "", "</a>" }) {
        const Links links = Extract(Q(html));
        EXPECT_LE(links.anchors.size(), 1) << html;
    }
}

// TearDown installs null again, so the settings store does not outlive the temporary folder that
// holds its file.
class AnalyzePageLinksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        InstallAppSettings(
            std::make_unique<CSettingsStore>(m_dir.filePath(QStringLiteral("s.ini"))));
    }
    void TearDown() override { InstallAppSettings(nullptr); }

    // HTML and Error are written only when given, so a row can be added with just a URL.
    void AddPage(const QString &url, const QString &html = {}, const QString &error = {})
    {
        // The current row count is the index of the new row, and setting text at that index adds
        // the row.
        const int row = m_site.GetRowCount();
        m_site.SetText(row, QStringLiteral("URL"), url);
        if (!html.isEmpty())
            m_site.SetText(row, QStringLiteral("HTML"), html);
        if (!error.isEmpty())
            m_site.SetText(row, QStringLiteral("Error"), error);
    }

    QString Cell(int row, const char *column) const
    {
        return m_links.GetText(row, QString::fromUtf8(column));
    }

    QTemporaryDir m_dir;
    CGenericTableData m_site;
    CGenericTableData m_links;
};

// One page with nine links of different kinds, plus rows for a linked page, an external host and a
// page that returned an error. The expected codes follow link order.
TEST_F(AnalyzePageLinksTest, StatusOfEveryKindOfLink)
{
    const QString page = Q("http://site.com/dir/index.htm");
    AddPage(page,
        Q("<a href=\"known.htm\">Known</a>"
          "<a href=\"javascript:void(0)\">Script</a>"
          "<a href=\"mailto:me@site.com\">Mail</a>"
          "<a href=\"#\">Top</a>"
          "<a href=\"missing.htm#part\">Missing</a>"
          "<a href=\"http://other.com/\">Other</a>"
          "<a href=\"http://other.com/page\">Other page</a>"
          "<a href=\"/broken.htm\">Broken</a>"
          "<a href=\"http://www.google.com/pagead/click?x\">Ad</a>"));
    AddPage(Q("http://site.com/dir/known.htm"));
    AddPage(Q("http://other.com"));
    AddPage(Q("http://site.com/broken.htm"), {}, Q("HTTP 404 Not Found"));

    // True because the page's URL has a row.
    ASSERT_TRUE(AnalyzePageLinks(page, m_site, m_links));
    ASSERT_EQ(m_links.GetRowCount(), 9);
    // known.htm has a row and gets Y. The script, mail and "#" links get U. missing.htm has no row
    // and gets N. other.com/ matches the row written without a slash and gets Y [Ext], while its
    // unknown path gets N [Ext]. The 404 row gives E [404], and the ad link gets P [Ext].
    const QStringList expected { Q("Y"), Q("U"), Q("U"), Q("U"), Q("N"), Q("Y [Ext]"), Q("N [Ext]"),
        Q("E [404]"), Q("P [Ext]") };
    for (int i = 0; i < m_links.GetRowCount(); ++i)
        EXPECT_EQ(Cell(i, "Checked?"), expected.at(i)) << Cell(i, "Anchor").toStdString();

    EXPECT_EQ(Cell(0, "Anchor"), Q("Known"));
    EXPECT_EQ(Cell(0, "URL"), Q("known.htm"));
    EXPECT_EQ(Cell(0, "Full URL"), Q("http://site.com/dir/known.htm"));
    EXPECT_EQ(Cell(1, "Full URL"), page); // resolves to the page itself
    // The fragment is dropped from the Full URL.
    EXPECT_EQ(Cell(4, "Full URL"), Q("http://site.com/dir/missing.htm"));
    EXPECT_EQ(Cell(7, "Full URL"), Q("http://site.com/broken.htm"));
}

// A URL with no row returns false and also clears the rows left by the previous successful call.
TEST_F(AnalyzePageLinksTest, UrlWithoutRowEmptiesTheTable)
{
    AddPage(Q("http://site.com/"), Q("<a href=\"a.htm\">A</a>"));
    ASSERT_TRUE(AnalyzePageLinks(Q("http://site.com/"), m_site, m_links));
    EXPECT_EQ(m_links.GetRowCount(), 1);
    EXPECT_FALSE(AnalyzePageLinks(Q("http://nowhere.com/"), m_site, m_links));
    EXPECT_EQ(m_links.GetRowCount(), 0);
}

TEST_F(AnalyzePageLinksTest, UnresolvableTargetHasNoFullUrl)
{
    // A root-relative link on a page URL without scheme cannot be resolved.
    AddPage(Q("site.com"), Q("<a href=\"/x.htm\">X</a><a href=\"\">Empty</a>"));
    // Both the root-relative link and the empty one get an empty Full URL and the code N.
    ASSERT_TRUE(AnalyzePageLinks(Q("site.com"), m_site, m_links));
    ASSERT_EQ(m_links.GetRowCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(Cell(i, "Full URL").isEmpty());
        EXPECT_EQ(Cell(i, "Checked?"), Q("N"));
    }
}

// Runs over the shared HTML fixtures when they are present. Each page is the only row of the site
// table, under a made-up URL. The total of more than 500 links makes an extractor that finds
// nothing fail.
TEST_F(AnalyzePageLinksTest, RealPagesOfSomeSize)
{
    ZV_SKIP_WITHOUT_SHARED_FIXTURES();
    const QDir folder(zvtest::SharedFixturePath(QString()));
    const QStringList names = folder.entryList({ QStringLiteral("*.html") }, QDir::Files);
    int linksSeen = 0;
    for (const QString &name : names) {
        QString html;
        QString error;
        ASSERT_TRUE(ReadStoredPage(folder.filePath(name), &html, &error));
        // Clearing between pages keeps only the current page in the site table.
        m_site.Clear(true);
        const QString url = QStringLiteral("http://www.example.com/search/%1").arg(name);
        AddPage(url, html);
        ASSERT_TRUE(AnalyzePageLinks(url, m_site, m_links)) << name.toStdString();
        linksSeen += m_links.GetRowCount();
        for (int i = 0; i < m_links.GetRowCount(); ++i) {
            // Only the page itself is in the table: a link found there points back to it
            // ("U", or "Y" for a fragment such as "#top").
            const QString status = Cell(i, "Checked?");
            // Any other link has no row, so its code must start with N or P, with or without a
            // suffix such as [Ext].
            const bool toPage = Cell(i, "Full URL") == url;
            EXPECT_TRUE(toPage ? (status == Q("U") || status == Q("Y"))
                               : (status.startsWith(Q("N")) || status.startsWith(Q("P"))))
                << name.toStdString() << " " << Cell(i, "URL").toStdString() << " "
                << status.toStdString();
        }
    }
    EXPECT_GT(linksSeen, 500);
}
