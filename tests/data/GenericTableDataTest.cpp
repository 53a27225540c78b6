/*
 * Checks the behaviour of CGenericTableData on its own. Columns are found by name ignoring case.
 * Rows are added only at the row count, and rows written before later columns existed stay short.
 * Lookups match on kind and payload, and text follows the default locale. Sorting is compared
 * against a reference shell sort, rows are deleted highest index first, and copying writes
 * tab-separated text through an installed clipboard writer. Helpers fill one text column row by
 * row, read a column back as text, and switch the default locale for the length of one scope.
 */
#include "data/GenericTableData.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <vector>

using namespace zv;

namespace {

const QString kUrl = QStringLiteral("URL");

// A table with one text column holding `texts`, one row each.
void FillTexts(CGenericTableData &table, const QString &column, const QStringList &texts)
{
    // Writing at the current row count appends a row, so each text lands in a new row.
    for (const QString &text : texts)
        table.SetText(table.GetRowCount(), column, text);
}

QStringList ColumnTexts(const CGenericTableData &table, const QString &column)
{
    QStringList texts;
    for (int row = 0; row < table.GetRowCount(); ++row)
        texts.append(table.GetText(row, column));
    return texts;
}

// Sets the default locale for one test.
class LocaleGuard
{
public:
    // m_saved is built before this body runs, so it holds the previous default locale, which the
    // destructor puts back.
    explicit LocaleGuard(const QLocale &locale) { QLocale::setDefault(locale); }
    ~LocaleGuard() { QLocale::setDefault(m_saved); }

private:
    QLocale m_saved;
};

} // namespace

TEST(GenericTable, ColumnsAreFoundIgnoringCaseAndKeepTheirFirstSpelling)
{
    CGenericTableData table;
    EXPECT_TRUE(table.AddColumn(QStringLiteral("Raw Strength")));
    // A name that differs only in case counts as the same column and is refused, as is an empty
    // name.
    EXPECT_FALSE(table.AddColumn(QStringLiteral("RAW strength")));
    EXPECT_FALSE(table.AddColumn(QString()));
    EXPECT_EQ(table.FindColumn(u"raw STRENGTH"), 0);
    EXPECT_EQ(table.FindColumn(u""), -1);
    EXPECT_EQ(table.GetColumnName(0), QStringLiteral("Raw Strength"));
    // Out-of-range indexes give an empty name instead of failing.
    EXPECT_EQ(table.GetColumnName(1), QString());
    EXPECT_EQ(table.GetColumnName(-1), QString());
}

TEST(GenericTable, SetValueAppendsExactlyOneRowAtTheRowCount)
{
    CGenericTableData table;
    EXPECT_TRUE(table.SetLong(0, QStringLiteral("A"), 1));
    EXPECT_EQ(table.GetRowCount(), 1);
    EXPECT_TRUE(table.SetLong(1, QStringLiteral("a"), 2));
    EXPECT_EQ(table.GetRowCount(), 2);
    // Only index 2, the row count, may append a row; index 3 is one past it and fails, as does -1.
    EXPECT_FALSE(table.SetLong(3, QStringLiteral("B"), 3));
    EXPECT_FALSE(table.SetLong(-1, QStringLiteral("A"), 3));
    EXPECT_EQ(table.GetRowCount(), 2);
    EXPECT_EQ(table.FindColumn(u"B"), 1); // the column was still added
    // An empty column name fails without touching the table.
    EXPECT_FALSE(table.SetLong(0, QString(), 3));
}

TEST(GenericTable, ShortRowsReadEmptyAndGrowOnWrite)
{
    CGenericTableData table;
    table.SetText(0, QStringLiteral("A"), QStringLiteral("a"));
    table.AddColumn(QStringLiteral("B"));
    table.AddColumn(QStringLiteral("C"));
    // Row 0 was written when only column A existed and does not grow when B and C are added.
    EXPECT_EQ(table.GetRow(0)->GetSize(), 1);
    EXPECT_TRUE(table.GetValue(0, u"C").IsEmpty());
    EXPECT_TRUE(table.GetValue(5, u"A").IsEmpty());
    EXPECT_EQ(table.GetText(0, u"missing"), QString());
    // A new row has a cell for every column, here three.
    EXPECT_EQ(table.AddRow()->GetSize(), 3);
    // Writing a later column of a short row grows it to full size, and the cells in between (B)
    // are empty.
    table.SetByte(0, QStringLiteral("C"), 9);
    EXPECT_EQ(table.GetRow(0)->GetSize(), 3);
    EXPECT_TRUE(table.GetValue(0, u"B").IsEmpty());
    // Inserting at the top shifts the old row 0 to index 1.
    EXPECT_EQ(table.InsertRowAtTop()->GetSize(), 3);
    EXPECT_EQ(table.GetValue(1, u"C"), CGenericData::Byte(9));
}

TEST(GenericTable, FindRowMatchesKindAndPayload)
{
    CGenericTableData table;
    table.SetLong(0, QStringLiteral("N"), 5);
    table.SetShort(1, QStringLiteral("N"), 5);
    table.SetText(2, QStringLiteral("N"), QStringLiteral("Abc"));
    EXPECT_EQ(table.FindRow(u"n", CGenericData::Long(5)), 0);
    // Long 5 and Short 5 are different values, so each search finds only the row of its own kind.
    EXPECT_EQ(table.FindRow(u"N", CGenericData::Short(5)), 1);
    EXPECT_EQ(table.FindRow(u"N", CGenericData::Byte(5)), -1);
    EXPECT_EQ(table.FindRow(u"N", CGenericData()), -1);
    EXPECT_EQ(table.FindRow(u"X", CGenericData::Long(5)), -1);
    EXPECT_EQ(table.FindRowByText(u"N", QStringLiteral("Abc")), 2);
    EXPECT_EQ(table.FindRowByText(u"N", QStringLiteral("abc")), -1);
    EXPECT_EQ(table.FindRowNoCase(u"N", QStringLiteral("aBC")), 2);
    // The no-case search compares text forms, so "5" finds the Long in row 0; row 1 also holds a 5
    // but comes later.
    EXPECT_EQ(table.FindRowNoCase(u"N", QStringLiteral("5")), 0);
    EXPECT_EQ(table.FindRowNoCase(u"N", QString()), -1);

    // A text written over a number replaces the kind.
    table.SetText(0, QStringLiteral("N"), QStringLiteral("5"));
    // After the overwrite, row 0 no longer holds a Long.
    EXPECT_EQ(table.FindRow(u"N", CGenericData::Long(5)), -1);
    EXPECT_EQ(table.FindRowByText(u"N", QStringLiteral("5")), 0);
}

TEST(GenericTable, FindRowByUrlDropsOneTrailingSlash)
{
    CGenericTableData table;
    FillTexts(table, kUrl,
        { QStringLiteral("http://a.com"), QStringLiteral("http://b.com/"),
            QStringLiteral("http://c.com/x") });
    const struct
    {
        const char *search;
        int row;
    } cases[] = {
        { "http://a.com", 0 },
        { "http://a.com/", 0 },
        { "http://a.com//", -1 },
        { "http://b.com/", 1 },
        { "http://b.com//", 1 },
        { "http://b.com", -1 },
        { "http://c.com/x/", 2 },
        { "http://C.com/x", -1 },
        { "", -1 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(table.FindRowByUrl(kUrl, QString::fromUtf8(c.search)), c.row) << c.search;
}

TEST(GenericTable, GetTextFollowsTheLocale)
{
    CGenericTableData table;
    table.SetLong(0, QStringLiteral("N"), 1234567);
    table.SetDouble(0, QStringLiteral("R"), 0.1 + 0.2);
    table.SetDouble(1, QStringLiteral("R"), -2.5);
    table.SetDateTime(0, QStringLiteral("D"), QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    table.SetDateTime(1, QStringLiteral("D"), QDateTime(QDate(2024, 3, 5), QTime(14, 30)));
    table.SetText(0, QStringLiteral("T"), QStringLiteral("as is"));
    table.SetValue(0, QStringLiteral("E"), CGenericData());

    {
        const LocaleGuard german(QLocale(QLocale::German, QLocale::Germany));
        const QLocale locale;
        // Long values get no group separators even in a locale that has them.
        EXPECT_EQ(table.GetText(0, u"N"), QStringLiteral("1234567"));
        // The double's text uses the locale's decimal separator and comes out rounded, so 0.1 +
        // 0.2 reads as "0,3".
        EXPECT_EQ(table.GetText(0, u"R"), QStringLiteral("0,3"));
        EXPECT_EQ(table.GetText(1, u"R"), QStringLiteral("-2,5"));
        EXPECT_EQ(table.GetText(0, u"D"), locale.toString(QDate(2024, 3, 5), QLocale::ShortFormat));
        // A date-time shows the date alone at midnight; otherwise it shows the date, a space and
        // the short time.
        EXPECT_EQ(table.GetText(1, u"D"),
            locale.toString(QDate(2024, 3, 5), QLocale::ShortFormat) + QLatin1Char(' ')
                + locale.toString(QTime(14, 30), QLocale::ShortFormat));
        EXPECT_EQ(table.GetText(0, u"T"), QStringLiteral("as is"));
        EXPECT_EQ(table.GetText(0, u"E"), QString());
    }
    const LocaleGuard english(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(table.GetText(0, u"N"), QStringLiteral("1234567"));
    EXPECT_EQ(table.GetText(0, u"R"), QStringLiteral("0.3"));
    // Doubles print with up to 15 significant digits.
    EXPECT_EQ(CGenericData::Double(1.0 / 3.0).ToText(), QStringLiteral("0.333333333333333"));
    EXPECT_EQ(
        CGenericData::DateTime(0.0).ToDateTime(), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    // Day numbers count from the day 0 checked just above. For a negative number the whole part
    // picks the day and the fraction, taken as positive, the time: -1.25 is one day before day 0
    // at 06:00.
    EXPECT_EQ(
        CGenericData::DateTime(-1.25).ToDateTime(), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
    EXPECT_DOUBLE_EQ(DateTimeToDays(QDateTime(QDate(1899, 12, 29), QTime(6, 0))), -1.25);
    // The whole days plus 0.75 of a day for 18:00.
    EXPECT_DOUBLE_EQ(DateTimeToDays(QDateTime(QDate(2000, 1, 1), QTime(18, 0))), 36526.75);
}

TEST(GenericTable, SortByColumnAscendingPutsLargeNumbersAndEarlyTextsFirst)
{
    CGenericTableData table;
    table.SetLong(0, QStringLiteral("N"), 3);
    table.SetLong(1, QStringLiteral("N"), 10);
    table.SetLong(2, QStringLiteral("N"), 2);
    table.SetValue(3, QStringLiteral("N"), CGenericData());
    // Numbers sort by value with the largest first when ascending, so 10 comes before 3. The empty
    // cell comes last, and the column name is matched ignoring case.
    table.SortByColumn(u"n", true);
    EXPECT_EQ(ColumnTexts(table, QStringLiteral("N")),
        QStringList({ QStringLiteral("10"), QStringLiteral("3"), QStringLiteral("2"), QString() }));
    table.SortByColumn(u"N", false);
    // Descending reverses the whole order, the empty cell included.
    EXPECT_EQ(ColumnTexts(table, QStringLiteral("N")),
        QStringList({ QString(), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("10") }));

    CGenericTableData texts;
    FillTexts(texts, QStringLiteral("T"),
        { QStringLiteral("b"), QStringLiteral("A"), QStringLiteral("c") });
    texts.SortByColumn(u"T", true);
    EXPECT_EQ(ColumnTexts(texts, QStringLiteral("T")),
        QStringList({ QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("c") }));
    texts.SortByColumn(u"T", false);
    EXPECT_EQ(ColumnTexts(texts, QStringLiteral("T")),
        QStringList({ QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("A") }));

    // Missing cells (short rows) after empty ones, after present ones.
    CGenericTableData mixed;
    mixed.AddColumn(QStringLiteral("X"));
    // Row 0 gets a cell under Key, making it a column; RemoveAll below then leaves row 0 with no
    // cells at all.
    mixed.SetText(0, QStringLiteral("Key"), QStringLiteral("m"));
    mixed.SetValue(1, QStringLiteral("Y"), CGenericData()); // row 1 has no cell for "Y"...
    mixed.SetDateTime(2, QStringLiteral("Y"), 45000.0);
    mixed.SetDateTime(3, QStringLiteral("Y"), 45001.5);
    mixed.GetRow(0)->RemoveAll();
    mixed.SortByColumn(u"Y", true);
    // Ascending puts the later date-time first, then the row whose cell is present but empty, then
    // the row with no cell.
    EXPECT_EQ(mixed.GetValue(0, u"Y"), CGenericData::DateTime(45001.5));
    EXPECT_EQ(mixed.GetValue(1, u"Y"), CGenericData::DateTime(45000.0));
    EXPECT_EQ(mixed.GetRow(2)->GetSize(), 3); // the empty cell
    EXPECT_EQ(mixed.GetRow(3)->GetSize(), 0); // the missing one

    // An unknown column leaves the order alone.
    FillTexts(texts, QStringLiteral("T"), { QStringLiteral("a") });
    const QStringList before = ColumnTexts(texts, QStringLiteral("T"));
    texts.SortByColumn(u"nothing", true);
    EXPECT_EQ(ColumnTexts(texts, QStringLiteral("T")), before);
}

namespace {

struct Item
{
    int key;
    int id;
};

// The sort as its description reads: gaps 1, 4, 13, ...; start with the first gap above the
// count; before every pass divide by three; skip gaps not below the count; last pass gap 1;
// move each element down while it compares below the element one gap lower.
std::vector<int> ReferenceOrder(std::vector<Item> items, int (*compare)(const Item &, const Item &))
{
    // Grows the gap through 1, 4, 13, 40, ... until it passes the count. For 14 items it stops at
    // 40 and the passes use 13, 4 and 1; for 13 items the gap of 13 is skipped, since it is not
    // below the count.
    std::vector<size_t> gaps;
    size_t gap = 1;
    while (gap <= items.size())
        gap = gap * 3 + 1;
    do {
        gap /= 3;
        gaps.push_back(gap);
    } while (gap > 1);
    for (size_t g : gaps) {
        // With zero or one item the only gaps are 0 or 1, both skipped, so nothing moves.
        if (g == 0 || g >= items.size())
            continue;
        for (size_t start = g; start < items.size(); ++start) {
            size_t position = start;
            while (position >= g) {
                const size_t below = position - g;
                // The move stops at equal keys, which fixes how equal keys end up; the sort is not
                // stable, so the exact ids are compared.
                if (compare(items[position], items[below]) >= 0)
                    break;
                const Item moving = items[position];
                items[position] = items[below];
                items[below] = moving;
                position = below;
            }
        }
    }
    std::vector<int> ids;
    for (const Item &item : items)
        ids.push_back(item.id);
    return ids;
}

int CompareKeys(const Item &a, const Item &b)
{
    // Keys are 0 to 4, so the difference cannot overflow.
    return a.key - b.key;
}

class ItemArray : public CSortableObArray<Item>
{
public:
    // The array takes ownership of a heap copy of each item.
    void Add(Item item) { AppendItem(std::make_unique<Item>(item)); }
    std::vector<int> Ids() const
    {
        std::vector<int> ids;
        for (int i = 0; i < GetSize(); ++i)
            ids.push_back(GetAt(i)->id);
        return ids;
    }
};

} // namespace

TEST(GenericTable, ShellSortOrdersEqualKeysAsDescribed)
{
    QRandomGenerator random(42);
    // The counts sit on both sides of the gap boundaries 4, 13 and 40, with 0 and 1 as empty
    // cases. The fixed seed makes every run use the same keys.
    for (int count : { 0, 1, 2, 3, 4, 5, 13, 14, 40, 41, 100, 307, 1000 }) {
        std::vector<Item> items;
        ItemArray array;
        CGenericTableData table;
        for (int i = 0; i < count; ++i) {
            const Item item { static_cast<int>(random.bounded(5)), i };
            items.push_back(item);
            array.Add(item);
            // Only five distinct keys, so most counts have many equal keys, where the exact sort
            // order shows.
            table.SetShort(i, QStringLiteral("Key"), static_cast<qint16>(-item.key));
            table.SetLong(i, QStringLiteral("Id"), i);
        }
        const std::vector<int> expected = ReferenceOrder(items, &CompareKeys);
        array.Sort(&CompareKeys);
        EXPECT_EQ(array.Ids(), expected) << count;

        // SortByColumn ascending puts the largest first: negated keys give the same order.
        table.SortByColumn(u"Key", true);
        std::vector<int> tableIds;
        for (int row = 0; row < count; ++row)
            tableIds.push_back(static_cast<int>(table.GetValue(row, u"Id").ToInt64()));
        EXPECT_EQ(tableIds, expected) << count;
    }
}

namespace {

class RecordingTable : public CGenericTableData
{
public:
    // Records each index before deleting, so the test sees the order DeleteRows uses.
    bool DeleteRow(int index) override
    {
        deleted.append(index);
        return CGenericTableData::DeleteRow(index);
    }
    // Records every change notification from the moment the table is built.
    void OnDataChanged(int hint) override { hints.append(hint); }

    QList<int> deleted;
    QList<int> hints;
};

} // namespace

TEST(GenericTable, DeleteRowsGoesFromTheHighestIndexDown)
{
    RecordingTable table;
    FillTexts(table, QStringLiteral("T"),
        { QStringLiteral("r0"), QStringLiteral("r1"), QStringLiteral("r2"), QStringLiteral("r3"),
            QStringLiteral("r4") });
    // Deleting from the highest index down keeps the lower indexes still to be deleted pointing at
    // the same rows. The return value is the number of rows deleted.
    EXPECT_EQ(table.DeleteRows({ 1, 3, 2 }), 3);
    EXPECT_EQ(table.deleted, QList<int>({ 3, 2, 1 }));
    EXPECT_EQ(ColumnTexts(table, QStringLiteral("T")),
        QStringList({ QStringLiteral("r0"), QStringLiteral("r4") }));

    table.deleted.clear();
    // Duplicates are deleted once and out-of-range indexes are ignored, so only row 0 goes.
    EXPECT_EQ(table.DeleteRows({ 0, 0, 7, -1 }), 1);
    EXPECT_EQ(ColumnTexts(table, QStringLiteral("T")), QStringList({ QStringLiteral("r4") }));
    EXPECT_FALSE(table.DeleteRow(1));

    // Clear(false) empties the rows but keeps the columns; Clear(true) removes both.
    table.Clear(false);
    EXPECT_EQ(table.GetRowCount(), 0);
    EXPECT_EQ(table.GetColumnCount(), 1);
    // hints holds every notification since the table was built, so the fills and deletions above
    // sent none; only Clear(false) did, with hint 1.
    EXPECT_EQ(table.hints, QList<int>({ 1 }));
    table.Clear(true);
    EXPECT_EQ(table.GetColumnCount(), 0);
}

TEST(GenericTable, CopyTextIsTabSeparatedWithCrLfAfterEveryRow)
{
    const LocaleGuard english(QLocale(QLocale::English, QLocale::UnitedStates));
    QString clipboard = QStringLiteral("untouched");
    int writes = 0;
    // The lambda replaces the clipboard for this test, recording the text and counting the writes.
    InstallClipboardWriter([&](const QString &text) {
        clipboard = text;
        ++writes;
    });

    CGenericTableData table;
    // An empty table copies nothing: it returns 0 and never calls the writer.
    EXPECT_EQ(table.CopyToClipboard(QStringLiteral("#;URL")), 0);
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(clipboard, QStringLiteral("untouched"));

    FillTexts(table, kUrl,
        { QStringLiteral("http://a/"), QStringLiteral("http://b/"), QStringLiteral("http://c/") });
    table.SetDouble(1, QStringLiteral("Raw Strength"), 2.5);
    // The return value counts cells: three rows of two columns. "#" is the row's 1-based number.
    EXPECT_EQ(table.CopyToClipboard(QStringLiteral("#;URL")), 6);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(clipboard, QStringLiteral("1\thttp://a/\r\n2\thttp://b/\r\n3\thttp://c/\r\n"));

    // Separators CR, LF, TAB, ";" and ","; empty pieces dropped; "#" exact; unknown columns empty.
    const CClipboardText text
        = table.CopyRowsText(QStringLiteral(",raw strength\r\n#\tNope;;url,"), { 2, 1, 9 });
    // The spec splits into raw strength, #, Nope and url. Row 9 does not exist and is left out, so
    // two rows of four cells make 8, with the rows in the order given.
    EXPECT_EQ(text.cellCount, 8);
    EXPECT_EQ(text.text, QStringLiteral("\t3\t\thttp://c/\r\n2.5\t2\t\thttp://b/\r\n"));
    // The trailing space keeps "# " from being the row number, so it is an unknown column: one
    // empty cell, and the text is just the CRLF.
    EXPECT_EQ(table.CopyRowsToClipboard(QStringLiteral("# "), { 0 }), 1);
    EXPECT_EQ(clipboard, QStringLiteral("\r\n")); // "# " is a column name, not the row number
    // Removes the test's writer so that later tests no longer write into this test's local
    // variables.
    InstallClipboardWriter({});
}
