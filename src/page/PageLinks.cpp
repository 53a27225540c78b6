/*
 * Scans raw page HTML by plain string search for "<a ... href=" links and, when there are none,
 * for frame sources, turning each into a target and a cleaned anchor text. AnalyzePageLinks then
 * writes one row per link into the links table. It resolves each target against the page URL and
 * grades it by looking the absolute address up in the site-analyzer table. Row i always holds
 * anchors[i] and targets[i], so link order and row index match.
 */
#include "page/PageLinks.h"

#include "data/ColumnNames.h"
#include "data/GenericTableData.h"
#include "page/TextUtils.h"
#include "page/UrlUtils.h"

namespace zv {

namespace {

constexpr QChar kQuote = QLatin1Char('"');
constexpr QChar kApostrophe = QLatin1Char('\'');
constexpr QChar kSpace = QLatin1Char(' ');

const QLatin1StringView kHref(" href=");
const QLatin1StringView kSrc(" src=");

bool IsAnchorPadding(QChar c)
{
    // A double quote counts as padding too, so an anchor left as "Home" with its quotes shows as
    // Home.
    return c == kSpace || c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t')
        || c == kQuote;
}

// The target after an attribute marker ending at `from`: leading double quotes (and, when
// asked, "=" characters) skipped, then up to the first double quote, space or ">". `end` is
// set to the index after the target.
QString TargetAt(const QString &html, qsizetype from, bool skipEquals, qsizetype &end)
{
    // For html holding href="page.htm" class=x> with from just after "href=", start skips the
    // quote, end stops at the closing quote, and the result is page.htm. An unquoted
    // href=page.htm> stops at the ">".
    qsizetype start = from;
    while (start < html.size()
        && (html.at(start) == kQuote || (skipEquals && html.at(start) == QLatin1Char('='))))
        ++start;
    end = start;
    while (end < html.size() && html.at(end) != kQuote && html.at(end) != kSpace
        && html.at(end) != QLatin1Char('>'))
        ++end;
    return html.sliced(start, end - start);
}

// "IMG [ alt ]" from an anchor region holding an image, or "IMG" without alternative text.
QString ImageAnchor(const QString &region)
{
    // "alt" is searched case-insensitively anywhere in the region, so it may sit in any tag
    // between the link's opening and closing tags.
    qsizetype from = 0;
    while (true) {
        const qsizetype alt = region.indexOf(QLatin1StringView("alt"), from, Qt::CaseInsensitive);
        if (alt < 0)
            return QString(kImageAnchor);
        qsizetype value = alt + 3;
        while (value < region.size()
            && (region.at(value) == kSpace || region.at(value) == QLatin1Char('=')))
            ++value;
        if (value == alt + 3) {
            // "alt" inside another word or attribute ("salt", "alternate"): look further.
            from = alt + 3;
            continue;
        }
        // A single or double quote opening the value is skipped, and the value runs to the next
        // quote of either kind or ">". alt="Logo" gives "IMG [ Logo ]", while alt="" gives the
        // plain "IMG".
        if (value < region.size()
            && (region.at(value) == kQuote || region.at(value) == kApostrophe))
            ++value;
        qsizetype valueEnd = value;
        while (valueEnd < region.size() && region.at(valueEnd) != kQuote
            && region.at(valueEnd) != QLatin1Char('>') && region.at(valueEnd) != kApostrophe)
            ++valueEnd;
        const QString text = region.sliced(value, valueEnd - value);
        if (text.isEmpty())
            return QString(kImageAnchor);
        return QStringLiteral("IMG [ %1 ]").arg(text);
    }
}

QString CleanAnchor(QString anchor)
{
    // Tags go first, then entities, then runs of spaces collapse to one. Padding is trimmed last,
    // so spaces the earlier steps leave at either end are removed too.
    StripTagsInPlace(anchor);
    DecodeEntitiesInPlace(anchor, true);
    anchor = CollapseRepeats(anchor, kSpace);
    qsizetype first = 0;
    qsizetype last = anchor.size();
    while (first < last && IsAnchorPadding(anchor.at(first)))
        ++first;
    while (last > first && IsAnchorPadding(anchor.at(last - 1)))
        --last;
    return anchor.sliced(first, last - first);
}

int ExtractFrames(const QString &html, QStringList &anchors, QStringList &targets)
{
    // Called only with empty lists, so the count returned equals the frames found. Each "<frame"
    // match, which includes "<frameset", is paired with the next " src=" after it, and with no
    // further src the scan stops.
    qsizetype from = 0;
    while (true) {
        const qsizetype frame
            = html.indexOf(QLatin1StringView("<frame"), from, Qt::CaseInsensitive);
        if (frame < 0)
            break;
        const qsizetype src = html.indexOf(kSrc, frame + 6, Qt::CaseInsensitive);
        if (src < 0)
            break;
        qsizetype end = 0;
        targets.append(TargetAt(html, src + kSrc.size(), false, end));
        anchors.append(QString(kFrameAnchor));
        // Resuming after the target keeps one src from being read twice.
        from = end;
    }
    return int(anchors.size());
}

} // namespace

int ExtractLinks(const QString &html, QStringList &anchors, QStringList &targets)
{
    // Each pass of the loop appends one item to each list, so the two lists always have the same
    // size.
    anchors.clear();
    targets.clear();
    qsizetype from = 0;
    bool foundAnchorTag = false;
    while (true) {
        const qsizetype open = html.indexOf(QLatin1StringView("<a"), from, Qt::CaseInsensitive);
        if (open < 0)
            break;
        const qsizetype href = html.indexOf(kHref, open + 2, Qt::CaseInsensitive);
        // Any missing piece (no href, no ">", no "/a>") ends the whole scan, and links found so
        // far are kept.
        if (href < 0)
            break;
        foundAnchorTag = true;
        qsizetype targetEnd = 0;
        // Leading "=" characters are skipped only once a target has been kept, that is, for every
        // link but the first.
        QString target = TargetAt(html, href + kHref.size(), !targets.isEmpty(), targetEnd);

        const qsizetype tagEnd = html.indexOf(QLatin1Char('>'), targetEnd);
        if (tagEnd < 0)
            break;
        const qsizetype regionStart = tagEnd + 1;
        const qsizetype close
            = html.indexOf(QLatin1StringView("/a>"), regionStart, Qt::CaseInsensitive);
        if (close < 0)
            break;
        // For <a href="x.htm">Home</a> the region runs from after ">" up to "/a>", giving "Home<".
        // Cutting at the last "<" leaves Home. For <b>Home</b></a> the cut drops only the final
        // "<", and tag stripping in CleanAnchor takes the rest.
        QString region = html.sliced(regionStart, close - regionStart);
        const qsizetype lastTag = region.lastIndexOf(QLatin1Char('<'));
        if (lastTag >= 0)
            region.truncate(lastTag);

        QString anchor = region.contains(QLatin1StringView("<img"), Qt::CaseInsensitive)
            ? ImageAnchor(region)
            : region;
        targets.append(std::move(target));
        anchors.append(CleanAnchor(std::move(anchor)));
        from = close + 3;
    }
    // Frames are read only when no href link was found at all, and at that point both lists are
    // still empty.
    if (!foundAnchorTag && html.contains(QLatin1StringView("<frame"), Qt::CaseInsensitive))
        return ExtractFrames(html, anchors, targets);
    return int(anchors.size());
}

namespace {

const QString kErrorColumn = QStringLiteral("Error");

// True for a target that leads to another page, not back to the page itself.
bool IsPageTarget(const QString &target)
{
    // A bare "#", any target holding a space, parenthesis or quote, and any mailto: or javascript:
    // target in any letter case count as pointing back rather than at another page.
    if (target == QLatin1StringView("#"))
        return false;
    for (const QChar c : QStringView(u" ()\"'")) {
        if (target.contains(c))
            return false;
    }
    return !target.contains(QLatin1StringView("mailto:"), Qt::CaseInsensitive)
        && !target.contains(QLatin1StringView("javascript:"), Qt::CaseInsensitive);
}

QString SiteRootOf(const QString &url)
{
    QString root;
    GetSiteRoot(url, &root);
    return root;
}

QString LinkStatus(const QString &target, bool resolved, const QString &absolute,
    const QString &pageRoot, const CGenericTableData &siteTable)
{
    // An unresolved target is "N" without the [Ext] check, since there is no absolute address to
    // compare.
    if (!resolved)
        return QStringLiteral("N");
    QString status;
    const int row = siteTable.FindRowByUrl(column::Url, absolute);
    if (row < 0) {
        // For an address not in the site table, "P" is given only to advertisement addresses.
        status = IsAdvertisementUrl(absolute) ? QStringLiteral("P") : QStringLiteral("N");
    } else {
        status = IsPageTarget(target) ? QStringLiteral("Y") : QStringLiteral("U");
        // When the linked row's Error text splits into two or more words, Y or U is replaced by "E
        // [second word]". One word or none leaves the status alone.
        const QStringList errorWords = SplitWords(siteTable.GetText(row, kErrorColumn));
        if (errorWords.size() >= 2)
            status = QStringLiteral("E [%1]").arg(errorWords.at(1));
    }
    // Site roots that differ only in letter case count as the same site.
    if (QString::compare(SiteRootOf(absolute), pageRoot, Qt::CaseInsensitive) != 0)
        status.append(QLatin1StringView(" [Ext]"));
    return status;
}

} // namespace

bool AnalyzePageLinks(
    const QString &url, const CGenericTableData &siteTable, CGenericTableData &linksTable)
{
    // The table is cleared before the lookup, so a URL without a row leaves it empty.
    linksTable.Clear(false);
    const QString pageRoot = SiteRootOf(url);
    const int pageRow = siteTable.FindRowByUrl(column::Url, url);
    if (pageRow < 0)
        return false;

    QStringList anchors;
    QStringList targets;
    const int count = ExtractLinks(siteTable.GetText(pageRow, column::Html), anchors, targets);
    for (int i = 0; i < count; ++i) {
        const QString &target = targets.at(i);
        linksTable.SetText(i, column::Anchor, anchors.at(i));
        linksTable.SetText(i, column::Url, target);
        // absolute enters ResolveLink holding the page URL. Full URL is written only when
        // ResolveLink returns true, so an unresolved link leaves that cell unset.
        QString absolute = url;
        const bool resolved = ResolveLink(target, true, false, absolute);
        if (resolved)
            linksTable.SetText(i, column::FullUrl, absolute);
        linksTable.SetText(
            i, column::Checked, LinkStatus(target, resolved, absolute, pageRoot, siteTable));
    }
    return true;
}

} // namespace zv
