/*
 * Sets up a document list view over the document's link table: its profile section, columns, menu,
 * find and copy columns, and how it refreshes.
 */
#include "ui/site/AnchorListView.h"

#include "app/KovitaDoc.h"
#include "app/SiteAnalyzer.h"
#include "ui/site/SiteAnalyzerCommands.h"
#include "ui/views/CompetitionMenus.h"

namespace zv {

CAnchorListView::CAnchorListView(const CViewContext &context, QWidget *parent)
    : CDocumentListView(context, parent)
{
    SetProfileSection(siteview::AnchorSection);
    SetDefaultColumns(siteview::AnchorDefaultColumns);
    SetAvailableColumns(siteview::AnchorAvailableColumns);
    SetContextMenu(AnchorListMenu());
    SetFindColumn(QStringLiteral("Anchor"));
    SetCopyColumn(QStringLiteral("Full URL"));
    // The view reads its rows from the document's link table.
    SetTableOf([](CKovitaDoc &document) -> CGenericTableData * { return &document.LinkTable(); });
    // The links change with the selected URL, whoever selected it.
    SetIgnoresRowNotices(false);
    // A refresh keeps the column's sort mark.
    SetRefreshRemovesSortMark(false);
    setObjectName(siteview::AnchorSection);
    setAccessibleName(siteview::AnchorSection);
}

void CAnchorListView::OnDocumentUpdated(QObject *sender, qint64 hint, qint64 hintObject)
{
    // An update this view sent itself is skipped, so its own changes do not reload it; updates
    // from any other sender go to the base view.
    if (sender != this)
        CDocumentListView::OnDocumentUpdated(sender, hint, hintObject);
}

} // namespace zv
