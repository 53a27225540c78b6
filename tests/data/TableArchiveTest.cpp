/*
 * Pins down the table archive format byte for byte: expected streams are built with ArchiveBytes,
 * compared with what the tables save, and read back in. A saved table is a count of column names,
 * the names, a row count, and one record per row. A record either introduces its class on first
 * use or refers back to a class or an earlier object. Each cell is a tag word followed by a
 * payload whose size depends on the tag. The tests cover every tag, every string-length form, the
 * WORD and DWORD forms of counts and references, back references read as copies, and damaged,
 * truncated and file-based input.
 */
#include "ArchiveBytes.h"
#include "support/TestSupport.h"

#include "data/ArchiveReader.h"
#include "data/ArchiveWriter.h"
#include "data/PivotedTableData.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cstring>

using namespace zv;

namespace {

const QString kKeyword = QStringLiteral("blue shoe"); // nine characters

// The table of the documented example: "Keyword" and "Frequency", one row (keyword, 3).
void FillExample(CGenericTableData &table)
{
    table.SetText(0, QStringLiteral("Keyword"), kKeyword);
    table.SetShort(0, QStringLiteral("Frequency"), 3);
}

QByteArray ExampleBytes()
{
    // The keyword cell introduces the cell class. The frequency cell reuses that class through
    // 0x8003 and carries the tag word 2 and the value 3.
    return ArchiveBytes()
        .Word(2)
        .String(QStringLiteral("Keyword"))
        .String(QStringLiteral("Frequency"))
        .Dword(1)
        .NewClass("CGenericDataRow")
        .Dword(2)
        .NewClass("CGenericData")
        .TextCell(kKeyword)
        .Word(0x8003)
        .Word(2)
        .Word(3);
}

// The cells of a table, row by row, as (tag, bits, text) for comparisons.
quint64 DoubleBits(double value)
{
    // memcpy takes the double's bit pattern without breaking aliasing rules; it gives the payload
    // that a date cell is compared with.
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Gathers each row's cells so two tables can be compared cell by cell with CGenericData's
// equality.
QList<QList<CGenericData>> CellsOf(const CGenericTableData &table)
{
    QList<QList<CGenericData>> rows;
    for (int i = 0; i < table.GetRowCount(); ++i)
        rows.append(table.GetRow(i)->Cells());
    return rows;
}

} // namespace

TEST(TableArchive, WritesTheDocumentedExampleByteForByte)
{
    CGenericTableData table;
    FillExample(table);
    // Comparing hex strings with spaces makes a failure print both streams byte by byte.
    EXPECT_EQ(table.SaveToBytes().toHex(' '), ExampleBytes().toHex(' '));
}

TEST(TableArchive, ReadsTheDocumentedExample)
{
    CGenericTableData table;
    // This old column and row must vanish: loading replaces the whole table.
    table.SetText(0, QStringLiteral("Old"), QStringLiteral("gone"));
    ASSERT_TRUE(table.LoadFromBytes(ExampleBytes())) << table.LastError().toStdString();
    EXPECT_EQ(table.GetHeadings().Names(),
        QStringList({ QStringLiteral("Keyword"), QStringLiteral("Frequency") }));
    ASSERT_EQ(table.GetRowCount(), 1);
    // The heading is looked up here in lower case, so lookup ignores case.
    EXPECT_EQ(table.GetValue(0, u"keyword"), CGenericData::Text(kKeyword));
    EXPECT_EQ(table.GetValue(0, u"Frequency"), CGenericData::Short(3));
    EXPECT_TRUE(table.LastError().isEmpty());
}

// A table with no columns saves as a zero WORD name count and a zero DWORD row count. With one
// column the name is written but still no rows, and loading that back gives one column and zero
// rows.
TEST(TableArchive, EmptyTablesWriteNamesAndAZeroRowCount)
{
    CGenericTableData table;
    EXPECT_EQ(table.SaveToBytes(), ArchiveBytes().Word(0).Dword(0).Bytes());
    table.AddColumn(QStringLiteral("URL"));
    EXPECT_EQ(
        table.SaveToBytes(), ArchiveBytes().Word(1).String(QStringLiteral("URL")).Dword(0).Bytes());
    ASSERT_TRUE(table.LoadFromBytes(table.SaveToBytes()));
    EXPECT_EQ(table.GetColumnCount(), 1);
    EXPECT_EQ(table.GetRowCount(), 0);
}

// The pivoted table writes its key as one string ahead of the exact plain-table body. An empty key
// still writes the string header, with length 0, and the empty body follows it.
TEST(TableArchive, PivotedTableWritesItsKeyAheadOfTheBody)
{
    CPivotedTableData table;
    FillExample(table);
    table.SetCurrentKey(QStringLiteral("k"));
    const QByteArray expected = ArchiveBytes().String(QStringLiteral("k")).Raw(ExampleBytes());
    EXPECT_EQ(table.SaveToBytes(), expected);

    CPivotedTableData read;
    ASSERT_TRUE(read.LoadFromBytes(expected));
    EXPECT_EQ(read.GetCurrentKey(), QStringLiteral("k"));
    EXPECT_EQ(CellsOf(read), CellsOf(table));

    CPivotedTableData emptyKey;
    EXPECT_EQ(emptyKey.SaveToBytes(),
        ArchiveBytes().Byte(0xFF).Word(0xFFFE).Byte(0).Word(0).Dword(0).Bytes());
}

// Every kind of value with its payload in the file.
struct TagCase
{
    CGenericData value;
    QByteArray payload; // bytes after the WORD tag
};

class TagRoundTrip : public ::testing::TestWithParam<TagCase>
{
};

// Column V holds the only cell, so the saved stream must end with the tag word and its payload.
// Loading must restore the tag, the bits and the string, and saving again must give the same
// bytes.
TEST_P(TagRoundTrip, WritesThePayloadAndReadsItBackUnchanged)
{
    const TagCase &c = GetParam();
    CGenericTableData table;
    table.SetValue(0, QStringLiteral("V"), c.value);
    const QByteArray bytes = table.SaveToBytes();
    const QByteArray cell = ArchiveBytes().Word(c.value.GetTag()).Raw(c.payload);
    EXPECT_TRUE(bytes.endsWith(cell)) << bytes.toHex(' ').toStdString();

    CGenericTableData read;
    ASSERT_TRUE(read.LoadFromBytes(bytes)) << read.LastError().toStdString();
    const CGenericData back = read.GetValue(0, u"V");
    EXPECT_EQ(back.GetTag(), c.value.GetTag());
    EXPECT_EQ(back.GetBits(), c.value.GetBits());
    EXPECT_EQ(back.GetString(), c.value.GetString());
    EXPECT_EQ(read.SaveToBytes(), bytes);
}

// Payload sizes follow the tag. An empty value has none; two-byte kinds take a WORD and four-byte
// kinds a DWORD. Eight-byte kinds take a QWORD, which for the tag-6 case is written as two DWORDs,
// low half first. Text takes a DWORD length in bytes (4 for the two UTF-16 units of "hé") and then
// the units, so empty text is just a zero length. -70000 is written as its 32-bit two's
// complement. The tags 0x2008 and 0x4003 carry no payload.
INSTANTIATE_TEST_SUITE_P(EveryTag, TagRoundTrip,
    ::testing::Values(TagCase { CGenericData(), {} },
        TagCase { CGenericData::Short(-2), ArchiveBytes().Word(0xFFFE) },
        TagCase { CGenericData::Long(-70000), ArchiveBytes().Dword(quint32(-70000)) },
        TagCase { CGenericData::Float(1.5f), ArchiveBytes().Dword(0x3FC00000) },
        TagCase { CGenericData::Double(2.5), ArchiveBytes().Qword(0x4004000000000000ull) },
        TagCase { CGenericData::Raw(6, 0x1122334455667788ull),
            ArchiveBytes().Dword(0x55667788).Dword(0x11223344) },
        TagCase { CGenericData::DateTime(45000.75), ArchiveBytes().Qword(DoubleBits(45000.75)) },
        TagCase { CGenericData::Text(QStringLiteral("h\u00e9")),
            ArchiveBytes().Dword(4).Utf16(QStringLiteral("h\u00e9")) },
        TagCase { CGenericData::Text(QString()), ArchiveBytes().Dword(0) },
        TagCase { CGenericData::Raw(10, 0x80004005), ArchiveBytes().Dword(0x80004005) },
        TagCase { CGenericData::Raw(11, 0xFFFF), ArchiveBytes().Word(0xFFFF) },
        TagCase { CGenericData::SignedByte(-1), ArchiveBytes().Byte(0xFF) },
        TagCase { CGenericData::Byte(200), ArchiveBytes().Byte(200) },
        TagCase { CGenericData::Raw(18, 0xBEEF), ArchiveBytes().Word(0xBEEF) },
        TagCase { CGenericData::Raw(19, 0xDEADBEEF), ArchiveBytes().Dword(0xDEADBEEF) },
        TagCase { CGenericData::Raw(20, 0x8000000000000001ull),
            ArchiveBytes().Qword(0x8000000000000001ull) },
        TagCase { CGenericData::Raw(21, ~0ull), ArchiveBytes().Qword(~0ull) },
        TagCase { CGenericData::Raw(0x2008), {} }, TagCase { CGenericData::Raw(0x4003), {} }));

TEST(TableArchive, EmptyTextDiffersFromEmptyValue)
{
    // A tag-8 cell with an empty text differs from an empty cell.
    EXPECT_NE(CGenericData::Text(QString()), CGenericData());
}

// A column name of `length` units written with the string length form `header`.
struct LengthCase
{
    int length;
    QByteArray header;
};

class StringLengthForms : public ::testing::TestWithParam<LengthCase>
{
};

TEST_P(StringLengthForms, UseTheShortestFormAndReadBack)
{
    const LengthCase &c = GetParam();
    // The name is built from a single repeated letter, so every unit is the same and the byte
    // count per unit is fixed.
    const QString name(c.length, QLatin1Char('x'));
    CGenericTableData table;
    table.AddColumn(name);
    const QByteArray bytes = table.SaveToBytes();
    // The first two bytes are the name count, so the length header starts at offset 2. The total
    // is that count, the header, two bytes per UTF-16 unit and the DWORD row count: a length of 1
    // gives 2 + 4 + 2 + 4 = 12 bytes.
    EXPECT_EQ(bytes.mid(2, c.header.size()).toHex(' '), c.header.toHex(' '));
    EXPECT_EQ(bytes.size(), 2 + c.header.size() + 2 * c.length + 4);
    CGenericTableData read;
    ASSERT_TRUE(read.LoadFromBytes(bytes)) << read.LastError().toStdString();
    EXPECT_EQ(read.GetColumnName(0), name);
}

// Lengths up to 0xFE fit the byte after the prefix. A byte of 0xFF escapes to a WORD, which holds
// lengths up to 0xFFFD. From 0xFFFE on the WORD is 0xFFFF and a DWORD follows, so 0xFFFE itself
// already needs the DWORD.
INSTANTIATE_TEST_SUITE_P(Lengths, StringLengthForms,
    ::testing::Values(LengthCase { 1, ArchiveBytes().Byte(0xFF).Word(0xFFFE).Byte(1) },
        LengthCase { 0xFE, ArchiveBytes().Byte(0xFF).Word(0xFFFE).Byte(0xFE) },
        LengthCase { 0xFF, ArchiveBytes().Byte(0xFF).Word(0xFFFE).Byte(0xFF).Word(0xFF) },
        LengthCase { 0xFFFD, ArchiveBytes().Byte(0xFF).Word(0xFFFE).Byte(0xFF).Word(0xFFFD) },
        LengthCase {
            0xFFFE, ArchiveBytes().Byte(0xFF).Word(0xFFFE).Byte(0xFF).Word(0xFFFF).Dword(0xFFFE) },
        LengthCase { 0x12345,
            ArchiveBytes().Byte(0xFF).Word(0xFFFE).Byte(0xFF).Word(0xFFFF).Dword(0x12345) }));

// From 2^32 units the DWORD is 0xFFFFFFFF and a QWORD length follows. Only the length is written,
// so no string that long has to be built.
TEST(TableArchive, WriterUsesTheQwordLengthFormFromFourGigaUnits)
{
    QByteArray bytes;
    {
        CArchiveWriter writer(&bytes);
        writer.WriteStringLength(0x100000000ull);
    }
    EXPECT_EQ(bytes,
        ArchiveBytes()
            .Byte(0xFF)
            .Word(0xFFFE)
            .Byte(0xFF)
            .Word(0xFFFF)
            .Dword(0xFFFFFFFF)
            .Qword(0x100000000ull)
            .Bytes());
}

// A WORD name count of 0xFFFF escapes to a DWORD count. So 0xFFFE still fits the WORD, while
// 0xFFFF itself needs the escape. Reading the stream and saving it again must reproduce it
// exactly.
TEST(TableArchive, NameCountsFromFFFFUseTheDwordForm)
{
    for (const quint32 count : { 0xFFFEu, 0xFFFFu, 0x10005u }) {
        ArchiveBytes bytes;
        if (count < 0xFFFF)
            bytes.Word(static_cast<quint16>(count));
        else
            bytes.Word(0xFFFF).Dword(count);
        for (quint32 i = 0; i < count; ++i)
            bytes.String(QString::number(i));
        bytes.Dword(0);
        CGenericTableData read;
        ASSERT_TRUE(read.LoadFromBytes(bytes.Bytes())) << read.LastError().toStdString();
        ASSERT_EQ(read.GetColumnCount(), int(count));
        EXPECT_EQ(read.GetColumnName(int(count) - 1), QString::number(count - 1));
        EXPECT_EQ(read.SaveToBytes(), bytes.Bytes()) << count;
    }
}

TEST(TableArchive, ClassNumbersBeyond7FFFUseTheDwordReference)
{
    // 40000 rows without cells (objects 2 to 40001), then two rows with one cell each: the cell
    // class gets number 40003, beyond the WORD form.
    CGenericTableData table;
    table.AddColumn(QStringLiteral("A"));
    // RemoveAll leaves each of these rows without cells, so each adds one row object and no cell
    // objects.
    for (int i = 0; i < 40000; ++i)
        table.AddRow()->RemoveAll();
    table.AddRow()->SetAt(0, CGenericData::Long(7));
    table.AddRow()->SetAt(0, CGenericData::Long(8));
    const QByteArray bytes = table.SaveToBytes();
    // After the cell class is introduced, the next row refers to it with 0x7FFF followed by a
    // DWORD with its top bit set, because 40003 cannot fit in the WORD class form.
    const QByteArray tail = ArchiveBytes()
                                .Word(0x8001) // row class, then object 40002
                                .Dword(1)
                                .NewClass("CGenericData") // number 40003
                                .Word(3)
                                .Dword(7)
                                .Word(0x8001)
                                .Dword(1)
                                .Word(0x7FFF)
                                .Dword(0x80000000u | 40003)
                                .Word(3)
                                .Dword(8);
    EXPECT_TRUE(bytes.endsWith(tail)) << bytes.right(tail.size()).toHex(' ').toStdString();

    CGenericTableData read;
    ASSERT_TRUE(read.LoadFromBytes(bytes)) << read.LastError().toStdString();
    ASSERT_EQ(read.GetRowCount(), 40002);
    EXPECT_EQ(read.GetValue(40001, u"A"), CGenericData::Long(8));
    // Saving what was read must choose the same DWORD reference again.
    EXPECT_EQ(read.SaveToBytes(), bytes);
}

TEST(TableArchive, ObjectReferencesAreReadAsCopies)
{
    // Row 2 refers to row 1 (object 2) with a WORD, its second cell refers to cell object 4
    // with the DWORD form.
    const QByteArray bytes = ArchiveBytes()
                                 .Word(1)
                                 .String(QStringLiteral("A"))
                                 .Dword(3)
                                 .NewClass("CGenericDataRow") // 1, row object 2
                                 .Dword(1)
                                 .NewClass("CGenericData") // 3, cell object 4
                                 .TextCell(QStringLiteral("shared"))
                                 .Word(2) // row 2 = object 2 again
                                 .Word(0x8001) // row object 5
                                 .Dword(2)
                                 .Word(0x8003) // cell object 6
                                 .Word(3)
                                 .Dword(9)
                                 .Word(0x7FFF)
                                 .Dword(4);
    CGenericTableData table;
    ASSERT_TRUE(table.LoadFromBytes(bytes)) << table.LastError().toStdString();
    ASSERT_EQ(table.GetRowCount(), 3);
    // The referenced row comes back as an equal copy of its cells. The DWORD reference to cell
    // object 4 yields that cell's text in the third row's second cell.
    EXPECT_EQ(table.GetRow(1)->Cells(), table.GetRow(0)->Cells());
    EXPECT_EQ(table.GetRow(2)->GetValue(1), CGenericData::Text(QStringLiteral("shared")));
    // Every row owns its cells: changing the copy leaves the original alone.
    table.SetLong(1, QStringLiteral("A"), 1);
    EXPECT_EQ(table.GetValue(0, u"A"), CGenericData::Text(QStringLiteral("shared")));
}

// Rows and cells that refer back to a row or cell of 1000 characters: each reference costs two
// bytes and copies about 2 KB.
QByteArray ReferringTable(int rowCopies, int rowsOfCellCopies, int cellCopiesPerRow)
{
    ArchiveBytes bytes;
    // The row count covers the original row, each row copy and each row made of cell copies.
    bytes.Word(1)
        .String(QStringLiteral("A"))
        .Dword(quint32(1 + rowCopies + rowsOfCellCopies))
        .NewClass("CGenericDataRow") // 1, row object 2
        .Dword(1)
        .NewClass("CGenericData") // 3, cell object 4
        .TextCell(QString(1000, QLatin1Char('x')));
    for (int i = 0; i < rowCopies; ++i)
        bytes.Word(2);
    for (int i = 0; i < rowsOfCellCopies; ++i) {
        bytes.Word(0x8001).Dword(quint32(cellCopiesPerRow));
        for (int j = 0; j < cellCopiesPerRow; ++j)
            bytes.Word(4);
    }
    return bytes;
}

// Each reference copies about 2 KB. So 100 row copies or 100 cell copies, about 200 KB, load,
// while 1000 of either, about 2 MB, must fail with no rows and a message about back references.
// The limit therefore lies between these two sizes.
TEST(TableArchive, BackReferencesMayNotExpandATableWithoutBound)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        bool readable;
    };
    const Case cases[] = {
        { "a few row copies", ReferringTable(100, 0, 0), true },
        { "a few cell copies", ReferringTable(0, 2, 50), true },
        { "rows copied a thousand times", ReferringTable(1000, 0, 0), false },
        { "cells copied a thousand times", ReferringTable(0, 10, 100), false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CGenericTableData table;
        EXPECT_EQ(table.LoadFromBytes(c.bytes), c.readable) << table.LastError().toStdString();
        if (c.readable) {
            EXPECT_GT(table.GetRowCount(), 1);
        } else {
            EXPECT_EQ(table.GetRowCount(), 0);
            EXPECT_TRUE(table.LastError().contains(QStringLiteral("back references")))
                << table.LastError().toStdString();
        }
    }
}

TEST(TableArchive, ReadsSingleByteStringsAsWindows1252)
{
    QByteArray longName(300, 'y');
    // Names without the wide-string prefix are single-byte: a length byte, or 0xFF followed by a
    // WORD. The 0xFF after the three bytes of the second name is that escape for the third name,
    // whose length of 300 is too big for the byte form.
    const QByteArray bytes = ArchiveBytes()
                                 .Word(3)
                                 .Byte(5)
                                 .Latin1("Hello")
                                 .Byte(3)
                                 .Byte(0x80)
                                 .Byte(0xE9)
                                 .Byte(0x9F)
                                 .Byte(0xFF)
                                 .Word(300)
                                 .Raw(longName)
                                 .Dword(0);
    CGenericTableData table;
    ASSERT_TRUE(table.LoadFromBytes(bytes)) << table.LastError().toStdString();
    EXPECT_EQ(table.GetColumnName(0), QStringLiteral("Hello"));
    EXPECT_EQ(table.GetColumnName(1), QStringLiteral("\u20AC\u00E9\u0178"));
    EXPECT_EQ(table.GetColumnName(2), QString::fromLatin1(longName));
}

TEST(TableArchive, NullRecordsEndAndEmptyTheirRowOrTable)
{
    const QByteArray nullCell = ArchiveBytes()
                                    .Word(1)
                                    .String(QStringLiteral("A"))
                                    .Dword(2)
                                    .NewClass("CGenericDataRow")
                                    .Dword(3)
                                    .NewClass("CGenericData")
                                    .Word(3)
                                    .Dword(1)
                                    .Word(0) // null cell: the row ends, emptied
                                    .Word(0x8001)
                                    .Dword(1)
                                    .Word(0x8003)
                                    .Word(3)
                                    .Dword(2);
    CGenericTableData table;
    ASSERT_TRUE(table.LoadFromBytes(nullCell)) << table.LastError().toStdString();
    // The null record ends the first row with no cells, and reading goes on with the next row
    // record, which introduces object numbers of its own.
    ASSERT_EQ(table.GetRowCount(), 2);
    EXPECT_EQ(table.GetRow(0)->GetSize(), 0);
    EXPECT_EQ(table.GetValue(1, u"A"), CGenericData::Long(2));

    const QByteArray nullRow = ArchiveBytes()
                                   .Word(1)
                                   .String(QStringLiteral("A"))
                                   .Dword(3)
                                   .NewClass("CGenericDataRow")
                                   .Dword(0)
                                   .Word(0); // null row: the table ends, emptied
    // Loading again replaces the two rows read before. The null row ends the table with no rows
    // but keeps the column name.
    ASSERT_TRUE(table.LoadFromBytes(nullRow)) << table.LastError().toStdString();
    EXPECT_EQ(table.GetRowCount(), 0);
    EXPECT_EQ(table.GetColumnCount(), 1);
}

// Damaged archives: each must fail with a message, leave no rows, and allocate nothing big.
struct CorruptCase
{
    const char *name;
    QByteArray bytes;
    const char *messagePart;
};

class CorruptArchive : public ::testing::TestWithParam<CorruptCase>
{
};

TEST_P(CorruptArchive, FailsWithAMessageAndNoRows)
{
    const CorruptCase &c = GetParam();
    CGenericTableData table;
    // The table is filled first so the test can see that a failed load also removes the old rows;
    // the message part is matched without regard to case.
    FillExample(table);
    EXPECT_FALSE(table.LoadFromBytes(c.bytes));
    EXPECT_EQ(table.GetRowCount(), 0);
    EXPECT_TRUE(table.LastError().contains(QLatin1String(c.messagePart), Qt::CaseInsensitive))
        << table.LastError().toStdString();
}

QByteArray OneRowWith(const QByteArray &cellRecord)
{
    // One row holding one cell, given as its raw record, under an empty list of names.
    return ArchiveBytes().Word(0).Dword(1).NewClass("CGenericDataRow").Dword(1).Raw(cellRecord);
}

// Huge counts and lengths must fail as truncated before anything that large is allocated. A huge
// cell count fails on its first cell, whose reference names the row class. References must point
// back at an existing object or class of the expected kind. A reference to a cell whose row was
// emptied by a null record fails because that cell no longer exists.
INSTANTIATE_TEST_SUITE_P(Cases, CorruptArchive,
    ::testing::Values(CorruptCase { "HugeNameCount",
                          ArchiveBytes().Word(0xFFFF).Dword(0xFFFFFFF0).Word(0), "truncated" },
        CorruptCase { "HugeQwordNameLength",
            ArchiveBytes()
                .Word(1)
                .Byte(0xFF)
                .Word(0xFFFE)
                .Byte(0xFF)
                .Word(0xFFFF)
                .Dword(0xFFFFFFFF)
                .Qword(0x7FFFFFFFFFFFFFFFull),
            "truncated" },
        CorruptCase { "HugeDwordNameLength",
            ArchiveBytes().Word(1).Byte(0xFF).Word(0xFFFE).Byte(0xFF).Word(0xFFFF).Dword(
                0xFFFFFFF0),
            "truncated" },
        CorruptCase { "HugeRowCount", ArchiveBytes().Word(0).Dword(0xFFFFFFFF), "truncated" },
        CorruptCase { "HugeCellCount",
            ArchiveBytes()
                .Word(0)
                .Dword(1)
                .NewClass("CGenericDataRow")
                .Dword(0xFFFFFFFF)
                .Word(0x8001),
            "class" },
        CorruptCase { "HugeTextLength",
            OneRowWith(ArchiveBytes().NewClass("CGenericData").Word(8).Dword(0xFFFFFFFE)),
            "truncated" },
        CorruptCase { "OddTextLength",
            OneRowWith(ArchiveBytes().NewClass("CGenericData").Word(8).Dword(3).Latin1("abc")),
            "odd" },
        CorruptCase {
            "UnknownTag", OneRowWith(ArchiveBytes().NewClass("CGenericData").Word(9)), "kind 9" },
        CorruptCase { "WrongRowClass",
            ArchiveBytes().Word(0).Dword(1).NewClass("CGenericDataRoq").Dword(0),
            "CGenericDataRoq" },
        CorruptCase { "CellClassWhereARowIsExpected",
            ArchiveBytes().Word(0).Dword(1).NewClass("CGenericData").Word(0),
            "CGenericData where CGenericDataRow" },
        CorruptCase { "RowClassWhereACellIsExpected", OneRowWith(ArchiveBytes().Word(0x8001)),
            "CGenericDataRow where CGenericData" },
        CorruptCase { "RowWhereACellIsExpected", OneRowWith(ArchiveBytes().Word(2)),
            "CGenericDataRow where CGenericData" },
        CorruptCase {
            "ClassUsedAsObject", OneRowWith(ArchiveBytes().Word(1)), "unknown object reference" },
        CorruptCase {
            "ReferenceAhead", OneRowWith(ArchiveBytes().Word(9)), "unknown object reference" },
        CorruptCase { "UnknownClass", OneRowWith(ArchiveBytes().Word(0x8009)), "unknown class" },
        CorruptCase { "ClassZero", OneRowWith(ArchiveBytes().Word(0x8000)), "unknown class" },
        CorruptCase { "BigReferenceAhead",
            OneRowWith(ArchiveBytes().Word(0x7FFF).Dword(0x80001234)), "unknown class" },
        CorruptCase { "ReferenceToAnEmptiedRow",
            ArchiveBytes()
                .Word(0)
                .Dword(2)
                .NewClass("CGenericDataRow")
                .Dword(2)
                .NewClass("CGenericData")
                .Word(0)
                .Word(0) // cell 4, then null: row emptied
                .Word(0x8001)
                .Dword(1)
                .Word(4), // refers to cell 4
            "no longer exists" }),
    [](const ::testing::TestParamInfo<CorruptCase> &info) { return std::string(info.param.name); });

TEST(TableArchive, EveryTruncationFailsCleanly)
{
    CPivotedTableData source;
    source.SetCurrentKey(QStringLiteral("blue shoe"));
    FillExample(source);
    source.SetDouble(1, QStringLiteral("Raw"), 1.25);
    source.SetDateTime(1, QStringLiteral("At"), 45000.5);
    source.SetByte(2, QStringLiteral("Google #"), 4);
    const QByteArray withKey = source.SaveToBytes();
    // Every prefix, from empty to one byte short, must fail as truncated and leave no rows,
    // whichever record or payload it stops inside.
    for (qsizetype size = 0; size < withKey.size(); ++size) {
        CPivotedTableData table;
        FillExample(table);
        EXPECT_FALSE(table.LoadFromBytes(withKey.left(size))) << size;
        EXPECT_EQ(table.GetRowCount(), 0) << size;
        EXPECT_TRUE(table.LastError().contains(QLatin1String("truncated"))) << size;
    }
    CPivotedTableData whole;
    ASSERT_TRUE(whole.LoadFromBytes(withKey));
    // The complete stream must load, and saving it again must give the same bytes.
    EXPECT_EQ(whole.SaveToBytes(), withKey);

    // The plain body, read as a table without key, through a file.
    CGenericTableData plain;
    FillExample(plain);
    plain.SetLong(1, QStringLiteral("Links"), 12345);
    const QByteArray plainBytes = plain.SaveToBytes();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.bin"));
    // The same prefixes go through a file: each load must fail, record no file path, and name the
    // path in its message.
    for (qsizetype size = 0; size < plainBytes.size(); ++size) {
        ASSERT_TRUE(zvtest::WriteFileBytes(path, plainBytes.left(size)));
        CGenericTableData table;
        EXPECT_FALSE(table.LoadFromFile(path)) << size;
        EXPECT_TRUE(table.GetFilePath().isEmpty());
        EXPECT_TRUE(table.LastError().contains(path)) << table.LastError().toStdString();
    }
}

TEST(TableArchive, FilesRoundTripThroughTheBufferedDevicePath)
{
    // Cells that straddle the reader's buffer and texts larger than it.
    CGenericTableData table;
    // The text lengths cycle from 0 to 6 wide characters, so cells fall at shifting offsets and
    // some straddle the file reader's buffer; rows 5 and 6 then get texts larger than that buffer.
    for (int row = 0; row < 20000; ++row) {
        table.SetLong(row, QStringLiteral("N"), row);
        table.SetText(row, QStringLiteral("T"), QString(row % 7, QChar(0x4E00 + row % 50)));
        table.SetDouble(row, QStringLiteral("D"), row / 3.0);
    }
    table.SetText(5, QStringLiteral("T"), QString(300000, QLatin1Char('z')));
    table.SetText(6, QStringLiteral("T"), QString(70000, QChar(0x263A)));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.bin"));
    ASSERT_TRUE(table.SaveToFile(path)) << table.LastError().toStdString();
    // The file must hold exactly the bytes SaveToBytes gives, and loading it must record its path.
    EXPECT_EQ(zvtest::ReadFileBytes(path), table.SaveToBytes());

    CGenericTableData read;
    ASSERT_TRUE(read.LoadFromFile(path)) << read.LastError().toStdString();
    EXPECT_EQ(read.GetFilePath(), path);
    EXPECT_EQ(CellsOf(read), CellsOf(table));
    EXPECT_EQ(read.GetHeadings().Names(), table.GetHeadings().Names());
}

TEST(TableArchive, UnopenableFilesChangeNothing)
{
    QTemporaryDir dir;
    CGenericTableData table;
    FillExample(table);
    // A file that cannot be opened leaves the row and the empty file path as they were and sets a
    // message.
    EXPECT_FALSE(table.LoadFromFile(dir.filePath(QStringLiteral("missing.bin"))));
    EXPECT_EQ(table.GetRowCount(), 1);
    EXPECT_TRUE(table.GetFilePath().isEmpty());
    EXPECT_FALSE(table.LastError().isEmpty());

    // Saving into a folder that does not exist fails with a message as well.
    EXPECT_FALSE(table.SaveToFile(dir.filePath(QStringLiteral("no/such/folder/t.bin"))));
    EXPECT_FALSE(table.LastError().isEmpty());
}

TEST(TableArchive, SavingReplacesTheFileOnlyWhenComplete)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.bin"));
    CGenericTableData table;
    FillExample(table);
    ASSERT_TRUE(table.SaveToFile(path));
    table.SetText(1, QStringLiteral("Keyword"), QStringLiteral("second"));
    // The second save replaces the first, so the file holds the newer two-row table.
    ASSERT_TRUE(table.SaveToFile(path));
    EXPECT_EQ(zvtest::ReadFileBytes(path), table.SaveToBytes());
    // Only the file itself is left in the folder: no temporary files.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList { QStringLiteral("t.bin") });
}
