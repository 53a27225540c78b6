#pragma once

#include <QString>
#include <QStringList>

// The frequency lines of an analysed page ("%03d*phrase", see PageConverter.h) as the keywords
// list shows them: the cell texts of a line and the orders the list can be sorted in.
namespace zv {

enum class KeywordLineColumn {
    Number, // "#": the row number; sorts by line length
    Keyword, // the phrase after the first "*"
    Frequency, // the count before it, without leading zeros; sorts by count
};

// The column of a header text ("#", "Keyword", "Frequency", ignoring case); false for others.
bool KeywordLineColumnByName(const QString &name, KeywordLineColumn &column);

// The phrase of a line: the text after its first "*" (the whole line when it has none).
QString KeywordLinePhrase(const QString &line);
// The count of a line as shown: the text before its first "*" without leading zeros (empty
// when the line has no "*"; "0" for a count of zeros only).
QString KeywordLineFrequency(const QString &line);
// The count of a line as a number: the digits it begins with (0 when none; capped, never
// overflowing).
qint64 KeywordLineCount(const QString &line);

// The cell text of a line shown in row `row` (0-based).
QString KeywordLineCell(const QString &line, int row, KeywordLineColumn column);

// Sorts the lines by a column, stable. Phrases compare ignoring case; frequencies by count (so
// that 1000 comes after 999), equal counts by the whole line ignoring case; "#" by line length.
void SortKeywordLines(QStringList &lines, KeywordLineColumn column, bool ascending);

// The document's order of a page's lines: the stored "Keywords" text split at LF (empty lines
// dropped), the highest counts first, equal counts Z to A ignoring case.
QStringList LoadSortedKeywordLines(const QString &keywords);

} // namespace zv
