/*
 * Tests OpenUrlInBrowser through BrowserHooks that record messages and launch attempts instead of
 * showing or starting anything. The suite installs an app settings store, backed by an ini file in
 * a temporary folder, before its first test and deletes that folder after its last test.
 * OpenUrlInBrowser returns 1 when a hook reports a launch and 0 otherwise.
 */
#include "page/BrowserLauncher.h"

#include "settings/SettingsStore.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>

using namespace zv;

namespace {

// Records what OpenUrlInBrowser shows and launches; never opens a real browser.
class OpenUrlInBrowserTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The folder is kept in a static member so that it lasts for the whole suite rather than a
        // single test.
        s_settingsDir = new QTemporaryDir;
        InstallAppSettings(
            std::make_unique<CSettingsStore>(s_settingsDir->filePath(QStringLiteral("b.ini"))));
    }

    static void TearDownTestSuite()
    {
        delete s_settingsDir;
        s_settingsDir = nullptr;
    }

    // Every lambda captures this, so the returned hooks are valid only while this fixture object
    // lives.
    BrowserHooks Hooks()
    {
        BrowserHooks hooks;
        hooks.showMessage = [this](const QString &text) { messages.append(text); };
        hooks.openWithDefaultHandler = [this](const QString &url) {
            defaultLaunches.append(url);
            return defaultSucceeds;
        };
        hooks.openWithFallback = [this](const QString &url) {
            fallbackLaunches.append(url);
            return fallbackSucceeds;
        };
        return hooks;
    }

    QStringList messages;
    QStringList defaultLaunches;
    QStringList fallbackLaunches;
    // These flags decide what the recording launchers return, which lets a test make the default
    // handler or the fallback fail.
    bool defaultSucceeds = true;
    bool fallbackSucceeds = true;

    static QTemporaryDir *s_settingsDir;
};

QTemporaryDir *OpenUrlInBrowserTest::s_settingsDir = nullptr;

} // namespace

TEST_F(OpenUrlInBrowserTest, RefusesEmptyUrlsAndAdvertisementsWithAMessage)
{
    EXPECT_EQ(OpenUrlInBrowser(QStringLiteral("  \t "), Hooks()), 0);
    // A blank URL and a Google pagead link are both refused with a message, and neither reaches a
    // launcher.
    EXPECT_EQ(OpenUrlInBrowser(QStringLiteral("http://www.google.com/pagead/x"), Hooks()), 0);
    EXPECT_EQ(messages,
        (QStringList { QStringLiteral("No URL Specified"),
            QStringLiteral("Unable to open URL\nIt appears to be a PPC "
                           "advertisement.") }));
    EXPECT_TRUE(defaultLaunches.isEmpty());
    EXPECT_TRUE(fallbackLaunches.isEmpty());
}

TEST_F(OpenUrlInBrowserTest, TriesTheDefaultHandlerThenTheFallback)
{
    // The URL is trimmed and its inner space becomes %20 before the default handler receives it.
    EXPECT_EQ(OpenUrlInBrowser(QStringLiteral(" http://a.com/x y "), Hooks()), 1);
    EXPECT_EQ(defaultLaunches, QStringList { QStringLiteral("http://a.com/x%20y") });
    EXPECT_TRUE(fallbackLaunches.isEmpty());

    defaultSucceeds = false;
    // When the default handler fails, the same URL goes to the fallback. When both fail, the
    // result is 0 and no message is shown.
    EXPECT_EQ(OpenUrlInBrowser(QStringLiteral("https://b.com/"), Hooks()), 1);
    EXPECT_EQ(fallbackLaunches, QStringList { QStringLiteral("https://b.com/") });

    fallbackSucceeds = false;
    EXPECT_EQ(OpenUrlInBrowser(QStringLiteral("https://c.com/"), Hooks()), 0);
    EXPECT_TRUE(messages.isEmpty()); // a failing launch is silent
}

TEST_F(OpenUrlInBrowserTest, LaunchesOnlyWebAndFileUrls)
{
    const std::pair<const char *, const char *> cases[] = {
        { "www.a.com", "http://www.a.com" },
        { "localhost:8080/x", "http://localhost:8080/x" },
        { "--help", "http://--help" },
        { "FILE:///tmp/report.html", "FILE:///tmp/report.html" },
        { "mailto:x@y.com", "mailto:x@y.com" },
        { "ftp://f.org/", "ftp://f.org/" },
        { "javascript:alert(1)", nullptr },
        { "steam://run/1", nullptr },
        { "x-scheme-handler:foo", nullptr },
    };
    for (const auto &[url, launched] : cases) {
        defaultLaunches.clear();
        EXPECT_EQ(OpenUrlInBrowser(QString::fromUtf8(url), Hooks()), launched ? 1 : 0) << url;
        if (launched) {
            EXPECT_EQ(defaultLaunches, QStringList { QString::fromUtf8(launched) }) << url;
        } else {
            EXPECT_TRUE(defaultLaunches.isEmpty()) << url;
        }
    }
}

TEST_F(OpenUrlInBrowserTest, UsesTheInstalledHooks)
{
    // Once hooks are installed, the one-argument overload uses them.
    InstallBrowserHooks(Hooks());
    EXPECT_EQ(OpenUrlInBrowser(QStringLiteral("a.com")), 1);
    EXPECT_EQ(OpenUrlInBrowser(QString()), 0);
    // Installing empty hooks here clears the lambdas before this fixture, which they point to, is
    // destroyed.
    InstallBrowserHooks({});
    EXPECT_EQ(defaultLaunches, QStringList { QStringLiteral("http://a.com") });
    EXPECT_EQ(messages, QStringList { QStringLiteral("No URL Specified") });
}

TEST(StartXdgOpen, RefusesWhatCouldBeAnOption)
{
    // An empty text and one starting with "-" both return false.
    EXPECT_FALSE(StartXdgOpen(QStringLiteral("-h")));
    EXPECT_FALSE(StartXdgOpen(QString()));
}
