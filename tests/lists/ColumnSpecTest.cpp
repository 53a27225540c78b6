#include "lists/ColumnSpec.h"

#include <gtest/gtest.h>

using namespace zv;

namespace {

struct ListSpecCase
{
    const char *spec;
    QList<CListColumn> columns;
};

CListColumn Col(
    const char *name, int width, bool fixed = false, ColumnAlign align = ColumnAlign::Left)
{
    return CListColumn { QString::fromUtf8(name), width, fixed, align };
}

TEST(ListColumnSpec, ReadsEntriesWidthsAndFixedMarks)
{
    const ListSpecCase cases[] = {
        { "#:w80f,Anchor:w300,URL:w250",
            { Col("#", 80, true), Col("Anchor", 300), Col("URL", 250) } },
        { "URL", { Col("URL", 100) } },
        { "Site;Strength\tURL", { Col("Site", 100), Col("Strength", 100), Col("URL", 100) } },
        { ",,,URL,,,", { Col("URL", 100) } },
        { "A\r\nB\n\nC", { Col("A", 100), Col("B", 100), Col("C", 100) } },
        // Everything after the "f" of the width part is ignored in this dialect.
        { "Status:w20fh:Hot or Not!:5", { Col("Status", 20, true) } },
        // The header text ends at the first ":w"; a colon alone is part of it.
        { "Time: start:w40", { Col("Time: start", 40) } },
        // The width is the leading number: blanks and a sign allowed, no digits give 0.
        { "A:w 35px,B:w-7,C:w,D:wf,E:wabc",
            { Col("A", 35), Col("B", -7), Col("C", 0), Col("D", 0, true), Col("E", 0) } },
        // Alignment: a letter right after the width's digits, before or after the "f".
        { "Site:w250r,Strength:w100cf,Rank:w60fr,Note:w80x",
            { Col("Site", 250, false, ColumnAlign::Right),
                Col("Strength", 100, true, ColumnAlign::Center), Col("Rank", 60, true),
                Col("Note", 80) } },
        // Without digits there is no alignment.
        { "A:wr,B:w c", { Col("A", 0), Col("B", 0) } },
        { "", {} },
        { ";,\t", {} },
    };
    for (const ListSpecCase &c : cases) {
        EXPECT_EQ(ParseListColumnSpec(QString::fromUtf8(c.spec)), c.columns) << c.spec;
    }
}

// Rank columns sort rank 1 first on their first click (the table sort's "ascending" puts larger
// numbers first); the others keep the table sort's first direction.
TEST(ListColumnSpec, FirstSortDirectionPutsRankOneFirst)
{
    const std::pair<const char *, bool> cases[] = {
        { "Google #", false },
        { "Bing #", false },
        { "#", false },
        { "Rank", false },
        { "rank ", false },
        { "Strength", true },
        { "URL", true },
        { "Frequency", true },
        { "", true },
    };
    for (const auto &[name, ascending] : cases)
        EXPECT_EQ(FirstSortAscending(QString::fromUtf8(name)), ascending) << name;
}

TEST(ListColumnSpec, WritesWithAndWithoutWidths)
{
    const QList<CListColumn> columns { Col("#", 80, true), Col("Site", 250), Col("Gone", 0),
        Col("Strength", 100, true), Col("Negative", -3) };
    EXPECT_EQ(WriteListColumnSpec(columns, true),
        QStringLiteral("#:w80f,Site:w250,Gone,Strength:w100f,Negative"));
    EXPECT_EQ(WriteListColumnSpec(columns, false), QStringLiteral("#,Site,Gone,Strength,Negative"));
    EXPECT_EQ(WriteListColumnSpec({}, true), QString());
    // Trailing empty names leave no trailing commas.
    EXPECT_EQ(WriteListColumnSpec({ Col("A", 10), Col("", 0) }, true), QStringLiteral("A:w10"));
}

TEST(ListColumnSpec, RoundTripsWrittenSpecs)
{
    const char *specs[] = {
        "#:w80f,Anchor:w300,URL:w250",
        "#:w80f,Site:w250,Strength:w100f,Google #:w50f,Yahoo #:w50f,Bing #:w50f",
        "Rank:w80f,Keyword:w250",
        "#:w70f,URL:w285,PR:w50,Google Links:w100,Blekko Links:w90,Alexa Rank:w80,Alexa "
        "Links:w100f",
    };
    for (const char *spec : specs) {
        const QString text = QString::fromUtf8(spec);
        EXPECT_EQ(WriteListColumnSpec(ParseListColumnSpec(text), true), text);
    }
    // A column of width 0 is written without a width and comes back 100 wide.
    const QList<CListColumn> back
        = ParseListColumnSpec(WriteListColumnSpec({ Col("URL", 0, true) }, true));
    EXPECT_EQ(back, QList<CListColumn> { Col("URL", 100) });
}

TEST(ListColumnSpec, AlignmentIsWrittenAndReadBack)
{
    const QList<CListColumn> columns { Col("#", 80, true, ColumnAlign::Right),
        Col("Site", 250, false, ColumnAlign::Center), Col("Note", 120),
        Col("Gone", 0, false, ColumnAlign::Right) };
    const QString spec = WriteListColumnSpec(columns, true);
    EXPECT_EQ(spec, QStringLiteral("#:w80rf,Site:w250c,Note:w120,Gone:w100r"));
    QList<CListColumn> expected = columns;
    expected[3].width = 100; // a column of width 0 comes back 100 wide either way
    EXPECT_EQ(ParseListColumnSpec(spec), expected);
    // Without widths only the names.
    EXPECT_EQ(WriteListColumnSpec(columns, false), QStringLiteral("#,Site,Note,Gone"));
}

TEST(ListColumnSpec, NamesOfASpec)
{
    EXPECT_EQ(ColumnNamesOfSpec(QStringLiteral("#:w80f,Site:w250;Status:w20fh:Hot")),
        QStringLiteral("#,Site,Status"));
    EXPECT_EQ(ColumnNamesOfSpec(QString()), QString());
}

CReportColumn Report(const char *name, int width, bool fixed = false)
{
    CReportColumn column;
    column.name = QString::fromUtf8(name);
    column.width = width;
    column.fixed = fixed;
    return column;
}

TEST(ReportColumnSpec, ReadsFlagsTooltipsAndIcons)
{
    const QList<CReportColumn> columns = ParseReportColumnSpec(
        QStringLiteral("#:w30f,Status:w20fh:Hot or Not!:5,Title and Text:w250"));
    ASSERT_EQ(columns.size(), 3);
    EXPECT_EQ(columns.at(0), Report("#", 30, true));
    CReportColumn status = Report("Status", 20, true);
    status.hideCaption = true;
    status.tooltip = QStringLiteral("Hot or Not!");
    status.icon = 5;
    EXPECT_EQ(columns.at(1), status);
    EXPECT_EQ(columns.at(2), Report("Title and Text", 250));

    struct Case
    {
        const char *entry;
        CReportColumn column;
    };
    CReportColumn notSortable = Report("Count", 60);
    notSortable.sortable = false;
    CReportColumn extra = Report("Edit", 70);
    extra.extraFlag = true;
    CReportColumn bing = Report("Bing Rank", 20, true);
    bing.hideCaption = true;
    bing.tooltip = QStringLiteral("Bing Rank");
    bing.icon = 10;
    CReportColumn emptyTooltip = Report("Icon", 20);
    emptyTooltip.icon = 3;
    const Case cases[] = {
        { "Plain", Report("Plain", 50) }, // no attributes: w50
        { "Bare:", Report("Bare", 0) }, // empty attributes: width 0
        { "Count:w60ns", notSortable }, { "Edit:w70e", extra },
        { "Bing Rank:w20fh:Bing Rank:10", bing },
        { "Icon:w20::x3y", emptyTooltip }, // icon reduced to its digits
        { "Odd:w1.5", Report("Odd", 1) }, // "." ends the leading digits
        { "Spaced:w 1 2", Report("Spaced", 12) }, // other characters are removed first
    };
    for (const Case &c : cases) {
        const QList<CReportColumn> parsed = ParseReportColumnSpec(QString::fromUtf8(c.entry));
        ASSERT_EQ(parsed.size(), 1) << c.entry;
        EXPECT_EQ(parsed.at(0), c.column) << c.entry;
    }
    // Only commas separate entries; runs count as one.
    EXPECT_EQ(ParseReportColumnSpec(QStringLiteral(",,A;B,,")).size(), 1);
}

TEST(ReportColumnSpec, RoundTripsBuiltInSpecs)
{
    const QString ads = QStringLiteral(
        "#:w30f,Status:w20fh:Hot or Not!:5,Title and Text:w250,Display URL:w200,Google "
        "Rank:w20fh:Google Rank:0,Yahoo Rank:w20fh:Yahoo Rank:1,Bing Rank:w20fh:Bing "
        "Rank:10,Landing URL:w300");
    const QList<CReportColumn> columns = ParseReportColumnSpec(ads);
    EXPECT_EQ(WriteReportColumnSpec(columns), ads);
    EXPECT_EQ(ParseReportColumnSpec(WriteReportColumnSpec(columns)), columns);

    CReportColumn all = Report("All", 9, true);
    all.extraFlag = true;
    all.hideCaption = true;
    all.sortable = false;
    all.icon = 0;
    EXPECT_EQ(ParseReportColumnSpec(WriteReportColumnSpec({ all })), QList<CReportColumn> { all });
}

} // namespace
