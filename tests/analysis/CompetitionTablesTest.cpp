#include "SyntheticPages.h"

#include "analysis/CompetitionTables.h"
#include "analysis/KeywordSelection.h"
#include "analysis/Suggestions.h"
#include "data/SearchResultTableData.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zv;
using zvtest::PageResult;

namespace {

const QString kKeyword = QStringLiteral("red shoes");

QString U(const char *text)
{
    return QString::fromUtf8(text);
}

// One item's row in a top list, read by column.
struct Item
{
    const CGenericTableData &table;
    int row;

    bool Exists() const { return row >= 0; }
    double Raw() const { return table.GetValue(row, u"Raw Strength").ToDouble(); }
    qint64 Strength() const { return table.GetValue(row, u"Strength").ToInt64(); }
    CGenericData Cell(const char *column) const { return table.GetValue(row, U(column)); }
    qint64 Rank(const char *engine) const { return Cell(engine).ToInt64(); }
};

Item Find(const CGenericTableData &table, const char *column, const char *item)
{
    return { table, table.FindRowByText(U(column), U(item)) };
}

void SetLists(
    CSearchResultTableData &results, int engine, const QStringList &urls, QStringList titles = {})
{
    if (titles.isEmpty()) {
        for (const QString &url : urls)
            titles.append(QStringLiteral("Title of ") + url);
    }
    results.SetEngineResults(engine, urls, titles, QStringList(urls.size(), QString()));
}

void StoreAll(CSearchResultTableData &results, const zvtest::WorkedPages &pages)
{
    results.StoreEngineResult(kKeyword, QStringLiteral("Google"), pages.google);
    results.StoreEngineResult(kKeyword, QStringLiteral("Yahoo"), pages.yahoo);
    results.StoreEngineResult(kKeyword, QStringLiteral("Bing"), pages.bing);
}

int CountStrength(const CGenericTableData &table, qint64 strength)
{
    int count = 0;
    for (int row = 0; row < table.GetRowCount(); ++row)
        count += table.GetValue(row, u"Strength").ToInt64() == strength ? 1 : 0;
    return count;
}

} // namespace

TEST(Scoring, WeightsAddOverEnginesAndRanksAreTheFirstSeen)
{
    CSearchResultTableData results;
    SetLists(results, kGoogle, { U("http://a.com/x"), U("http://other.net/1") });
    SetLists(results, kBing,
        { U("http://z.org/"), U("http://a.com/x"), U("http://q.org/"), U("http://q.org/"),
            U("http://a.com/x") });
    ScoreEngineResults(results, false);

    const Item url = Find(results.UrlTable(), "URL", "http://a.com/x");
    ASSERT_TRUE(url.Exists());
    // Google rank 1 and Bing ranks 2 and 5: 1,000,000 + 250,000 + 40,000.
    EXPECT_DOUBLE_EQ(url.Raw(), 1290000.0);
    EXPECT_EQ(url.Rank("Google #"), 1);
    EXPECT_EQ(url.Rank("Bing #"), 2);
    EXPECT_TRUE(url.Cell("Yahoo #").IsEmpty());
    EXPECT_EQ(url.Cell("Google #").GetTag(), CGenericData::VT_UI1);
    EXPECT_EQ(url.Cell("Raw Strength").GetTag(), CGenericData::VT_R8);
    EXPECT_EQ(url.Cell("Strength").GetTag(), CGenericData::VT_I2);

    // One engine at ranks 3 and 4 for the same URL: 111,111.1 + 62,500, first rank kept.
    const Item repeated = Find(results.UrlTable(), "URL", "http://q.org");
    EXPECT_NEAR(repeated.Raw(), 1000000.0 / 9 + 62500.0, 1e-6);
    EXPECT_EQ(repeated.Rank("Bing #"), 3);
}

TEST(Scoring, SitesCountFurtherResultsOfTheSameEngineAt500OverRSquared)
{
    CSearchResultTableData results;
    SetLists(results, kGoogle,
        { U("http://host.com/a"), U("http://host.com/b"), U("http://x.com/"),
            U("http://host.com/c") });
    SetLists(results, kYahoo, { U("http://x.com/"), U("http://host.com/z") });
    ScoreEngineResults(results, false);

    const Item site = Find(results.SiteTable(), "Site", "host.com");
    // Google 1 (1,000,000), Google 2 (+125), Yahoo 2 (+250,000 and its rank), Google 4 (+31.25).
    EXPECT_DOUBLE_EQ(site.Raw(), 1000000.0 + 125.0 + 250000.0 + 31.25);
    EXPECT_EQ(site.Rank("Google #"), 1);
    EXPECT_EQ(site.Rank("Yahoo #"), 2);
}

TEST(Scoring, UrlAndSiteIdentity)
{
    CSearchResultTableData results;
    SetLists(results, kGoogle,
        { U("http://www.a.com/"), U("http://www.a.com"), U("http://www.a.com//"),
            U("http://WWW.a.com/"), U("http://a.com/") });
    ScoreEngineResults(results, false);

    // One trailing slash is dropped, so the first two are one URL; two slashes stay distinct.
    EXPECT_EQ(results.UrlTable().GetRowCount(), 4);
    EXPECT_DOUBLE_EQ(Find(results.UrlTable(), "URL", "http://www.a.com").Raw(), 1250000.0);
    EXPECT_TRUE(Find(results.UrlTable(), "URL", "http://www.a.com/").Exists());
    // Sites differ by case and by "www.".
    EXPECT_EQ(results.SiteTable().GetRowCount(), 3);
    EXPECT_TRUE(Find(results.SiteTable(), "Site", "WWW.a.com").Exists());
    EXPECT_TRUE(Find(results.SiteTable(), "Site", "a.com").Exists());
}

TEST(Scoring, TitlesCarryTheEngineThatCreatedThem)
{
    CSearchResultTableData results;
    SetLists(results, kGoogle, { U("http://a.com/") }, { U("Same Title") });
    SetLists(results, kYahoo, { U("http://b.com/") }, { U("Same Title") });
    SetLists(results, kBing, { U("http://c.com/"), U("http://d.com/") },
        { U("Other"), U("Same Title") });
    ScoreEngineResults(results, false);

    const Item title = Find(results.TitleTable(), "Title", "Same Title");
    EXPECT_DOUBLE_EQ(title.Raw(), 2250000.0);
    EXPECT_EQ(title.Cell("Google").ToInt64(), 1);
    EXPECT_TRUE(title.Cell("Yahoo").IsEmpty());
    EXPECT_TRUE(title.Cell("Bing").IsEmpty());
    EXPECT_EQ(title.Rank("Bing #"), 2);
    EXPECT_EQ(Find(results.TitleTable(), "Title", "Other").Cell("Bing").ToInt64(), 1);
}

// Engines that drop a title's punctuation and those that keep it name one page: titles that
// differ only in separators and case are one row, shown as first met, with the weight of all.
TEST(Scoring, TitlesDifferingOnlyInSeparatorsAndCaseAreOne)
{
    CSearchResultTableData results;
    SetLists(results, kGoogle, { U("http://a.com/") }, { U("Summit Supply Co Outdoor Shop") });
    SetLists(results, kYahoo, { U("http://a.com/") }, { U("summit supply co outdoor shop") });
    SetLists(results, kBing, { U("http://b.com/"), U("http://a.com/") },
        { U("Summit Supply Shop"), U("Summit Supply Co. | Outdoor Shop") });
    ScoreEngineResults(results, false);

    ASSERT_EQ(results.TitleTable().GetRowCount(), 2);
    const Item title = Find(results.TitleTable(), "Title", "Summit Supply Co Outdoor Shop");
    ASSERT_TRUE(title.Exists());
    EXPECT_DOUBLE_EQ(title.Raw(), 2250000.0);
    EXPECT_EQ(title.Rank("Google #"), 1);
    EXPECT_EQ(title.Rank("Yahoo #"), 1);
    EXPECT_EQ(title.Rank("Bing #"), 2);
    EXPECT_TRUE(Find(results.TitleTable(), "Title", "Summit Supply Shop").Exists());

    const struct
    {
        const char *a;
        const char *b;
        bool same;
    } keys[] = {
        { "Peak & Pine Footwear", "Peak Pine Footwear", true },
        { "Trailhound: Running Shoes", "TRAILHOUND running shoes", true },
        { "Gearlab Notes", "Gearlab Note", false },
        { "a-b", "ab", false },
        { "|", "-", false },
    };
    for (const auto &k : keys)
        EXPECT_EQ(TitleKey(U(k.a)) == TitleKey(U(k.b)), k.same) << k.a << " / " << k.b;
}

TEST(Scoring, RanksBeyondAByteAreLeftOutButStillWeigh)
{
    CSearchResultTableData results;
    QStringList urls;
    for (int i = 1; i <= 300; ++i)
        urls.append(QStringLiteral("http://h%1.com/").arg(i));
    SetLists(results, kGoogle, urls);
    ScoreEngineResults(results, false);
    const Item last = Find(results.UrlTable(), "URL", "http://h300.com");
    ASSERT_TRUE(last.Exists());
    EXPECT_TRUE(last.Cell("Google #").IsEmpty());
    EXPECT_DOUBLE_EQ(last.Raw(), 1000000.0 / 90000.0);
    EXPECT_EQ(Find(results.UrlTable(), "URL", "http://h255.com").Rank("Google #"), 255);
}

TEST(Strength, DigitBandsOnTheScaleOfTheStrongest)
{
    struct Case
    {
        double raw;
        int strength;
    };
    const Case cases[]
        = { { 9999.0, 57 }, { 1000000.0, 100 }, { 999999.9, 85 }, { 100000.0, 85 }, { 99999.0, 71 },
              { 10000.0, 71 }, { 1000.0, 57 }, { 999.0, 42 }, { 100.0, 42 }, { 3000000.0, 100 } };
    CGenericTableData table;
    for (const Case &c : cases) {
        const int row = table.GetRowCount();
        table.SetDouble(row, QStringLiteral("Raw Strength"), c.raw);
    }
    ComputeStrength(table);
    EXPECT_DOUBLE_EQ(table.GetValue(0, u"Raw Strength").ToDouble(), 3000000.0);
    for (int row = 0; row < table.GetRowCount(); ++row) {
        const double raw = table.GetValue(row, u"Raw Strength").ToDouble();
        const auto expected = std::find_if(
            std::begin(cases), std::end(cases), [raw](const Case &c) { return c.raw == raw; });
        EXPECT_EQ(table.GetValue(row, u"Strength").ToInt64(), expected->strength) << raw;
    }

    // A table whose strongest item has six digits puts that at 100.
    CGenericTableData small;
    small.SetDouble(0, QStringLiteral("Raw Strength"), 100.0);
    small.SetDouble(1, QStringLiteral("Raw Strength"), 250000.0);
    ComputeStrength(small);
    EXPECT_EQ(small.GetValue(0, u"Strength").ToInt64(), 100);
    EXPECT_EQ(small.GetValue(1, u"Strength").ToInt64(), 50);
}

TEST(Strength, BarText)
{
    EXPECT_EQ(StrengthBarText(U("100")), QString(25, QLatin1Char('|')));
    EXPECT_EQ(StrengthBarText(U("42")), QString(10, QLatin1Char('|')));
    EXPECT_EQ(StrengthBarText(U("3")), QString());
    EXPECT_EQ(StrengthBarText(U("abc")), QString());
    EXPECT_EQ(StrengthBarText(U("-8")), QString());
    EXPECT_EQ(FormatStrengthCell(U("Strength"), U("57")), QString(14, QLatin1Char('|')));
    EXPECT_EQ(FormatStrengthCell(U("strength"), U("57")), U("57")); // exact name only
}

// The worked example of SyntheticPages.h, figured by hand:
//  URLs  "http://www.alpha.com": G1 + Y1 (no slash) + B2 = 1,000,000 + 1,000,000 + 250,000.
//        "http://beta-shoes.net": B1 + G3 = 1,000,000 + 111,111.1.
//        "http://BETA-shoes.net" (Y2, 250,000) and "http://alpha.com" (Y3) are distinct URLs;
//        "http://www.alpha.com/shop/" (B3, two slashes) is distinct from ".../shop" (G2).
//        6 shared URLs + 3 × 97 fillers = 297 rows.
//  Sites "www.alpha.com": G1 1,000,000, Y1 1,000,000, G2 +500/4, B2 250,000, B3 +500/9.
//        4 named sites + 291 filler hosts = 295 rows.
//  Titles "Alpha Red Shoes": G1 + Y1 + B2 + Y3 = 2,361,111.1, created by Google;
//        "Beta Shoes": B1 + Y2 + G3, created by Bing, ranks G3 Y2 B1.
//  Strength bands against 7 digits: per engine fillers 4-10 give 71 (7), 11-31 give 57 (21),
//        32-100 give 42 (69); the shared URLs give 100 (2) and 85 (4).
//  Suggestions (two-word keyword: phrases of 2+ words of the first 50 results):
//        "Google Filler", "Yahoo Filler", "Bing Filler" 47 each (ranks 4 to 50),
//        "Red Shoes" 5 (four titles, one snippet), "Alpha Red" 4, "Alpha Red Shoes" 4,
//        "Beta Shoes" 3, "Alpha Shoe", "Shoe Shop", "Alpha Shoe Shop" 2 each.
TEST(Rebuild, WorkedExampleOfThreePagesOfAHundred)
{
    CSearchResultTableData results;
    StoreAll(results, zvtest::WorkedExamplePages());
    ASSERT_TRUE(RebuildCompetitionTables(results, kKeyword));
    for (int engine = 0; engine < kEngineCount; ++engine)
        ASSERT_EQ(results.ResultUrls(engine).size(), 100) << engine;

    const CGenericTableData &urls = results.UrlTable();
    ASSERT_EQ(urls.GetRowCount(), 297);
    EXPECT_EQ(urls.GetText(0, u"URL"), U("http://www.alpha.com"));
    EXPECT_DOUBLE_EQ(urls.GetValue(0, u"Raw Strength").ToDouble(), 2250000.0);
    EXPECT_EQ(urls.GetText(1, u"URL"), U("http://beta-shoes.net"));
    EXPECT_NEAR(urls.GetValue(1, u"Raw Strength").ToDouble(), 1111111.111, 1e-3);
    const Item alpha = Find(urls, "URL", "http://www.alpha.com");
    EXPECT_EQ(alpha.Rank("Google #"), 1);
    EXPECT_EQ(alpha.Rank("Yahoo #"), 1);
    EXPECT_EQ(alpha.Rank("Bing #"), 2);
    EXPECT_EQ(Find(urls, "URL", "http://www.alpha.com/shop/").Rank("Bing #"), 3);
    EXPECT_TRUE(Find(urls, "URL", "http://www.alpha.com/shop").Cell("Bing #").IsEmpty());
    EXPECT_EQ(CountStrength(urls, 100), 2);
    EXPECT_EQ(CountStrength(urls, 85), 4);
    EXPECT_EQ(CountStrength(urls, 71), 21);
    EXPECT_EQ(CountStrength(urls, 57), 63);
    EXPECT_EQ(CountStrength(urls, 42), 207);

    const CGenericTableData &sites = results.SiteTable();
    ASSERT_EQ(sites.GetRowCount(), 295);
    EXPECT_EQ(sites.GetText(0, u"Site"), U("www.alpha.com"));
    EXPECT_NEAR(sites.GetValue(0, u"Raw Strength").ToDouble(), 2250000.0 + 125.0 + 500.0 / 9, 1e-6);
    EXPECT_TRUE(Find(sites, "Site", "BETA-shoes.net").Exists());
    EXPECT_EQ(Find(sites, "Site", "alpha.com").Rank("Yahoo #"), 3);

    const CGenericTableData &titles = results.TitleTable();
    EXPECT_EQ(titles.GetText(0, u"Title"), U("Alpha Red Shoes"));
    EXPECT_NEAR(titles.GetValue(0, u"Raw Strength").ToDouble(), 2361111.111, 1e-3);
    EXPECT_EQ(Find(titles, "Title", "Alpha Red Shoes").Cell("Google").ToInt64(), 1);
    const Item beta = Find(titles, "Title", "Beta Shoes");
    EXPECT_EQ(beta.Cell("Bing").ToInt64(), 1);
    EXPECT_TRUE(beta.Cell("Google").IsEmpty());
    EXPECT_EQ(beta.Rank("Google #"), 3);
    EXPECT_EQ(beta.Rank("Yahoo #"), 2);
    EXPECT_EQ(beta.Rank("Bing #"), 1);

    const CGenericTableData &suggestions = results.SuggestionTable();
    ASSERT_EQ(suggestions.GetRowCount(), 10);
    const struct
    {
        const char *phrase;
        int frequency;
    } expected[] = { { "Google Filler", 47 }, { "Yahoo Filler", 47 }, { "Bing Filler", 47 },
        { "Red Shoes", 5 }, { "Alpha Red", 4 }, { "Alpha Red Shoes", 4 }, { "Beta Shoes", 3 },
        { "Alpha Shoe", 2 }, { "Shoe Shop", 2 }, { "Alpha Shoe Shop", 2 } };
    for (const auto &e : expected) {
        const int row = suggestions.FindRowByText(u"Keyword", U(e.phrase));
        ASSERT_GE(row, 0) << e.phrase;
        EXPECT_EQ(suggestions.GetValue(row, u"Frequency").ToInt64(), e.frequency) << e.phrase;
    }
    for (int row = 0; row < suggestions.GetRowCount(); ++row)
        EXPECT_EQ(suggestions.GetValue(row, u"Rank").ToInt64(), row + 1);
    EXPECT_EQ(suggestions.GetText(3, u"Keyword"), U("Red Shoes"));
    EXPECT_EQ(suggestions.GetText(6, u"Keyword"), U("Beta Shoes"));
}

TEST(Rebuild, SuggestionsAreCachedAndLoadedOnTheNextRebuild)
{
    CSearchResultTableData results;
    StoreAll(results, zvtest::WorkedExamplePages());
    ASSERT_TRUE(RebuildCompetitionTables(results, kKeyword));
    const int row = results.FindKeywordRow(kKeyword);
    const QString cache = results.GetText(row, CSearchResultTableData::SuggestionsColumn());
    EXPECT_TRUE(cache.startsWith(U("Alpha Red|4*"))) << qPrintable(cache);
    EXPECT_EQ(cache.count(QLatin1Char('*')), 10);
    const QString firstCopy = results.SuggestionTable().CopyText(U("Keyword;Frequency")).text;

    // A changed cache is what the next rebuild shows.
    results.SetText(row, CSearchResultTableData::SuggestionsColumn(), cache + U("Cached Only|60*"));
    ASSERT_TRUE(RebuildCompetitionTables(results, kKeyword));
    EXPECT_EQ(results.SuggestionTable().GetText(0, u"Keyword"), U("Cached Only"));
    EXPECT_EQ(results.SuggestionTable().GetRowCount(), 11);

    // Reset empties the cache, so the suggestions are computed again.
    ASSERT_TRUE(results.ResetKeyword(kKeyword));
    StoreAll(results, zvtest::WorkedExamplePages());
    ASSERT_TRUE(RebuildCompetitionTables(results, kKeyword));
    EXPECT_EQ(results.SuggestionTable().GetRowCount(), 10);
    EXPECT_EQ(
        results.SuggestionTable().CopyText(U("Keyword;Frequency")).text.size(), firstCopy.size());
}

TEST(Rebuild, WaitsForAllThreeEnginesAndFallsBackToLive)
{
    const zvtest::WorkedPages pages = zvtest::WorkedExamplePages();
    CSearchResultTableData results;
    EXPECT_FALSE(RebuildCompetitionTables(results, kKeyword));

    results.StoreEngineResult(kKeyword, U("Google"), pages.google);
    results.StoreEngineResult(kKeyword, U("Yahoo"), pages.yahoo);
    EXPECT_TRUE(RebuildCompetitionTables(results, kKeyword));
    EXPECT_EQ(results.UrlTable().GetRowCount(), 0);
    EXPECT_TRUE(results.ResultUrls(kGoogle).isEmpty());

    // The third engine under its older name, and a Bing page that gives no results.
    results.StoreEngineResult(kKeyword, U("Live"), pages.bing);
    EXPECT_TRUE(RebuildCompetitionTables(results, kKeyword));
    EXPECT_EQ(results.ResultUrls(kBing).size(), 100);
    results.StoreEngineResult(kKeyword, U("Bing"), U("<html>nothing here</html>"));
    EXPECT_TRUE(RebuildCompetitionTables(results, kKeyword));
    EXPECT_EQ(results.ResultUrls(kBing).size(), 100);
    EXPECT_EQ(results.UrlTable().GetRowCount(), 297);

    // A page that reads as nothing contributes nothing; the others still count.
    results.StoreEngineResult(kKeyword, U("Yahoo"), QString());
    EXPECT_TRUE(RebuildCompetitionTables(results, kKeyword));
    EXPECT_EQ(results.UrlTable().GetRowCount(), 297 - 97 - 2);
}

TEST(Phrases, CollectedAsSplitWithApostrophesTrimmedFromTheLastWord)
{
    std::array<QStringList, 4> phrases;
    CollectPhrases(phrases, U("the 'BEST' red red shoes"), U("buy now 'today'"));
    // Title case lowers every character not after a blank: "'BEST'" becomes "'best'".
    EXPECT_EQ(phrases[0],
        (QStringList {
            U("The"), U("best"), U("Red"), U("Red"), U("Shoes"), U("Buy"), U("Now"), U("today") }));
    EXPECT_EQ(phrases[1],
        (QStringList {
            U("The best"), U("'best' Red"), U("Red Shoes"), U("Buy Now"), U("Now today") }));
    // "Red Red" and every longer phrase holding both "Red"s are left out; snippets give no
    // four-word phrases.
    EXPECT_EQ(phrases[2], (QStringList { U("The 'best' Red"), U("Buy Now today") }));
    EXPECT_EQ(phrases[3], QStringList());
}

// Punctuation clinging to a word in running text is no part of a phrase: "Opel Astra," and
// "Opel Astra" are one phrase, and a lone separator is no word.
TEST(Phrases, ClingingPunctuationIsTrimmedFromEveryWord)
{
    struct Case
    {
        const char *title;
        QStringList twoWords;
    };
    const Case cases[] = {
        { "opel astra, used", { U("Opel Astra"), U("Astra Used") } },
        { "(new) opel astra!", { U("new Opel"), U("Opel Astra") } },
        { "summit supply co. | outdoor", { U("Summit Supply"), U("Supply Co"), U("Co Outdoor") } },
        { "\u201Cquoted\u201D word - here", { U("quoted Word"), U("Word Here") } },
        { "e-bike 50%", { U("E-bike 50%") } },
    };
    for (const Case &c : cases) {
        std::array<QStringList, 4> phrases;
        CollectPhrases(phrases, U(c.title), QString());
        EXPECT_EQ(phrases[1], c.twoWords) << c.title;
        for (const QStringList &list : phrases)
            for (const QString &phrase : list)
                EXPECT_FALSE(phrase.endsWith(QLatin1Char(',')) || phrase.contains(U(" |")))
                    << phrase.toStdString();
    }
}

// A suggestion built from titles with and without a trailing comma is one suggestion, without
// the comma.
TEST(Suggestions, NoSuggestionEndsInAComma)
{
    CSearchResultTableData results;
    results.SetText(0, U("Keyword"), U("opel"));
    std::array<QStringList, 4> &phrases = results.Phrases();
    CollectPhrases(phrases, U("Opel Astra, used cars"), QString());
    CollectPhrases(phrases, U("Opel Astra for sale"), QString());
    EXPECT_EQ(BuildSuggestions(results, U("opel")), U("Opel Astra|2*"));
}

TEST(Suggestions, WordCountsOfTheKeywordDecideTheLists)
{
    CSearchResultTableData results;
    results.SetText(0, U("Keyword"), U("shoes"));
    results.SetText(1, U("Keyword"), U("red shoes"));
    auto &phrases = results.Phrases();
    for (int i = 0; i < 101; ++i)
        phrases[0].append(U("Frequent"));
    phrases[0] += QStringList { U("Twice"), U("twice"), U("The"), U("The") };
    for (int i = 0; i < 200; ++i)
        phrases[0].append(U("the"));
    phrases[1] += QStringList { U("Zulu Zebra"), U("Once Only"), U("zulu zebra") };
    // "for" and "you" are stop words.
    phrases[1] += QStringList { U("For You"), U("For You"), U("Shoes Sale"), U("shoes sale") };

    // Single words only above 100 and without stop words; a group is named by its last member.
    const QString expected = U("Frequent|101*shoes sale|2*zulu zebra|2*");
    EXPECT_EQ(BuildSuggestions(results, U("shoes")), expected);
    EXPECT_EQ(results.GetText(0, U("Keyword Suggestions")), expected);
    EXPECT_EQ(results.SuggestionTable().GetRowCount(), 3);

    results.SuggestionTable().Clear(true);
    EXPECT_EQ(BuildSuggestions(results, U("red shoes")), U("shoes sale|2*zulu zebra|2*"));
    // Nothing accepted leaves an empty cache, so the next rebuild computes again.
    results.SuggestionTable().Clear(true);
    results.ClearPhrases();
    EXPECT_EQ(BuildSuggestions(results, U("red shoes")), QString());
    EXPECT_EQ(results.GetText(1, U("Keyword Suggestions")), QString());
}

TEST(Suggestions, PhrasesThatCannotBeCachedAreLeftOut)
{
    CSearchResultTableData results;
    results.SetText(0, U("Keyword"), U("shoes"));
    results.Phrases()[1] = { U("A*B Shoes"), U("A*B Shoes"), U("Red|Blue"), U("Red|Blue"),
        U("Good Shoes"), U("Good Shoes") };
    EXPECT_EQ(BuildSuggestions(results, U("shoes")), U("Good Shoes|2*"));
}

TEST(Suggestions, LoadSkipsUnusablePiecesAndRanksByFrequency)
{
    CGenericTableData table;
    LoadSuggestions(table, U("alpha|3**no bar*|7*beta|12*gamma|x*delta| 40abc"));
    RankSuggestions(table);
    ASSERT_EQ(table.GetRowCount(), 4);
    EXPECT_EQ(table.CopyText(U("Rank;Keyword;Frequency")).text,
        U("1\tdelta\t40\r\n2\tbeta\t12\r\n3\talpha\t3\r\n4\tgamma\t0\r\n"));
}

TEST(Selection, SelectKeywordRules)
{
    CSearchResultTableData results;
    StoreAll(results, zvtest::WorkedExamplePages());
    results.SetText(1, U("Keyword"), U("other"));

    EXPECT_TRUE(SelectKeyword(results, U("Red Shoes")));
    EXPECT_EQ(results.GetRowCount(), 2);
    EXPECT_EQ(results.UrlTable().GetRowCount(), 297);

    // The same keyword in another case does nothing, not even a rebuild.
    results.UrlTable().Clear(false);
    EXPECT_FALSE(SelectKeyword(results, U("RED SHOES")));
    EXPECT_EQ(results.UrlTable().GetRowCount(), 0);
    EXPECT_EQ(results.GetCurrentKey(), U("Red Shoes"));

    // A new keyword goes to the top.
    EXPECT_TRUE(SelectKeyword(results, U("new one")));
    EXPECT_EQ(results.GetText(0, u"Keyword"), U("new one"));
    EXPECT_EQ(results.GetRowCount(), 3);

    // An empty keyword clears the derived tables and adds no row.
    EXPECT_TRUE(SelectKeyword(results, U("red shoes")));
    EXPECT_TRUE(SelectKeyword(results, QString()));
    EXPECT_EQ(results.GetRowCount(), 3);
    EXPECT_EQ(results.UrlTable().GetRowCount(), 0);
    EXPECT_EQ(results.SuggestionTable().GetRowCount(), 0);
    EXPECT_TRUE(results.ResultUrls(kGoogle).isEmpty());
}

TEST(Selection, AdvertisementsAndResultHosts)
{
    const QString ad = U("<li class=ta><h3><a href=\"/aclk?sa=l&amp;lp=http://ta.com/\" id=x>Ta</a>"
                         "</h3><cite>ta.com</cite>Ad text<h3>next</h3></li>");
    CSearchResultTableData results;
    StoreAll(results, zvtest::WorkedExamplePages(ad));
    SelectKeyword(results, kKeyword);
    const CGenericTableData &ads = results.AdTable();
    ASSERT_EQ(ads.GetRowCount(), 1);
    EXPECT_EQ(ads.GetHeadings().Names(),
        (QStringList { U("Display URL"), U("Landing URL"), U("Title"), U("Snippet") }));
    EXPECT_EQ(ads.GetText(0, u"Landing URL"), U("http://ta.com/"));
    EXPECT_EQ(ads.GetText(0, u"Title"), U("Ta"));

    QStringList google, yahoo, bing;
    ASSERT_TRUE(GetResultHosts(results, google, yahoo, bing));
    EXPECT_EQ(yahoo.at(1), U("beta-shoes.net"));
    EXPECT_EQ(bing.at(2), U("www.alpha.com"));

    CSearchResultTableData empty;
    EXPECT_FALSE(GetResultHosts(empty, google, yahoo, bing));
    EXPECT_TRUE(google.isEmpty());
}
