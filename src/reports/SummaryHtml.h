#pragma once

#include <QString>
#include <QStringList>

namespace zv {

struct CReportCustomData;

// The one-page HTML summary of a keyword: heading, the keyword, its suggestions, top titles and
// top sites in three columns, and the footer, with the built-in stylesheet inline and a link to
// an optional "style.css" beside the report. Lines end with CR LF.

// The built-in stylesheet, trimmed, lines ending with CR LF.
QString SummaryStyleSheet();

// The whole document. Keyword, words, sites and titles are HTML-escaped (& < > "); the heading
// and footer of `custom` are inserted as they are (they may carry markup).
QString BuildSummaryHtml(const QString &keyword, const QStringList &words, const QStringList &sites,
    const QStringList &titles, const CReportCustomData &custom);
// The same with the custom report data of the program's settings.
void BuildSummaryHtml(const QString &keyword, const QStringList &words, const QStringList &sites,
    const QStringList &titles, QString &html);

// Writes the document to `path` as UTF-8 with a byte-order mark and CR LF line ends; the file
// replaces `path` only when complete. False when it cannot be written.
bool SaveHtmlReport(const QString &path, const QString &html);

} // namespace zv
