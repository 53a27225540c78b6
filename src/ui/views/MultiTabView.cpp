/*
 * Holds other widgets as tab pages. AddTabView appends a page and gives it the tab title as its
 * accessible name when it has none. A tab switch first calls OnTabChanged, then moves focus to the
 * new page.
 */
#include "ui/views/MultiTabView.h"

#include <QApplication>

namespace zv {

CMultiTabView::CMultiTabView(QWidget *parent)
    : QTabWidget(parent)
{
    setDocumentMode(true);
    connect(this, &QTabWidget::currentChanged, this, [this](int index) {
        OnTabChanged(index);
        // Commands and Find reach the page the user chose (when the focus is in this view).
        QWidget *focused = QApplication::focusWidget();
        QWidget *page = widget(index);
        // Focus moves only when it was already on this widget or a child of it, so a tab switch
        // made while the user works elsewhere does not take focus away.
        if (page && focused && (focused == this || isAncestorOf(focused)))
            page->setFocus(Qt::TabFocusReason);
    });
}

QWidget *CMultiTabView::AddTabView(QWidget *page, const QString &title, const QIcon &icon)
{
    if (!page)
        return nullptr;
    addTab(page, icon, title);
    if (page->accessibleName().isEmpty())
        page->setAccessibleName(title);
    return page;
}

QList<QWidget *> CMultiTabView::Pages() const
{
    QList<QWidget *> pages;
    for (int i = 0; i < count(); ++i)
        pages.append(widget(i));
    return pages;
}

} // namespace zv
