/*
 * Reads the "count*phrase" lines of the keywords list. Each line is split at its first "*" into a
 * count and a phrase, and each column gets its cell text and sort order from that split. The count
 * is read as a number, so "1000" sorts after "999".
 */
#include "page/KeywordLines.h"

#include "page/PageConverter.h"

#include <algorithm>

namespace zv {

namespace {

// Only the first "*" splits a line, so a phrase may itself hold "*".
constexpr QChar kCountSeparator = QLatin1Char('*');
// Ten digits are more than any page can count; longer runs are not read further.
constexpr int kMaxCountDigits = 10;

int CompareNoCase(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive);
}

// Negative, 0 or positive as `a` sorts before, with or after `b` in ascending order.
int CompareLines(const QString &a, const QString &b, KeywordLineColumn column)
{
    switch (column) {
    case KeywordLineColumn::Number:
        // Lines of equal length tie, and the stable sort then keeps their order.
        return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
    case KeywordLineColumn::Keyword:
        return CompareNoCase(KeywordLinePhrase(a), KeywordLinePhrase(b));
    case KeywordLineColumn::Frequency: {
        const qint64 countA = KeywordLineCount(a);
        const qint64 countB = KeywordLineCount(b);
        // "1000*a" against "999*b" gives 1000 > 999, though "1" sorts before "9" as text.
        if (countA != countB)
            return countA < countB ? -1 : 1;
        return CompareNoCase(a, b);
    }
    }
    return 0;
}

} // namespace

bool KeywordLineColumnByName(const QString &name, KeywordLineColumn &column)
{
    if (name == QLatin1String("#"))
        column = KeywordLineColumn::Number;
    else if (name.compare(QLatin1String("Keyword"), Qt::CaseInsensitive) == 0)
        column = KeywordLineColumn::Keyword;
    else if (name.compare(QLatin1String("Frequency"), Qt::CaseInsensitive) == 0)
        column = KeywordLineColumn::Frequency;
    else
        return false;
    return true;
}

QString KeywordLinePhrase(const QString &line)
{
    const qsizetype star = line.indexOf(kCountSeparator);
    return star < 0 ? line : line.mid(star + 1);
}

QString KeywordLineFrequency(const QString &line)
{
    const qsizetype star = line.indexOf(kCountSeparator);
    if (star < 0)
        return QString();
    qsizetype start = 0;
    // "007*x" gives "7". "000*x" runs start up to the star and gives "0". "*x" has star 0 and
    // gives an empty text.
    while (start < star && line.at(start) == QLatin1Char('0'))
        ++start;
    if (start == star && star > 0)
        return QStringLiteral("0");
    return line.mid(start, star - start);
}

qint64 KeywordLineCount(const QString &line)
{
    qint64 count = 0;
    int digits = 0;
    // The first non-digit, normally the "*", ends the count. A line with no leading digits gives
    // 0.
    for (const QChar c : line) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        // Leading zeros don't count toward the limit, so "000000000012" still reads 12. The
        // eleventh significant digit breaks before it is added, so the count stays below 10^10,
        // well inside qint64.
        if (count > 0 || c != QLatin1Char('0'))
            ++digits;
        if (digits > kMaxCountDigits)
            break;
        count = count * 10 + (c.unicode() - '0');
    }
    return count;
}

QString KeywordLineCell(const QString &line, int row, KeywordLineColumn column)
{
    switch (column) {
    case KeywordLineColumn::Number:
        return QString::number(row + 1);
    case KeywordLineColumn::Keyword:
        return KeywordLinePhrase(line);
    case KeywordLineColumn::Frequency:
        return KeywordLineFrequency(line);
    }
    return QString();
}

void SortKeywordLines(QStringList &lines, KeywordLineColumn column, bool ascending)
{
    std::stable_sort(
        lines.begin(), lines.end(), [column, ascending](const QString &a, const QString &b) {
            const int order = CompareLines(a, b, column);
            // Flipping the test instead of negating the order keeps it strict. Lines that compare
            // equal stay in input order in both directions.
            return ascending ? order < 0 : order > 0;
        });
}

QStringList LoadSortedKeywordLines(const QString &keywords)
{
    QStringList lines = LoadKeywordLines(keywords);
    // Descending puts the highest counts first. Equal counts then fall back to the whole line, Z
    // to A ignoring case.
    SortKeywordLines(lines, KeywordLineColumn::Frequency, false);
    return lines;
}

} // namespace zv
