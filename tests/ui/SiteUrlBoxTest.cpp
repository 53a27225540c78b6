// The site analyzer's URL box on the ribbon: typed URLs are trimmed and normalised, a URL typed
// again (with or without its trailing "/") keeps its one row, and the site analyzer is told
// which row to select.

#include "support/TempSettingsTest.h"

#include "app/KovitaDoc.h"
#include "app/LookupControl.h"
#include "settings/SettingsTable.h"
#include "ui/app/MainFrame.h"

#include <gtest/gtest.h>

#include <QLineEdit>

using namespace zv;

namespace {

QString U(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

class SiteUrlBox : public zvtest::TempSettingsTest
{
};

TEST_F(SiteUrlBox, TypedUrlsAreNormalisedAndKeptOnce)
{
    // Every service on a closed port, and no timer: nothing leaves the machine.
    for (const char *host :
        { "Google", "Yahoo", "Bing", "Blekko", "Altavista", "Alexa", "PageRank" })
        m_store->SetText(section::Hosts, U(host), U("127.0.0.1:1"));
    CMainFrame frame(*m_store);
    frame.lookups().StopTimer();
    QStringList added;
    QObject::connect(
        &frame, &CMainFrame::siteUrlAdded, &frame, [&](const QString &url) { added.append(url); });
    QLineEdit *box = frame.urlBox();
    ASSERT_TRUE(box);

    const char *typed[] = { "  127.0.0.1:1/a/ ", "127.0.0.1:1/a", "http://127.0.0.1:1/a/", "   " };
    for (const char *text : typed) {
        box->setText(U(text));
        emit box->returnPressed();
    }
    const CSitePopData &sites = frame.document().SiteTable();
    ASSERT_EQ(sites.GetRowCount(), 1);
    EXPECT_EQ(sites.GetText(0, U("URL")), U("http://127.0.0.1:1/a"));
    EXPECT_EQ(added, QStringList(3, U("http://127.0.0.1:1/a")));

    // "http://" alone names no site: no row, no notice.
    box->setText(U("http://"));
    emit box->returnPressed();
    EXPECT_EQ(sites.GetRowCount(), 1);
    EXPECT_EQ(added.size(), 3);
}
