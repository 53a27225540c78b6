#pragma once

// The "Rank History" page of the competition workbench: for the current keyword, a chart of each
// tracked site's rank over time per engine (rank 1 at the top, gaps where the site was not
// ranked, dates on the time axis) and beside it the same data as a list (date, engine, site,
// rank, change since the lookup before, best rank) with the list framework's copy, CSV and
// print. "Export Chart..." writes the chart as a PNG image.

#include "data/GenericTableData.h"
#include "ui/views/ViewContext.h"

#include <QWidget>

class QLabel;
class QPushButton;

class QChart;
class QChartView;

namespace zv {

class CXTListCtrlEx;

class CRankHistoryView : public QWidget
{
    Q_OBJECT
public:
    explicit CRankHistoryView(const CViewContext &context, QWidget *parent = nullptr);
    ~CRankHistoryView() override;

    // Reads the current keyword's history again and redraws the chart and the list.
    void Refresh();
    // Writes the chart as an image; false when it cannot be written.
    bool ExportChart(const QString &path) const;

    CXTListCtrlEx *List() const { return m_list; }
    QChart *Chart() const { return m_chart; }
    const zv::CGenericTableData &Table() const { return m_table; }

private:
    void OnExportChart();

    CViewContext m_context;
    zv::CGenericTableData m_table;
    QLabel *m_caption = nullptr;
    QPushButton *m_export = nullptr;
    QChart *m_chart = nullptr;
    QChartView *m_chartView = nullptr;
    CXTListCtrlEx *m_list = nullptr;
};

// The page of the "Rank History" tab.
QWidget *CreateRankHistoryPage(const CViewContext &context, QWidget *parent);

} // namespace zv
