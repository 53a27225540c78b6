/*
 * A table model over the document's keyword lines, and the view that shows it. The model keeps no
 * copy: row count and cells are read from the document on each call, sorting reorders the
 * document's own lines, and Reload resets the model after the document has replaced them. The view
 * sorts on header clicks and reloads on every document update except site-row ones.
 */
#include "ui/views/WebPageKeywordsView.h"

#include "app/KovitaDoc.h"
#include "app/SiteAnalyzer.h"
#include "page/KeywordLines.h"

#include <QHeaderView>

CKeywordLinesModel::CKeywordLinesModel(zv::CKovitaDoc *document, QObject *parent)
    : QAbstractTableModel(parent)
    , m_document(document)
    , m_columns({ QStringLiteral("#"), QStringLiteral("Keyword"), QStringLiteral("Frequency") })
{ }

int CKeywordLinesModel::rowCount(const QModelIndex &parent) const
{
    // Gives zero rows for child indexes and once the document is gone, because the QPointer is
    // then null.
    return parent.isValid() || !m_document ? 0 : int(m_document->KeywordLines().size());
}

int CKeywordLinesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant CKeywordLinesModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !m_document || index.row() >= rowCount())
        return {};
    zv::KeywordLineColumn column;
    // The header text picks the line column, so a cell's content follows the column's name rather
    // than its position.
    if (!zv::KeywordLineColumnByName(m_columns.value(index.column()), column))
        return {};
    return zv::KeywordLineCell(m_document->KeywordLines().at(index.row()), index.row(), column);
}

QVariant CKeywordLinesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_columns.value(section);
    return {};
}

void CKeywordLinesModel::sort(int column, Qt::SortOrder order)
{
    zv::KeywordLineColumn lineColumn;
    if (!m_document || !zv::KeywordLineColumnByName(m_columns.value(column), lineColumn))
        return;
    // The layout signals around the in-place sort let attached views read the rows again in their
    // new order.
    emit layoutAboutToBeChanged();
    zv::SortKeywordLines(m_document->KeywordLines(), lineColumn, order == Qt::AscendingOrder);
    emit layoutChanged();
}

void CKeywordLinesModel::Reload()
{
    beginResetModel();
    endResetModel();
}

CWebPageKeywordsView::CWebPageKeywordsView(
    zv::CKovitaDoc *document, zv::CSettingsStore &, QWidget *parent)
    : QTableView(parent)
    , m_model(new CKeywordLinesModel(document, this))
{
    setObjectName(zv::siteview::KeywordSection);
    setAccessibleName(zv::siteview::KeywordSection);
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    verticalHeader()->hide();
    // A click on a header sorts by that column; again on the same one, the other way round.
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setSortIndicatorShown(false);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        QHeaderView *header = horizontalHeader();
        // The first click on a column sorts ascending, and each further click on the same column
        // flips the order: ascending, descending, ascending. A different column starts at
        // ascending again.
        const bool again
            = header->isSortIndicatorShown() && header->sortIndicatorSection() == column;
        const Qt::SortOrder order = again && header->sortIndicatorOrder() == Qt::AscendingOrder
            ? Qt::DescendingOrder
            : Qt::AscendingOrder;
        sortByColumn(column, order);
        header->setSortIndicatorShown(true);
    });
    if (document) {
        connect(
            document, &zv::CKovitaDoc::Updated, this, [this](QObject *, qint64, qint64 hintObject) {
                // Site-row updates are ignored. Any other update reloads the model and hides the
                // sort mark, because the new lines are in the document's order.
                if (hintObject == zv::CKovitaDoc::kSiteRowHint)
                    return;
                m_model->Reload();
                horizontalHeader()->setSortIndicatorShown(false);
            });
    }
}
