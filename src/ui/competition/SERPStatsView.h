#pragma once

// The "Statistics" tab: how the competing sites of the current keyword divide by top-level
// domain and hyphens, and which sites all three engines rank, with their ranks. Refilled on every
// update of the document; its popup copies the selected rows or the statistics text.

#include "ui/lists/XTPReportViewEx.h"

namespace zv {

class CSERPStatsView : public CXTPReportViewEx
{
    Q_OBJECT
public:
    // Report-dialect columns: label, an untitled count, the site and its three ranks.
    static QString ColumnSpec();

    explicit CSERPStatsView(QWidget *parent = nullptr);

    // The text of "Copy All Rows", rebuilt with the rows.
    const QString &StatisticsText() const { return m_text; }
    // Puts the statistics text on the clipboard; false when there is none.
    bool CopyStatisticsText() const;

    bool executeCommand(int id) override;
    CCommandMenu ContextMenu() const override;
    bool updateCommand(int id, CCommandState &state) override;

protected:
    void CreateColumns() override;
    void Populate() override;
    const zv::CSearchResultTableData *GetDataSource() const override;

private:
    QString m_text;
};

} // namespace zv
