#pragma once

#include <QString>
#include <QStringView>

// Small pieces of markup work that the readers of today's result-page layouts share: attribute
// values, redirect links, the text of an element and numbers written with any digit grouping.
// All are pure, bounded by their input and never throw.
namespace zv::markup {

// The value of attribute `name` in the tag text `tag` (from "<" to ">"), quoted with " or ' or
// unquoted; entities are not decoded. Empty when the tag has no such attribute.
QString AttributeValue(QStringView tag, QStringView name);

// The tag that starts at `from` in `html` ("<" up to the next ">"); empty when there is no ">".
QStringView TagAt(QStringView html, qsizetype from);

// The address a result link leads to: entities decoded, and the engines' redirect forms
// unwrapped (Google "/url?q=" and "/url?url=", Google ads "adurl=", Yahoo "/RU=.../RK=",
// Bing "/ck/a?...&u=a1" with base64). Empty unless the result is an absolute http(s) address;
// its scheme in lower case.
QString UnwrapResultLink(const QString &href);

// The visible text of a piece of markup: tags become blanks, entities are decoded, white space
// runs collapse to one blank, ends trimmed.
QString VisibleText(QStringView html);

// The visible text of the element whose opening tag holds the first `marker` of `html`: from the
// end of that tag up to the next `close` (the end of `html` without one). Empty when `html` has no
// such tag.
QString ElementText(QStringView html, QStringView marker, QStringView close);

// The longest run of visible text that block-level tags (div, p, br, li, h1-h6, td, cite, ...)
// do not interrupt; the text inside <cite> and <script>/<style> does not count.
QString LongestTextRun(QStringView html);

// The largest number in the text, with digits grouped by ".", ",", "'", blanks, no-break or
// narrow no-break spaces ("About 1,234,567 results", "Ungefähr 1.234.567 Ergebnisse",
// "約 1 234 567 件"); 0 without digits; capped at INT_MAX.
int LargestGroupedNumber(QStringView text);

} // namespace zv::markup
