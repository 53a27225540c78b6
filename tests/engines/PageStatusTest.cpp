// Classification of result pages: the block, consent, shell and throttle pages by their sure
// signs, the engines' "no results" answers, and everything else as unrecognised.

#include "engines/PageStatus.h"
#include "data/EngineNames.h"
#include "engines/LayoutReaders.h"

#include <gtest/gtest.h>

using namespace zv;
using namespace Qt::StringLiterals;

namespace {

struct StatusCase
{
    int engine;
    QString page;
    PageStatus expected;
};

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
        SCOPED_TRACE(c.page.toStdString());
        EXPECT_EQ(ClassifyResultPage(c.engine, c.page, 0), c.expected);
    }
}

TEST(PageStatus, ResultsWinAndLargePagesAreNeverBlocks)
{
    const QString sorry = u"<form action=\"/sorry/index\"></form>"_s;
    EXPECT_EQ(ClassifyResultPage(kGoogle, sorry, 3), PageStatus::Results);
    // A large page that mentions a sign in a result is not taken for a block page.
    const QString large = sorry + QString(250000, u' ');
    EXPECT_EQ(ClassifyResultPage(kGoogle, large, 0), PageStatus::Unrecognised);
}

TEST(PageStatus, NamesRoundTrip)
{
    for (PageStatus status :
        { PageStatus::Results, PageStatus::NoResults, PageStatus::Captcha, PageStatus::Consent,
            PageStatus::ScriptShell, PageStatus::RateLimited, PageStatus::Unrecognised }) {
        EXPECT_FALSE(PageStatusName(status).isEmpty());
        EXPECT_FALSE(PageStatusDescription(status).isEmpty());
        EXPECT_EQ(PageStatusFromName(PageStatusName(status)), status);
    }
    EXPECT_EQ(PageStatusName(PageStatus::Unknown), QString());
    EXPECT_EQ(PageStatusFromName(u"something"_s), PageStatus::Unknown);
    EXPECT_EQ(PageStatusDescription(PageStatus::Captcha), u"blocked by captcha"_s);
}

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
