/*
 * Builds the HTML summary report of a keyword and writes it to a file as UTF-8. BuildSummaryHtml
 * assembles one page: a head with the embedded style sheet, a header with the heading and keyword,
 * three floated blocks for suggestions, titles and sites, and the footer text. Each list block is
 * OpenSection, then one item line with an odd/even class per entry, then CloseSection. Every line
 * ends with CRLF, including those of the style sheet.
 */
#include "reports/SummaryHtml.h"

#include "reports/ReportCustomData.h"
#include "settings/SettingsStore.h"
#include "store/TextFiles.h"

namespace zv {

namespace {

// The ids match the divs BuildSummaryHtml writes: s_alpha holds the suggestions, s_beta (floated
// right) the titles and s_gamma the sites. s_footer clears the floats below them.
const char kStyleSheet[] = R"css(
body {
	font-family: verdana,"trebuchet ms", Arial,Sans-Serif;
	font-size: 12px;
}
h1, h2, h3, h4 {
	text-align: center;
}
h4 {
	border-bottom: 5px solid #8080FF;
	font-size: 14px;
	padding-left: 0px;
	margin-left: 5px;
}
#s_wrapper {
	text-align: left;
	margin: 5px auto;
	padding: 5px;
	border: 1px dotted #D0D0D0;
	width: 770px;
}
#s_header {
	margin: 0 0 15px 0;
	background: #D0D0FF;
}
#s_alpha {
	float: left;
	width: 185px;
	border: 1px solid #000;
	background-color: #000080;
	color: #FFFFFF;
}
#s_beta {
	float: right;
	width: 270px;
	border: 1px solid #000;
}
#s_beta h4 {
	border-bottom: 5px solid #000;
}
#s_gamma {
	float: left;
	width: 290px;
	border: 1px solid #000;
	margin: 0px 0px 0px 5px;
}
#s_gamma h4 {
	border-bottom: 5px solid #000;
}
#s_footer {
	clear: both;
	background: #A2A2A2;
}
.ul-words {
	margin: 0px;
	padding: 5px;
	list-style-type: none;
}
.li-words-even {
	margin-bottom: 6px;
	border-bottom: 1px dotted #FFF;
}
.li-words-odd {
	margin-bottom: 6px;
	border-bottom: 1px dotted #FFF;
}
.ul-titles {
	margin:0px;
	padding: 5px;
	list-style-type: none;
}
.li-titles-even {
	background-color: #dcdcdc;
	margin-bottom: 6px;
}
.li-titles-odd {
	margin-bottom: 6px;
}
.ul-sites {
	margin: 0px;
	padding: 5px;
	list-style-type: none;
}
.li-sites-even {
	background-color: #dcdcdc;
	margin-bottom: 6px;
}
.li-sites-odd {
	margin-bottom: 6px;
}
)css";

QString Escaped(const QString &text)
{
    // Escapes exactly &, <, > and ".
    return text.toHtmlEscaped();
}

// The first item of a list is "odd", the second "even" ...
QString ClassWord(qsizetype index)
{
    // These words pick the li-*-odd and li-*-even rules of the style sheet.
    return index % 2 == 0 ? QStringLiteral("odd") : QStringLiteral("even");
}

QString OpenSection(const QString &container, const QString &caption, const QString &listClass)
{
    // Callers pass only fixed names and captions, so arg sees no outside text here.
    return QStringLiteral("<div class=\"%1\">\r\n").arg(container)
        + QStringLiteral("<h4>%1</h4>\r\n").arg(caption)
        + QStringLiteral("<ul class=\"%1\">\r\n").arg(listClass);
}

QString CloseSection()
{
    return QStringLiteral("</ul>\r\n</div>\r\n");
}

QString WordsSection(const QStringList &words)
{
    QString html = OpenSection(QStringLiteral("container-words"),
        QStringLiteral("Keyword Suggestions"), QStringLiteral("ul-words"));
    for (qsizetype i = 0; i < words.size(); ++i) {
        // arg with two arguments replaces both in one pass, so a "%1" inside an item stays as
        // written.
        html += QStringLiteral("<li class=\"li-words-%1\">%2</li>\r\n")
                    .arg(ClassWord(i), Escaped(words.at(i)));
    }
    return html + CloseSection();
}

QString SitesSection(const QStringList &sites)
{
    QString html = OpenSection(QStringLiteral("container-sites"), QStringLiteral("Top Competition"),
        QStringLiteral("ul-sites"));
    for (qsizetype i = 0; i < sites.size(); ++i) {
        const QString site = Escaped(sites.at(i));
        html += QStringLiteral("<li class=\"li-sites-%1\"><a href=\"http://%2\">%3</a></li>\r\n")
                    .arg(ClassWord(i), site, site);
    }
    return html + CloseSection();
}

QString TitlesSection(const QStringList &titles)
{
    QString html = OpenSection(QStringLiteral("container-titles"),
        QStringLiteral("Top SERP Titles"), QStringLiteral("ul-titles"));
    for (qsizetype i = 0; i < titles.size(); ++i) {
        html += QStringLiteral("<li class=\"li-titles-%1\">%2</li>\r\n")
                    .arg(ClassWord(i), Escaped(titles.at(i)));
    }
    return html + CloseSection();
}

} // namespace

QString SummaryStyleSheet()
{
    // Trimmed first, so the raw string's leading and trailing newlines add no blank lines. Each LF
    // then becomes CRLF, to match the rest of the page.
    QString style = QString::fromLatin1(kStyleSheet).trimmed();
    style.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return style;
}

QString BuildSummaryHtml(const QString &keyword, const QStringList &words, const QStringList &sites,
    const QStringList &titles, const CReportCustomData &custom)
{
    // Pieces with outside text are joined, not formatted, so a "%1" in them stays as it is.
    QString html;
    // The page both links an external style.css and embeds the style sheet inline.
    html += QStringLiteral("<html>\r\n<head>\r\n"
                           "<meta http-equiv=content-type content=\"text/html; charset=UTF-8\">\r\n"
                           "<link rel=\"stylesheet\" type=\"text/css\" href=\"style.css\">\r\n"
                           "<style type=\"text/css\">\r\n");
    html += SummaryStyleSheet();
    html += QStringLiteral("\r\n</style>\r\n</head>\r\n<body>\r\n");

    // The keyword is escaped, but the heading is inserted as it is.
    const QString header = QStringLiteral("<h1>") + custom.heading + QStringLiteral("</h1>\r\n")
        + QStringLiteral("<h3>Keyword: ") + Escaped(keyword) + QStringLiteral("</h3>\r\n");

    html += QStringLiteral("<div id=\"s_wrapper\">\r\n\t<div id=\"s_header\">\r\n");
    html += header;
    html += QStringLiteral(
        "\r\n\t</div>\r\n\t<div id=\"s_container\">\r\n\t\t<div id=\"s_alpha\">\r\n");
    html += WordsSection(words);
    html += QStringLiteral("\r\n\t\t</div>\r\n\r\n\t\t<div id=\"s_beta\">\r\n");
    html += TitlesSection(titles);
    html += QStringLiteral("\r\n\t\t</div>\r\n\r\n\t\t<div id=\"s_gamma\">\r\n");
    html += SitesSection(sites);
    html += QStringLiteral("\r\n\t\t</div>\r\n\t</div>\r\n\t<div id=\"s_footer\">\r\n");
    // The footer text is inserted as it is, without escaping.
    html += custom.footerText;
    html += QStringLiteral("\r\n\t</div>\r\n</div>\r\n");

    html += QStringLiteral("</body></html>\r\n");
    return html;
}

void BuildSummaryHtml(const QString &keyword, const QStringList &words, const QStringList &sites,
    const QStringList &titles, QString &html)
{
    // The custom data is read from the settings on each call.
    html = BuildSummaryHtml(
        keyword, words, sites, titles, CReportCustomData::FromSettings(AppSettings()));
}

bool SaveHtmlReport(const QString &path, const QString &html)
{
    // Written as UTF-8, which matches the charset the meta tag declares.
    return WriteUtf8TextFile(path, html);
}

} // namespace zv
