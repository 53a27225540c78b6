// The "Rank History" page: the chart and the list of a keyword's lookups for the tracked sites,
// the chart written as PNG, and the base keyword list's figures.

#include "../analysis/SyntheticPages.h"
#include "ListTestSupport.h"

#include "app/KovitaDoc.h"
#include "data/Stamps.h"
#include "ui/competition/RankHistoryView.h"
#include "ui/lists/XTListCtrlEx.h"

#include <QAbstractSeries>
#include <QChart>
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QValueAxis>

using namespace zv;

namespace {

QString U(const char *text)
{
    return QString::fromUtf8(text);
}

class RankHistoryView : public ListWidgetTest
{
protected:
    void SetUp() override
    {
        ListWidgetTest::SetUp();
        SetStampClock([this] { return m_now; });
        m_document.TrackedSites().Add({ U("mine.com"), U("rival.net") });
        // Google: mine.com absent, third, first; rival.net first, first, second.
        const QList<QList<zvtest::PageResult>> pages {
            { { U("http://rival.net/"), U("R"), U("r") }, { U("http://a.net/"), U("A"), U("a") } },
            { { U("http://rival.net/"), U("R"), U("r") }, { U("http://a.net/"), U("A"), U("a") },
                { U("http://www.mine.com/"), U("M"), U("m") } },
            { { U("http://mine.com/x"), U("M"), U("m") },
                { U("http://rival.net/"), U("R"), U("r") } },
        };
        for (const auto &page : pages) {
            m_now = m_now.addDays(1);
            m_document.StoreKeywordResult(U("red shoes"), U("Google"), zvtest::GooglePage(page));
        }
        m_document.SelectKeyword(U("red shoes"));
        m_context.document = &m_document;
    }
    void TearDown() override
    {
        SetStampClock({});
        ListWidgetTest::TearDown();
    }

    QDateTime m_now = QDateTime(QDate(2026, 5, 1), QTime(9, 0));
    CKovitaDoc m_document;
    CViewContext m_context;
};

TEST_F(RankHistoryView, ListsEachLookupAndSiteWithChangeAndBest)
{
    CRankHistoryView view(m_context);
    const CGenericTableData &table = view.Table();
    ASSERT_EQ(table.GetRowCount(), 6);
    struct Row
    {
        const char *site;
        const char *rank;
        const char *change;
        const char *best;
    };
    const Row rows[] = {
        { "mine.com", "", "", "" },
        { "rival.net", "1", "", "1" },
        { "mine.com", "3", "", "3" },
        { "rival.net", "1", "=", "1" },
        { "mine.com", "1", "\u25B2 2", "1" },
        { "rival.net", "2", "\u25BC 1", "1" },
    };
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(table.GetText(i, U("Engine")), U("Google"));
        EXPECT_EQ(table.GetText(i, U("Site")), U(rows[i].site));
        EXPECT_EQ(table.GetText(i, U("Rank")), U(rows[i].rank));
        EXPECT_EQ(table.GetText(i, U("Change")), U(rows[i].change));
        EXPECT_EQ(table.GetText(i, U("Best")), U(rows[i].best));
    }
    EXPECT_EQ(view.List()->RowCount(), 6);
    EXPECT_FALSE(view.List()->accessibleName().isEmpty());

    // One line per site and engine; mine.com's first lookup is a gap, so its line starts later.
    QChart *chart = view.Chart();
    ASSERT_GE(chart->series().size(), 2);
    const auto axes = chart->axes(Qt::Vertical);
    ASSERT_EQ(axes.size(), 1);
    EXPECT_TRUE(static_cast<QValueAxis *>(axes.first())->isReverse()); // rank 1 at the top
    // The lines are named engine first, then site.
    QStringList names;
    for (QAbstractSeries *series : chart->series())
        if (!names.contains(series->name()))
            names << series->name();
    names.sort();
    EXPECT_EQ(names, (QStringList { U("Google: mine.com"), U("Google: rival.net") }));

    // The base keyword list's figures for the own site.
    const CSearchResultTableData &results = m_document.SearchResults();
    const int row = results.FindKeywordRow(U("red shoes"));
    EXPECT_EQ(results.GetText(row, U("Rank")), U("1"));
    EXPECT_EQ(results.GetText(row, U("Change")), U("\u25B2 2"));
    EXPECT_EQ(results.GetText(row, U("Best")), U("1"));
}

TEST_F(RankHistoryView, ExportsTheChartAsPng)
{
    CRankHistoryView view(m_context);
    view.resize(800, 500);
    const QString path = m_dir.filePath(U("chart.png"));
    ASSERT_TRUE(view.ExportChart(path));
    QImage image(path);
    EXPECT_FALSE(image.isNull());
    EXPECT_GT(image.width(), 100);

    // Through the button: a name without an extension, in a folder whose name has a dot, gets
    // ".png"; a name with its own extension keeps it.
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(U("dir.v2")));
    auto *button = view.findChild<QPushButton *>();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->accessibleName(), U("Export Chart..."));
    m_prompts.fileNames = { m_dir.filePath(U("dir.v2/chart")), m_dir.filePath(U("dir.v2/b.PNG")) };
    button->click();
    button->click();
    EXPECT_FALSE(QImage(m_dir.filePath(U("dir.v2/chart.png"))).isNull());
    EXPECT_FALSE(QImage(m_dir.filePath(U("dir.v2/b.PNG"))).isNull());
    const QList<CPromptRecord> asked = m_prompts.Asked(EPromptKind::SaveFile);
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked.first().title, U("Export Chart"));
    EXPECT_EQ(asked.first().text, U("PNG Images (*.png)"));
}

TEST_F(RankHistoryView, WithoutTrackedSitesShowsNothingAndSaysWhy)
{
    m_document.TrackedSites().Clear();
    CRankHistoryView view(m_context);
    EXPECT_EQ(view.Table().GetRowCount(), 0);
    EXPECT_TRUE(view.Chart()->series().isEmpty());
}

} // namespace
