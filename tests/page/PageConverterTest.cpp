#include "page/PageConverter.h"
#include "engines/StoredPage.h"
#include "page/TextUtils.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>

using namespace zv;

namespace {

QString Q(const char *text)
{
    return QString::fromUtf8(text);
}

// The frequency list part of the converter's output.
QString KeywordPart(const QString &output)
{
    return output.left(output.indexOf(QLatin1StringView("->")));
}

} // namespace

TEST(ConvertPageTest, RedShoesGivesThreeLinesOfTwoInAlphabeticalOrder)
{
    const QString output
        = ConvertPage(Q("<html><body><p>red shoes and red shoes</p></body></html>"));
    EXPECT_EQ(output, Q("002*Red\n002*Red Shoes\n002*Shoes\n->red shoes and red shoes"));
}

struct FrequencyCase
{
    const char *name;
    const char *html;
    const char *keywords;
};

class ConvertPageCases : public ::testing::TestWithParam<FrequencyCase>
{
};

TEST_P(ConvertPageCases, FrequencyList)
{
    EXPECT_EQ(KeywordPart(ConvertPage(Q(GetParam().html))), Q(GetParam().keywords));
}

INSTANTIATE_TEST_SUITE_P(Pages, ConvertPageCases,
    ::testing::Values(
        // Title-cased before grouping: capitals and lower case count together.
        FrequencyCase { "CaseFolded", "Red SHOES red shoes",
            "002*Red\n002*Red Shoes\n002*Shoes\n001*Shoes Red\n" },
        // A phrase that repeats a word does not count.
        FrequencyCase { "RepeatedWord", "Shoes shoes", "002*Shoes\n" },
        FrequencyCase { "SingleWord", "<b>Zebra</b>", "001*Zebra\n" },
        FrequencyCase { "OnlyStopWords", "the and of", "" },
        // "x-ray": the part "x" is a single letter, a stop word, so the word never counts.
        FrequencyCase { "HyphenatedSingleLetter", "x-ray", "" },
        // Punctuation at word ends goes; apostrophes at the ends are trimmed.
        FrequencyCase { "Punctuation", "'Gadget', gadget!", "002*Gadget\n" },
        // Phrases never run across lines.
        FrequencyCase { "PerLine", "<p>alpha</p><p>beta</p>", "001*Alpha\n001*Beta\n" },
        // Phrases of up to four words; a fifth word adds no five-word phrase.
        FrequencyCase { "FourWordsLongest", "one two three four five",
            "001*Five\n001*Four\n001*Four Five\n001*One\n001*One Two\n"
            "001*One Two Three\n001*One Two Three Four\n001*Three\n001*Three Four\n"
            "001*Three Four Five\n001*Two\n001*Two Three\n001*Two Three Four\n"
            "001*Two Three Four Five\n" },
        FrequencyCase {
            "ScriptsIgnored", "<script>var hidden = 1;</script>visible", "001*Visible\n" }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ConvertPageTest, CountsAboveNineHundredNinetyNineUseMoreDigits)
{
    QString html;
    for (int i = 0; i < 1000; ++i)
        html += QStringLiteral("<p>word</p>");
    EXPECT_EQ(KeywordPart(ConvertPage(html)), Q("1000*Word\n"));
}

TEST(ConvertPageTest, TextPartIsHtmlToText)
{
    const QString html = Q("<h1>Head</h1><p>One &amp; two</p><p>Three</p>");
    const QString output = ConvertPage(html);
    EXPECT_EQ(output.mid(output.indexOf(QLatin1StringView("->")) + 2), HtmlToText(html));
    // The first "->" is the separator: the cleaning turns "-" and ">" inside words into
    // spaces, so the list never holds one; the text after it may.
    const QString arrows = ConvertPage(Q("left->right --> on"));
    EXPECT_EQ(arrows, Q("001*Left right\n->left->right --> on"));
}

TEST(ConvertPageTest, EmptyPage)
{
    EXPECT_EQ(ConvertPage(QString()), Q("->"));
}

TEST(ConvertPageTest, RealPagesGiveSortedLinesAndTheirText)
{
    ZV_SKIP_WITHOUT_SHARED_FIXTURES();
    const QDir folder(zvtest::SharedFixturePath(QString()));
    const QStringList names = folder.entryList({ QStringLiteral("*.html") }, QDir::Files);
    ASSERT_FALSE(names.isEmpty());
    for (const QString &name : names) {
        QString html;
        QString error;
        ASSERT_TRUE(ReadStoredPage(folder.filePath(name), &html, &error)) << error.toStdString();
        const QString output = ConvertPage(html);
        const qsizetype separator = output.indexOf(QLatin1StringView("->"));
        ASSERT_GE(separator, 0) << name.toStdString();
        EXPECT_EQ(output.mid(separator + 2), HtmlToText(html)) << name.toStdString();
        const QStringList lines = KeywordPart(output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        EXPECT_FALSE(lines.isEmpty()) << name.toStdString();
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString &line = lines.at(i);
            const qsizetype star = line.indexOf(QLatin1Char('*'));
            ASSERT_GE(star, 3) << line.toStdString();
            bool ok = false;
            EXPECT_GE(line.left(star).toInt(&ok), 1);
            EXPECT_TRUE(ok) << line.toStdString();
            if (i > 0) {
                const QString previous = lines.at(i - 1).mid(lines.at(i - 1).indexOf(u'*') + 1);
                EXPECT_LT(QString::compare(previous, line.mid(star + 1), Qt::CaseInsensitive), 0)
                    << name.toStdString() << ": " << line.toStdString();
            }
        }
    }
}

TEST(ExtractHeadingsTest, LevelsInOrderWithTagsAndEntitiesRemoved)
{
    const QString html = Q("<h2 class=x><a href='/'>Second <b>level</b></a></h2>"
                           "<H1>First &amp; foremost</H1>"
                           "<h2>\r\n  Another\tone  </h2>"
                           "<h3></h3>"
                           "<!-- <h4>hidden</h4> --><script>'<h5>no</h5>'</script>"
                           "<h6>Unclosed");
    QString output;
    EXPECT_TRUE(ExtractHeadings(html, output));
    EXPECT_EQ(output,
        Q("h1\r\n--\r\nFirst & foremost\r\n\r\n\r\n"
          "h2\r\n--\r\nSecond level\r\nAnother one\r\n\r\n\r\n"
          "h3\r\n--\r\n\r\n\r\n\r\n"));
}

TEST(ExtractHeadingsTest, PageWithoutHeadings)
{
    QString output = Q("old");
    EXPECT_FALSE(ExtractHeadings(Q("<p>text</p><header>x</header>"), output));
    EXPECT_TRUE(output.isEmpty());
}

TEST(ExtractHeadingsTest, OpenHeadingEndsAtTheNextHeading)
{
    const std::pair<const char *, const char *> cases[] = {
        // Left open, then closed at the end: each heading keeps its own text only.
        { "<h1>One<h1>Two<h1>Three</h1>", "h1\r\n--\r\nOne\r\nTwo\r\nThree\r\n\r\n\r\n" },
        // A heading of another level ends an open one too.
        { "<h1>Top<h2>Sub</h2><p>text</p></h1>",
            "h1\r\n--\r\nTop\r\n\r\n\r\nh2\r\n--\r\nSub\r\n\r\n\r\n" },
        { "<H2>a <b>b</b><h3>c</h3></H2>", "h2\r\n--\r\na b\r\n\r\n\r\nh3\r\n--\r\nc\r\n\r\n\r\n" },
        // No closing marker of the level after it: not taken.
        { "<h1>Open<h2>Sub</h2>", "h2\r\n--\r\nSub\r\n\r\n\r\n" },
        { "<h1>a</h1><h1>b<h1 c", "h1\r\n--\r\na\r\n\r\n\r\n" },
        // Markers that only look like headings.
        { "<h1>x<header>y</header><hr>z</h1>", "h1\r\n--\r\nx y z\r\n\r\n\r\n" },
    };
    for (const auto &[html, expected] : cases) {
        QString output;
        EXPECT_TRUE(ExtractHeadings(Q(html), output)) << html;
        EXPECT_EQ(output, Q(expected)) << html;
    }
}

TEST(ExtractHeadingsTest, OutputOfUnclosedHeadingsStaysLinearInThePage)
{
    // Every unclosed heading once took the rest of the page: the output grew with the square of
    // the page size.
    for (const char *level : { "1", "6" }) {
        QString html;
        for (int i = 0; i < 2000; ++i)
            html += QStringLiteral("<h%1>word%2 ").arg(QLatin1StringView(level)).arg(i);
        html += QStringLiteral("</h%1>").arg(QLatin1StringView(level));
        QString output;
        EXPECT_TRUE(ExtractHeadings(html, output));
        EXPECT_LT(output.size(), html.size()) << level;
        EXPECT_EQ(output.count(QStringLiteral("\r\n")), 2000 + 4) << level;
        EXPECT_TRUE(output.contains(QStringLiteral("\r\nword1999\r\n"))) << level;
    }
}

TEST(LoadKeywordLinesTest, HighestCountsFirst)
{
    EXPECT_EQ(LoadKeywordLines(Q("002*Red\n010*Blue\n\n001*Green\n")),
        (QStringList { Q("010*Blue"), Q("002*Red"), Q("001*Green") }));
    EXPECT_TRUE(LoadKeywordLines(QString()).isEmpty());
}
