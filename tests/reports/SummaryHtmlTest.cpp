/*
 * Checks the HTML summary report. BuildSummaryHtml takes the keyword, the suggestion, site and
 * title lists and the custom heading and footer, and returns one page with an inline style sheet
 * and three columns: words in s_alpha, titles in s_beta and sites in s_gamma. The tests pin the
 * exact markup, the CR LF line ends, HTML escaping, the odd and even item classes and the fallback
 * heading and footer. SaveHtmlReport then writes the page as UTF-8 with a byte order mark and
 * returns false when the write fails.
 */
#include "support/TestSupport.h"

#include "reports/ReportCustomData.h"
#include "reports/SummaryHtml.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace zv;

namespace {

QString U(const char *text)
{
    return QString::fromUtf8(text);
}

CReportCustomData Custom()
{
    // The custom text is split into fields by ";;". The tests below show that the first field
    // becomes the h1 and the third becomes the footer, each kept as raw markup.
    return CReportCustomData::Parse(U("<i>Acme</i> Report;;-;;Made by <b>Acme</b>;;x"));
}

// The text between the opening of `id`'s div and the next "</div>".
QString Division(const QString &html, const QString &id)
{
    // Each column opens with its id followed by CR LF, so this exact string finds where the column
    // starts.
    const QString open = QStringLiteral("<div id=\"%1\">\r\n").arg(id);
    const qsizetype start = html.indexOf(open);
    if (start < 0)
        return {};
    const qsizetype from = start + open.size();
    // The slice stops at the first "</div>" after the start, which closes the inner container, so
    // the result holds that container's opening, heading and list but not its closing tag.
    const qsizetype end = html.indexOf(QStringLiteral("</div>"), from);
    return html.mid(from, end - from);
}

TEST(SummaryHtml, EmptyListsStillGiveTheWholePage)
{
    // Empty lists must still produce every section, each with an empty ul and no li.
    const QString html = BuildSummaryHtml(U("red shoes"), {}, {}, {}, Custom());
    EXPECT_TRUE(
        html.startsWith(U("<html>\r\n<head>\r\n<meta http-equiv=content-type "
                          "content=\"text/html; charset=UTF-8\">\r\n<link rel=\"stylesheet\" "
                          "type=\"text/css\" href=\"style.css\">\r\n<style "
                          "type=\"text/css\">\r\nbody {")));
    // The page ends with the footer's close, the wrapper's close and the body, each on its own
    // line.
    EXPECT_TRUE(html.endsWith(U("\r\n\t</div>\r\n</div>\r\n</body></html>\r\n")));
    EXPECT_TRUE(html.contains(U("}\r\n</style>\r\n</head>\r\n<body>\r\n<div id=\"s_wrapper\">\r\n"
                                "\t<div id=\"s_header\">\r\n<h1><i>Acme</i> Report</h1>\r\n"
                                "<h3>Keyword: red shoes</h3>\r\n\r\n\t</div>\r\n")));
    EXPECT_TRUE(
        html.contains(U("<div class=\"container-words\">\r\n<h4>Keyword Suggestions</h4>\r\n"
                        "<ul class=\"ul-words\">\r\n</ul>\r\n</div>\r\n")));
    EXPECT_TRUE(html.contains(U("<div class=\"container-titles\">\r\n<h4>Top SERP Titles</h4>\r\n"
                                "<ul class=\"ul-titles\">\r\n</ul>\r\n</div>\r\n")));
    EXPECT_TRUE(html.contains(U("<div class=\"container-sites\">\r\n<h4>Top Competition</h4>\r\n"
                                "<ul class=\"ul-sites\">\r\n</ul>\r\n</div>\r\n")));
    EXPECT_TRUE(html.contains(U("\t<div id=\"s_footer\">\r\nMade by <b>Acme</b>\r\n\t</div>\r\n")));
    EXPECT_FALSE(html.contains(U("<li ")));
    // Every line ends with CR LF.
    EXPECT_EQ(html.count(QLatin1Char('\n')), html.count(U("\r\n")));
    EXPECT_EQ(html.count(QLatin1Char('\r')), html.count(U("\r\n")));
}

TEST(SummaryHtml, ListsStandInTheirColumnsWithOddAndEvenClassesAndEscapedTexts)
{
    // The texts carry &, quotes, angle brackets and "%1", so that escaping, and any substitution
    // by QString::arg, shows up in the output.
    const QString html = BuildSummaryHtml(U("shoes & \"boots\""),
        { U("red shoes"), U("cheap <shoes>"), U("shoes 100%1") },
        { U("www.alpha.com"), U("beta.net/?a=1&b=\"2\"") }, { U("Alpha & Co <Shoes>"), U("Beta") },
        Custom());
    // The keyword is escaped with &amp; and &quot;, unlike the custom heading, which passes
    // through as markup.
    EXPECT_TRUE(html.contains(U("<h3>Keyword: shoes &amp; &quot;boots&quot;</h3>\r\n")));

    // Item classes alternate, starting with odd on the first item: item 1 is odd, item 2 even,
    // item 3 odd. The "%1" text passes through unchanged.
    EXPECT_EQ(Division(html, U("s_alpha")),
        U("<div class=\"container-words\">\r\n<h4>Keyword Suggestions</h4>\r\n"
          "<ul class=\"ul-words\">\r\n"
          "<li class=\"li-words-odd\">red shoes</li>\r\n"
          "<li class=\"li-words-even\">cheap &lt;shoes&gt;</li>\r\n"
          "<li class=\"li-words-odd\">shoes 100%1</li>\r\n"
          "</ul>\r\n"));
    EXPECT_EQ(Division(html, U("s_beta")),
        U("<div class=\"container-titles\">\r\n<h4>Top SERP Titles</h4>\r\n"
          "<ul class=\"ul-titles\">\r\n"
          "<li class=\"li-titles-odd\">Alpha &amp; Co &lt;Shoes&gt;</li>\r\n"
          "<li class=\"li-titles-even\">Beta</li>\r\n"
          "</ul>\r\n"));
    EXPECT_EQ(Division(html, U("s_gamma")),
        U("<div class=\"container-sites\">\r\n<h4>Top Competition</h4>\r\n"
          "<ul class=\"ul-sites\">\r\n"
          "<li class=\"li-sites-odd\"><a href=\"http://www.alpha.com\">www.alpha.com</a>"
          "</li>\r\n"
          "<li class=\"li-sites-even\"><a href=\"http://beta.net/?a=1&amp;b=&quot;2&quot;\">"
          "beta.net/?a=1&amp;b=&quot;2&quot;</a></li>\r\n"
          "</ul>\r\n"));
    // The order of the columns: words, titles, sites.
    EXPECT_LT(html.indexOf(U("s_alpha")), html.indexOf(U("s_beta")));
    EXPECT_LT(html.indexOf(U("s_beta")), html.indexOf(U("s_gamma")));
}

TEST(SummaryHtml, DefaultHeadingAndFooterWithoutUsableCustomData)
{
    const QString html
        = BuildSummaryHtml(U("k"), {}, {}, {}, CReportCustomData::Parse(U("a;;b;;c")));
    EXPECT_TRUE(html.contains(U("<h1>") + CReportCustomData::DefaultHeading() + U("</h1>\r\n")));
    EXPECT_TRUE(html.contains(
        U("<div id=\"s_footer\">\r\n") + CReportCustomData::DefaultFooterText() + U("\r\n")));
}

TEST(SummaryHtml, StyleSheetCarriesEveryRule)
{
    const QString style = SummaryStyleSheet();
    // The sheet has no surrounding whitespace, so it sits between the style tags exactly as built.
    EXPECT_EQ(style, style.trimmed());
    // Each entry is the start of one rule, with CR LF and a tab before each property. Only these
    // leading properties are pinned, so a rule may hold more.
    const char *rules[] = {
        "body {\r\n\tfont-family: verdana,\"trebuchet ms\", Arial,Sans-Serif;\r\n\tfont-size: "
        "12px;",
        "h1, h2, h3, h4 {\r\n\ttext-align: center;",
        "h4 {\r\n\tborder-bottom: 5px solid #8080FF;\r\n\tfont-size: 14px;\r\n\tpadding-left: 0px;"
        "\r\n\tmargin-left: 5px;",
        "#s_wrapper {\r\n\ttext-align: left;\r\n\tmargin: 5px auto;\r\n\tpadding: 5px;\r\n\t"
        "border: 1px dotted #D0D0D0;\r\n\twidth: 770px;",
        "#s_header {\r\n\tmargin: 0 0 15px 0;\r\n\tbackground: #D0D0FF;",
        "#s_alpha {\r\n\tfloat: left;\r\n\twidth: 185px;\r\n\tborder: 1px solid #000;\r\n\t"
        "background-color: #000080;\r\n\tcolor: #FFFFFF;",
        "#s_beta {\r\n\tfloat: right;\r\n\twidth: 270px;\r\n\tborder: 1px solid #000;",
        "#s_beta h4 {\r\n\tborder-bottom: 5px solid #000;",
        "#s_gamma {\r\n\tfloat: left;\r\n\twidth: 290px;\r\n\tborder: 1px solid #000;\r\n\t"
        "margin: 0px 0px 0px 5px;",
        "#s_gamma h4 {\r\n\tborder-bottom: 5px solid #000;",
        "#s_footer {\r\n\tclear: both;\r\n\tbackground: #A2A2A2;",
        ".ul-words {\r\n\tmargin: 0px;\r\n\tpadding: 5px;\r\n\tlist-style-type: none;",
        ".li-words-even {\r\n\tmargin-bottom: 6px;\r\n\tborder-bottom: 1px dotted #FFF;",
        ".li-words-odd {\r\n\tmargin-bottom: 6px;\r\n\tborder-bottom: 1px dotted #FFF;",
        ".ul-titles {\r\n\tmargin:0px;\r\n\tpadding: 5px;\r\n\tlist-style-type: none;",
        ".li-titles-even {\r\n\tbackground-color: #dcdcdc;\r\n\tmargin-bottom: 6px;",
        ".li-titles-odd {\r\n\tmargin-bottom: 6px;",
        ".ul-sites {\r\n\tmargin: 0px;\r\n\tpadding: 5px;\r\n\tlist-style-type: none;",
        ".li-sites-even {\r\n\tbackground-color: #dcdcdc;\r\n\tmargin-bottom: 6px;",
        ".li-sites-odd {\r\n\tmargin-bottom: 6px;",
    };
    for (const char *rule : rules)
        EXPECT_TRUE(style.contains(U(rule))) << rule;
}

TEST(SummaryHtml, FileIsUtf8WithByteOrderMarkAndCrLf)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(U("report.htm"));
    // Non-ASCII text shows that the file holds UTF-8 bytes rather than a local encoding.
    const QString html = BuildSummaryHtml(U("schuhe grün"), { U("größe") }, {}, {}, Custom());
    ASSERT_TRUE(SaveHtmlReport(path, html));
    const QByteArray bytes = zvtest::ReadFileBytes(path);
    // The three bytes EF BB BF are the UTF-8 byte order mark, and they come before the first tag.
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF<html>\r\n<head>\r\n"));
    EXPECT_EQ(bytes.mid(3), html.toUtf8());
    // Line ends are written as given, not expanded again the way a text-mode write would turn CR
    // LF into CR CR LF.
    EXPECT_FALSE(bytes.contains("\r\r\n"));
    EXPECT_TRUE(bytes.contains(U("<h3>Keyword: schuhe grün</h3>").toUtf8()));
}

TEST(SummaryHtml, UnwritableFileGivesFalse)
{
    QTemporaryDir dir;
    // The parent folder does not exist and the save does not create it, so the write fails and no
    // folder appears.
    EXPECT_FALSE(SaveHtmlReport(dir.filePath(U("missing folder/report.htm")), U("<html>\r\n")));
    EXPECT_FALSE(QFile::exists(dir.filePath(U("missing folder"))));
}

} // namespace
