#pragma once

// Draws report-grid cells that hold markup (CReportGridModel::MarkupRole) as rich text through
// the program's markup converter; every other cell is drawn as usual.

#include <QStyledItemDelegate>

#include <memory>

class QTextDocument;

namespace zv {

class CMarkupItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The laid-out text of a markup cell at `width` pixels, or nullptr for a plain cell.
    static std::unique_ptr<QTextDocument> Document(
        const QModelIndex &index, const QFont &font, int width);
};

} // namespace zv
