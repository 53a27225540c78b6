/*
 * Text steps for the result-page readers, each handing its work to the shared helpers of
 * page/TextUtils. They blank tag regions, decode entities, make fixed replacements, slice the text
 * between two markers and find the earliest of several markers. Between searches and slices the
 * view and copies only the span it returns. IndexOfEarliest narrows each later search to the part
 * of the text where an earlier hit could still lie.
 */
#include "engines/ReaderText.h"

#include "page/TextUtils.h"

namespace zv::reader {

QString TagBlank(QStringView text)
{
    static const QString open = QStringLiteral("<");
    static const QString close = QStringLiteral(">");
    return RemoveRegions(text.toString(), open, close);
}

QString Decode(QStringView text)
{
    return DecodeEntities(text.toString(), false);
}

void Replace(QString &text, const QString &oldText, const QString &newText)
{
    text = ReplaceAll(text, oldText, newText);
}

void BreaksToLineFeeds(QString &text)
{
    static const QString lineBreak = QStringLiteral("<br>");
    static const QString lineFeedBlank = QStringLiteral("\n ");
    static const QString lineFeed = QStringLiteral("\n");
    // Order matters: "<br>" goes first, so a "<br>" followed by a blank becomes "\n ", and the
    // second step then drops that blank. "a<br> b" ends as "a\nb".
    Replace(text, lineBreak, lineFeed);
    Replace(text, lineFeedBlank, lineFeed);
}

void SpacedLineEndsToBlanks(QString &text)
{
    static const QString spacedLineEnd = QStringLiteral(" \r\n");
    static const QString blank = QStringLiteral(" ");
    Replace(text, spacedLineEnd, blank);
}

QString Punctuation(const QString &text)
{
    return SeparatorsToSpaces(text);
}

QString Between(QStringView text, const QString &start, const QString &end)
{
    // TextBetween on the view itself, without copying the text first.
    const qsizetype startAt = FindMarker(text, start, 0);
    if (startAt < 0)
        return {};
    // The end marker is searched only after the whole start marker. For "<b>x</b>" with start
    // "<b>" and end "</b>", from is 3 and the slice is "x".
    const qsizetype from = startAt + start.size();
    const qsizetype endAt = FindMarker(text, end, from);
    if (endAt < 0)
        return {};
    QString out = text.sliced(from, endAt - from).toString();
    DecodeEntitiesInPlace(out, true);
    return out;
}

qsizetype IndexOfEarliest(QStringView text, std::initializer_list<QStringView> markers,
    qsizetype from, Qt::CaseSensitivity cs)
{
    qsizetype earliest = -1;
    for (const QStringView marker : markers) {
        // Only the part before the best hit so far can hold an earlier one.
        const QStringView window
            = earliest < 0 ? text : text.left(qMin(text.size(), earliest + marker.size()));
        const qsizetype index = cs == Qt::CaseSensitive ? FindText(window, marker, from)
                                                        : window.indexOf(marker, from, cs);
        if (index >= 0 && (earliest < 0 || index < earliest))
            earliest = index;
    }
    return earliest;
}

QString WithoutCharacters(QStringView text, QStringView characters)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (!characters.contains(c))
            result += c;
    }
    return result;
}

QString WithScheme(const QString &url)
{
    if (url.contains(u"http://", Qt::CaseInsensitive)
        || url.contains(u"https://", Qt::CaseInsensitive))
        return url;
    return QStringLiteral("http://") + url;
}

} // namespace zv::reader
