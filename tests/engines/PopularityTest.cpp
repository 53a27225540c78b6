/*
 * Tests the helpers behind the popularity lookups: the PageRank checksum, the query URLs built for
 * each service from the settings store, the conversion of number text to int, and the readers that
 * take a count or a rank out of each service's answer. The URL tests run on a settings-backed
 * fixture, so they can override the Hosts entries in m_store; the other tests call plain
 * functions. The table-driven readers return -1 when they find no count, and 0 when the page says
 * nothing was found.
 */
#include "engines/NumberText.h"
#include "engines/PopularityReaders.h"
#include "engines/PopularityUrls.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsTable.h"

#include "support/TempSettingsTest.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>
#include <memory>

using namespace zv;

namespace {

// Adds nothing to TempSettingsTest; it gives TEST_F a fixture name for the URL tests that read and
// write m_store.
class PopularityUrlTest : public zvtest::TempSettingsTest
{
};

TEST(PageRankChecksum, WorkedExamplesReachEveryBranchOfTheCheckDigit)
{
    // The check digit sums the digits of the combined hash from the last one, doubling (and
    // reducing by 9) those at odd positions; b = sum mod 10, t = 10 - b. With an odd number of
    // digits an odd t gets 9 added and every t is halved.
    const std::pair<const char *, const char *> cases[] = {
        // 8738946: 7 digits, sum 46, t = 4 (even) halved to 2.
        { "abc", "728738946" },
        // 4096: 4 digits, sum 23, t = 7 kept.
        { "", "774096" },
        // First hash 5381 * 33 + 97 = 177670 (0x2B606), second 97 (0x61); combined
        // 0xB000 | 0x1 = 45057. From the last digit: 7 + (5*2-9) + 0 + (5*2-9) + 4 = 13, odd;
        // 5 digits, t = 7 is odd: (7 + 9) / 2 = 8.
        { "a", "7845057" },
        // 5930608: 7 digits, sum 31, t = 9: (9 + 9) / 2 = 9.
        { "zz", "795930608" },
        // 45062: sum 10, b = 0: check digit 0.
        { "f", "7045062" },
        // 2536904418: 10 digits, sum 52, t = 8 kept.
        { "http://a.com", "782536904418" },
    };
    // Each text is converted from UTF-8 and streamed into the failure message, so a failing
    // example names its input.
    for (const auto &[text, checksum] : cases)
        EXPECT_EQ(PageRankChecksum(QString::fromUtf8(text)), QString::fromUtf8(checksum)) << text;
}

// For these inputs only the shape is checked. The result is a leading '7', then one digit, then a
// number that parses as unsigned. The 500-character text and the non-ASCII text show that long
// input and code units beyond ASCII still give this shape.
TEST(PageRankChecksum, CheckDigitAndHashOfLongerTexts)
{
    // Every checksum is "7", one check digit and the combined hash of the UTF-16 code units.
    for (const QString &text : { QStringLiteral("http://www.google.com"),
             QStringLiteral("http://example.com/ü"), QString(500, QChar(u'z')) }) {
        const QString sum = PageRankChecksum(text);
        ASSERT_GE(sum.size(), 3);
        EXPECT_EQ(sum.front(), QLatin1Char('7'));
        EXPECT_TRUE(sum.at(1).isDigit());
        bool ok = false;
        // toUInt clears ok when the remainder holds a non-digit or exceeds 32 bits, so the
        // combined hash must fit in an unsigned int.
        sum.mid(2).toUInt(&ok);
        EXPECT_TRUE(ok) << sum.toStdString();
    }
    // Changing only the last letter must change the checksum.
    EXPECT_NE(PageRankChecksum(QStringLiteral("abd")), PageRankChecksum(QStringLiteral("abc")));
}

// With no Hosts entries set, the default hosts are used. Google and AltaVista keep the URL's
// scheme and case. Bing drops the scheme and puts "linkdomain:" after a '+', followed by an
// escaped blank. Blekko lowercases the whole URL and turns https into http. Alexa keeps only the
// host.
TEST_F(PopularityUrlTest, LinkQueries)
{
    const QString url = QStringLiteral("http://www.Example.com/Dir/page.htm");
    EXPECT_EQ(BuildGoogleLinkUrl(url, *m_store),
        QStringLiteral("http://www.google.com/search?q=link:http://www.Example.com/Dir/"
                       "page.htm&hl=en"));
    EXPECT_EQ(BuildBingLinkUrl(url, *m_store),
        QStringLiteral("http://www.bing.com/search?q=+linkdomain:%20www.Example.com/Dir/"
                       "page.htm&count=10&setlang=en-US&format=rss&showResults=1"));
    EXPECT_EQ(BuildBlekkoLinkUrl(QStringLiteral("https://www.Example.com/A"), *m_store),
        QStringLiteral("http://blekko.com/ws/link:http://www.example.com/a"));
    EXPECT_EQ(BuildAltavistaLinkUrl(url, *m_store),
        QStringLiteral("http://www.altavista.com/web/results?q=link:http://www.Example.com/"
                       "Dir/page.htm"));
    EXPECT_EQ(BuildAlexaUrl(url, *m_store),
        QStringLiteral("http://data.alexa.com/data?cli=10&dat=s&url=www.Example.com"));
}

TEST_F(PopularityUrlTest, HostsAndTemplatesFromTheSettings)
{
    m_store->SetText(section::Hosts, QStringLiteral("Blekko"), QStringLiteral("127.0.0.1:7001"));
    m_store->SetText(section::Hosts, QStringLiteral("Alexa Query"),
        QStringLiteral("http://{host}/x?site={term}&y=1"));
    m_store->SetText(section::Hosts, QStringLiteral("Alexa"), QStringLiteral("127.0.0.1:7002"));
    EXPECT_EQ(BuildBlekkoLinkUrl(QStringLiteral("http://a.com"), *m_store),
        QStringLiteral("http://127.0.0.1:7001/ws/link:http://a.com"));
    EXPECT_EQ(BuildAlexaUrl(QStringLiteral("http://a.com:81/b"), *m_store),
        QStringLiteral("http://127.0.0.1:7002/x?site=a.com:81&y=1"));
}

// Without a host argument or settings, the query goes to the default host. A non-empty second
// argument replaces only that host, while the checksum and the URL stay as they were.
TEST_F(PopularityUrlTest, PageRankQuery)
{
    const QString url = QStringLiteral("http://www.google.com");
    const QString expected = QStringLiteral("http://toolbarqueries.google.com/tbr?client=navclient-"
                                            "auto&ch=%1&features=Rank&q=info:http://www.google.com")
                                 .arg(PageRankChecksum(url));
    EXPECT_EQ(BuildPageRankUrl(url, QString(), *m_store), expected);
    EXPECT_EQ(BuildPageRankUrl(url, QStringLiteral("127.0.0.1:9000"), *m_store),
        QString(expected).replace(
            QStringLiteral("toolbarqueries.google.com"), QStringLiteral("127.0.0.1:9000")));

    // A "PageRank Query" template takes %1, %2 and %3 for the host, the checksum and the URL; the
    // "PageRank" entry supplies the host.
    m_store->SetText(section::Hosts, QStringLiteral("PageRank Query"),
        QStringLiteral("http://%1/rank?c=%2&u=%3"));
    m_store->SetText(section::Hosts, QStringLiteral("PageRank"), QStringLiteral("pr.local"));
    // The URL itself holds a literal "%1", and the expected text keeps it, so filling in the URL
    // must not let its own "%1" be replaced again. The checksum is still taken over the URL as
    // given.
    EXPECT_EQ(BuildPageRankUrl(QStringLiteral("http://a.com/%1"), QString(), *m_store),
        QStringLiteral("http://pr.local/rank?c=")
            + PageRankChecksum(QStringLiteral("http://a.com/%1"))
            + QStringLiteral("&u=http://a.com/%1"));
}

TEST_F(PopularityUrlTest, UrlsThatWouldBreakTheirQueryAreEscaped)
{
    // The checksum covers the URL as given; the service decodes the escapes back to it.
    const QString url = QStringLiteral("http://a.com/p?x=1&y=2#top");
    // '&' and '#' are escaped as %26 and %23 in the info: query, while '?' and '=' stay as they
    // are.
    EXPECT_TRUE(BuildPageRankUrl(url, QString(), *m_store)
                    .endsWith(QStringLiteral("&q=info:http://a.com/p?x=1%26y=2%23top")));
    // The checksum in the same query is computed on the unescaped URL and sits between "&ch=" and
    // the next '&'.
    EXPECT_TRUE(BuildPageRankUrl(url, QString(), *m_store)
                    .contains(QStringLiteral("&ch=") + PageRankChecksum(url) + QLatin1Char('&')));
    // The blank becomes %20 and the '&' becomes %26; the rest of the path stays.
    EXPECT_EQ(BuildAltavistaLinkUrl(QStringLiteral("http://a.com/a b&c"), *m_store),
        QStringLiteral("http://www.altavista.com/web/results?q=link:http://a.com/a%20b%26c"));
    // Blekko also escapes '?' as %3F and writes ü as its UTF-8 bytes, each percent-escaped.
    EXPECT_EQ(BuildBlekkoLinkUrl(QStringLiteral("http://a.com/?q=ü"), *m_store),
        QStringLiteral("http://blekko.com/ws/link:http://a.com/%3Fq=%C3%BC"));
    // Google escapes only the '&', which would otherwise end its q parameter early; the '?' stays.
    EXPECT_EQ(BuildGoogleLinkUrl(QStringLiteral("http://a.com/?a=1&b=2"), *m_store),
        QStringLiteral("http://www.google.com/search?q=link:http://a.com/?a=1%26b=2&hl=en"));
}

// TextToInt skips leading whitespace, tabs and newlines included, and then takes an optional sign.
// It reads decimal digits up to the first other character, so "1,234" gives 1. It gives 0 when no
// digit follows directly, as in "- 5", and it clamps to INT_MAX or INT_MIN when the value
// overflows.
TEST(NumberText, IntegerConversionRule)
{
    const struct
    {
        const char *text;
        int value;
    } cases[] = {
        { "123", 123 },
        { "  42abc", 42 },
        { "-17", -17 },
        { "+8", 8 },
        { "1,234", 1 },
        { "", 0 },
        { "abc", 0 },
        { "- 5", 0 },
        { "2147483647", INT_MAX },
        { "2147483648", INT_MAX },
        { "5000000000000", INT_MAX },
        { "-2147483648", INT_MIN },
        { "-99999999999", INT_MIN },
        { "\t\n 7", 7 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(TextToInt(QString::fromUtf8(c.text)), c.value) << c.text;
    // LeadingDigitsToInt skips nothing: a leading blank gives 0. It stops at the first non-digit
    // and clamps overflow to INT_MAX.
    EXPECT_EQ(LeadingDigitsToInt(u"12 34"), 12);
    EXPECT_EQ(LeadingDigitsToInt(u" 12"), 0);
    EXPECT_EQ(LeadingDigitsToInt(u"99999999999999999999"), INT_MAX);
}

// One page text and the count a reader must take from it.
struct CountCase
{
    const char *page;
    int count;
};

// K multiplies by 1000 and M by 1000000, but a lower-case k is not a multiplier, so "12k" gives
// 12. A comma ends the figure, and "5000M" clamps to INT_MAX. The figure must follow " of ": "see
// of 35 results" gives 35, while "of 2, about 35 results" gives -1. Without the marker the form is
// still read.
TEST(BlekkoCount, Forms)
{
    const CountCase cases[] = {
        { "<!-- RESULTS OF COUNT --> 1 - 10 of 12K results", 12000 },
        { "<!-- RESULTS OF COUNT --> 1 - 10 of 3M results", 3000000 },
        { "<!-- RESULTS OF COUNT --> 1 - 10 of 1,234 results", 1 },
        { "<!-- RESULTS OF COUNT --> 1 - 10 of 5000M results", INT_MAX },
        { "<!-- RESULTS OF COUNT --> 1 - 10 of 12k results", 12 }, // lower-case k stays
        { "x RESULTS OF COUNT --> 1 - 10 of 77 results", 77 }, // the shorter marker
        // " results" 40 characters after the marker: no figure, even with a count before it.
        { "1 - 10 of 99 results <!-- RESULTS OF COUNT -->0123456789012345678901234567890123456789"
          " results",
            -1 },
        // " results" in the window but no " of " before it.
        { "<!-- RESULTS OF COUNT -->  55 results", 0 },
        { "Page 1 of 2, about 35 results", -1 },
        { "Page 1 of 2, see of 35 results", 35 },
        { "shown of 7K results", 7000 },
        { "nothing here", -1 },
        { "", -1 },
    };
    for (const CountCase &c : cases)
        EXPECT_EQ(ParseBlekkoCount(QString::fromUtf8(c.page)), c.count) << c.page;
}

// Commas group digits here, so "1,230" gives 1230, but dots do not, so "16.900.000" gives 16. The
// "We did not find any results" and "We couldn't find any sites" sentences give 0 even when a
// count follows them. A count at the very start of the page has no blank before it and gives -1.
TEST(BingLinkCount, Forms)
{
    const CountCase cases[] = {
        { "<span class=\"sb_count\">1,230 results</span>", 1230 },
        { "<span class=\"sb_count\">1-10 of 45,600 results</span>", 45600 },
        { "<span class=\"sb_count\">16.900.000 results</span>", 16 },
        { "<span>We did not find any results for x</span> <span>9 results</span>", 0 },
        { "We couldn't find any sites containing x", 0 },
        { "We did not find any results containing x", 0 },
        { "<span class=x>12</span><span>7 results</span>", 7 },
        { "<span>12</span><span>7 results</span>", -1 }, // no blank before the count
        { "12 results</span>", -1 },
        { "nospace results</span>", -1 },
        { "<b>no count</b>", -1 },
        { "", -1 },
    };
    for (const CountCase &c : cases)
        EXPECT_EQ(ParseBingLinkCount(QString::fromUtf8(c.page)), c.count) << c.page;
}

// Both "found ... results" forms group digits with commas. The "found no document" sentence gives
// 0, and the "of 1 page found." form gives 1.
TEST(AltavistaCount, Forms)
{
    const CountCase cases[] = {
        { "AltaVista found 2,345 results", 2345 },
        { "We found about 1,000 results", 1000 },
        { "We found 17 results", 17 },
        { "AltaVista found no document matching your query.", 0 },
        // The first form shortens the text even when it then fails.
        { "We found 5 results AltaVista found none", -1 },
        { "Results 1 - 1 of 1 page found.", 1 },
        { "AltaVista found something; nothing", -1 },
        { "", -1 },
    };
    for (const CountCase &c : cases)
        EXPECT_EQ(ParseAltavistaCount(QString::fromUtf8(c.page)), c.count) << c.page;
}

// The outputs start at -5 to show the reader overwrites both. LINKSIN NUM fills links and
// POPULARITY TEXT fills rank, and whichever element is absent is set to 0. A truncated element, an
// ALEXA element without data and empty text all return false; after the false return on the ALEXA
// element, both outputs still read 0.
TEST(AlexaData, Elements)
{
    int links = -5;
    int rank = -5;
    EXPECT_TRUE(
        ParseAlexaData(QStringLiteral("<ALEXA><LINKSIN NUM=\"345\"/></ALEXA>"), links, rank));
    EXPECT_EQ(links, 345);
    EXPECT_EQ(rank, 0);

    EXPECT_TRUE(ParseAlexaData(
        QStringLiteral("<POPULARITY URL=\"google.com/\" TEXT=\"1\" SOURCE=\"panel\"/>"), links,
        rank));
    EXPECT_EQ(links, 0);
    EXPECT_EQ(rank, 1);

    EXPECT_TRUE(
        ParseAlexaData(QStringLiteral("<CREATED DATE=\"15-Sep-1997\" DAY=\"15\"/>"), links, rank));
    EXPECT_FALSE(ParseAlexaData(QStringLiteral("<CREATED DATE=\"1997-09\"/>"), links, rank));
    EXPECT_FALSE(ParseAlexaData(QStringLiteral("<LINKSIN NUM=\""), links, rank));
    EXPECT_FALSE(ParseAlexaData(QStringLiteral("<?xml version=\"1.0\"?><ALEXA/>"), links, rank));
    EXPECT_EQ(links, 0);
    EXPECT_EQ(rank, 0);
    EXPECT_FALSE(ParseAlexaData(QString(), links, rank));
}

// Only answers that start with "Rank_" are read, and their final field must be a figure from 0 to
// 10. An empty field, 11, a negative figure, an answer without the prefix, an error text and empty
// text all give -1.
TEST(PageRankAnswer, Rule)
{
    EXPECT_EQ(ParsePageRankAnswer(QStringLiteral("Rank_1:1:9")), 9);
    EXPECT_EQ(ParsePageRankAnswer(QStringLiteral("Rank_1:2:10")), 10);
    EXPECT_EQ(ParsePageRankAnswer(QStringLiteral("Rank_1:1:0")), 0);
    EXPECT_EQ(ParsePageRankAnswer(QStringLiteral("Rank_1:1:")), -1);
    EXPECT_EQ(ParsePageRankAnswer(QStringLiteral("Rank_1:1:11")), -1);
    EXPECT_EQ(ParsePageRankAnswer(QStringLiteral("Rank_1:1:-3")), -1);
    EXPECT_EQ(ParsePageRankAnswer(QStringLiteral("1:1:9")), -1);
    EXPECT_EQ(ParsePageRankAnswer(QStringLiteral("Couldn't connect to server")), -1);
    EXPECT_EQ(ParsePageRankAnswer(QString()), -1);
}

} // namespace
