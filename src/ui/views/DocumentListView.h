#pragma once

// A list view of the open document: binds one of the document's tables when its list is
// created and follows the document's update notices. CLiveToBingListView renames the old engine
// name "Live " to "Bing " in a stored column layout when its section is set.

#include "ui/lists/XTListViewEx.h"
#include "ui/views/ViewContext.h"

#include <functional>

namespace zv {

class CGenericTableData;

class CDocumentListView : public CXTListViewEx
{
    Q_OBJECT
public:
    using TableOf = std::function<zv::CGenericTableData *(zv::CKovitaDoc &document)>;

    CDocumentListView(const CViewContext &context, QWidget *parent = nullptr);

    const CViewContext &Context() const { return m_context; }
    // The document's title.
    QString PrintTitle() const override;
    // The list's caption, and for the competition lists the keyword they show.
    QString PrintSubtitle() const override;

protected:
    // The table this view shows; set by each view in its constructor.
    void SetTableOf(TableOf tableOf) { m_tableOf = std::move(tableOf); }
    // Whether a notice that one site-analyzer row changed is ignored (the competition lists).
    void SetIgnoresRowNotices(bool ignores) { m_ignoresRowNotices = ignores; }
    // Whether a refresh removes the header's sort mark.
    void SetRefreshRemovesSortMark(bool removes) { m_refreshRemovesSortMark = removes; }

    void OnCreateList() override;
    void OnRowsDeleted() override;
    // An update notice of the document; the base refreshes the row count, keeping the selection
    // where the view names a selection key column.
    virtual void OnDocumentUpdated(QObject *sender, qint64 hint, qint64 hintObject);

    // Copies one column of the selected or all rows (commands 2240 and 2241).
    void CopyColumn(const QString &column, bool allRows);
    // The column that the commands 2240 and 2241 copy; none: the view does not take them.
    void SetCopyColumn(const QString &column) { m_copyColumn = column; }

    bool updateCommand(int id, CCommandState &state) override;
    bool executeCommand(int id) override;

private:
    CViewContext m_context;
    TableOf m_tableOf;
    bool m_ignoresRowNotices = true;
    bool m_refreshRemovesSortMark = true;
    QString m_copyColumn;
};

class CLiveToBingListView : public CDocumentListView
{
    Q_OBJECT
public:
    using CDocumentListView::CDocumentListView;
    void SetProfileSection(const QString &name) override;
};

} // namespace zv
