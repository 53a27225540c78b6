/*
 * Assembles the competition workbench. The constructor builds the nine tabs in a fixed order, runs
 * the initial update of every list page, then adds a corner label with the current keyword's page
 * status. That label is refreshed on each Updated signal of the document. AddListTab creates a
 * list page's window before the tab is added. ActiveList and FindInActivePage act on whichever tab
 * is current.
 */
#include "ui/competition/KovitaView.h"

#include "analysis/PageStatusText.h"
#include "app/KovitaDoc.h"
#include "ui/competition/CompetitionListViews.h"
#include "ui/competition/RankHistoryView.h"
#include "ui/resources/TabIcons.h"

#include <QLabel>

namespace zv {

CKovitaView::CKovitaView(const CViewContext &context, QWidget *parent)
    : CMultiTabView(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("KovitaView"));
    setAccessibleName(tr("Competition"));
    setIconSize(QSize(16, 16));
    // Tabs must exist before InitialUpdate, because it walks Pages().
    CreateTabs();
    InitialUpdate();
    m_pageStatus = new QLabel(this);
    m_pageStatus->setAccessibleName(QStringLiteral("Page Status"));
    m_pageStatus->setTextFormat(Qt::PlainText);
    m_pageStatus->setContentsMargins(8, 0, 8, 0);
    m_pageStatus->setStyleSheet(QStringLiteral("color: #b00020; font-weight: bold;"));
    setCornerWidget(m_pageStatus, Qt::TopRightCorner);
    // With no document there is no connection, and the label keeps the empty status it gets just
    // below.
    if (m_context.document)
        connect(m_context.document, &zv::CKovitaDoc::Updated, this, [this] { ShowPageStatus(); });
    // A first call, so the label matches the document already at construction rather than waiting
    // for an update.
    ShowPageStatus();
}

void CKovitaView::ShowPageStatus()
{
    QString text;
    QString reasons;
    // Without a document both strings stay empty, so the label is hidden.
    if (const zv::CKovitaDoc *document = m_context.document) {
        const auto &results = document->SearchResults();
        text = zv::PageStatusSummary(results, results.GetCurrentKey());
        reasons = zv::EngineStatusLines(results, results.GetCurrentKey()).join(QLatin1Char('\n'));
    }
    m_pageStatus->setText(text);
    m_pageStatus->setToolTip(reasons);
    // The description carries the reasons only while a status is shown, and is cleared otherwise.
    m_pageStatus->setAccessibleDescription(text.isEmpty() ? QString() : reasons);
    m_pageStatus->setVisible(!text.isEmpty());
}

void CKovitaView::InitialUpdate()
{
    // Every page, in tab order.
    for (QWidget *page : Pages()) {
        // Only CXTListViewEx pages get the update; the report, grid and chart pages are passed
        // over.
        if (auto *list = qobject_cast<CXTListViewEx *>(page))
            list->OnInitialUpdate();
    }
}

CKovitaView::~CKovitaView() = default;

const QList<int> &CKovitaView::TabIconIndexes()
{
    // Nine entries, one per tab, read by position in CreateTabs; reordering the tabs needs this
    // list reordered too.
    static const QList<int> indexes { 9, 12, 5, 2, 7, 9, 9, 3, 7 };
    return indexes;
}

QWidget *CKovitaView::AddListTab(QWidget *page, const QString &title, int iconIndex)
{
    // Pages that are not CXTListViewEx are added as they are.
    if (auto *list = qobject_cast<CXTListViewEx *>(page))
        list->CreateList();
    return AddTabView(page, title, TabIcon(iconIndex));
}

int CKovitaView::CreateTabs()
{
    const QList<int> &icons = TabIconIndexes();
    AddListTab(new CTopSitesView(m_context, this), tr("Competition"), icons.at(0));
    AddListTab(CreateStatisticsPage(m_context, this), tr("Statistics"), icons.at(1));
    AddListTab(new CTopTitlesView(m_context, this), tr("Top Titles"), icons.at(2));
    AddListTab(new CTopURLsView(m_context, this), tr("Top URLs"), icons.at(3));
    AddListTab(CreateCompareRanksPage(m_context, this), tr("Compare Ranks"), icons.at(4));
    AddListTab(new CTopAdvView(m_context, this), tr("Advertisers (View A)"), icons.at(5));
    AddListTab(CreateAdvertisersGridPage(m_context, this), tr("Advertisers (View B)"), icons.at(6));
    AddListTab(new CKwSuggestionView(m_context, this), tr("Keywords"), icons.at(7));
    AddListTab(CreateRankHistoryPage(m_context, this), tr("Rank History"), icons.at(8));
    return count();
}

CListBase *CKovitaView::ActiveList() const
{
    // qobject_cast gives nullptr when the current page is not a CListBase or there is no current
    // page.
    return qobject_cast<CListBase *>(currentWidget());
}

bool CKovitaView::FindInActivePage(const QString &text)
{
    // A page that does not implement IFindTarget makes the search return false.
    if (auto *target = dynamic_cast<IFindTarget *>(currentWidget()))
        return target->findText(text);
    return false;
}

} // namespace zv
