// A list bound to a table of 1,000,000 rows: its first screen, a scroll to the end, a sort by a
// text column beside the table's own sort, the heap bytes the list adds; and the CSV export of
// 100,000 rows beside writing the same bytes with one QFile::write. Runs offscreen.

#include "data/GenericTableData.h"
#include "lists/ColumnSpec.h"
#include "lists/ListCommands.h"
#include "settings/SettingsStore.h"
#include "ui/lists/XTListViewEx.h"
#include "ui/models/GenericTableModel.h"
#include "ui/platform/Prompts.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QScrollBar>
#include <QTemporaryDir>

#include <malloc.h>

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

// Sorting: both benchmarks start each sort from the same order (the rows sorted by "Note",
// untimed), so that they sort the same input.
void PrepareSortInput(benchmark::State &state, CGenericTableData &table)
{
    state.PauseTiming();
    table.SortByColumn(QStringLiteral("Note"), true);
    state.ResumeTiming();
}

void BM_TableSortByText(benchmark::State &state)
{
    CGenericTableData &table = MillionRows();
    for (auto _ : state) {
        PrepareSortInput(state, table);
        table.SortByColumn(QStringLiteral("Site"), true);
    }
}
BENCHMARK(BM_TableSortByText)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ListSortByText(benchmark::State &state)
{
    CGenericTableData &table = MillionRows();
    BoundList list(&table);
    list.resize(900, 700);
    list.show();
    list.grab();
    for (auto _ : state) {
        PrepareSortInput(state, table);
        list.SortColumn(1, true);
        QImage image = list.grab().toImage();
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_ListSortByText)->Unit(benchmark::kMillisecond)->Iterations(2);

// Heap bytes in use (glibc's count of allocated bytes).
qint64 HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks) + qint64(info.hblkhd);
}

// What a list bound to 1,000,000 rows adds to the heap: the model alone (bound, its first and
// last screens read), and the whole list with its view and headers after the first screen, a
// scroll to the end and selecting all rows. The table's own bytes are given beside them.
void BM_ListMemory(benchmark::State &state)
{
    const qint64 beforeTable = HeapInUse();
    CGenericTableData table;
    FillTable(table, 1000000);
    const qint64 tableBytes = HeapInUse() - beforeTable;
    qint64 modelBytes = 0;
    qint64 listBytes = 0;
    for (auto _ : state) {
        qint64 before = HeapInUse();
        {
            CGenericTableModel model;
            model.SetColumns(ParseListColumnSpec(kSpec));
            model.SetTable(&table);
            for (const int first : { 0, model.rowCount() - 40 }) {
                for (int row = first; row < first + 40; ++row) {
                    for (int column = 0; column < model.columnCount(); ++column)
                        benchmark::DoNotOptimize(model.data(model.index(row, column)));
                }
            }
            modelBytes = HeapInUse() - before;
        }
        before = HeapInUse();
        {
            BoundList list(&table);
            list.resize(900, 700);
            list.show();
            list.grab();
            list.scrollToBottom();
            list.grab();
            list.selectAll();
            list.grab();
            listBytes = HeapInUse() - before;
        }
    }
    state.counters["table_MB"] = double(tableBytes) / 1e6;
    state.counters["model_bytes"] = double(modelBytes);
    state.counters["list_bytes_per_row"] = double(listBytes) / 1e6;
}
BENCHMARK(BM_ListMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

CGenericTableData &HundredThousandRows()
{
    static CGenericTableData table;
    if (table.GetRowCount() == 0)
        FillTable(table, 100000);
    return table;
}

// The CSV export command as the user runs it (the save prompt answered at once): the rows text
// from the displayed cells with the progress window, the file text, the UTF-16 file.
void BM_CsvExport100k(benchmark::State &state)
{
    CGenericTableData &table = HundredThousandRows();
    BoundList list(&table);
    list.resize(900, 700);
    list.show();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.csv"));
    CScriptedPrompts prompts;
    for (auto _ : state) {
        prompts.fileNames = { path };
        list.executeCommand(listcmd::ExportAllRows);
    }
    state.counters["bytes"] = double(QFileInfo(path).size());
}
BENCHMARK(BM_CsvExport100k)->Unit(benchmark::kMillisecond);

// The same bytes written with one QFile::write.
void BM_PlainWrite100k(benchmark::State &state)
{
    CGenericTableData &table = HundredThousandRows();
    BoundList list(&table);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.csv"));
    {
        CScriptedPrompts prompts;
        prompts.fileNames = { path };
        list.executeCommand(listcmd::ExportAllRows);
    }
    QFile exported(path);
    exported.open(QIODevice::ReadOnly);
    const QByteArray bytes = exported.readAll();
    exported.close();
    for (auto _ : state) {
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
        file.close();
    }
    state.counters["bytes"] = double(bytes.size());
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
