/*
 * Hosts the URL list above the page views in a vertical splitter and builds or tears them down on
 * demand. ShowViews creates both views and connects the list's pane-refresh request and the
 * lookups' page-arrival signal. It restores the splitter sizes and only then initialises the list.
 * HideViews saves the sizes and deletes both views, after which the QPointer members read null.
 * SelectUrl and findText forward to the list and do nothing while it is absent.
 */
#include "ui/site/SiteAnalyzerWorkbench.h"

#include "app/LookupControl.h"
#include "ui/site/SitePopView.h"
#include "ui/site/WebPageDataView.h"
#include "ui/widgets/TsSplitterWnd.h"

#include <QVBoxLayout>

namespace zv {

CSiteAnalyzerWorkbench::CSiteAnalyzerWorkbench(
    const CViewContext &context, zv::CSettingsStore &settings, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_settings(settings)
    , m_splitter(new CTsSplitterWnd(Qt::Vertical, settings, this))
{
    setObjectName(QStringLiteral("Site Analyzer"));
    setAccessibleName(QStringLiteral("Site Analyzer"));
    m_splitter->SetSplitterName(QStringLiteral("ThreeWaySplitter"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_splitter);
}

CMySitePopView *CSiteAnalyzerWorkbench::SiteList() const
{
    return m_siteList;
}

CWebPageDataView *CSiteAnalyzerWorkbench::PageViews() const
{
    return m_pageViews;
}

void CSiteAnalyzerWorkbench::ShowViews()
{
    // Already shown: a second call keeps the existing views.
    if (m_siteList && m_pageViews)
        return;
    // One view may exist without the other. Both are dropped so that the pair is always rebuilt
    // together.
    HideViews();
    m_siteList = new CMySitePopView(m_context);
    m_pageViews = new CWebPageDataView(m_context, m_settings);
    connect(m_siteList, &CMySitePopView::refreshPanesRequested, this,
        &CSiteAnalyzerWorkbench::refreshPanesRequested);
    // A page's words and text arrive after its row: the page views read them again.
    if (m_context.lookups) {
        connect(m_context.lookups, &zv::CLookupControl::SiteViewChanged, m_siteList,
            &CMySitePopView::ReloadSelectedPage);
    }
    m_splitter->addWidget(m_siteList);
    m_splitter->addWidget(m_pageViews);
    // Loaded once both panes are in the splitter, so the stored sizes have panes to apply to.
    m_splitter->LoadPaneSizes();
    // The list's columns are made before its initial update. That update publishes the selection
    // and so fills the page views.
    m_siteList->CreateList();
    m_siteList->OnInitialUpdate();
    m_siteList->setFocus(Qt::OtherFocusReason);
}

void CSiteAnalyzerWorkbench::HideViews()
{
    m_splitter->SavePaneSizes();
    // Hidden first, then gone, so that nothing paints half-destroyed views.
    for (QWidget *view :
        { static_cast<QWidget *>(m_siteList), static_cast<QWidget *>(m_pageViews) }) {
        if (!view)
            continue;
        view->hide();
        delete view;
    }
}

void CSiteAnalyzerWorkbench::SelectUrl(const QString &url)
{
    if (m_siteList)
        m_siteList->SelectUrl(url);
}

bool CSiteAnalyzerWorkbench::findText(const QString &text)
{
    // Gives false while the workbench is hidden.
    return m_siteList && m_siteList->FindText(text);
}

} // namespace zv
