/*
 * Base for list views of the document. The derived view supplies a table getter, a copy column and
 * two flags. OnCreateList binds the table, and Updated notices from other senders refresh the row
 * count. Deleting rows marks the document modified and notifies the other views. The column-copy
 * commands are taken only when a copy column is set.
 */
#include "ui/views/DocumentListView.h"

#include "ui/views/CompetitionMenus.h"

#include "app/KovitaDoc.h"
#include "lists/ListProfile.h"
#include "settings/SettingsStore.h"

namespace zv {

CDocumentListView::CDocumentListView(const CViewContext &context, QWidget *parent)
    : CXTListViewEx(parent)
    , m_context(context)
{
    if (m_context.document) {
        connect(m_context.document, &CKovitaDoc::Updated, this,
            [this](QObject *sender, qint64 hint, qint64 hintObject) {
                // Own notices are dropped, since this view sent them.
                if (sender != this)
                    OnDocumentUpdated(sender, hint, hintObject);
            });
    }
}

void CDocumentListView::OnCreateList()
{
    if (m_context.document && m_tableOf)
        SetTable(m_tableOf(*m_context.document));
}

void CDocumentListView::OnDocumentUpdated(QObject *, qint64, qint64 hintObject)
{
    // Row notices are ignored by default, the flag starting true.
    if (m_ignoresRowNotices && hintObject == CKovitaDoc::kSiteRowHint)
        return;
    RefreshItemCountKeepingSelection();
    if (m_refreshRemovesSortMark)
        RemoveSortMark();
}

QString CDocumentListView::PrintTitle() const
{
    if (m_context.document && !m_context.document->GetTitle().isEmpty())
        return m_context.document->GetTitle();
    return CXTListViewEx::PrintTitle();
}

QString CDocumentListView::PrintSubtitle() const
{
    const QString caption = CXTListViewEx::PrintSubtitle();
    if (!m_context.document || Table() == &m_context.document->SiteTable())
        return caption;
    const QString keyword = m_context.document->SearchResults().GetCurrentKey();
    // For caption Top URLs and keyword shoes the result is Top URLs, an en dash, and shoes in
    // curly quotes.
    return keyword.isEmpty()
        ? caption
        : caption + QStringLiteral(" \u2013 \u201C") + keyword + QStringLiteral("\u201D");
}

void CDocumentListView::OnRowsDeleted()
{
    if (!m_context.document)
        return;
    m_context.document->SetModifiedFlag(true);
    // Passing this as sender keeps the view's own handler from refreshing again.
    m_context.document->UpdateAllViews(this);
}

void CDocumentListView::CopyColumn(const QString &column, bool allRows)
{
    if (allRows)
        CopyAllRows(column);
    else
        CopySelectedRows(column);
}

void CLiveToBingListView::SetProfileSection(const QString &name)
{
    // An unchanged section, compared without case, skips the rename; an empty current section
    // never matches.
    if (!m_strSection.isEmpty() && m_strSection.compare(name, Qt::CaseInsensitive) == 0)
        return;
    RenameStoredTopListColumns(Settings(), name);
    CDocumentListView::SetProfileSection(name);
}

bool CDocumentListView::updateCommand(int id, CCommandState &state)
{
    if (m_copyColumn.isEmpty()
        || (id != viewcmd::CopySelectedColumn && id != viewcmd::CopyAllColumn))
        return CXTListViewEx::updateCommand(id, state);
    // The all-rows copy needs rows, the selected copy a selection.
    state.enabled = id == viewcmd::CopyAllColumn ? RowCount() > 0 : SelectedCount() > 0;
    return true;
}

bool CDocumentListView::executeCommand(int id)
{
    if (m_copyColumn.isEmpty()
        || (id != viewcmd::CopySelectedColumn && id != viewcmd::CopyAllColumn))
        return CXTListViewEx::executeCommand(id);
    CopyColumn(m_copyColumn, id == viewcmd::CopyAllColumn);
    return true;
}

} // namespace zv
