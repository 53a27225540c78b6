
/*
 * Tests the helpers for keyword lines of the form count*phrase. They split a line into its phrase,
 * its count text and its numeric count, map header names to columns, sort lines by a column, and
 * load a newline-separated list with the highest counts first. The number parsed from the text
 * before the first star drives both the Frequency sort and the loaded order.
 */
#include "page/KeywordLines.h"

#include <gtest/gtest.h>

using namespace zv;

namespace {

QString U(const char *text)
{
    return QString::fromUtf8(text);
}

// Builds a QStringList from UTF-8 literals, so expected orders read as plain lists.
QStringList Lines(std::initializer_list<const char *> lines)
{
    QStringList list;
    for (const char *line : lines)
        list.append(U(line));
    return list;
}

} // namespace

// The frequency text keeps its leading zeros, and the count is its numeric value. No star, or
// nothing before the star, gives empty text and count 0. A count too large is capped at
// 9999999999, while its text stays whole.
TEST(KeywordLines, CellTexts)
{
    struct Case
    {
        const char *line;
        const char *phrase;
        const char *frequency;
        qint64 count;
    };
    const Case cases[] = {
        { "002*Red Shoes", "Red Shoes", "2", 2 },
        { "1200*Shoes", "Shoes", "1200", 1200 },
        { "010*A*B", "A*B", "10", 10 }, // the first "*" separates
        { "000*Odd", "Odd", "0", 0 },
        { "*Bare", "Bare", "", 0 },
        { "No Count", "No Count", "", 0 },
        { "99999999999999999999*Huge", "Huge", "99999999999999999999", 9999999999 },
    };
    for (const Case &c : cases) {
        const QString line = U(c.line);
        EXPECT_EQ(KeywordLinePhrase(line), U(c.phrase)) << c.line;
        EXPECT_EQ(KeywordLineFrequency(line), U(c.frequency)) << c.line;
        EXPECT_EQ(KeywordLineCount(line), c.count) << c.line;
    }
    // The Number cell ignores the line and shows the row index plus one, so index 4 gives 5.
    EXPECT_EQ(KeywordLineCell(U("003*Red"), 4, KeywordLineColumn::Number), U("5"));
    EXPECT_EQ(KeywordLineCell(U("003*Red"), 4, KeywordLineColumn::Keyword), U("Red"));
    EXPECT_EQ(KeywordLineCell(U("003*Red"), 4, KeywordLineColumn::Frequency), U("3"));
}

// Header names match in any case, and "#" maps to Number. An unknown name returns false.
TEST(KeywordLines, ColumnsByHeaderText)
{
    KeywordLineColumn column = KeywordLineColumn::Number;
    EXPECT_TRUE(KeywordLineColumnByName(U("keyword"), column));
    EXPECT_EQ(column, KeywordLineColumn::Keyword);
    EXPECT_TRUE(KeywordLineColumnByName(U("FREQUENCY"), column));
    EXPECT_EQ(column, KeywordLineColumn::Frequency);
    EXPECT_TRUE(KeywordLineColumnByName(U("#"), column));
    EXPECT_EQ(column, KeywordLineColumn::Number);
    EXPECT_FALSE(KeywordLineColumnByName(U("URL"), column));
}

// Sorts the same five lines by each column in both directions. Each descending list is the exact
// reverse of its ascending one.
TEST(KeywordLines, SortRules)
{
    const QStringList lines
        = Lines({ "002*shoes", "010*Red", "1000*Big", "002*Apple Pie", "999*z" });
    struct Case
    {
        KeywordLineColumn column;
        bool ascending;
        QStringList expected;
    };
    const Case cases[] = {
        // Phrases ignoring case.
        { KeywordLineColumn::Keyword, true,
            Lines({ "002*Apple Pie", "1000*Big", "010*Red", "002*shoes", "999*z" }) },
        { KeywordLineColumn::Keyword, false,
            Lines({ "999*z", "002*shoes", "010*Red", "1000*Big", "002*Apple Pie" }) },
        // Counts as numbers (1000 above 999), equal counts by the whole line.
        { KeywordLineColumn::Frequency, true,
            Lines({ "002*Apple Pie", "002*shoes", "010*Red", "999*z", "1000*Big" }) },
        { KeywordLineColumn::Frequency, false,
            Lines({ "1000*Big", "999*z", "010*Red", "002*shoes", "002*Apple Pie" }) },
        // "#" by line length, stable for equal lengths.
        { KeywordLineColumn::Number, true,
            Lines({ "999*z", "010*Red", "1000*Big", "002*shoes", "002*Apple Pie" }) },
        { KeywordLineColumn::Number, false,
            Lines({ "002*Apple Pie", "002*shoes", "1000*Big", "010*Red", "999*z" }) },
    };
    for (const Case &c : cases) {
        // Copied fresh each time, because SortKeywordLines reorders the list in place.
        QStringList sorted = lines;
        SortKeywordLines(sorted, c.column, c.ascending);
        EXPECT_EQ(sorted, c.expected) << int(c.column) << " " << c.ascending;
    }
}

// Loading drops the empty line and puts 1000 first. Of the two count-2 lines, Red Shoes comes
// before Red, the reverse of their input order.
TEST(KeywordLines, LoadedHighestCountFirst)
{
    EXPECT_EQ(LoadSortedKeywordLines(U("002*Red\n002*Red Shoes\n\n1000*Shoes\n003*z\n")),
        Lines({ "1000*Shoes", "003*z", "002*Red Shoes", "002*Red" }));
    EXPECT_TRUE(LoadSortedKeywordLines(QString()).isEmpty());
}
