// Bing's "b_algo" list and Yahoo's "res" and "algo" blocks.
#include "engines/LayoutReaders.h"
#include "engines/MarkupPieces.h"
#include "engines/ReaderText.h"
#include "page/TextUtils.h"

namespace zv {

namespace {

constexpr qsizetype kBlockWindow = 30000;

// Where a block ends: at the next block's start, at most kBlockWindow on.
qsizetype BlockEnd(QStringView page, qsizetype start, qsizetype next)
{
    return std::min(next < 0 ? page.size() : next, start + kBlockWindow);
}

// The heading element `open` ... `close` of a block: its visible text and the address of the
// first link in it. False when the block has no such heading with a link to an outside address.
bool ReadHeading(QStringView block, QStringView open, QStringView close, QString *url,
    QString *title, qsizetype *headingEnd)
{
    const qsizetype start = FindText(block, open);
    if (start < 0)
        return false;
    const qsizetype end = FindText(block, close, start);
    if (end < 0)
        return false;
    const QStringView heading = block.sliced(start, end - start);
    const qsizetype anchor = FindText(heading, u"<a ");
    if (anchor < 0)
        return false;
    *url
        = markup::UnwrapResultLink(markup::AttributeValue(markup::TagAt(heading, anchor), u"href"));
    *title = reader::Punctuation(markup::VisibleText(heading));
    *headingEnd = end + close.size();
    return !url->isEmpty();
}

// The text of the first element after `marker` up to `close`; empty when missing.
QString ElementAfter(QStringView block, QStringView marker, QStringView close)
{
    const qsizetype at = FindText(block, marker);
    if (at < 0)
        return {};
    const qsizetype tagEnd = block.indexOf(u'>', at);
    if (tagEnd < 0)
        return {};
    qsizetype end = FindText(block, close, tagEnd);
    if (end < 0)
        end = block.size();
    return markup::VisibleText(block.sliced(tagEnd + 1, end - tagEnd - 1));
}

// Whether a Yahoo block class names an organic result: "res" or "algo" among its words, and
// none of the words of shortcut, ad or system boxes.
bool IsYahooResultClass(QStringView classes)
{
    bool result = false;
    for (QStringView word : classes.tokenize(u' ', Qt::SkipEmptyParts)) {
        if (word == u"res" || word == u"algo")
            result = true;
        else if (word == u"sc" || word == u"ads" || word == u"sys" || word == u"ad")
            return false;
    }
    return result;
}

// The start of the next Yahoo result block at or after `from`, or -1.
qsizetype NextYahooBlock(QStringView page, qsizetype from)
{
    static constexpr QStringView marker = u"<div class=\"";
    while ((from = FindText(page, marker, from)) >= 0) {
        const qsizetype valueStart = from + marker.size();
        const qsizetype valueEnd = page.indexOf(u'"', valueStart);
        if (valueEnd < 0)
            return -1;
        if (valueEnd - valueStart < 200
            && IsYahooResultClass(page.sliced(valueStart, valueEnd - valueStart)))
            return from;
        from = valueEnd;
    }
    return -1;
}

} // namespace

int ReadBingAlgoList(QStringView page, SearchResults &results)
{
    static constexpr QStringView marker = u"<li class=\"b_algo";
    results.Clear();
    qsizetype start = FindText(page, marker);
    while (start >= 0) {
        const qsizetype next = FindText(page, marker, start + marker.size());
        const QStringView block = page.sliced(start, BlockEnd(page, start, next) - start);
        start = next;
        QString url;
        QString title;
        qsizetype headingEnd = 0;
        if (!ReadHeading(block, u"<h2", u"</h2>", &url, &title, &headingEnd))
            continue;
        const QStringView rest = block.sliced(headingEnd);
        QString snippet = ElementAfter(rest, u"<p", u"</p>");
        if (snippet.isEmpty())
            snippet = markup::LongestTextRun(rest);
        results.Append(url, title, reader::Punctuation(snippet));
    }
    return int(results.Count());
}

int ReadBingResultCount(QStringView page)
{
    const qsizetype at = FindText(page, u"class=\"sb_count\"");
    if (at < 0)
        return 0;
    const qsizetype tagEnd = page.indexOf(u'>', at);
    if (tagEnd < 0)
        return 0;
    qsizetype end = FindText(page, u"</span>", tagEnd);
    if (end < 0)
        end = page.size();
    return markup::LargestGroupedNumber(
        markup::VisibleText(page.sliced(tagEnd + 1, end - tagEnd - 1)));
}

int ReadYahooResultBlocks(QStringView page, SearchResults &results)
{
    results.Clear();
    qsizetype start = NextYahooBlock(page, 0);
    while (start >= 0) {
        const qsizetype next = NextYahooBlock(page, start + 1);
        const QStringView block = page.sliced(start, BlockEnd(page, start, next) - start);
        start = next;
        QString url;
        QString title;
        qsizetype headingEnd = 0;
        if (!ReadHeading(block, u"<h3", u"</h3>", &url, &title, &headingEnd))
            continue;
        const QStringView rest = block.sliced(headingEnd);
        QString snippet = ElementAfter(rest, u"class=\"abstr\"", u"</div>");
        if (snippet.isEmpty())
            snippet = ElementAfter(rest, u"class=\"compText", u"</div>");
        if (snippet.isEmpty())
            snippet = markup::LongestTextRun(rest);
        results.Append(url, title, reader::Punctuation(snippet));
    }
    return int(results.Count());
}

} // namespace zv
