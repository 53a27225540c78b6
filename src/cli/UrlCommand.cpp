/*
 * Prints a search or site-lookup URL built by the engine URL helpers from the settings. Run sorts
 * the first word into one of two groups. A keyword kind is handled by KeywordUrl, with optional
 * --region and --count. A lookup kind is handled by LookupUrl on one normalised URL.
 */
#include "cli/Commands.h"
#include "engines/PopularityUrls.h"
#include "engines/SearchUrls.h"
#include "page/UrlUtils.h"

namespace zv::cli {

namespace {

QString KeywordUrl(CliContext &ctx, const QString &engine, const CliArgs &args)
{
    // All words after the kind form one query: "url google red shoes" searches "red shoes" after
    // KeywordQueryForm.
    const QStringList words = args.Positional().mid(1);
    if (words.isEmpty())
        throw UsageError { QStringLiteral("missing KEYWORD") };
    const QString query = KeywordQueryForm(words.join(QLatin1Char(' ')));
    const QString region = args.Value(QStringLiteral("--region"));
    // Without --count, 100 results are asked for.
    const int count = args.IntValue(QStringLiteral("--count"), 100);
    if (engine == QStringLiteral("google"))
        return BuildGoogleSearchUrl(query, count, region, ctx.settings);
    if (engine == QStringLiteral("yahoo"))
        return BuildYahooSearchUrl(query, count, region, ctx.settings);
    // Bing is the fallthrough; Run only passes google, yahoo or bing here.
    return BuildBingSearchUrl(query, count, region, ctx.settings);
}

QString LookupUrl(CliContext &ctx, const QString &lookup, const CliArgs &args)
{
    args.ExpectPositionalCount(2, 2);
    // The site analyzer keeps its URLs trimmed and normalised.
    const QString url = NormalizeSiteUrl(args.Positional(1).trimmed());
    if (lookup == QStringLiteral("google-links"))
        return BuildGoogleLinkUrl(url, ctx.settings);
    if (lookup == QStringLiteral("bing-links"))
        return BuildBingLinkUrl(url, ctx.settings);
    if (lookup == QStringLiteral("blekko-links"))
        return BuildBlekkoLinkUrl(url, ctx.settings);
    if (lookup == QStringLiteral("altavista-links"))
        return BuildAltavistaLinkUrl(url, ctx.settings);
    if (lookup == QStringLiteral("alexa"))
        return BuildAlexaUrl(url, ctx.settings);
    // Only pagerank reaches this line, since Run checks the kind against its list; the second
    // argument passed is an empty string.
    return BuildPageRankUrl(url, QString(), ctx.settings);
}

int Run(CliContext &ctx, const CliArgs &args)
{
    const QString kind = args.Required(0, QStringLiteral("the kind of URL"));
    static const QStringList keywordKinds
        = { QStringLiteral("google"), QStringLiteral("yahoo"), QStringLiteral("bing") };
    static const QStringList lookupKinds = { QStringLiteral("google-links"),
        QStringLiteral("bing-links"), QStringLiteral("blekko-links"),
        QStringLiteral("altavista-links"), QStringLiteral("alexa"), QStringLiteral("pagerank") };
    if (keywordKinds.contains(kind)) {
        ctx.out << KeywordUrl(ctx, kind, args) << '\n';
    } else if (lookupKinds.contains(kind)) {
        // Keyword-only options are refused for lookups rather than ignored.
        if (args.Has(QStringLiteral("--region")) || args.Has(QStringLiteral("--count")))
            throw UsageError { QStringLiteral("--region and --count apply to keyword URLs only") };
        ctx.out << LookupUrl(ctx, kind, args) << '\n';
    } else {
        throw UsageError { QStringLiteral("unknown URL kind %1").arg(kind) };
    }
    return kExitOk;
}

} // namespace

const Command &UrlCommand()
{
    static const Command command { "url", { { "--region", "R" }, { "--count", "N" } },
        { "google|yahoo|bing KEYWORD --region --count",
            "google-links|bing-links|blekko-links|altavista-links|alexa|pagerank URL" },
        &Run };
    return command;
}

} // namespace zv::cli
