/*
 * Cells whose markup role holds text are converted to rich text, laid out in a QTextDocument and
 * painted over the normal item background; every other cell uses the base delegate. The size hint
 * lays out the same document at the column's width, so row heights fit the painted text. A new
 * document is built for each paint and each size query.
 */
#include "ui/delegates/MarkupItemDelegate.h"

#include "lists/MarkupText.h"
#include "ui/models/ReportGridModel.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QPainter>
#include <QTableView>
#include <QTextDocument>

namespace zv {

namespace {

// Pixels of document margin around the text inside the cell.
constexpr int kMargin = 2;

} // namespace

std::unique_ptr<QTextDocument> CMarkupItemDelegate::Document(
    const QModelIndex &index, const QFont &font, int width)
{
    const QString markup = index.data(CReportGridModel::MarkupRole).toString();
    // No markup gives nullptr, and both callers then fall back to the base delegate.
    if (markup.isEmpty())
        return nullptr;
    auto document = std::make_unique<QTextDocument>();
    document->setDefaultFont(font);
    document->setDocumentMargin(kMargin);
    document->setHtml(zv::markup::ToRichText(markup));
    // A width of 0 or less leaves the text unwrapped, so idealWidth is the width of its longest
    // line.
    if (width > 0)
        document->setTextWidth(width);
    return document;
}

void CMarkupItemDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const std::unique_ptr<QTextDocument> document
        = Document(index, option.font, option.rect.width());
    if (!document) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // Background and selection as for any cell, then the text on top.
    QStyleOptionViewItem plain = option;
    initStyleOption(&plain, index);
    // The text is cleared so that the style draws only the background, selection and focus, and
    // not the plain text under the rich text.
    plain.text.clear();
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &plain, painter, widget);

    QAbstractTextDocumentLayout::PaintContext context;
    const bool selected = option.state & QStyle::State_Selected;
    context.palette = option.palette;
    // The default text colour follows the selection, so unstyled text stays readable on the
    // highlight.
    context.palette.setColor(QPalette::Text,
        option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->save();
    // The document paints from (0,0), so the painter moves to the cell. The clip keeps long text
    // inside the cell, and save/restore undoes both changes for the next cell.
    painter->translate(option.rect.topLeft());
    painter->setClipRect(QRect(QPoint(0, 0), option.rect.size()));
    document->documentLayout()->draw(painter, context);
    painter->restore();
}

QSize CMarkupItemDelegate::sizeHint(
    const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Row heights are asked without a cell rectangle: the column's width lays the text out.
    int width = option.rect.width();
    // In a table the column's width replaces the missing rectangle; outside a table the option's
    // own width is kept.
    if (const auto *table = qobject_cast<const QTableView *>(option.widget))
        width = table->columnWidth(index.column());
    const std::unique_ptr<QTextDocument> document = Document(index, option.font, width);
    if (!document)
        return QStyledItemDelegate::sizeHint(option, index);
    // Width is the document's ideal width and height its laid-out height at that width.
    return QSize(int(document->idealWidth()), int(document->size().height()));
}

} // namespace zv
