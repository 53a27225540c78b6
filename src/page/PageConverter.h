#pragma once

#include <QString>
#include <QStringList>

// The page analyzer's text side: the word and phrase frequency list of a page, its headings,
// and the sorted lines of a stored frequency list.
namespace zv {

// The separator between the frequency list and the page text in the converter's output.
inline constexpr QLatin1StringView kKeywordTextSeparator { "->" };

// The background converter's routine: the frequency list of the page's words and phrases of
// two to four words ("%03d*phrase" lines ending in LF, alphabetical ignoring case), then "->",
// then the page's plain text (HtmlToText). Touches nothing but its input and output.
void ConvertPage(const QString &html, QString &output);
QString ConvertPage(const QString &html);

// The page's headings by level: for every level with headings, "hN", CR LF, "--", CR LF, each
// heading followed by CR LF, then CR LF CR LF. True when the page has at least one heading.
bool ExtractHeadings(const QString &html, QString &output);

// The lines of a stored frequency list (the "Keywords" text), empty lines dropped, sorted Z to
// A ignoring case: the highest counts first.
QStringList LoadKeywordLines(const QString &keywords);

} // namespace zv
