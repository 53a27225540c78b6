/*
 * Tests the URL helpers of page/UrlUtils with written-out cases: percent decoding and encoding,
 * host and site-root extraction, path cutting, site URL normalization, link resolution against a
 * page URL, and advertisement rules. Link resolution runs as a parameterized suite, where each
 * ResolveCase row gives the link, two flags, the page URL before the call, and the expected result
 * and URL afterwards. The last test installs app settings backed by an ini file in a temporary
 * folder. This lets it change the rule list read from key::AdvertisementUrls, then restore the
 * defaults by installing a fresh store.
 */
#include "page/UrlUtils.h"

#include "settings/SettingsStore.h"
#include "settings/SettingsTable.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace zv;

namespace {

// Builds a QString from UTF-8 bytes for the non-ASCII cases.
QString U(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

TEST(UrlDecode, ReplacesOnlyItsEscapesInOrder)
{
    // Only the listed upper-case escapes and "%25" are replaced, each in a fixed order without
    // rescanning; "%20" is left as written.
    const std::pair<const char *, const char *> cases[] = {
        { "a%3Ab%2Fc%3Fd%26e%3Df%2Bg", "a:b/c?d&e=f+g" },
        { "x%20y", "x%20y" },
        { "%3a%2f", "%3a%2f" }, // case-sensitive
        { "%252520", "%20" },
        { "%2525", "%25" }, // no rescanning
        { "%253A", "%3A" }, // "%3A" was replaced before "%25" made it
        { "", "" },
    };
    for (const auto &[url, expected] : cases)
        EXPECT_EQ(UrlDecode(U(url)), U(expected)) << url;
}

TEST(UrlEncode, EscapesEverythingButTheUrlCharacters)
{
    // Text is encoded as UTF-8 with upper-case hex escapes. The characters in the second-to-last
    // case, '%' included, pass unchanged, so an existing escape such as "%25" is not encoded
    // again.
    const std::pair<const char *, const char *> cases[] = {
        { "a b", "a%20b" },
        { "q=red&shoes", "q=red&shoes" },
        { "\xC3\xBC", "%C3%BC" },
        { "\"x\"", "%22x%22" },
        { "50%25 off", "50%25%20off" },
        { "\xE2\x82\xAC<>", "%E2%82%AC%3C%3E" },
        { "\xF0\x9F\x98\x80", "%F0%9F%98%80" },
        { "$&+,./:;=?@-_!*()'%", "$&+,./:;=?@-_!*()'%" },
        { "", "" },
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(UrlEncode(U(text)), U(expected)) << text;
    // Each unpaired surrogate, alone or in reversed order, becomes the same three-byte escape and
    // is not dropped.
    EXPECT_EQ(UrlEncode(QString(QChar(0xD800))), QStringLiteral("%EF%BF%BD"));
    QString reversed = QStringLiteral("a");
    reversed.append(QChar(0xDC00)).append(QChar(0xD800)).append(QStringLiteral("b"));
    EXPECT_EQ(UrlEncode(reversed), QStringLiteral("a%EF%BF%BD%EF%BF%BDb"));
}

TEST(GetUrlHost, DropsSchemeAndPath)
{
    const std::pair<const char *, const char *> cases[] = {
        { "http://www.Example.com:8080/a/b", "www.Example.com:8080" },
        { "HTTPS://x.org", "x.org" },
        { "example.com", "example.com" },
        { "example.com/path", "example.com" },
        { "ftp://a/b", "ftp:" },
        { "go.com/?u=http://y.com/", "go.com" },
        { "http://x.com?q=a/b", "x.com" },
        { "http://x.com#top", "x.com" },
        { "", "" },
    };
    for (const auto &[url, expected] : cases)
        EXPECT_EQ(GetUrlHost(U(url)), U(expected)) << url;
}

TEST(GetSiteRoot, NeedsAnHttpScheme)
{
    // The root is the scheme plus the host, ending at the first '/' or '?' after the scheme, so
    // slashes inside a query do not count.
    const std::pair<const char *, const char *> cases[] = {
        { "https://a.com/x/y", "https://a.com" },
        { "http://a.com", "http://a.com" },
        { "HTTP://A.com:81/", "HTTP://A.com:81" },
        { "https://a.com/x?u=http://b.com/c", "https://a.com" },
        { "http://a.com?q=1/2", "http://a.com" },
    };
    for (const auto &[url, expected] : cases) {
        QString root;
        EXPECT_TRUE(GetSiteRoot(U(url), &root)) << url;
        EXPECT_EQ(root, U(expected)) << url;
    }
    // Without an http or https scheme at the very start, the call fails and the output stays
    // untouched.
    for (const char *url : { "a.com/x", "xhttp://a.com/", "ftp://a.com/", "" }) {
        QString root = QStringLiteral("untouched");
        EXPECT_FALSE(GetSiteRoot(U(url), &root)) << url;
        EXPECT_EQ(root, QStringLiteral("untouched"));
    }
}

TEST(CutAtLastSlash, CutsOnlyAfterTheScheme)
{
    // Each call cuts from the last slash on, so "/c.htm" goes first and then "/b". Once only the
    // scheme's "//" is left, the call returns false and changes nothing.
    QString url = QStringLiteral("http://a.com/b/c.htm");
    EXPECT_TRUE(CutAtLastSlash(url));
    EXPECT_EQ(url, QStringLiteral("http://a.com/b"));
    EXPECT_TRUE(CutAtLastSlash(url));
    EXPECT_EQ(url, QStringLiteral("http://a.com"));
    EXPECT_FALSE(CutAtLastSlash(url));
    EXPECT_EQ(url, QStringLiteral("http://a.com"));
    QString plain = QStringLiteral("abc");
    // A text with no slash at all cannot be cut.
    EXPECT_FALSE(CutAtLastSlash(plain));

    // The "//" of any scheme is never a path's slash.
    for (const char *bare : { "https://a.com", "ftp://a.com", "https://a.com:8443" }) {
        QString url = U(bare);
        EXPECT_FALSE(CutAtLastSlash(url)) << bare;
        EXPECT_EQ(url, U(bare));
    }
    QString secure = QStringLiteral("https://a.com/b");
    EXPECT_TRUE(CutAtLastSlash(secure));
    EXPECT_EQ(secure, QStringLiteral("https://a.com"));
}

TEST(NormalizeSiteUrl, AddsSchemeDropsOneTrailingSlashAndLowersTheHost)
{
    const std::pair<const char *, const char *> cases[] = {
        { "a.com/", "http://a.com" },
        { "HTTPS://a.com/", "https://a.com" },
        { "http://a.com/b//", "http://a.com/b/" },
        { "http://a.com", "http://a.com" },
        { "", "" },
        // Scheme and host in lower case; path, query and fragment as written.
        { "http://A.com", "http://a.com" },
        { "A.COM/", "http://a.com" },
        { "Http://WWW.Ex.ORG:8080/Path/File.HTML", "http://www.ex.org:8080/Path/File.HTML" },
        { "https://Ex.com?Q=A", "https://ex.com?Q=A" },
        { "https://Ex.com#Top", "https://ex.com#Top" },
        { "http://User:PW@Ex.COM/X", "http://User:PW@ex.com/X" },
        { "http://[FE80::1]:80/A", "http://[fe80::1]:80/A" },
        { "http://Ex.com/a@B", "http://ex.com/a@B" },
    };
    for (const auto &[url, expected] : cases)
        EXPECT_EQ(NormalizeSiteUrl(U(url)), U(expected)) << url;
}

// A row of the ResolveLink table: the link, whether to drop its fragment, whether only same-host
// links may resolve, the page URL before the call, and the expected return value.
struct ResolveCase
{
    const char *link;
    bool dropFragment;
    bool sameSiteOnly;
    const char *pageUrl;
    bool expectedOk;
    const char *expectedUrl; // the page URL afterwards
};

class ResolveLinkTest : public testing::TestWithParam<ResolveCase>
{
};

// ResolveLink writes into url in place, so the test checks both the return value and url
// afterwards. In every false row, url is expected unchanged.
TEST_P(ResolveLinkTest, Resolves)
{
    const ResolveCase &c = GetParam();
    QString url = U(c.pageUrl);
    EXPECT_EQ(ResolveLink(U(c.link), c.dropFragment, c.sameSiteOnly, url), c.expectedOk);
    EXPECT_EQ(url, U(c.expectedUrl));
}

// A last path segment with a dot (index.htm) is replaced, while one without a dot (dir) is kept as
// a directory, and any query is dropped first. "../" stops at the host. Relative and root links
// fail on a page without a scheme. javascript: and mailto: links succeed but leave the page URL as
// it was. Same-site checks ignore host case and keep the link as written, and "//" links take the
// page's scheme.
INSTANTIATE_TEST_SUITE_P(Cases, ResolveLinkTest,
    testing::Values(ResolveCase { "", true, false, "http://a.com/x", false, "http://a.com/x" },
        ResolveCase { "page.htm", true, false, "http://a.com/dir/index.htm", true,
            "http://a.com/dir/page.htm" },
        ResolveCase {
            "page.htm", true, false, "http://a.com/dir", true, "http://a.com/dir/page.htm" },
        ResolveCase {
            "page.htm", true, false, "http://a.com/dir/", true, "http://a.com/dir/page.htm" },
        ResolveCase { "x.htm", true, false, "http://a.com", true, "http://a.com/x.htm" },
        ResolveCase { "p2.htm", true, false, "http://a.com/dir/index.php?x=a/b.c", true,
            "http://a.com/dir/p2.htm" },
        ResolveCase {
            "../up.htm", true, false, "http://a.com/a/b/c.htm", true, "http://a.com/a/up.htm" },
        ResolveCase { "../up.htm", true, false, "http://a.com/c.htm", true, "http://a.com/up.htm" },
        ResolveCase { "../up.htm", true, false, "a.com", false, "a.com" },
        ResolveCase {
            "/root.htm", true, false, "http://a.com/x/y.htm", true, "http://a.com/root.htm" },
        ResolveCase { "/x", true, false, "http://a.com?q=1", true, "http://a.com/x" },
        ResolveCase { "/root.htm", true, false, "a.com/x", false, "a.com/x" },
        ResolveCase {
            "#sec", false, false, "http://a.com/p.htm#old", true, "http://a.com/p.htm#sec" },
        ResolveCase { "p.htm#frag", true, false, "http://a.com/", true, "http://a.com/p.htm" },
        ResolveCase {
            "p.htm#frag", false, false, "http://a.com/", true, "http://a.com/p.htm#frag" },
        ResolveCase { "#top", true, false, "http://a.com/p.htm#x", true, "http://a.com/p.htm" },
        ResolveCase { "#top", true, false, "", false, "" },
        ResolveCase { "HTTP://b.com/x", true, true, "http://a.com/", false, "http://a.com/" },
        ResolveCase { "http://A.com/x", true, true, "http://a.com/y", true, "http://A.com/x" },
        ResolveCase { "https://b.com/x#f", true, false, "", true, "https://b.com/x" },
        ResolveCase { "http://b.com/x", true, true, "", false, "" },
        ResolveCase { "javascript:void(0)", true, false, "http://a.com/p", true, "http://a.com/p" },
        ResolveCase { "mailto:x@y.com", true, false, "http://a.com/p", true, "http://a.com/p" },
        ResolveCase { "page.htm", true, false, "", true, "" },
        ResolveCase {
            "//cdn.b.com/x.js", true, false, "https://a.com/p", true, "https://cdn.b.com/x.js" },
        ResolveCase { "//cdn.b.com/x.js", true, true, "https://a.com/p", false, "https://a.com/p" },
        ResolveCase { "//a.com/x.js", true, true, "HTTPS://a.com/p", true, "HTTPS://a.com/x.js" }));

// The same links on an http and an https page resolve to the same path on the page's own host.
INSTANTIATE_TEST_SUITE_P(HttpAndHttps, ResolveLinkTest,
    testing::Values(ResolveCase { "about.htm", true, false, "http://example.com", true,
                        "http://example.com/about.htm" },
        ResolveCase { "about.htm", true, false, "https://example.com", true,
            "https://example.com/about.htm" },
        ResolveCase { "about.htm", true, false, "https://example.com/", true,
            "https://example.com/about.htm" },
        ResolveCase { "about.htm", true, false, "https://example.com/dir/index.htm", true,
            "https://example.com/dir/about.htm" },
        ResolveCase { "about.htm", true, false, "https://example.com/dir", true,
            "https://example.com/dir/about.htm" },
        ResolveCase { "about.htm", true, false, "HTTPS://a.b.example.com:8443", true,
            "HTTPS://a.b.example.com:8443/about.htm" },
        ResolveCase { "about.htm", true, false, "https://example.com?x=a/b.c", true,
            "https://example.com/about.htm" },
        ResolveCase { "../up.htm", true, false, "http://example.com/index.htm", true,
            "http://example.com/up.htm" },
        ResolveCase { "../up.htm", true, false, "https://example.com/index.htm", true,
            "https://example.com/up.htm" },
        ResolveCase {
            "../up.htm", true, false, "https://example.com", true, "https://example.com/up.htm" },
        ResolveCase { "../up.htm", true, false, "https://example.com/a/b/c.htm", true,
            "https://example.com/a/up.htm" },
        ResolveCase { "/root.htm", true, false, "https://example.com/x/y.htm", true,
            "https://example.com/root.htm" },
        ResolveCase { "//cdn.example.org/x.js", true, false, "http://example.com/p", true,
            "http://cdn.example.org/x.js" },
        ResolveCase { "p.htm?q=1#frag", true, false, "https://example.com", true,
            "https://example.com/p.htm?q=1" },
        ResolveCase { "p.htm?q=1#frag", false, false, "https://example.com/d/i.htm", true,
            "https://example.com/d/p.htm?q=1#frag" },
        ResolveCase {
            "#frag", false, false, "https://example.com", true, "https://example.com#frag" },
        ResolveCase { "x.htm", true, false, "ftp://files.example.com", true,
            "ftp://files.example.com/x.htm" },
        ResolveCase { "../up.htm", true, false, "a.com/x/y.htm", false, "a.com/x/y.htm" }));

// Items are split on ';' and each item at its first '|', then trimmed. An item missing a bar, a
// domain or a fragment is skipped, so only "a.com|x" and "d.com|y|z" remain, and the second keeps
// "y|z" as its fragment.
TEST(AdvertisementRules, ParseSkipsIncompleteItems)
{
    const QList<AdvertisementRule> rules
        = ParseAdvertisementRules(QStringLiteral(" a.com | x ; ;b|;|c;noBar;d.com|y|z"));
    ASSERT_EQ(rules.size(), 2);
    EXPECT_EQ(rules[0].domain, QStringLiteral("a.com"));
    EXPECT_EQ(rules[0].fragment, QStringLiteral("x"));
    EXPECT_EQ(rules[1].domain, QStringLiteral("d.com"));
    EXPECT_EQ(rules[1].fragment, QStringLiteral("y|z"));
}

TEST(AdvertisementRules, DefaultRulesMarkTheAdServices)
{
    // Matching ignores case, as the upper-case google URL shows. Other google.com paths,
    // "/pagead/" on example.com, plain overture.com and the empty URL are not marked.
    const QList<AdvertisementRule> rules = ParseAdvertisementRules(DefaultAdvertisementUrls());
    const std::pair<const char *, bool> cases[] = {
        { "http://www.google.com/pagead/aclk?x", true },
        { "http://GOOGLE.COM/URL?SA=L&q=1", true },
        { "http://www.google.com/search?q=x", false },
        { "http://g.msn.com/act2.aspx?x", true },
        { "http://rc.yahoo.com/overture.com/x", true },
        { "http://overture.com/x", false },
        { "http://example.com/pagead/", false },
        { "", false },
    };
    for (const auto &[url, expected] : cases)
        EXPECT_EQ(IsAdvertisementUrl(U(url), rules), expected) << url;
}

TEST(AdvertisementRules, FollowTheSetting)
{
    // The fresh store on an ini file in a temporary folder holds no rule list, so the default
    // rules apply.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    InstallAppSettings(std::make_unique<CSettingsStore>(dir.filePath(QStringLiteral("z.ini"))));
    EXPECT_TRUE(IsAdvertisementUrl(QStringLiteral("http://google.com/pagead/x")));
    EXPECT_FALSE(IsAdvertisementUrl(QStringLiteral("http://ads.example.com/click")));

    // A stored list replaces the defaults instead of adding to them, so the google URL no longer
    // matches.
    AppSettings().SetText(
        section::Settings, key::AdvertisementUrls, QStringLiteral("example.com|/click"));
    EXPECT_TRUE(IsAdvertisementUrl(QStringLiteral("http://ads.example.com/click")));
    EXPECT_FALSE(IsAdvertisementUrl(QStringLiteral("http://google.com/pagead/x")));

    // Installing a store on a new file brings the default rules back.
    InstallAppSettings(std::make_unique<CSettingsStore>(dir.filePath(QStringLiteral("y.ini"))));
    EXPECT_TRUE(IsAdvertisementUrl(QStringLiteral("http://google.com/pagead/x")));
}
