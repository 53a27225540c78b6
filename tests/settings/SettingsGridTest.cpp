/*
 * Checks BuildSettingsGrid, which turns the settings dialog's name, type and default rows into
 * grid items, and WriteSettingsGridValue, which stores an edited value under the item's section
 * and key. Category rows open sections named by their caption with the markup stripped, and rows
 * before any category fall in "Settings". A number default may carry a minimum and a maximum. One
 * test ties the program's own table to the defaults the program reads, and the fixture supplies a
 * temporary store for the writes.
 */
#include "settings/SettingsGrid.h"

#include "support/TempSettingsTest.h"

#include <gtest/gtest.h>

using namespace zv;

namespace {

// The fourth field is left empty; only the name, type and default matter to these tests.
SettingsDialogRow Row(const char *name, const char *type, const char *def = "")
{
    return { QString::fromUtf8(name), QString::fromUtf8(type), QString::fromUtf8(def), QString() };
}

TEST(SettingsGrid, RowsBecomeItemsUnderTheirCategory)
{
    // The rows cover each type and default form the builder parses, plus a type it does not know.
    const QList<SettingsDialogRow> rows {
        Row("Before", "bool", "0"),
        Row("First <b>Group</b>", "CATEGORY"),
        Row("Refresh", "number", "1440"),
        Row("Bounded", "number", "5:1:10"),
        Row("Only min", "number", "7:3"),
        Row("Not a number", "number", " -x"),
        Row("Signed", "number", " -12abc"),
        Row("On", "bool", "1"),
        Row("Yes text", "bool", "yes"),
        Row("Empty", "bool", ""),
        Row("Off", "BOOL", "0"),
        Row("Caption <i>note</i>  here", "text", "dflt"),
        Row("Ignored", "colour", "red"),
    };
    const QList<SettingsGridItem> items = BuildSettingsGrid(rows);
    struct Expect
    {
        const char *caption;
        SettingsGridItem::Kind kind;
        const char *section;
        const char *key;
        int defaultNumber;
        int minimum;
        int maximum;
    };
    using K = SettingsGridItem::Kind;
    // Traced cases: "5:1:10" gives default 5, minimum 1 and maximum 10, while "7:3" keeps 7 but
    // sets no minimum. " -12abc" reads its leading signed digits as -12, and " -x" gives 0. A bool
    // is 0 only for "0", so "yes" and an empty default both give 1. "BOOL" is matched without
    // regard to case. The "colour" row yields no item. A key drops tags and folds the double space
    // into one.
    const Expect expected[] = {
        { "Before", K::Bool, "Settings", "Before", 0, 0, 0 },
        { "First <b>Group</b>", K::Category, "First Group", "", 0, 0, 0 },
        { "Refresh", K::Number, "First Group", "Refresh", 1440, 0, 0 },
        { "Bounded", K::Number, "First Group", "Bounded", 5, 1, 10 },
        { "Only min", K::Number, "First Group", "Only min", 7, 0, 0 },
        { "Not a number", K::Number, "First Group", "Not a number", 0, 0, 0 },
        { "Signed", K::Number, "First Group", "Signed", -12, 0, 0 },
        { "On", K::Bool, "First Group", "On", 1, 0, 0 },
        { "Yes text", K::Bool, "First Group", "Yes text", 1, 0, 0 },
        { "Empty", K::Bool, "First Group", "Empty", 1, 0, 0 },
        { "Off", K::Bool, "First Group", "Off", 0, 0, 0 },
        { "Caption <i>note</i>  here", K::Text, "First Group", "Caption note here", 0, 0, 0 },
    };
    ASSERT_EQ(items.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].caption);
        const SettingsGridItem &item = items.at(qsizetype(i));
        EXPECT_EQ(item.caption.toStdString(), expected[i].caption);
        EXPECT_EQ(item.kind, expected[i].kind);
        EXPECT_EQ(item.section.toStdString(), expected[i].section);
        EXPECT_EQ(item.key.toStdString(), expected[i].key);
        EXPECT_EQ(item.defaultNumber, expected[i].defaultNumber);
        EXPECT_EQ(item.minimum, expected[i].minimum);
        EXPECT_EQ(item.maximum, expected[i].maximum);
    }
    // Text items keep their default in defaultText rather than defaultNumber.
    EXPECT_EQ(items.last().defaultText, QStringLiteral("dflt"));
}

TEST(SettingsGrid, TheProgramsTableHasItsNineteenRows)
{
    const QList<SettingsGridItem> items = BuildSettingsGrid(SettingsDialogRows());
    // The program's table has nineteen rows, and each becomes an item, so every row has a type the
    // builder knows.
    ASSERT_EQ(items.size(), 19);
    EXPECT_EQ(items.at(1).key, QStringLiteral("Web Visibility Refresh (Minutes)"));
    EXPECT_EQ(items.at(1).defaultNumber, 1440);
    EXPECT_EQ(items.at(4).key, QStringLiteral("Max Page Bytes"));
    EXPECT_EQ(items.at(4).minimum, 0);
    EXPECT_EQ(items.at(5).key, QStringLiteral("Result Depth"));
    EXPECT_EQ(items.at(5).defaultNumber, 100);
    EXPECT_EQ(items.at(5).minimum, 10);
    EXPECT_EQ(items.at(5).maximum, 100);
    EXPECT_EQ(items.at(18).section, QStringLiteral("PDF Custom Text"));
    EXPECT_EQ(items.at(18).defaultText, QStringLiteral("SEO Report."));
    // The dialog shows the defaults that the program reads.
    for (const SettingsGridItem &item : items) {
        if (item.kind == SettingsGridItem::Kind::Bool
            || item.kind == SettingsGridItem::Kind::Number)
            EXPECT_EQ(item.defaultNumber, DefaultInt(item.section, item.key))
                << item.key.toStdString();
    }
}

class SettingsGridWrites : public zvtest::TempSettingsTest
{
};

TEST_F(SettingsGridWrites, ValueIsWrittenUnderTheCleanedSectionAndKeyByType)
{
    const QList<SettingsGridItem> items = BuildSettingsGrid({
        Row("Settings", "category"),
        Row("Show Web Screen Snaps", "bool", "1"),
        Row("Web Visibility Refresh (Minutes)", "number", "1440"),
        Row("PDF <x>Custom</x> Text", "category"),
        Row("Watermark", "text", "SEO Report."),
    });
    // The name is given in lower case, so items are found by caption without regard to case.
    WriteSettingsGridValue(*m_store, items, QStringLiteral("show web screen snaps"), false);
    WriteSettingsGridValue(*m_store, items, QStringLiteral("Web Visibility Refresh (Minutes)"), 60);
    WriteSettingsGridValue(*m_store, items, QStringLiteral("Watermark"), QStringLiteral("Draft"));
    // Writing to a category name stores nothing, as the last check confirms.
    WriteSettingsGridValue(*m_store, items, QStringLiteral("Settings"), QStringLiteral("no"));
    EXPECT_EQ(
        m_store->GetInt(QStringLiteral("Settings"), QStringLiteral("Show Web Screen Snaps"), 7), 0);
    EXPECT_EQ(m_store->GetInt(QStringLiteral("Settings"),
                  QStringLiteral("Web Visibility Refresh (Minutes)"), 7),
        60);
    // The section is the category caption with its tags removed.
    EXPECT_EQ(m_store->GetText(QStringLiteral("PDF Custom Text"), QStringLiteral("Watermark"), {}),
        QStringLiteral("Draft"));
    EXPECT_FALSE(m_store->HasValue(QStringLiteral("Settings"), QStringLiteral("Settings")));
}

} // namespace
