// Classification of result pages: the block, consent, shell and throttle pages by their sure
// signs, the engines' "no results" answers, and everything else as unrecognised.

#include "engines/PageStatus.h"
#include "data/EngineNames.h"
#include "engines/LayoutReaders.h"
#include "engines/MarketRegions.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace zv;
using namespace Qt::StringLiterals;

namespace {

// One row of a classification table: the engine constant, the page text, and the status
// ClassifyResultPage must return for that page when no results were read from it.
struct StatusCase
{
    int engine;
    QString page;
    PageStatus expected;
};

// Each row is classified with a result count of 0, so only the text decides. The rows cover the
// bare "Error: 429" answer for two engines, captcha forms and a captcha iframe, consent forms and
// a consent link, the no-JavaScript refresh shell, the engines' no-results sentences, and an empty
// Bing feed. Pages that must stay Unrecognised include a Google sign on a Bing page, an empty
// string and a connection error text.
TEST(PageStatus, ClassifiesBySureSigns)
{
    const StatusCase cases[] = {
        { kGoogle, u"Error: 429"_s, PageStatus::RateLimited },
        { kBing, u"Error: 429"_s, PageStatus::RateLimited },
        { kGoogle,
            u"<html><body><div>Our systems have detected unusual traffic from your computer "
            u"network.</div><form id=\"captcha-form\" action=\"index\" method=\"post\"></form>"_s,
            PageStatus::Captcha },
        { kGoogle, u"<form action=\"/sorry/index\" method=\"get\"></form>"_s, PageStatus::Captcha },
        { kGoogle,
            u"<form action=\"https://consent.google.com/save\" method=\"POST\"><button>Accept "
            u"all</button></form>"_s,
            PageStatus::Consent },
        { kGoogle,
            u"<noscript><meta content=\"0;url=/httpservice/retry/enablejs?sei=x\" "
            u"http-equiv=\"refresh\"></noscript>"_s,
            PageStatus::ScriptShell },
        { kBing, u"<iframe src=\"https://www.bing.com/turing/captcha/challenge\"></iframe>"_s,
            PageStatus::Captcha },
        { kYahoo, u"<form action=\"https://consent.yahoo.com/v2/collectConsent\"></form>"_s,
            PageStatus::Consent },
        { kYahoo, u"<a href=\"https://guce.yahoo.com/consent\">x</a>"_s, PageStatus::Consent },
        { kGoogle, u"Your search - <b>x</b> - did not match any documents."_s,
            PageStatus::NoResults },
        { kBing, u"<ol id=\"b_results\"><li class=\"b_no\"><h1>There are no results for x</h1>"_s,
            PageStatus::NoResults },
        { kYahoo, u"<p class=\"msg zrpmsg\">We did not find results for: x</p>"_s,
            PageStatus::NoResults },
        { kBing,
            u"<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>Bing: x</title></channel></rss>"_s,
            PageStatus::NoResults },
        // Signs of one engine say nothing about another engine's page.
        { kBing, u"<form action=\"/sorry/index\"></form>"_s, PageStatus::Unrecognised },
        { kGoogle, u"<html><body>Something else entirely</body></html>"_s,
            PageStatus::Unrecognised },
        { kGoogle, QString(), PageStatus::Unrecognised },
        { kGoogle, u"Couldn't resolve host name"_s, PageStatus::Unrecognised },
    };
    for (const StatusCase &c : cases) {
        // Each failure then prints the page it came from, which tells the rows of the loop apart;
        // toStdString converts the UTF-16 text so gtest can print it.
        SCOPED_TRACE(c.page.toStdString());
        // A count of 0 means no results were read from the page; the next test shows that a
        // positive count overrides whatever the text says.
        EXPECT_EQ(ClassifyResultPage(c.engine, c.page, 0), c.expected);
    }
}

// The same sentence must be recognised whether its letter is written literally, as the named
// reference &uuml; or as the numeric reference &#252;. A page in one of these languages that says
// something else must stay Unrecognised, including one that holds a reference but no sentence.
TEST(PageStatus, NoResultsInTheLanguagesOfTheRegions)
{
    // The engines' sentences as their pages write them, the query in the middle.
    const StatusCase cases[] = {
        { kGoogle,
            u"<div class=\"med card-section\"><p> Es wurden keine mit deiner Suchanfrage - "
            u"<em>qwxz</em> - übereinstimmenden Dokumente gefunden. </p><p>Vorschläge:</p>"_s,
            PageStatus::NoResults },
        // The same sentence with its letter written as a reference.
        { kGoogle,
            u"<p>Es wurden keine mit Ihrer Suchanfrage - <b>qwxz</b> - &uuml;bereinstimmenden "
            u"Dokumente gefunden.</p>"_s,
            PageStatus::NoResults },
        { kGoogle,
            u"<p>Es wurden keine mit Ihrer Suchanfrage - <b>q</b> - &#252;bereinstimmenden Dokumente gefunden.</p>"_s,
            PageStatus::NoResults },
        { kGoogle, u"<p>Votre recherche - <em>qwxz</em> - ne correspond à aucun document.</p>"_s,
            PageStatus::NoResults },
        { kGoogle,
            u"<p>La ricerca di - <em>qwxz</em> - non ha prodotto risultati in nessun "
            u"documento.</p>"_s,
            PageStatus::NoResults },
        { kGoogle,
            u"<p>Uw zoekopdracht - <em>qwxz</em> - heeft geen overeenkomstige documenten "
            u"opgeleverd.</p>"_s,
            PageStatus::NoResults },
        { kGoogle, u"<p>Din sökning - <em>qwxz</em> - matchade inte några dokument.</p>"_s,
            PageStatus::NoResults },
        { kGoogle, u"<p>Podana fraza - <em>qwxz</em> - nie została odnaleziona.</p>"_s,
            PageStatus::NoResults },
        { kGoogle, u"<p>找不到和您的查询 \"<em>qwxz</em>\" 相符的内容或信息。</p>"_s,
            PageStatus::NoResults },
        { kBing,
            u"<ol id=\"b_results\"><li><h1>Es wurden keine Ergebnisse für „qwxz“ gefunden.</h1>"_s,
            PageStatus::NoResults },
        { kBing, u"<li><h1>Aucun résultat pour <strong>qwxz</strong></h1></li>"_s,
            PageStatus::NoResults },
        { kBing, u"<li><h1>Δεν βρέθηκαν αποτελέσματα για <strong>qwxz</strong></h1></li>"_s,
            PageStatus::NoResults },
        { kBing, u"<li><h1>Ingen resultater funnet for <strong>qwxz</strong></h1></li>"_s,
            PageStatus::NoResults },
        { kYahoo, u"<p>Nous n'avons trouvé aucun résultat pour : qwxz</p>"_s,
            PageStatus::NoResults },
        // A page in a language of the regions that says something else stays unrecognised.
        { kGoogle, u"<p>Ungefähr 0 Ergebnisse, Seite nicht erkannt</p>"_s,
            PageStatus::Unrecognised },
        { kGoogle, u"<p>&Uuml;ber Google</p>"_s, PageStatus::Unrecognised },
    };
    // Every row is checked twice: once with no results read, where it must give its expected
    // status, and once with 2 results read, where every row must give Results, the Unrecognised
    // ones included.
    for (const StatusCase &c : cases) {
        SCOPED_TRACE(c.page.toStdString());
        EXPECT_EQ(ClassifyResultPage(c.engine, c.page, 0), c.expected);
        // A page from which results were read is a result page whatever it says.
        EXPECT_EQ(ClassifyResultPage(c.engine, c.page, 2), PageStatus::Results);
    }
}

// Collects the languages that have at least one no-results sentence, then requires every language
// a region's queries ask for to be among them. Adding a region in a new language therefore fails
// here until sentences for that language are listed.
TEST(PageStatus, EveryRegionLanguageHasNoResultsSentences)
{
    // Holds the language codes as plain strings, so they can be compared with the codes cut from
    // the region's query settings.
    QSet<QString> known;
    for (const NoResultsText &text : NoResultsTexts()) {
        // Every listed sentence must carry some text.
        EXPECT_FALSE(text.text.isEmpty());
        known.insert(text.language.toString());
    }
    // The languages the region's queries ask for: Google's hl and the language of Bing's
    // market; Norwegian Bokmål ("nb") is written as Norwegian.
    for (const MarketRegion &region : MarketRegions()) {
        // Keeps only the part before the first '-', so a value such as "zh-CN" gives "zh"; a value
        // without '-' is kept whole.
        QStringList languages { region.googleHl.section(u'-', 0, 0) };
        // The Bing language is read from the setmkt= parameter inside bingSuffix; indexOf gives -1
        // when the suffix has none, and then only the Google language is checked.
        const qsizetype market = region.bingSuffix.indexOf(u"setmkt="_s);
        if (market >= 0)
            languages.append(region.bingSuffix.mid(market + 7).section(u'-', 0, 0));
        // The loop variable is a copy so the "nb" rename does not change the list; std::as_const
        // keeps the range-for from detaching the QStringList.
        for (QString language : std::as_const(languages)) {
            // An empty hl or market value is skipped rather than reported as a missing language.
            if (language.isEmpty())
                continue;
            if (language == u"nb"_s)
                language = u"no"_s;
            // The region code and the language are streamed into the message, so a failure names
            // the region whose language lacks sentences.
            EXPECT_TRUE(known.contains(language))
                << region.code.toStdString() << " " << language.toStdString();
        }
    }
}

// Checks two rules that override a sure sign: any results read win, and a page large enough is not
// taken for a block page.
TEST(PageStatus, ResultsWinAndLargePagesAreNeverBlocks)
{
    const QString sorry = u"<form action=\"/sorry/index\"></form>"_s;
    EXPECT_EQ(ClassifyResultPage(kGoogle, sorry, 3), PageStatus::Results);
    // A large page that mentions a sign in a result is not taken for a block page.
    const QString large = sorry + QString(250000, u' ');
    // The bare sorry form is a captcha page in the first test; padded with 250000 spaces the same
    // form must come out Unrecognised, so the page's size takes part in the decision.
    EXPECT_EQ(ClassifyResultPage(kGoogle, large, 0), PageStatus::Unrecognised);
}

// Every status except Unknown must have a non-empty name and description, and its name must parse
// back to the same status.
TEST(PageStatus, NamesRoundTrip)
{
    for (PageStatus status :
        { PageStatus::Results, PageStatus::NoResults, PageStatus::Captcha, PageStatus::Consent,
            PageStatus::ScriptShell, PageStatus::RateLimited, PageStatus::Unrecognised }) {
        EXPECT_FALSE(PageStatusName(status).isEmpty());
        EXPECT_FALSE(PageStatusDescription(status).isEmpty());
        EXPECT_EQ(PageStatusFromName(PageStatusName(status)), status);
    }
    // Unknown stays out of the loop: its name is empty, and any name that matches no status parses
    // to Unknown.
    EXPECT_EQ(PageStatusName(PageStatus::Unknown), QString());
    EXPECT_EQ(PageStatusFromName(u"something"_s), PageStatus::Unknown);
    // Pins the exact wording of one description.
    EXPECT_EQ(PageStatusDescription(PageStatus::Captcha), u"blocked by captcha"_s);
}

// The feed is read through ReadResultPage rather than classified directly: the reading must find
// no items and report NoResults, matching the feed row of the first test.
TEST(PageStatus, BingFeedWithoutItemsReadsAsNoResults)
{
    const QString feed
        = u"<?xml version=\"1.0\" encoding=\"utf-8\" ?><rss version=\"2.0\"><channel>"
          u"<title>Bing: nothing</title><link>http://www.bing.com/</link>"
          u"<description>Search results</description></channel></rss>"_s;
    const ResultPageReading reading = ReadResultPage(kBing, feed);
    EXPECT_EQ(reading.results.Count(), 0);
    EXPECT_EQ(reading.status, PageStatus::NoResults);
}

} // namespace
