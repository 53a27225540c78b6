// A list bound to a table of 1,000,000 rows: its first screen, a scroll to the end, a sort by a
// text column beside the table's own sort, and the CSV export of 100,000 rows beside writing the
// same bytes with one QFile::write. Runs offscreen.

#include "data/GenericTableData.h"
#include "lists/ListText.h"
#include "settings/SettingsStore.h"
#include "store/TextFiles.h"
#include "ui/models/GenericTableModel.h"
#include "ui/views/ListViewEx.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>

#include <memory>

using namespace zv;

namespace {

const QString kSpec = QStringLiteral("#:w80f,Site:w250,Strength:w100f,Note:w300");

void FillTable(CGenericTableData &table, int rows)
{
    for (int row = 0; row < rows; ++row) {
        CGenericDataRow *target = table.AddRow();
        Q_UNUSED(target);
        // Texts in a scrambled order, so that sorting has work to do.
        const quint32 key = quint32(row) * 2654435761u;
        table.SetText(row, QStringLiteral("Site"), QStringLiteral("site%1.example").arg(key));
        table.SetShort(row, QStringLiteral("Strength"), qint16(key % 100));
        table.SetText(row, QStringLiteral("Note"), QStringLiteral("note, \"%1\"").arg(row));
    }
}

class BoundList : public CXTListViewEx
{
public:
    explicit BoundList(CGenericTableData *table)
        : m_table(table)
    {
        SetProfileSection(QString());
        SetDefaultColumns(kSpec);
        ApplyColumnSpec(kSpec);
        ListModel()->SetTable(table);
    }

private:
    CGenericTableData *m_table;
};

CGenericTableData &MillionRows()
{
    static CGenericTableData table;
    if (table.GetRowCount() == 0)
        FillTable(table, 1000000);
    return table;
}

void BM_ListFirstScreen(benchmark::State &state)
{
    CGenericTableData &table = MillionRows();
    for (auto _ : state) {
        BoundList list(&table);
        list.resize(900, 700);
        list.show();
        QImage image = list.grab().toImage();
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_ListFirstScreen)->Unit(benchmark::kMillisecond);

void BM_ListScrollToEnd(benchmark::State &state)
{
    CGenericTableData &table = MillionRows();
    BoundList list(&table);
    list.resize(900, 700);
    list.show();
    list.grab();
    for (auto _ : state) {
        list.scrollToBottom();
        QImage bottom = list.grab().toImage();
        list.scrollToTop();
        QImage top = list.grab().toImage();
        benchmark::DoNotOptimize(bottom);
        benchmark::DoNotOptimize(top);
    }
}
BENCHMARK(BM_ListScrollToEnd)->Unit(benchmark::kMillisecond);

void BM_TableSortByText(benchmark::State &state)
{
    CGenericTableData &table = MillionRows();
    bool ascending = true;
    for (auto _ : state) {
        table.SortByColumn(QStringLiteral("Site"), ascending);
        ascending = !ascending;
    }
}
BENCHMARK(BM_TableSortByText)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_ListSortByText(benchmark::State &state)
{
    CGenericTableData &table = MillionRows();
    BoundList list(&table);
    list.resize(900, 700);
    list.show();
    list.grab();
    bool ascending = true;
    for (auto _ : state) {
        list.SortColumn(1, ascending);
        QImage image = list.grab().toImage();
        benchmark::DoNotOptimize(image);
        ascending = !ascending;
    }
}
BENCHMARK(BM_ListSortByText)->Unit(benchmark::kMillisecond)->Iterations(4);

CGenericTableData &HundredThousandRows()
{
    static CGenericTableData table;
    if (table.GetRowCount() == 0)
        FillTable(table, 100000);
    return table;
}

void BM_CsvExport100k(benchmark::State &state)
{
    CGenericTableData &table = HundredThousandRows();
    BoundList list(&table);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.csv"));
    const QString columns = list.GetColumnSpec(false);
    const QList<int> rows = AllRowIndexes(list.RowCount());
    const QStringList headers = list.HeaderTexts();
    CGenericTableModel *model = list.ListModel();
    for (auto _ : state) {
        const QString text = CsvExportText(columns,
            BuildRowsText(
                headers, [model](int row, int column) { return model->CellText(row, column); },
                columns, rows));
        WriteUnicodeTextFile(path, text);
    }
}
BENCHMARK(BM_CsvExport100k)->Unit(benchmark::kMillisecond);

void BM_PlainWrite100k(benchmark::State &state)
{
    CGenericTableData &table = HundredThousandRows();
    BoundList list(&table);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.csv"));
    const QString columns = list.GetColumnSpec(false);
    CGenericTableModel *model = list.ListModel();
    // The same bytes, made once: UTF-16LE with BOM and CR LF.
    QString text = WithCrLf(CsvExportText(columns,
        BuildRowsText(
            list.HeaderTexts(),
            [model](int row, int column) { return model->CellText(row, column); }, columns,
            AllRowIndexes(list.RowCount()))));
    QByteArray bytes("\xFF\xFE", 2);
    bytes += QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    for (auto _ : state) {
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
        file.close();
    }
}
BENCHMARK(BM_PlainWrite100k)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir settingsDir;
    InstallAppSettings(
        std::make_unique<CSettingsStore>(settingsDir.filePath(QStringLiteral("zv.ini"))));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
