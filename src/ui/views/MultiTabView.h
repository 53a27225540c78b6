#pragma once

// A view filled by a tab control whose pages are other views. A derived view adds its pages in
// CreateTabs; OnTabChanged tells it which page the user chose.

#include <QIcon>
#include <QTabWidget>

namespace zv {

class CMultiTabView : public QTabWidget
{
    Q_OBJECT
public:
    explicit CMultiTabView(QWidget *parent = nullptr);

    // Adds a page with its title and icon; returns the page, or nullptr for none (a page that
    // could not be made is left out).
    QWidget *AddTabView(QWidget *page, const QString &title, const QIcon &icon = {});

    // The pages in tab order.
    QList<QWidget *> Pages() const;

protected:
    // Creates the pages; returns their number. Derived views call it once from their
    // constructor (the base creates none).
    virtual int CreateTabs() { return 0; }
    virtual void OnTabChanged(int /*index*/) { }
};

} // namespace zv
