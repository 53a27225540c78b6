/*
 * A table view whose object and accessible names are the anchor section.
 */
#include "ui/views/AnchorListView.h"

#include "app/SiteAnalyzer.h"

CAnchorListView::CAnchorListView(zv::CKovitaDoc *, zv::CSettingsStore &, QWidget *parent)
    : QTableView(parent)
{
    setObjectName(zv::siteview::AnchorSection);
    setAccessibleName(zv::siteview::AnchorSection);
}
