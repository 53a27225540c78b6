/*
 * Tab set of the page views. The constructor builds every tab through CreateTabs and then gives
 * each list page its initial update. AddPage creates a list page's columns before adding it, so a
 * list is created, added and only then updated. The browser tab is added only when the preview
 * setting is non-zero at construction, and later changes to the setting leave an existing view as
 * it is.
 */
#include "ui/site/WebPageDataView.h"

#include "settings/SettingsStore.h"
#include "settings/SettingsTable.h"
#include "ui/resources/TabIcons.h"
#include "ui/site/AnchorListView.h"
#include "ui/site/PageTextViews.h"
#include "ui/site/WebPageKeywordsView.h"
#include "ui/site/WebPageView.h"

namespace zv {

CWebPageDataView::CWebPageDataView(
    const CViewContext &context, zv::CSettingsStore &settings, QWidget *parent)
    : CMultiTabView(parent)
    , m_context(context)
    , m_settings(settings)
{
    setObjectName(QStringLiteral("Page Data"));
    setAccessibleName(QStringLiteral("Page Data"));
    setIconSize(QSize(16, 16));
    CreateTabs();
    // Initial update of every list page, in tab order.
    for (QWidget *page : Pages()) {
        if (auto *list = qobject_cast<CXTListViewEx *>(page))
            list->OnInitialUpdate();
    }
}

QWidget *CWebPageDataView::AddPage(QWidget *page, const QString &title, int iconIndex)
{
    // A list page has its list created before it becomes a tab; other pages are added as they are.
    if (auto *list = qobject_cast<CXTListViewEx *>(page))
        list->CreateList();
    return AddTabView(page, title, TabIcon(iconIndex));
}

int CWebPageDataView::CreateTabs()
{
    zv::CKovitaDoc *document = m_context.document;
    // The text pages and the browser page take the document alone, while the list pages take the
    // whole context.
    AddPage(new CWebPageTextView(document), QStringLiteral("Page Text"), 5);
    AddPage(new CWebPageKeywordsView(m_context), QStringLiteral("Keywords"), 3);
    AddPage(new CAnchorListView(m_context), QStringLiteral("Page Links"), 6);
    AddPage(new CHeadingsView(document), QStringLiteral("Headings"), 5);
    AddPage(new CHtmlHeaderView(document), QStringLiteral("HTTP Header"), 9);
    AddPage(new CHtmlSourceView(document), QStringLiteral("HTML"), 4);
    // The browser engine starts only when the preview is wanted.
    if (m_settings.GetInt(zv::section::Settings, zv::key::EnableWebPagePreview) != 0)
        AddPage(new CCurrentPageView(document), QStringLiteral("Web Page"), 2);
    // The tab count: six, or seven with the browser page.
    return count();
}

QWidget *CWebPageDataView::Page(const QString &title) const
{
    // The first tab with exactly that title is returned, so "Web Page" gives null when the preview
    // is off.
    for (int i = 0; i < count(); ++i) {
        if (tabText(i) == title)
            return widget(i);
    }
    return nullptr;
}

} // namespace zv
