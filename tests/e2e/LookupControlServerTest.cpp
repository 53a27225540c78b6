// The lookup control in-process against a local server: status and progress texts, the busy
// state while a request runs, and answers stored as they arrive.

#include "support/LocalHttpServer.h"
#include "support/TestSupport.h"

#include "app/KovitaDoc.h"
#include "app/LookupControl.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsTable.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>

#include <chrono>
#include <thread>

using namespace zv;

namespace {

QString U(const char *text)
{
    return QString::fromUtf8(text);
}

using zvtest::WaitUntil;

} // namespace

TEST(LookupControlServer, StatusProgressAndBusyStateOfARunningLookup)
{
    zvtest::LocalHttpServer local;
    httplib::Server &server = local.Server();
    server.Get("/search", [](const httplib::Request &, httplib::Response &res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        res.set_content(std::string(5000, 'x'), "text/html; charset=utf-8");
    });
    const int port = local.Port();

    QTemporaryDir dir;
    CSettingsStore settings(dir.filePath(U("settings.ini")));
    settings.SetText(section::Hosts, U("Google"), QStringLiteral("127.0.0.1:%1").arg(port));
    settings.SetInt(section::Settings, key::FetchGoogleThroughBrowser, 0);
    CKovitaDoc document;
    {
        CLookupControl control(settings);
        control.SetDocument(&document);
        QStringList statuses;
        QObject::connect(&control, &CLookupControl::LookupStatus, &control,
            [&](const QString &key, const QString &kind, const QString &text) {
                statuses.append(QStringLiteral("%1|%2|%3").arg(key, kind, text));
            });
        QList<bool> busy;
        QObject::connect(&control, &CLookupControl::BusyChanged, &control,
            [&](bool state) { busy.append(state); });

        ASSERT_EQ(control.LookupKeyword(U("red"), U("google"), false, false), 1);
        control.OnLookupTick();
        control.OnLookupTick(); // the queue is empty, the request runs: still busy
        EXPECT_EQ(busy, QList<bool>({ true }));
        ASSERT_TRUE(WaitUntil([&] { return !control.HasPendingWork(); }, 10000));
        control.OnLookupTick();
        EXPECT_EQ(busy, QList<bool>({ true, false }));

        EXPECT_TRUE(statuses.contains(U("red|Google|5000 bytes received")))
            << statuses.join(U("\n")).toStdString();
        bool sawConnectionStatus = false;
        for (const QString &status : statuses) {
            if (status.startsWith(U("red|Google|")) && !status.endsWith(U("bytes received")))
                sawConnectionStatus = true;
        }
        EXPECT_TRUE(sawConnectionStatus) << statuses.join(U("\n")).toStdString();
        EXPECT_EQ(
            document.SearchResults().GetText(0, U("Google Data")), QString(5000, QLatin1Char('x')));
    }
}
