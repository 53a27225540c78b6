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

// The heading element of a result block: its opening and closing tag.
struct HeadingTags
{
    QStringView open;
    QStringView close;
};

// The results of a list of blocks: `nextBlock(from)` gives the start of the next block at or
// after `from` (or -1); a block ends where the next starts. Each block with a heading link is a
// result, its snippet what `snippetOf` finds after the heading or else its longest text run.
// Clears `results`; returns the number of results.
template<typename NextBlock, typename SnippetOf>
int ReadBlocks(QStringView page, SearchResults &results, NextBlock nextBlock, HeadingTags heading,
    SnippetOf snippetOf)
{
    results.Clear();
    qsizetype start = nextBlock(0);
    while (start >= 0) {
        const qsizetype next = nextBlock(start + 1);
        const QStringView block = page.sliced(start, BlockEnd(page, start, next) - start);
        start = next;
        QString url;
        QString title;
        qsizetype headingEnd = 0;
        if (!ReadHeading(block, heading.open, heading.close, &url, &title, &headingEnd))
            continue;
        const QStringView rest = block.sliced(headingEnd);
        QString snippet = snippetOf(rest);
        if (snippet.isEmpty())
            snippet = markup::LongestTextRun(rest);
        results.Append(url, title, reader::Punctuation(snippet));
    }
    return int(results.Count());
}

} // namespace

int ReadBingAlgoList(QStringView page, SearchResults &results)
{
    static constexpr QStringView marker = u"<li class=\"b_algo";
    const auto nextBlock = [page](qsizetype from) { return FindText(page, marker, from); };
    return ReadBlocks(page, results, nextBlock, { u"<h2", u"</h2>" },
        [](QStringView rest) { return markup::ElementText(rest, u"<p", u"</p>"); });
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
    const auto nextBlock = [page](qsizetype from) { return NextYahooBlock(page, from); };
    return ReadBlocks(page, results, nextBlock, { u"<h3", u"</h3>" }, [](QStringView rest) {
        QString snippet = markup::ElementText(rest, u"class=\"abstr\"", u"</div>");
        if (snippet.isEmpty())
            snippet = markup::ElementText(rest, u"class=\"compText", u"</div>");
        return snippet;
    });
}

} // namespace zv
