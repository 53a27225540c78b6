/*
 * Reads one figure from each link-popularity answer by finding fixed marker texts and converting
 * the number beside them with TextToInt. Where the service writes commas, they are removed first,
 * and a K or M suffix is expanded. The helpers only narrow the text and read numbers. Each public
 * reader works on its argument alone.
 */
#include "engines/PopularityReaders.h"

#include "engines/NumberText.h"
#include "engines/ReaderText.h"
#include "page/TextUtils.h"

namespace zv {

namespace {

constexpr int kNoFigure = -1;

// "12K" becomes "12000", "3M" "3000000" (capital letters only).
QString WithMultiplier(QString number)
{
    // The suffix becomes zeros before parsing, so "3M" reads as 3000000; other endings are left to
    // TextToInt, which stops at the first non-digit.
    if (number.endsWith(QLatin1Char('K'))) {
        number.chop(1);
        number += QStringLiteral("000");
    } else if (number.endsWith(QLatin1Char('M'))) {
        number.chop(1);
        number += QStringLiteral("000000");
    }
    return number;
}

// The position of " results" when its first occurrence in `text` begins at `first` to `last`,
// otherwise -1. Only the window is searched.
qsizetype ResultsWithin(QStringView text, qsizetype first, qsizetype last)
{
    constexpr QStringView results = u" results";
    // Cutting the text at last plus the length of " results" hides any occurrence that starts
    // after `last`; with first=1, "x results" (index 1) passes but " results" at index 0 does not.
    const qsizetype index = text.left(last + results.size()).indexOf(results);
    return index >= first && index <= last ? index : -1;
}

// The integer after `marker` in an attribute value: the text up to the next double quote.
bool AttributeNumber(QStringView text, QStringView marker, int *value)
{
    const qsizetype index = text.indexOf(marker);
    if (index < 0)
        return false;
    const QStringView rest = text.mid(index + marker.size());
    const qsizetype quote = rest.indexOf(u'"');
    if (rest.isEmpty() || quote < 0)
        return false;
    *value = TextToInt(rest.left(quote));
    return true;
}

} // namespace

int ParseBlekkoCount(const QString &page)
{
    const QStringView text(page);
    constexpr QStringView marker = u"<!-- RESULTS OF COUNT -->";
    constexpr QStringView shortMarker = u"RESULTS OF COUNT -->";
    qsizetype index = text.indexOf(marker);
    qsizetype markerSize = marker.size();
    if (index < 0) {
        index = text.indexOf(shortMarker);
        markerSize = shortMarker.size();
    }
    if (index >= 0) {
        const QStringView work = text.mid(index + markerSize);
        // " results" must start within 1 to 34 characters after the marker; otherwise the page has
        // no figure and no further search is made.
        if (ResultsWithin(work, 1, 34) < 0)
            return kNoFigure;
        const QString number
            = reader::Between(work, QStringLiteral(" of "), QStringLiteral(" results")).trimmed();
        return TextToInt(WithMultiplier(number));
    }

    constexpr QStringView of = u" of ";
    index = text.indexOf(of);
    // Without a marker each " of " is tried in turn, and it counts only when " results" follows
    // within 1 to 6 characters. For "1 - 10 of 12K results" the rest is "12K results", " results"
    // sits at 3, and "12K" gives 12000.
    while (index >= 0) {
        const qsizetype start = index + of.size();
        const QStringView work = text.mid(start);
        const qsizetype results = ResultsWithin(work, 1, 6);
        if (results >= 0)
            return TextToInt(WithMultiplier(work.left(results).trimmed().toString()));
        index = text.indexOf(of, start);
    }
    return kNoFigure;
}

int ParseBingLinkCount(const QString &page)
{
    const QStringView text(page);
    for (const QStringView phrase : { QStringView(u"We couldn't find any sites containing"),
             QStringView(u"We did not find any results containing"),
             QStringView(u"We did not find any results for") }) {
        if (text.contains(phrase))
            return 0;
    }
    const qsizetype end = text.indexOf(u" results</span>");
    if (end < 0)
        return kNoFigure;
    const QStringView before = text.left(end);
    const qsizetype blank = before.lastIndexOf(u' ');
    if (blank < 0)
        return kNoFigure;
    const qsizetype gt = before.lastIndexOf(u'>');
    // The figure starts after whichever of the last blank or last ">" is nearer: "<span
    // class=\"sb\">1,230 results</span>" yields "1,230", which gives 1230. With no blank before it
    // there is no figure, even when there is a ">".
    const qsizetype start = (gt > blank ? gt : blank) + 1;
    return TextToInt(reader::WithoutCharacters(before.mid(start).trimmed(), u","));
}

int ParseAltavistaCount(const QString &page)
{
    QStringView work(page);
    for (const QStringView marker : { QStringView(u"AltaVista found "),
             QStringView(u"We found about "), QStringView(u"We found ") }) {
        const qsizetype index = work.indexOf(marker);
        if (index < 0)
            continue;
        // Each marker found moves the view past it, so later markers and the " page found." search
        // below only look at the text after it.
        work = work.mid(index + marker.size());
        const qsizetype results = work.indexOf(u" results");
        if (results >= 0)
            return TextToInt(reader::WithoutCharacters(work.left(results), u","));
    }
    const qsizetype pageFound = work.indexOf(u" page found.");
    if (pageFound >= 0) {
        work = work.left(pageFound);
        const qsizetype blank = work.lastIndexOf(u' ');
        if (blank >= 0)
            return TextToInt(work.mid(blank + 1));
    }
    if (page.contains(u"AltaVista found no document matching your query."))
        return 0;
    return kNoFigure;
}

bool ParseAlexaData(const QString &page, int &links, int &rank)
{
    links = 0;
    rank = 0;
    bool found = false;
    const QStringView text(page);

    if (AttributeNumber(text, u"<LINKSIN NUM=\"", &links))
        found = true;

    const qsizetype popularity = text.indexOf(u"<POPULARITY URL=\"");
    // 17 is the length of <POPULARITY URL=\", so TEXT=\" is only looked for from inside that
    // element on.
    if (popularity >= 0 && AttributeNumber(text.mid(popularity + 17), u"TEXT=\"", &rank))
        found = true;

    constexpr QStringView created = u"<CREATED DATE=\"";
    const qsizetype date = text.indexOf(created);
    if (date >= 0) {
        const QStringView rest = text.mid(date + created.size());
        const qsizetype quote = rest.indexOf(u'"');
        // The creation date counts only when SplitText gives three parts at "-"; it sets `found`
        // but is not returned.
        if (!rest.isEmpty() && quote >= 0
            && SplitText(rest.left(quote).toString(), QStringLiteral("-")).size() == 3)
            found = true;
    }
    return found;
}

int ParsePageRankAnswer(const QString &content)
{
    if (!content.contains(u"Rank_1"))
        return kNoFigure;
    const qsizetype colon = content.lastIndexOf(QLatin1Char(':'));
    if (colon < 0)
        return kNoFigure;
    const QStringView number = QStringView(content).mid(colon + 1).trimmed();
    // TextToInt accepts a sign and gives 0 without digits, so the text after the last ":" must
    // start with a digit: "Rank_1:1:9" gives 9, and "Rank_1:1:" gives -1.
    const bool startsWithDigit
        = !number.isEmpty() && number.front() >= u'0' && number.front() <= u'9';
    const int rank = TextToInt(number);
    return startsWithDigit && rank <= 10 ? rank : kNoFigure;
}

} // namespace zv
