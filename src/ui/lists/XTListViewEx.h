#pragma once

// The list of the document views: a CListBase with a profile section ("List View" unless the
// view sets its own), which restores the last single selection at its initial update, stores it
// whenever one row alone is selected, saves its column layout when it goes, and turns auto-size
// on when all columns but one are fixed.

#include "ui/lists/ListBase.h"

namespace zv {

class CXTListViewEx : public CListBase
{
    Q_OBJECT
public:
    explicit CXTListViewEx(QWidget *parent = nullptr);
    ~CXTListViewEx() override;

    // Window creation: OnCreateList (menu, table), then colours and font of the section.
    void CreateList();
    // Initial update: row count from the table, then the stored single selection.
    virtual void OnInitialUpdate();

protected:
    // Sets the context menu and binds the table; the base does nothing.
    virtual void OnCreateList() { }
    void OnSelectionChanged(int row) override;
    void UpdateAutoSize() override;
    void OnSorted() override;
};

} // namespace zv
