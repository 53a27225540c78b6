#pragma once

// The rows of a report grid: columns from a report-dialect column spec, records of cells that
// may hold markup, numbers, tooltips and icons. Unlike the bound lists, a report grid keeps its
// records: a view fills them on every update of its document.

#include "lists/ColumnSpec.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QIcon>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

namespace zv {

struct CReportCell
{
    QString caption; // the text shown and copied; markup when it starts with a markup element
    QVariant value; // numbers sort by it; an invalid value sorts by the caption
    QString tooltip;
    int icon = -1; // index into the grid's image strip
    QString iconMeaning; // what the icon says, for screen readers

    static CReportCell Text(const QString &text, const QString &tooltip = {});
    static CReportCell Number(int value, const QString &caption, const QString &tooltip = {});
    static CReportCell Image(int icon, const QString &meaning);
};
using CReportRecord = QList<CReportCell>;

class CReportGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // The markup of a cell (empty for plain cells), for the delegate that draws it.
    static constexpr int MarkupRole = Qt::UserRole + 1;
    // The cell's text as copies give it.
    static constexpr int CaptionRole = Qt::UserRole + 2;

    using ImageProvider = std::function<QIcon(int index)>;

    explicit CReportGridModel(QObject *parent = nullptr);

    void SetColumns(const QList<zv::CReportColumn> &columns);
    const QList<zv::CReportColumn> &Columns() const { return m_columns; }
    // The column whose name equals `name` ignoring case, or -1.
    int FindColumn(const QString &name) const;

    void SetImageProvider(ImageProvider provider) { m_images = std::move(provider); }
    // Backgrounds of rows with an even and an odd index.
    void SetRowBackgrounds(const QColor &even, const QColor &odd);

    void SetRecords(QList<CReportRecord> records);
    void RemoveAll();
    const CReportCell &Cell(int row, int column) const;
    int RecordCount() const { return int(m_records.size()); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    QList<zv::CReportColumn> m_columns;
    QList<CReportRecord> m_records;
    ImageProvider m_images;
    QColor m_evenBackground = Qt::white;
    QColor m_oddBackground = Qt::white;
};

} // namespace zv
