/*
 * Tests the document object that stores keyword search pages and site lookup answers and tells its
 * views through the Updated signal. The fixture records every Updated emission with its sender and
 * two hints, so tests can check which row a store names and when no view is told. Keyword tests
 * use the worked pages from SyntheticPages.h and check the ad, URL and site tables built from
 * them. Other tests check how deleting keywords moves the current key.
 */
#include "../analysis/SyntheticPages.h"

#include "app/KovitaDoc.h"

#include <gtest/gtest.h>

using namespace zv;

namespace {

QString U(const char *text)
{
    return QString::fromUtf8(text);
}

// One recorded Updated emission.
struct Notice
{
    QObject *sender;
    qint64 hint;
    qint64 hintObject;
};

// Records what the document tells its views.
class KovitaDoc : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The receiver context lives in the emitting thread, so the connection is direct and each
        // notice is appended before the store call returns.
        QObject::connect(&m_doc, &CKovitaDoc::Updated, &m_doc,
            [this](QObject *sender, qint64 hint, qint64 hintObject) {
                m_notices.append({ sender, hint, hintObject });
            });
    }

    CKovitaDoc m_doc;
    QList<Notice> m_notices;
};

} // namespace

TEST_F(KovitaDoc, Defaults)
{
    EXPECT_EQ(m_doc.GetMarketRegion(), U("us:United States"));
    EXPECT_EQ(m_doc.GetLanguage(), U("en"));
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_EQ(m_doc.SearchResults().GetRowCount(), 0);
}

TEST_F(KovitaDoc, KeywordResultsRefreshViewsOnlyForTheCurrentKeyword)
{
    const zvtest::WorkedPages pages = zvtest::WorkedExamplePages(
        U("<li class=ta><h3><a href=\"/aclk?sa=l&amp;lp=http://ta.com/\">Ta</a></h3><cite>ta.com"
          "</cite>Text<h3>x</h3></li>"));
    // A page for a keyword that is not current marks the document modified but tells no view.
    m_doc.StoreKeywordResult(U("other"), U("Google"), pages.google);
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_TRUE(m_notices.isEmpty());

    m_doc.SelectKeyword(U("red shoes"));
    // The keyword matches the current one ignoring case, so one notice goes out with hintObject 0.
    // The Google "before" text holds one ad, which already fills the ad table.
    m_doc.StoreKeywordResult(U("Red Shoes"), U("Google"), pages.google);
    ASSERT_EQ(m_notices.size(), 1);
    EXPECT_EQ(m_notices.at(0).hintObject, 0);
    EXPECT_EQ(m_doc.SearchResults().AdTable().GetRowCount(), 1);
    EXPECT_EQ(m_doc.SearchResults().UrlTable().GetRowCount(), 0); // waits for all engines

    m_doc.StoreKeywordResult(U("red shoes"), U("Yahoo"), pages.yahoo);
    m_doc.StoreKeywordResult(U("red shoes"), U("Bing"), pages.bing);
    EXPECT_EQ(m_notices.size(), 3);
    EXPECT_EQ(m_doc.SearchResults().UrlTable().GetRowCount(), 297);
    EXPECT_EQ(m_doc.SearchResults().AdTable().GetRowCount(), 1);

    // Rebuilding as after loading gives the same tables.
    m_doc.SearchResults().ClearCompetitionTables();
    // After the competition tables are cleared, rebuilding from the stored pages fills them again,
    // as happens after loading.
    m_doc.RebuildCurrentKeyword();
    EXPECT_EQ(m_doc.SearchResults().SiteTable().GetRowCount(), 295);
}

TEST_F(KovitaDoc, SiteResultsNameTheirRow)
{
    m_doc.StorePageRank(U("http://a.com/"), 4);
    m_doc.StoreAlexa(U("http://b.com/"), 10, 20);
    m_doc.StoreLinkCount(U("http://b.com/"), U("Google"), 99);
    m_doc.StorePage(U("http://a.com/"), U("<p>"), U("HTTP/1.1 200"));
    ASSERT_EQ(m_notices.size(), 4);
    // The hint is the site row: a.com was stored first (row 0), and b.com took row 1 for both of
    // its stores.
    const qint64 rows[] = { 0, 1, 1, 0 };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(m_notices.at(i).hint, rows[i]);
        EXPECT_EQ(m_notices.at(i).hintObject, CKovitaDoc::kSiteRowHint);
        EXPECT_EQ(m_notices.at(i).sender, nullptr);
    }
    EXPECT_TRUE(m_doc.IsModified());

    m_doc.SetModifiedFlag(false);
    // An unknown URL is refused without touching the modified flag. A known one marks the document
    // but sends no notice.
    EXPECT_FALSE(m_doc.StorePageKeywords(U("http://none/"), U("a->b")));
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_TRUE(m_doc.StorePageKeywords(U("http://a.com/"), U("a->b")));
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_EQ(m_notices.size(), 4); // the caller refreshes the site view

    m_doc.SiteTable().SetCurrentKey(U("http://a.com/"));
    m_doc.SearchResults().SetCurrentKey(U("k"));
    // Resetting empties the site table and clears both current keys.
    EXPECT_TRUE(m_doc.ResetData());
    EXPECT_EQ(m_doc.SiteTable().GetRowCount(), 0);
    EXPECT_EQ(m_doc.SiteTable().GetCurrentKey(), QString());
    EXPECT_EQ(m_doc.SearchResults().GetCurrentKey(), QString());
}

// Deleting a keyword: its neighbour becomes current and its tables are built; the last one
// deleted leaves nothing current and no competition rows.
TEST_F(KovitaDoc, DeletingKeywordsMovesTheCurrentOneAndEmptiesTheTablesAtTheEnd)
{
    const zvtest::WorkedPages pages = zvtest::WorkedExamplePages(QString());
    for (const char *keyword : { "red shoes", "blue shoes", "green shoes" }) {
        // The rows are added in the order red, blue, green, which sets the neighbours that
        // deletion picks from.
        m_doc.SearchResults().FindOrAddKeywordRow(U(keyword));
        m_doc.StoreKeywordResult(U(keyword), U("Google"), pages.google);
        m_doc.StoreKeywordResult(U(keyword), U("Yahoo"), pages.yahoo);
        m_doc.StoreKeywordResult(U(keyword), U("Bing"), pages.bing);
    }
    m_doc.SelectKeyword(U("blue shoes"));
    m_doc.SetModifiedFlag(false);

    // An unknown keyword deletes nothing and leaves the flag clear.
    EXPECT_FALSE(m_doc.DeleteKeyword(U("purple shoes")));
    EXPECT_FALSE(m_doc.IsModified());

    ASSERT_TRUE(m_doc.DeleteKeyword(U("Blue Shoes"))); // found ignoring case
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_EQ(m_doc.SearchResults().GetRowCount(), 2);
    EXPECT_EQ(m_doc.SearchResults().GetCurrentKey(), U("green shoes")); // took its place
    EXPECT_GT(m_doc.SearchResults().UrlTable().GetRowCount(), 0);

    ASSERT_TRUE(m_doc.DeleteKeyword(U("green shoes")));
    EXPECT_EQ(m_doc.SearchResults().GetCurrentKey(), U("red shoes")); // the new last one

    ASSERT_TRUE(m_doc.DeleteKeyword(U("red shoes")));
    EXPECT_TRUE(m_doc.SearchResults().GetCurrentKey().isEmpty());
    EXPECT_EQ(m_doc.SearchResults().UrlTable().GetRowCount(), 0);
    EXPECT_EQ(m_doc.SearchResults().SiteTable().GetRowCount(), 0);

    // With no keyword rows left, there is nothing to delete and false is returned.
    EXPECT_FALSE(m_doc.DeleteAllKeywords()); // nothing left
    m_doc.SearchResults().FindOrAddKeywordRow(U("red shoes"));
    m_doc.SelectKeyword(U("red shoes"));
    m_doc.SetModifiedFlag(false);
    ASSERT_TRUE(m_doc.DeleteAllKeywords());
    EXPECT_EQ(m_doc.SearchResults().GetRowCount(), 0);
    EXPECT_TRUE(m_doc.SearchResults().GetCurrentKey().isEmpty());
    EXPECT_TRUE(m_doc.IsModified());
}
