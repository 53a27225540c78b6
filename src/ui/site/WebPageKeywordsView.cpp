/*
 * List of the selected page's keyword lines, read straight from the document rather than from a
 * bound table. The row count is the number of lines. Each cell comes from mapping the header text
 * to a keyword-line column. Sorting reorders the document's lines in place before the base list
 * sorts. Any full document notice recounts the rows and drops the sort mark, since the lines may
 * have been replaced.
 */
#include "ui/site/WebPageKeywordsView.h"

#include "app/KovitaDoc.h"
#include "app/SiteAnalyzer.h"
#include "page/KeywordLines.h"
#include "ui/views/CompetitionMenus.h"

namespace zv {

CWebPageKeywordsView::CWebPageKeywordsView(const CViewContext &context, QWidget *parent)
    : CDocumentListView(context, parent)
{
    SetProfileSection(siteview::KeywordSection);
    SetDefaultColumns(siteview::KeywordColumns);
    SetContextMenu(KeywordLinesMenu());
    SetFindColumn(QStringLiteral("Keyword"));
    SetCopyColumn(QStringLiteral("Keyword"));
    setObjectName(siteview::KeywordSection);
    setAccessibleName(siteview::KeywordSection);
}

int CWebPageKeywordsView::LineCount() const
{
    return Context().document ? int(Context().document->KeywordLines().size()) : 0;
}

void CWebPageKeywordsView::OnCreateList()
{
    // No table: the cells come from GetCellText.
    SetTable(nullptr);
    RefreshItemCount(LineCount());
}

void CWebPageKeywordsView::OnInitialUpdate()
{
    RefreshItemCount(LineCount());
}

QString CWebPageKeywordsView::GetCellText(int row, int column) const
{
    const CKovitaDoc *document = Context().document;
    KeywordLineColumn lineColumn;
    // An out-of-range row or a header that names no keyword column gives empty text; with 10
    // lines, row 10 is empty.
    if (!document || row < 0 || row >= document->KeywordLines().size()
        || !KeywordLineColumnByName(HeaderTexts().value(column), lineColumn))
        return QString();
    return KeywordLineCell(document->KeywordLines().at(row), row, lineColumn);
}

void CWebPageKeywordsView::SortColumn(int column, bool ascending)
{
    CKovitaDoc *document = Context().document;
    KeywordLineColumn lineColumn;
    // The lines are reordered in the document itself. With an unknown column they stay as they
    // were, but the base sort still runs.
    if (document && KeywordLineColumnByName(HeaderTexts().value(column), lineColumn))
        SortKeywordLines(document->KeywordLines(), lineColumn, ascending);
    CDocumentListView::SortColumn(column, ascending);
}

void CWebPageKeywordsView::OnDocumentUpdated(QObject *, qint64, qint64 hintObject)
{
    // Any sender; a row notice does not change the lines.
    if (hintObject == CKovitaDoc::kSiteRowHint)
        return;
    // The lines may have changed in order or number, so the old sort mark no longer holds.
    RefreshItemCount(LineCount());
    RemoveSortMark();
}

} // namespace zv
