/*
 * Text pages that each show one field of the site table's current row. The constructor connects
 * the page to the document's Updated signal and fills it at once. Refresh reads the field through
 * SelectedPageText. The headings page makes its text again only when the page source it was made
 * of has changed.
 */
#include "ui/site/PageTextViews.h"

#include "app/KovitaDoc.h"

namespace zv {

CPageFieldView::CPageFieldView(
    zv::CKovitaDoc *document, zv::PageField field, const QString &name, QWidget *parent)
    : CReadOnlyEditView(parent)
    , m_document(document)
    , m_field(field)
{
    setObjectName(name);
    setAccessibleName(name);
    if (document) {
        connect(document, &zv::CKovitaDoc::Updated, this,
            [this](QObject *sender, qint64, qint64) { OnUpdate(sender); });
    }
    Refresh();
}

void CPageFieldView::OnUpdate(QObject *sender)
{
    // A notice the page sent itself does not refresh it.
    if (sender != this)
        Refresh();
}

void CPageFieldView::Refresh()
{
    // The document was never given or has gone, so the QPointer reads null and the page is
    // emptied.
    if (!m_document) {
        ReplaceText(QString());
        return;
    }
    const zv::CSitePopData &sites = m_document->SiteTable();
    if (m_field != zv::PageField::Headings) {
        ReplaceText(zv::SelectedPageText(sites, m_field));
        return;
    }
    // Headings are made of the source; a row notice of another URL leaves the source as it was.
    const QString source = zv::SelectedPageText(sites, zv::PageField::Html);
    // An empty source never counts as unchanged, so a page without source still has its headings
    // read each time.
    if (source == m_source && !source.isEmpty())
        return;
    m_source = source;
    ReplaceText(zv::SelectedPageText(sites, zv::PageField::Headings));
}

CWebPageTextView::CWebPageTextView(zv::CKovitaDoc *document, QWidget *parent)
    : CPageFieldView(document, zv::PageField::Text, QStringLiteral("Page Text"), parent)
{ }

CHeadingsView::CHeadingsView(zv::CKovitaDoc *document, QWidget *parent)
    : CPageFieldView(document, zv::PageField::Headings, QStringLiteral("Headings"), parent)
{ }

CHtmlHeaderView::CHtmlHeaderView(zv::CKovitaDoc *document, QWidget *parent)
    : CPageFieldView(document, zv::PageField::Header, QStringLiteral("HTTP Header"), parent)
{ }

CHtmlSourceView::CHtmlSourceView(zv::CKovitaDoc *document, QWidget *parent)
    : CPageFieldView(document, zv::PageField::Html, QStringLiteral("HTML"), parent)
{ }

} // namespace zv
