// The archive form of a generic table: column names, row count, then one object record per row
// holding one object record per cell.

#include "data/ArchiveReader.h"
#include "data/ArchiveWriter.h"
#include "data/GenericTableData.h"

#include <QFile>
#include <QSaveFile>

namespace zv {

namespace {

const CArchiveClass kRowClass { "CGenericDataRow", 1 };
const CArchiveClass kCellClass { "CGenericData", 1 };

// Smallest records: a row is a class reference and a cell count, a cell a class reference and
// a tag. Reservations never exceed what the remaining bytes can hold.
constexpr qint64 kMinRowBytes = 6;
constexpr qint64 kMinCellBytes = 4;

// Handles that let a later record refer to a row or a cell read earlier.
constexpr quint64 kRowMarker = 0xFFFFFFFFu;
quint64 RowHandle(quint64 row)
{
    return (row << 32) | kRowMarker;
}
quint64 CellHandle(quint64 row, quint64 cell)
{
    return (row << 32) | cell;
}

// What a copy of a cell or a row adds to the table, in archive bytes as this program would write
// them (record header, tag, payload).
qint64 CopiedBytes(const CGenericData &cell)
{
    return 12 + (cell.IsText() ? 2 * qint64(cell.GetString().size()) : 0);
}

qint64 CopiedBytes(const CGenericDataRow &row)
{
    qint64 bytes = kMinRowBytes;
    for (const CGenericData &cell : row.Cells())
        bytes += CopiedBytes(cell);
    return bytes;
}

// Takes a copy's size from the budget; throws when it is spent.
void SpendOnCopy(qint64 &budget, qint64 bytes, const CArchiveReader &archive)
{
    budget -= bytes;
    if (budget < 0) {
        throw CArchiveError(
            QStringLiteral("The file is corrupt: its back references would expand it to more "
                           "than %1 times its size (at byte %2).")
                .arg(CGenericTableData::kMaxCopyFactor)
                .arg(archive.Position()));
    }
}

[[noreturn]] void ThrowLostReference(const CArchiveReader &archive)
{
    throw CArchiveError(
        QStringLiteral("The file is corrupt: a reference to an object that no longer exists "
                       "(at byte %1).")
            .arg(archive.Position()));
}

} // namespace

void CGenericTableData::Serialize(CArchiveWriter &archive) const
{
    m_headings.Write(archive);
    archive.WriteDword(static_cast<quint32>(GetRowCount()));
    for (const auto &row : m_items) {
        archive.WriteNewObjectHeader(kRowClass);
        archive.WriteDword(static_cast<quint32>(row->GetSize()));
        for (const CGenericData &cell : row->Cells()) {
            archive.WriteNewObjectHeader(kCellClass);
            cell.Write(archive);
        }
    }
}

void CGenericTableData::Serialize(CArchiveReader &archive)
{
    ReadBody(archive);
}

void CGenericTableData::ReadBody(CArchiveReader &archive)
{
    RemoveAllItems();
    qint64 copyBudget
        = kMaxCopyFactor * (archive.Position() + archive.Remaining()) + kCopyAllowanceBytes;
    m_headings.Read(archive);
    const quint32 rowCount = archive.ReadDword();
    ReserveItems(static_cast<size_t>(qMin<qint64>(rowCount, archive.Remaining() / kMinRowBytes)));
    for (quint32 i = 0; i < rowCount; ++i) {
        const quint64 rowIndex = static_cast<quint64>(GetRowCount());
        const auto record = archive.ReadObjectRecord(kRowClass, RowHandle(rowIndex));
        if (record.kind == CArchiveReader::RecordKind::Null) {
            RemoveAllItems(); // a null row ends the table and empties it
            return;
        }
        if (record.kind == CArchiveReader::RecordKind::Reference) {
            // The same row twice: the table keeps a copy (cells share their texts).
            const CGenericDataRow *earlier = GetRow(static_cast<int>(record.handle >> 32));
            if (!earlier)
                ThrowLostReference(archive);
            SpendOnCopy(copyBudget, CopiedBytes(*earlier), archive);
            AppendItem(std::make_unique<CGenericDataRow>(*earlier));
            continue;
        }
        CGenericDataRow *row = AppendItem(std::make_unique<CGenericDataRow>());
        ReadRow(archive, *row, rowIndex, copyBudget);
    }
}

void CGenericTableData::ReadRow(
    CArchiveReader &archive, CGenericDataRow &row, quint64 rowIndex, qint64 &copyBudget)
{
    row.RemoveAll();
    const quint32 cellCount = archive.ReadDword();
    row.Reserve(qMin<qint64>(cellCount, archive.Remaining() / kMinCellBytes));
    for (quint32 i = 0; i < cellCount; ++i) {
        const auto record = archive.ReadObjectRecord(
            kCellClass, CellHandle(rowIndex, static_cast<quint64>(row.GetSize())));
        switch (record.kind) {
        case CArchiveReader::RecordKind::Null:
            row.RemoveAll(); // a null cell ends the row and empties it
            return;
        case CArchiveReader::RecordKind::Reference: {
            const quint64 otherRow = record.handle >> 32;
            const int otherCell = static_cast<int>(record.handle & 0xFFFFFFFFu);
            const CGenericDataRow *source
                = otherRow == rowIndex ? &row : GetRow(static_cast<int>(otherRow));
            const CGenericData *cell = source ? source->GetAt(otherCell) : nullptr;
            if (!cell)
                ThrowLostReference(archive);
            SpendOnCopy(copyBudget, CopiedBytes(*cell), archive);
            row.Append(CGenericData(*cell));
            break;
        }
        case CArchiveReader::RecordKind::New: {
            CGenericData cell;
            cell.Read(archive);
            row.Append(std::move(cell));
            break;
        }
        }
    }
}

bool CGenericTableData::Read(CArchiveReader &archive)
{
    try {
        Serialize(archive);
    } catch (const CArchiveError &error) {
        RemoveAllItems();
        m_lastError = error.Message();
        return false;
    }
    m_lastError.clear();
    return true;
}

QByteArray CGenericTableData::SaveToBytes() const
{
    QByteArray bytes;
    CArchiveWriter archive(&bytes);
    Serialize(archive);
    archive.Finish();
    return bytes;
}

bool CGenericTableData::LoadFromBytes(QByteArrayView bytes)
{
    CArchiveReader archive(bytes);
    return Read(archive);
}

bool CGenericTableData::SaveToFile(const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        m_lastError = QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    CArchiveWriter archive(&file);
    Serialize(archive);
    if (!archive.Finish()) {
        file.cancelWriting();
        m_lastError = QStringLiteral("Cannot write %1: %2").arg(path, archive.ErrorString());
        return false;
    }
    if (!file.commit()) {
        m_lastError = QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    m_lastError.clear();
    return true;
}

bool CGenericTableData::LoadFromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_lastError = QStringLiteral("Cannot open %1: %2").arg(path, file.errorString());
        return false;
    }
    CArchiveReader archive(&file);
    if (!Read(archive)) {
        m_lastError = QStringLiteral("Cannot read %1: %2").arg(path, m_lastError);
        return false;
    }
    m_strFilePath = path;
    return true;
}

} // namespace zv
