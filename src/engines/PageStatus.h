#pragma once

#include <QString>
#include <QStringView>

#include <span>

// What a result page is: results, an engine's answer that it found nothing, or one of the pages
// an engine serves instead of results (a block, a consent wall, a script-only shell, a throttle).
// A count of zero results only ever means "no results" when the status says so.
namespace zv {

enum class PageStatus {
    Unknown, // not classified (pages stored before classification)
    Results,
    NoResults,
    Captcha,
    Consent,
    ScriptShell,
    RateLimited,
    Unrecognised,
    FetchFailed, // the lookup got no page: a failed request, whose error is stored instead
};

// The stored and printed names: "results", "no results", "captcha", "consent", "script shell",
// "rate limited", "unrecognised", "failed"; empty for Unknown.
QString PageStatusName(PageStatus status);
// The status of a stored name; Unknown for an empty or unknown text.
PageStatus PageStatusFromName(const QString &name);
// What a person is told: "results", "no results", "blocked by captcha", "blocked by a consent
// wall", "script-only page", "rate limited", "layout not recognised", "not fetched"; empty for
// Unknown.
QString PageStatusDescription(PageStatus status);

// Stands for every engine where an engine index is expected.
constexpr int kEveryEngine = -1;

// One sentence (or the part of it that never holds the query) with which an engine says that a
// search found nothing, and its language ("en", "de", ... as the market regions' queries ask).
struct NoResultsText
{
    QStringView language;
    QStringView text;
    int engine = kEveryEngine; // the engine that writes it (kGoogle ...), or every engine
};

// Every such sentence that ClassifyResultPage knows, of any engine.
std::span<const NoResultsText> NoResultsTexts();

// The status of a page of the engine (kGoogle, kYahoo, kBing) from which the readers took
// `resultCount` results. A page with results is "results". Otherwise the signs of block, consent,
// script-shell and throttle pages are looked for (only in pages small enough to be such a page),
// then the engine's "no results" marks and the engines' "no results" sentences in the languages
// of the market regions (also where the page writes letters as character references); a page
// with none of them is "unrecognised".
PageStatus ClassifyResultPage(int engine, const QString &page, int resultCount);

} // namespace zv
