// Feeds arbitrary bytes to the table reader, as a plain table body and as a table with its key
// ahead. A table that reads must write and read again to the same bytes.

#include "data/PivotedTableData.h"

#include <cstdint>
#include <cstdlib>

namespace {

template<typename Table> void Check(const uint8_t *data, size_t size)
{
    Table table;
    if (!table.LoadFromBytes(
            QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)))) {
        if (table.LastError().isEmpty() || table.GetRowCount() != 0)
            std::abort();
        return;
    }
    const QByteArray written = table.SaveToBytes();
    Table again;
    if (!again.LoadFromBytes(written) || again.SaveToBytes() != written)
        std::abort();
    for (int row = 0; row < table.GetRowCount(); ++row) {
        for (int column = 0; column < table.GetColumnCount(); ++column)
            (void)table.GetText(row, table.GetColumnName(column));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Check<zv::CGenericTableData>(data, size);
    Check<zv::CPivotedTableData>(data, size);
    return 0;
}
