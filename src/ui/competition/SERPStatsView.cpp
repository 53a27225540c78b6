/*
 * Fills the statistics report. Populate clears the report model, builds the statistics from the
 * document's search results, turns each row into a record and keeps the ready-made statistics
 * text. Copy All Rows is taken over to put that text on the clipboard. Every other command goes to
 * the report base.
 */
#include "ui/competition/SERPStatsView.h"

#include "analysis/SerpStatistics.h"
#include "app/KovitaDoc.h"
#include "lists/ListCommands.h"

#include <QApplication>
#include <QClipboard>

namespace zv {

namespace {

CReportRecord RecordOf(const zv::SerpStatisticsRow &row)
{
    // The count is a numeric cell when the row has one and a text cell otherwise, with CountText
    // as its display text either way.
    CReportRecord record { CReportCell::Text(row.label),
        row.hasCount ? CReportCell::Number(row.count, row.CountText())
                     : CReportCell::Text(row.CountText()) };
    // Rows without a site keep two cells; site rows add the site and the three engine ranks.
    if (row.hasSite) {
        record << CReportCell::Text(row.site)
               << CReportCell::Number(row.googleRank, QString::number(row.googleRank))
               << CReportCell::Number(row.yahooRank, QString::number(row.yahooRank))
               << CReportCell::Number(row.bingRank, QString::number(row.bingRank));
    }
    return record;
}

} // namespace

QString CSERPStatsView::ColumnSpec()
{
    return QStringLiteral("Basic TLD Stats:w250,:w70f,Sites Ranked in All 3:w190,"
                          "Google Rank:w25fh:Google Rank:0,Yahoo Rank:w25fh:Yahoo Rank:1,"
                          "Bing Rank:w25fh:Bing Rank:10,");
}

CSERPStatsView::CSERPStatsView(QWidget *parent)
    : CXTPReportViewEx(parent)
{
    setObjectName(QStringLiteral("SERPStatsView"));
    setAccessibleName(QStringLiteral("Statistics"));
    Create();
}

void CSERPStatsView::CreateColumns()
{
    ApplyColumnSpec(ColumnSpec());
}

const zv::CSearchResultTableData *CSERPStatsView::GetDataSource() const
{
    return Document() ? &Document()->SearchResults() : nullptr;
}

void CSERPStatsView::Populate()
{
    // Model and text are cleared before the data-source check, so with no document the report is
    // empty and Copy All Rows is disabled.
    Model().RemoveAll();
    m_text.clear();
    const zv::CSearchResultTableData *results = GetDataSource();
    if (!results)
        return;
    const zv::SerpStatisticsView statistics = zv::BuildSerpStatisticsView(*results);
    QList<CReportRecord> records;
    records.reserve(statistics.rows.size());
    for (const zv::SerpStatisticsRow &row : statistics.rows)
        records.append(RecordOf(row));
    Model().SetRecords(std::move(records));
    m_text = statistics.text;
    // Rows are laid out only after the new records are set.
    LayOutRows();
}

bool CSERPStatsView::CopyStatisticsText() const
{
    if (m_text.isEmpty())
        return false;
    QApplication::clipboard()->setText(m_text);
    return true;
}

CCommandMenu CSERPStatsView::ContextMenu() const
{
    return { CCommandMenuItem::Command(listcmd::CopySelectedRows, "Copy Selected Rows"),
        CCommandMenuItem::Command(listcmd::CopyAllRows, "Copy All Rows") };
}

bool CSERPStatsView::updateCommand(int id, CCommandState &state)
{
    // Only Copy All Rows is handled here; Copy Selected Rows stays with the base class.
    if (id == zv::listcmd::CopyAllRows) {
        state.enabled = !m_text.isEmpty();
        return true;
    }
    return CXTPReportViewEx::updateCommand(id, state);
}

bool CSERPStatsView::executeCommand(int id)
{
    if (id == zv::listcmd::CopyAllRows) {
        // The command always reports handled; with no text the copy returns false and the
        // clipboard is left untouched.
        CopyStatisticsText();
        return true;
    }
    return CXTPReportViewEx::executeCommand(id);
}

} // namespace zv
