#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>

// Text and HTML helpers shared by the result-page readers, the analysis and the user interface.
// Every routine works on UTF-16 text, never throws and never fails loudly: a marker that is not
// found leaves the text as it is. Markers are compared without regard to case unless a routine
// says otherwise.
namespace zv {

// Index of the first `marker` in `text` at or after `from`, ignoring case, or -1: the same as
// QString::indexOf with Qt::CaseInsensitive, but as fast as a plain search for markers that
// start with an ASCII character other than a letter (such as "<" or "&").
qsizetype FindMarker(QStringView text, QStringView marker, qsizetype from = 0);

// Index of the first `needle` in `text` at or after `from`, case-sensitive, or -1: the same as
// QStringView::indexOf (a negative `from` counts from the end; -1 when it lies before the start),
// several times faster on long texts (8 or 16 places are tested at once for the first and the
// last character of the needle).
qsizetype FindText(QStringView text, QStringView needle, qsizetype from = 0);

// The pieces of `text` between any of the characters of `separators`, empty pieces dropped.
QStringList SplitText(const QString &text, const QString &separators);

// SplitText with the single separator space.
QStringList SplitWords(const QString &text);

// Every element followed by `separator`, the last one included.
QString JoinLines(const QStringList &list, const QString &separator);

// Every occurrence of `oldText` replaced by `newText`, case-sensitive, left to right, without
// rescanning replaced text. An empty `oldText` leaves the text unchanged.
QString ReplaceAll(const QString &text, const QString &oldText, const QString &newText);

// Decodes the fixed table of HTML entities that occur in result pages (case-sensitive, in table
// order, so "&amp;lt;" becomes "&lt;" and stays so). TAB becomes a space; with `lineBreaksToo`
// CR and LF become spaces as well. One pass over the text.
QString DecodeEntities(const QString &text, bool lineBreaksToo);
void DecodeEntitiesInPlace(QString &text, bool lineBreaksToo);
// The part of DecodeEntities that starts at the "&" at `at` of `text`: that "&" and the letters,
// digits, "#", ";" and "Â" after it, decoded, are written into `decoded`. Returns the index
// after them; the characters from there up to the next "&" only go through the character
// mapping (TAB as a space, "Â" left out).
qsizetype DecodeEntityHead(QStringView text, qsizetype at, QString &decoded);

// Keeps only the characters outside angle brackets; brackets nest ("<" raises the depth, ">"
// inside lowers it). A ">" at depth 0 is kept.
void StripTagsInPlace(QString &text);

// While `start` occurs (ignoring case), replaces the region from it to the end of the next `end`
// after it by one space; stops at the first start marker without an end marker and keeps the
// rest. Empty markers leave the text unchanged. Linear in the length of the text.
QString RemoveRegions(const QString &text, const QString &start, const QString &end);

// The text between the first `start` and the next `end` after it (both ignoring case), with
// DecodeEntities (line breaks too) applied. False, and `out` untouched, when either is missing.
bool TextBetween(const QString &text, const QString &start, const QString &end, QString *out);

// Appends every piece TextBetween would find, one after the other, to `list`; returns the size
// of the list.
int AllTextsBetween(
    const QString &text, const QString &start, const QString &end, QStringList &list);

// Readable text of an HTML page: scripts, comments, styles and tags removed, entities decoded,
// lines separated by CR LF, no empty lines and no spaces at line ends.
QString HtmlToText(const QString &html);

// Replaces the punctuation characters that separate words by spaces, collapses runs of spaces
// into one and trims white space at both ends.
QString SeparatorsToSpaces(const QString &text);
// The same written into `out`, whose memory is reused when it is large enough.
void SeparatorsToSpaces(QStringView text, QString &out);

// Every run of `character` replaced by one occurrence.
QString CollapseRepeats(const QString &text, QChar character);

// Only the decimal digits, "." and "," of the text.
QString KeepNumberCharacters(const QString &text);

} // namespace zv
