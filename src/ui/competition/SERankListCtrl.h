#pragma once

// One engine's result list of the rank comparison: an unbound list control whose rows are the
// copies of the engine's results kept by the comparison model. Rows whose host another engine
// lists show in the special colours; sorting a column reorders only the list it names, and "#"
// asks for a refill in result order.

#include "ui/lists/XTListCtrlEx.h"

namespace zv {

class CSERankComparison;

class CSERankListCtrl : public CXTListCtrlEx
{
    Q_OBJECT
public:
    // Columns a rank list can show, and those it shows at first.
    static QString AvailableColumnSpec();
    static QString DefaultColumnSpec();
    // Selection commands 32785 + engine and refill commands 32794 + engine.
    static constexpr int kFirstSelectionCommand = 32785;
    static constexpr int kFirstRefillCommand = 32794;

    CSERankListCtrl(zv::CSERankComparison &comparison, int engine, QWidget *parent = nullptr);

    int Engine() const { return m_engine; }
    // Takes the row count of the model's list again and repaints.
    void Reload();

    void SortColumn(int column, bool ascending) override;

    // "Open in Browser" opens the URL of the single selected row, whatever columns show.
    bool updateCommand(int id, CCommandState &state) override;
    bool executeCommand(int id) override;

signals:
    // "#" was sorted: the list wants its results back in result order.
    void refillRequested(int engine);

protected:
    QString GetCellText(int row, int column) const override;
    bool HasSpecialRows() const override { return true; }
    bool IsSpecialRow(int row) const override;

private:
    // The URL of the single selected row inside the list, or an empty text.
    QString SelectedResultUrl() const;

    zv::CSERankComparison &m_comparison;
    int m_engine;
};

} // namespace zv
