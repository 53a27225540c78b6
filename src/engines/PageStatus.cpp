#include "engines/PageStatus.h"

#include "data/EngineNames.h"
#include "page/TextUtils.h"

#include <QStringView>

#include <span>

namespace zv {

namespace {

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
    { kEveryEngine, PageStatus::RateLimited, u"Error: 429", Where::AtStart },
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

// The engines' own marks of a page that found nothing, beside their sentences below; looked for
// only on pages from which no result was read.
constexpr StatusMarker kNoResultMarkers[] = {
    // A feed without items: the engine's own answer that nothing was found.
    { kBing, PageStatus::NoResults, u"<rss" },
    { kBing, PageStatus::NoResults, u"class=\"b_no\"" },
    { kBing, PageStatus::NoResults, u"id=\"no_results\"" },
    { kYahoo, PageStatus::NoResults, u"zrpmsg\"" },
};

// The sentences of the three engines for a search that found nothing, in the languages of the
// market regions: the parts that never hold the query, as the engines write them. The English
// ones are known per engine; the others are taken from any engine's page.
constexpr NoResultsText kNoResultsTexts[] = {
    { u"en", u"did not match any documents", kGoogle },
    { u"en", u"No results found for", kBing },
    { u"en", u"There are no results for", kBing },
    { u"en", u"We did not find results for", kYahoo },
    { u"de", u"übereinstimmenden Dokumente gefunden" },
    { u"de", u"ergab keine Treffer" },
    { u"de", u"Keine Ergebnisse für" },
    { u"de", u"keine Ergebnisse für" },
    { u"de", u"keine Ergebnisse gefunden" },
    { u"fr", u"ne correspond à aucun document" },
    { u"fr", u"Aucun document ne correspond aux termes de recherche" },
    { u"fr", u"Aucun résultat trouvé pour" },
    { u"fr", u"Aucun résultat pour" },
    { u"fr", u"Nous n'avons trouvé aucun résultat" },
    { u"es", u"no obtuvo ningún resultado" },
    { u"es", u"No se han encontrado resultados" },
    { u"es", u"No se encontraron resultados para" },
    { u"es", u"No hay resultados para" },
    { u"es", u"No hemos encontrado resultados" },
    { u"it", u"non ha prodotto risultati" },
    { u"it", u"Nessun risultato trovato per" },
    { u"it", u"Non ci sono risultati per" },
    { u"it", u"Non abbiamo trovato risultati" },
    { u"nl", u"geen overeenkomstige documenten" },
    { u"nl", u"Geen resultaten gevonden voor" },
    { u"nl", u"Er zijn geen resultaten voor" },
    { u"fi", u"ei vastannut yhtään asiakirjaa" },
    { u"fi", u"Ei tuloksia haulle" },
    { u"fi", u"ei löytynyt tuloksia" },
    { u"sv", u"matchade inte några dokument" },
    { u"sv", u"gav inga träffar" },
    { u"sv", u"Inga resultat hittades för" },
    { u"sv", u"Det finns inga resultat för" },
    { u"is", u"skilaði engum niðurstöðum" },
    { u"is", u"passaði ekki við nein skjöl" },
    { u"af", u"met enige dokumente ooreengestem" },
    { u"af", u"het geen dokumente opgelewer nie" },
    { u"no", u"samsvarte ikke med noen dokumenter" },
    { u"no", u"ga ingen treff" },
    { u"no", u"Ingen resultater funnet for" },
    { u"no", u"Det finnes ingen resultater for" },
    { u"zh", u"找不到和您的查询" },
    { u"zh", u"没有找到与" },
    { u"zh", u"未找到与" },
    { u"pl", u"nie została odnaleziona" },
    { u"pl", u"Nie znaleziono wyników" },
    { u"pl", u"Brak wyników dla" },
    { u"pl", u"Nie znaleźliśmy wyników" },
    { u"el", u"δεν ταίριαξε με κανένα έγγραφο" },
    { u"el", u"Δεν βρέθηκαν αποτελέσματα" },
};

bool HasNoResultsText(int engine, QStringView page)
{
    for (const NoResultsText &text : kNoResultsTexts) {
        if (text.engine != kEveryEngine && text.engine != engine)
            continue;
        if (FindText(page, text.text) >= 0)
            return true;
    }
    return false;
}

// The status of the first marker of the table that is the engine's and stands in the page;
// Unknown when none does.
PageStatus FirstMatch(std::span<const StatusMarker> markers, int engine, QStringView page)
{
    for (const StatusMarker &marker : markers) {
        if (marker.engine != kEveryEngine && marker.engine != engine)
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
    if (noResults != PageStatus::Unknown || HasNoResultsText(engine, page))
        return PageStatus::NoResults;
    // Pages that write letters as character references ("&uuml;", "&#252;") are read again as
    // text.
    if (page.contains(u'&') && HasNoResultsText(engine, DecodeEntities(page, false)))
        return PageStatus::NoResults;
    return PageStatus::Unrecognised;
}

std::span<const NoResultsText> NoResultsTexts()
{
    return kNoResultsTexts;
}

} // namespace zv
