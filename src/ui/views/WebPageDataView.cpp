/*
 * Tabbed page-data view that builds its tabs in the constructor: page text, keywords, links,
 * headings, HTTP header, HTML source and, when the preview setting is non-zero, a live browser
 * tab. Page finds a tab's widget by its title.
 */
#include "ui/views/WebPageDataView.h"

#include "settings/SettingsStore.h"
#include "settings/SettingsTable.h"
#include "ui/views/AnchorListView.h"
#include "ui/views/PageTextViews.h"
#include "ui/views/WebPageKeywordsView.h"
#include "ui/views/WebPageView.h"

CWebPageDataView::CWebPageDataView(
    zv::CKovitaDoc *document, zv::CSettingsStore &settings, QWidget *parent)
    : CMultiTabView(parent)
    , m_document(document)
    , m_settings(settings)
{
    setObjectName(QStringLiteral("Page Data"));
    setAccessibleName(QStringLiteral("Page Data"));
    // The virtual call made here runs this class's CreateTabs, because the object is a
    // CWebPageDataView while its own constructor runs.
    CreateTabs();
}

int CWebPageDataView::CreateTabs()
{
    AddTabView(new CWebPageTextView(m_document), QStringLiteral("Page Text"));
    AddTabView(new CWebPageKeywordsView(m_document, m_settings), QStringLiteral("Keywords"));
    AddTabView(new CAnchorListView(m_document, m_settings), QStringLiteral("Page Links"));
    AddTabView(new CHeadingsView(m_document), QStringLiteral("Headings"));
    AddTabView(new CHtmlHeaderView(m_document), QStringLiteral("HTTP Header"));
    AddTabView(new CHtmlSourceView(m_document), QStringLiteral("HTML"));
    // The browser engine starts only when the preview is wanted.
    if (m_settings.GetInt(zv::section::Settings, zv::key::EnableWebPagePreview) != 0)
        AddTabView(new CCurrentPageView(m_document), QStringLiteral("Web Page"));
    return count();
}

QWidget *CWebPageDataView::Page(const QString &title) const
{
    // Linear search on tab text; the first match wins, and an unknown title gives nullptr.
    for (int i = 0; i < count(); ++i) {
        if (tabText(i) == title)
            return widget(i);
    }
    return nullptr;
}
