#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace zv {

// Section and key names of the settings store, in one place.
namespace section {
inline const QString Settings = QStringLiteral("Settings");
inline const QString RecentFileList = QStringLiteral("Recent File List");
inline const QString PdfReportTranslations = QStringLiteral("PDF Report Translations");
inline const QString PdfCustomText = QStringLiteral("PDF Custom Text");
inline const QString FilePath = QStringLiteral("File Path");
inline const QString Hosts = QStringLiteral("Hosts");
inline const QString BaseKeywordList = QStringLiteral("Base Keyword List");
inline const QString ProjectNames = QStringLiteral("Project Names");
} // namespace section

namespace key {
inline const QString RunCount = QStringLiteral("Run Count");
inline const QString EnableAutoDocLoad = QStringLiteral("Enable Auto DocLoad");
inline const QString AllowFullProjectBrowsing = QStringLiteral("Allow Full Project Browsing");
inline const QString CurrentProject = QStringLiteral("Current project");
inline const QString DataDirectory = QStringLiteral("Data Directory");
inline const QString HttpTimeout = QStringLiteral("HTTP Timeout");
inline const QString MaxSimulHttpConnections = QStringLiteral("Max Simul Http Connections");
inline const QString MaxPageBytes = QStringLiteral("Max Page Bytes");
inline const QString WebVisibilityRefresh = QStringLiteral("Web Visibility Refresh (Minutes)");
inline const QString ShowWebScreenSnaps = QStringLiteral("Show Web Screen Snaps");
inline const QString EnableWebPagePreview = QStringLiteral("Enable Web Page Preview");
inline const QString WordPosition = QStringLiteral("Word Position");
inline const QString CustomPdfData = QStringLiteral("Custom PDF Data");
inline const QString PreviewPages = QStringLiteral("PreviewPages");
inline const QString WindowPosition = QStringLiteral("Window Position");
inline const QString LookupTick = QStringLiteral("Lookup Tick (ms)");
inline const QString ResultDepth = QStringLiteral("Result Depth");
inline const QString ProjectLockWait = QStringLiteral("Project Lock Wait (Minutes)");
inline const QString TrackMinAge = QStringLiteral("Track Min Age (Minutes)");
inline const QString FetchGoogleThroughBrowser = QStringLiteral("Fetch Google Through Browser");
inline const QString FetchYahooThroughBrowser = QStringLiteral("Fetch Yahoo Through Browser");
inline const QString FetchBingThroughBrowser = QStringLiteral("Fetch Bing Through Browser");
inline const QString AdvertisementUrls = QStringLiteral("Advertisement URLs");
inline const QString Watermark = QStringLiteral("Watermark");
inline const QString ConnectionMinWait = QStringLiteral("Connection Min Wait");
inline const QString ConnectionMaxWait = QStringLiteral("Connection Max Wait");
inline const QString Count = QStringLiteral("Count");
inline const QString Selection = QStringLiteral("Selection");
inline const QString Height = QStringLiteral("Height");
inline const QString Width = QStringLiteral("Width");
inline const QString PageRankQuery = QStringLiteral("PageRank Query");
inline const QString HistoryDatabase = QStringLiteral("History Database");
inline const QString LookUpClosedServices = QStringLiteral("Look Up Closed Services");
inline const QString TrancoUrl = QStringLiteral("Tranco URL");
inline const QString MajesticUrl = QStringLiteral("Majestic URL");
inline const QString WebGraphUrl = QStringLiteral("Web Graph URL");
} // namespace key

enum class SettingType { Integer, Text, Bytes };

// One row of the table of settings. A section of "*" stands for any section (the per-host
// pacing keys, the history keys of a combo box, the sizes of a splitter pane); a key ending in
// "%d" stands for that text with any number.
struct SettingDef
{
    QString section;
    QString key;
    SettingType type = SettingType::Integer;
    QVariant defaultValue; // invalid: no default ("" or 0)
    QString meaning;
};

// Every setting the system keeps, with its default.
const QList<SettingDef> &SettingsTable();

// The row that governs (section, key), matched without regard to case; nullptr when none.
// Exact sections win over "*".
const SettingDef *FindSetting(const QString &section, const QString &key);

int DefaultInt(const QString &section, const QString &key);
QString DefaultText(const QString &section, const QString &key);

// The section "Hosts": one key per service, plus "Google <code>" for each market region.
struct HostSetting
{
    QString key;
    QString defaultHost;
};
const QList<HostSetting> &HostSettings();

// Default query template of the PageRank service: host, checksum and URL fill its three slots.
QString DefaultPageRankQuery();

// Default (domain, fragment) pairs that mark a pay-per-click advertisement URL,
// written as "domain|fragment" items separated by ";".
QString DefaultAdvertisementUrls();

// One row of the settings dialog: name, type ("CATEGORY", "number", "bool", "text"),
// default and description.
struct SettingsDialogRow
{
    QString name;
    QString type;
    QString defaultValue;
    QString description;
};
const QList<SettingsDialogRow> &SettingsDialogRows();

// The folder of the running program (the current folder without an application object).
QString ProgramFolder();
// The user's documents folder (the home folder where there is none), where the file prompts
// start until a folder has been chosen: the "File Path" defaults.
QString DocumentsFolder();

} // namespace zv
