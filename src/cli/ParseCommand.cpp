/*
 * Parses one stored page with the reader named by its kind and prints the reading as JSON. Read
 * maps each kind to its reader and to a JSON shape: a result list, an ad list, a single count, or
 * the alexa and pagerank values. Run first calls Read with an empty page only to learn whether the
 * kind is known. An unknown kind is therefore a usage error before the file is read.
 */
#include "cli/Commands.h"
#include "data/EngineNames.h"
#include "engines/LayoutReaders.h"
#include "engines/PopularityReaders.h"
#include "engines/StoredPage.h"

#include <QJsonArray>
#include <QJsonObject>

namespace zv::cli {

namespace {

QJsonObject ResultsJson(const SearchResults &results)
{
    QJsonArray rows;
    for (qsizetype i = 0; i < results.Count(); ++i) {
        // Ranks are 1-based, so the first result has rank 1. urls, titles and snippets are read in
        // parallel up to Count().
        rows.append(QJsonObject { { QStringLiteral("rank"), qint64(i + 1) },
            { QStringLiteral("url"), results.urls.at(i) },
            { QStringLiteral("title"), results.titles.at(i) },
            { QStringLiteral("snippet"), results.snippets.at(i) } });
    }
    return { { QStringLiteral("count"), qint64(results.Count()) },
        { QStringLiteral("results"), rows } };
}

QJsonObject AdsJson(const AdResults &ads)
{
    QJsonArray rows;
    for (qsizetype i = 0; i < ads.Count(); ++i) {
        // displayUrls, landingUrls, titles and texts are read at the same index up to Count().
        rows.append(QJsonObject { { QStringLiteral("displayUrl"), ads.displayUrls.at(i) },
            { QStringLiteral("landingUrl"), ads.landingUrls.at(i) },
            { QStringLiteral("title"), ads.titles.at(i) },
            { QStringLiteral("text"), ads.texts.at(i) } });
    }
    return { { QStringLiteral("count"), qint64(ads.Count()) }, { QStringLiteral("ads"), rows } };
}

QJsonObject CountJson(int count)
{
    return { { QStringLiteral("count"), count } };
}

// The JSON answer of one reader; false for an unknown kind.
bool Read(const QString &kind, const QString &page, QJsonObject *json)
{
    // The three engine kinds give the result list, the status name of the reading and, only when
    // the reader found one, the layout.
    if (kind == QStringLiteral("google") || kind == QStringLiteral("yahoo")
        || kind == QStringLiteral("bing")) {
        const ResultPageReading reading = ReadResultPage(FindEngine(kind), page);
        *json = ResultsJson(reading.results);
        json->insert(QStringLiteral("status"), PageStatusName(reading.status));
        if (!reading.layout.isEmpty())
            json->insert(QStringLiteral("layout"), reading.layout);
    } else if (kind == QStringLiteral("google-ads") || kind == QStringLiteral("yahoo-ads")
        || kind == QStringLiteral("bing-ads")) {
        AdResults ads;
        // The part before the first '-' names the engine: "yahoo-ads" gives "yahoo".
        ReadEngineAds(FindEngine(kind.section(u'-', 0, 0)), page, ads);
        *json = AdsJson(ads);
    } else if (kind == QStringLiteral("google-count")) {
        *json = CountJson(ReadStatedResultCount(kGoogle, page));
    } else if (kind == QStringLiteral("blekko-count")) {
        *json = CountJson(ParseBlekkoCount(page));
    } else if (kind == QStringLiteral("bing-links")) {
        *json = CountJson(ParseBingLinkCount(page));
    } else if (kind == QStringLiteral("altavista-count")) {
        *json = CountJson(ParseAltavistaCount(page));
    } else if (kind == QStringLiteral("alexa")) {
        int links = 0;
        int rank = 0;
        // found tells whether the page held the data; rank and links stay 0 when the parser does
        // not set them.
        const bool found = ParseAlexaData(page, links, rank);
        *json = { { QStringLiteral("found"), found }, { QStringLiteral("rank"), rank },
            { QStringLiteral("links"), links } };
    } else if (kind == QStringLiteral("pagerank")) {
        *json = { { QStringLiteral("rank"), ParsePageRankAnswer(page) } };
    } else {
        return false;
    }
    return true;
}

int Run(CliContext &ctx, const CliArgs &args)
{
    args.ExpectPositionalCount(2, 2);
    const QString kind = args.Positional(0);
    QJsonObject probe;
    // The probe runs with an empty page, and its JSON is thrown away; only the known-kind answer
    // matters here.
    if (!Read(kind, QString(), &probe))
        throw UsageError { QStringLiteral("unknown page kind %1").arg(kind) };

    QString page;
    QString error;
    if (!ReadStoredPage(args.Positional(1), &page, &error))
        return Fail(ctx, error);
    QJsonObject json;
    // The kind is known by now, so the return value is not checked again.
    Read(kind, page, &json);
    PrintJson(ctx, QJsonDocument(json));
    return kExitOk;
}

} // namespace

const Command &ParseCommand()
{
    // The two usage lines separate the list kinds from the kinds that yield counts or ranks.
    static const Command command { "parse", {},
        { "google|yahoo|bing|google-ads|yahoo-ads|bing-ads FILE",
            "google-count|blekko-count|bing-links|altavista-count|alexa|pagerank FILE" },
        &Run };
    return command;
}

} // namespace zv::cli
