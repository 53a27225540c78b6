#pragma once

// What the main window's tests share: a window on a settings file of its own with a data store
// in the test's folder, the message boxes answered by the test (and the questions kept), and a
// local server that answers the three engines' keyword searches.

#include "../analysis/SyntheticPages.h"
#include "support/LocalHttpServer.h"
#include "support/TempSettingsTest.h"

#include "app/KovitaDoc.h"
#include "settings/SettingsTable.h"
#include "ui/app/MainFrame.h"
#include "ui/framework/CommandRegistry.h"
#include "ui/platform/Prompts.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <memory>
#include <thread>

namespace zvtest {

using namespace zv;

class FrameTest : public TempSettingsTest
{
protected:
    void SetUp() override
    {
        TempSettingsTest::SetUp();
        m_store->SetText(
            zv::section::Settings, zv::key::DataDirectory, m_dir.filePath(QStringLiteral("store")));
        m_store->SetInt(zv::section::Settings, zv::key::ShowWebScreenSnaps, 0);
        m_prompts.otherwise = QMessageBox::No;
        // The window's lists read the program's settings, as in the program, where the window
        // gets the same store: here the test's file.
        zv::InstallAppSettings(std::make_unique<zv::CSettingsStore>(m_store->FilePath()));
    }
    void TearDown() override
    {
        zv::InstallAppSettings(nullptr);
        TempSettingsTest::TearDown();
    }

    std::unique_ptr<CMainFrame> makeFrame()
    {
        auto frame = std::make_unique<CMainFrame>(*m_store);
        return frame;
    }

    // Answers the message boxes (No unless a test says otherwise) and keeps their texts.
    CScriptedPrompts m_prompts;
};

// One local server answering the three keyword searches with two results each, after
// `delayMs`, so that a test can act while a lookup runs.
class LocalEngines
{
public:
    explicit LocalEngines(int delayMs = 150)
    {
        m_http.Server().Get(
            "/search", [delayMs](const httplib::Request &req, httplib::Response &res) {
                const QList<PageResult> results {
                    { QStringLiteral("http://www.shoe-hall.example/"), QStringLiteral("Shoe Hall"),
                        QStringLiteral("shoes") },
                    { QStringLiteral("http://red.example.net/"), QStringLiteral("Red"),
                        QStringLiteral("red things") },
                };
                std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
                QString page;
                if (req.has_param("p"))
                    page = YahooPage(results);
                else if (req.has_param("format"))
                    page = BingFeed(results);
                else
                    page = GooglePage(results);
                res.set_content(page.toStdString(), "text/html; charset=utf-8");
            });
    }
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(m_http.Port()); }

    // Aims the three engines of `settings` at this server, unpaced, with a short tick.
    void aim(zv::CSettingsStore &settings) const
    {
        for (const char *service : { "Google", "Yahoo", "Bing" })
            settings.SetText(zv::section::Hosts, QString::fromUtf8(service), host());
        settings.SetInt(host(), zv::key::ConnectionMinWait, 0);
        settings.SetInt(host(), zv::key::ConnectionMaxWait, 1);
        settings.SetInt(zv::section::Settings, zv::key::LookupTick, 30);
        settings.SetInt(zv::section::Settings, zv::key::FetchGoogleThroughBrowser, 0);
    }

private:
    LocalHttpServer m_http;
};

} // namespace zvtest
