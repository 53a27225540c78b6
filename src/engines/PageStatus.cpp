#include "engines/PageStatus.h"

#include "data/EngineNames.h"
#include "page/TextUtils.h"

#include <QStringView>

#include <span>

namespace zv {

namespace {

constexpr int kAnyEngine = -1;

// Pages larger than this are never taken for a block, consent or shell page: those are small,
// and a real result page may mention any address or phrase in its results.
constexpr qsizetype kSmallPageLimit = 200000;

enum class Where { Anywhere, AtStart };

struct StatusMarker
{
    int engine;
    PageStatus status;
    QStringView text;
    Where where = Where::Anywhere;
};

using namespace Qt::StringLiterals;

// Sure signs of the pages an engine serves instead of results, tried in this order. Each is an
// address, a form or a fixed text of the engine's own page, never a word a result could hold.
constexpr StatusMarker kBlockMarkers[] = {
    // A request that the engine answered with HTTP 429 is stored as its error line.
    { kAnyEngine, PageStatus::RateLimited, u"Error: 429", Where::AtStart },
    { kGoogle, PageStatus::Captcha, u"/sorry/index" },
    { kGoogle, PageStatus::Captcha, u"action=\"/sorry/" },
    { kGoogle, PageStatus::Captcha, u"id=\"captcha-form\"" },
    { kGoogle, PageStatus::Captcha,
        u"Our systems have detected unusual traffic from your computer network" },
    { kGoogle, PageStatus::Consent, u"//consent.google." },
    { kGoogle, PageStatus::Consent, u"action=\"https://consent.google" },
    { kGoogle, PageStatus::ScriptShell, u"/httpservice/retry/enablejs" },
    { kBing, PageStatus::Captcha, u"/turing/captcha/" },
    { kBing, PageStatus::Captcha, u"/challenge/verify" },
    { kYahoo, PageStatus::Consent, u"//consent.yahoo.com" },
    { kYahoo, PageStatus::Consent, u"//guce.yahoo.com" },
};

// The engines' own ways of saying that nothing was found; looked for only on pages from which no
// result was read.
constexpr StatusMarker kNoResultMarkers[] = {
    { kGoogle, PageStatus::NoResults, u"did not match any documents" },
    // A feed without items: the engine's own answer that nothing was found.
    { kBing, PageStatus::NoResults, u"<rss" },
    { kBing, PageStatus::NoResults, u"class=\"b_no\"" },
    { kBing, PageStatus::NoResults, u"id=\"no_results\"" },
    { kBing, PageStatus::NoResults, u"No results found for" },
    { kBing, PageStatus::NoResults, u"There are no results for" },
    { kYahoo, PageStatus::NoResults, u"zrpmsg\"" },
    { kYahoo, PageStatus::NoResults, u"We did not find results for" },
};

// The status of the first marker of the table that is the engine's and stands in the page;
// Unknown when none does.
PageStatus FirstMatch(std::span<const StatusMarker> markers, int engine, QStringView page)
{
    for (const StatusMarker &marker : markers) {
        if (marker.engine != kAnyEngine && marker.engine != engine)
            continue;
        const bool found = marker.where == Where::AtStart ? page.startsWith(marker.text)
                                                          : FindText(page, marker.text) >= 0;
        if (found)
            return marker.status;
    }
    return PageStatus::Unknown;
}

struct StatusText
{
    PageStatus status;
    QStringView name;
    QStringView description;
};

constexpr StatusText kStatusTexts[] = {
    { PageStatus::Results, u"results", u"results" },
    { PageStatus::NoResults, u"no results", u"no results" },
    { PageStatus::Captcha, u"captcha", u"blocked by captcha" },
    { PageStatus::Consent, u"consent", u"blocked by a consent wall" },
    { PageStatus::ScriptShell, u"script shell", u"script-only page" },
    { PageStatus::RateLimited, u"rate limited", u"rate limited" },
    { PageStatus::Unrecognised, u"unrecognised", u"layout not recognised" },
    { PageStatus::FetchFailed, u"failed", u"not fetched" },
};

} // namespace

QString PageStatusName(PageStatus status)
{
    for (const StatusText &text : kStatusTexts) {
        if (text.status == status)
            return text.name.toString();
    }
    return {};
}

PageStatus PageStatusFromName(const QString &name)
{
    for (const StatusText &text : kStatusTexts) {
        if (name.compare(text.name, Qt::CaseInsensitive) == 0)
            return text.status;
    }
    return PageStatus::Unknown;
}

QString PageStatusDescription(PageStatus status)
{
    for (const StatusText &text : kStatusTexts) {
        if (text.status == status)
            return text.description.toString();
    }
    return {};
}

PageStatus ClassifyResultPage(int engine, const QString &page, int resultCount)
{
    if (resultCount > 0)
        return PageStatus::Results;
    if (page.size() <= kSmallPageLimit) {
        const PageStatus blocked = FirstMatch(kBlockMarkers, engine, page);
        if (blocked != PageStatus::Unknown)
            return blocked;
    }
    const PageStatus noResults = FirstMatch(kNoResultMarkers, engine, page);
    return noResults != PageStatus::Unknown ? noResults : PageStatus::Unrecognised;
}

} // namespace zv
