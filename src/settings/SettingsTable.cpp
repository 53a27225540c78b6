/*
 * Holds the table of known settings (type, default and meaning per section and key), the default
 * service hosts and the rows of the generic settings dialog. SettingsTable builds the table once,
 * on first use. BuildTable adds one caption entry per PDF caption and one host entry per
 * HostSettings item to the fixed entries. FindSetting resolves a section and key against the
 * table. An entry of the same section wins over one under the wildcard section "*", and keys
 * ending in "%d" match numbered keys. DefaultInt and DefaultText build on FindSetting and give the
 * defaults that the store's reads without a default use.
 */
#include "settings/SettingsTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace zv {

namespace {

// Entries under this section name apply to any section that has no entry of its own for the key,
// such as the pane sizes and combo-box history.
const QString kAnySection = QStringLiteral("*");

// Builds a table entry; the meaning is converted from UTF-8.
SettingDef Int(const QString &section, const QString &key, int value, const char *meaning)
{
    return { section, key, SettingType::Integer, value, QString::fromUtf8(meaning) };
}

SettingDef Text(
    const QString &section, const QString &key, const QVariant &value, const char *meaning)
{
    return { section, key, SettingType::Text, value, QString::fromUtf8(meaning) };
}

// One list feeds both the settings table and the dialog rows, so the caption keys of the two stay
// the same. Each caption is its own key and its own default.
const QStringList &PdfCaptionKeys()
{
    static const QStringList keys = {
        QStringLiteral("Competition & Keyword Summary Report"),
        QStringLiteral("Top Competition (Actual URLs)"),
        QStringLiteral("Top Competition (Main Sites)"),
        QStringLiteral("Keyword Suggestions"),
        QStringLiteral("Top Competitors"),
        QStringLiteral("Top Ranked Web Page Titles"),
        QStringLiteral("Strength"),
    };
    return keys;
}

QList<SettingDef> BuildTable()
{
    using namespace section;
    // Order matters: FindSetting returns the first entry that matches exactly, and otherwise the
    // first matching wildcard entry. An entry added before another of the same section and key
    // hides it.
    QList<SettingDef> table = {
        Int(Settings, key::RunCount, 0, "number of starts of the program"),
        Int(Settings, key::EnableAutoDocLoad, 1, "reopen the most recently used project at start"),
        Int(Settings, key::AllowFullProjectBrowsing, 0,
            "File Open uses the standard open-file dialog instead of the project-open dialog"),
        Text(Settings, key::CurrentProject, QVariant(), "name of the project last read"),
        Text(Settings, key::DataDirectory, QString(), "the data-store directory"),
        Int(Settings, key::HttpTimeout, 180, "request time-out in seconds"),
        Int(Settings, key::MaxSimulHttpConnections, 4, "limit of active requests"),
        Int(Settings, key::MaxPageBytes, 64 * 1024 * 1024,
            "most bytes of one answer; a longer one ends its request with an error"),
        Int(Settings, key::WebVisibilityRefresh, 1440,
            "age in minutes after which web-visibility data and snapshots are looked up again"),
        Int(Settings, key::ShowWebScreenSnaps, 1, "take page snapshots for the site analyzer"),
        Int(Settings, key::LookUpClosedServices, 0,
            "1: the site analyzer also asks the closed visibility services (PageRank, link "
            "counts, Alexa); 0: only the imported rank lists"),
        Text(Settings, key::TrancoUrl, QStringLiteral("https://tranco-list.eu/top-1m.csv.zip"),
            "download address of the Tranco list"),
        Text(Settings, key::MajesticUrl,
            QStringLiteral("https://downloads.majestic.com/majestic_million.csv"),
            "download address of the Majestic Million list"),
        Text(Settings, key::WebGraphUrl,
            QStringLiteral("https://data.commoncrawl.org/projects/hyperlinkgraph/"
                           "cc-main-2024-25-dec-jan-feb/domain/"
                           "cc-main-2024-25-dec-jan-feb-domain-ranks.txt.gz"),
            "download address of the web graph's domain ranks"),
        Int(Settings, key::EnableWebPagePreview, 0, "web page preview in the page analyzer"),
        Int(Settings, key::WordPosition, 0, "last choice of the multiple-row entry dialog"),
        Text(Settings, key::CustomPdfData, QString(), "the user's custom report data"),
        Int(Settings, key::PreviewPages, 1, "print-preview page count"),
        { Settings, key::WindowPosition, SettingType::Bytes, QVariant(),
            QStringLiteral("main window position and size") },
        Int(Settings, key::LookupTick, 3000, "interval of the lookup timer in milliseconds"),
        Int(Settings, key::ResultDepth, 100,
            "results a keyword lookup reads of each engine (10 to 100 in steps of 10; Bing at "
            "most 50), a page of ten at a time"),
        Int(Settings, key::ProjectLockWait, 10,
            "minutes a command-line run waits for a project that another process is writing"),
        Int(Settings, key::TrackMinAge, 60,
            "a tracking run looks a keyword up again when its last lookup is older (minutes)"),
        Int(Settings, key::FetchGoogleThroughBrowser, 1,
            "1: Google result pages are fetched through the browser of zentravox-snap"),
        Int(Settings, key::FetchYahooThroughBrowser, 0,
            "1: Yahoo result pages are fetched through the browser of zentravox-snap"),
        Int(Settings, key::FetchBingThroughBrowser, 0,
            "1: Bing result pages are fetched through the browser of zentravox-snap"),
        Text(Settings, key::HistoryDatabase, QString(),
            "empty: the rank history in the project's history.sqlite; "
            "postgresql://USER@HOST:PORT/DATABASE: a shared PostgreSQL server"),
        Text(Settings, key::AdvertisementUrls, DefaultAdvertisementUrls(),
            "domain|fragment pairs, separated by ';', that mark advertisement URLs"),
        Text(RecentFileList, QStringLiteral("File%d"), QString(), "most-recently-used projects"),
        Text(PdfCustomText, key::Watermark, QStringLiteral("SEO Report."),
            "watermark text of the PDF reports"),
        Int(kAnySection, key::ConnectionMinWait, 5,
            "seconds between two requests to that host, fixed part"),
        Int(kAnySection, key::ConnectionMaxWait, 20, "seconds between two requests, random part"),
        Int(QStringLiteral("Generic Setup Dialog"), QStringLiteral("Name Column Width"), 0,
            "width of the names column of the settings dialog that the user chose (0: fitted)"),
        Int(kAnySection, key::Height, 250, "remembered pane height"),
        Int(kAnySection, key::Width, 235, "remembered pane width"),
        Int(kAnySection, key::Count, 0, "number of history entries of a combo box"),
        Text(kAnySection, key::Selection, QString(), "last edit text of a combo box"),
        Text(Hosts, key::PageRankQuery, DefaultPageRankQuery(),
            "query template of the PageRank service (host, checksum, URL)"),
        Text(Hosts, QStringLiteral("Blekko Query"), QStringLiteral("http://{host}/ws/{term}"),
            "query template of the Blekko link count ({host}: the Blekko host)"),
        Text(Hosts, QStringLiteral("Altavista Query"),
            QStringLiteral("http://{host}/web/results?q=link:{term}"),
            "query template of the Altavista link count ({host}: the Altavista host)"),
        Text(Hosts, QStringLiteral("Alexa Query"),
            QStringLiteral("http://{host}/data?cli=10&dat=s&url={term}"),
            "query template of the Alexa data ({host}: the Alexa host)"),
    };
    // Each caption's default is the caption itself, so a report whose captions were never changed
    // shows them as listed.
    for (const QString &caption : PdfCaptionKeys())
        table.append(Text(PdfReportTranslations, caption, caption, "caption of the PDF reports"));
    // One host-name entry per service, under the Hosts section, keyed by the service name.
    for (const HostSetting &host : HostSettings())
        table.append(Text(Hosts, host.key, host.defaultHost, "host name of a service"));
    return table;
}

// "File%d" matches "File1", "File12" ...
bool KeyMatches(const QString &pattern, const QString &key)
{
    // A pattern ending in "%d" matches its stem (ignoring case) followed by text that toInt
    // accepts. For "File%d": "file3" matches, while "File" (nothing after the stem) and "FileX" do
    // not.
    if (pattern.endsWith(QStringLiteral("%d"))) {
        const QString stem = pattern.chopped(2);
        if (!key.startsWith(stem, Qt::CaseInsensitive) || key.size() == stem.size())
            return false;
        bool ok = false;
        key.mid(stem.size()).toInt(&ok);
        return ok;
    }
    // Any other pattern must equal the key apart from case.
    return pattern.compare(key, Qt::CaseInsensitive) == 0;
}

} // namespace

const QList<HostSetting> &HostSettings()
{
    // Pairs of (setting key, default host). Two keys may share a host, as the two "be" entries do.
    // The list is built once and returned by reference.
    static const QList<HostSetting> hosts = {
        { QStringLiteral("Google"), QStringLiteral("www.google.com") },
        { QStringLiteral("Google uk"), QStringLiteral("www.google.co.uk") },
        { QStringLiteral("Google fr"), QStringLiteral("www.google.fr") },
        { QStringLiteral("Google de"), QStringLiteral("www.google.de") },
        { QStringLiteral("Google es"), QStringLiteral("www.google.es") },
        { QStringLiteral("Google it"), QStringLiteral("www.google.it") },
        { QStringLiteral("Google ca"), QStringLiteral("www.google.ca") },
        { QStringLiteral("Google au"), QStringLiteral("www.google.com.au") },
        { QStringLiteral("Google in"), QStringLiteral("www.google.co.in") },
        { QStringLiteral("Google nl"), QStringLiteral("www.google.nl") },
        { QStringLiteral("Google ie"), QStringLiteral("www.google.ie") },
        { QStringLiteral("Google nz"), QStringLiteral("www.google.co.nz") },
        { QStringLiteral("Google fi"), QStringLiteral("www.google.fi") },
        { QStringLiteral("Google se"), QStringLiteral("www.google.se") },
        { QStringLiteral("Google is"), QStringLiteral("www.google.is") },
        { QStringLiteral("Google za"), QStringLiteral("www.google.co.za") },
        { QStringLiteral("Google no"), QStringLiteral("www.google.no") },
        { QStringLiteral("Google cn"), QStringLiteral("www.google.cn") },
        { QStringLiteral("Google be-nl"), QStringLiteral("www.google.be") },
        { QStringLiteral("Google be-fr"), QStringLiteral("www.google.be") },
        { QStringLiteral("Google gr"), QStringLiteral("www.google.gr") },
        { QStringLiteral("Google pl"), QStringLiteral("www.google.pl") },
        { QStringLiteral("Yahoo"), QStringLiteral("search.yahoo.com") },
        { QStringLiteral("Bing"), QStringLiteral("www.bing.com") },
        { QStringLiteral("Blekko"), QStringLiteral("blekko.com") },
        { QStringLiteral("Altavista"), QStringLiteral("www.altavista.com") },
        { QStringLiteral("Alexa"), QStringLiteral("data.alexa.com") },
        { QStringLiteral("PageRank"), QStringLiteral("toolbarqueries.google.com") },
    };
    return hosts;
}

QString DefaultPageRankQuery()
{
    // The three placeholders take the host, the checksum and the URL, in that order, as the
    // table's meaning states.
    return QStringLiteral("http://%1/tbr?client=navclient-auto&ch=%2&features=Rank&q=info:%3");
}

QString DefaultAdvertisementUrls()
{
    // Pairs of domain|fragment, separated by ';', in the form the table entry describes.
    return QStringLiteral("google.com|pagead/;google.com|url?sa=;msn.com|act2.aspx?;"
                          "yahoo.com|overture.com/");
}

const QList<SettingDef> &SettingsTable()
{
    // Built on the first call only. A function-local static is initialised once, even with several
    // threads.
    static const QList<SettingDef> table = BuildTable();
    return table;
}

const SettingDef *FindSetting(const QString &sectionName, const QString &keyName)
{
    // Remembers only the first wildcard entry whose key matches. It is returned only when no entry
    // names the section itself.
    const SettingDef *wildcard = nullptr;
    for (const SettingDef &def : SettingsTable()) {
        if (!KeyMatches(def.key, keyName))
            continue;
        // A key match under some other named section is skipped. Example: ("Some Pane", "Height")
        // has no entry of its own and falls to the "*" entry with 250.
        if (def.section.compare(sectionName, Qt::CaseInsensitive) == 0)
            return &def;
        if (def.section == kAnySection && !wildcard)
            wildcard = &def;
    }
    // Null when nothing matches. A returned pointer points into the static table and stays valid
    // for the rest of the process.
    return wildcard;
}

int DefaultInt(const QString &sectionName, const QString &keyName)
{
    const SettingDef *def = FindSetting(sectionName, keyName);
    // Text, Bytes and unknown names all give 0, even when a default is stored for them.
    if (!def || def->type != SettingType::Integer)
        return 0;
    return def->defaultValue.toInt();
}

QString DefaultText(const QString &sectionName, const QString &keyName)
{
    if (sectionName.compare(section::FilePath, Qt::CaseInsensitive) == 0)
        return QDir(DocumentsFolder()).filePath(QStringLiteral("*.") + keyName);
    const SettingDef *def = FindSetting(sectionName, keyName);
    if (!def)
        return {};
    // An Integer entry yields its number as text, e.g. "180" for the request time-out. An entry
    // with an empty QVariant yields an empty string.
    return def->defaultValue.toString();
}

QString ProgramFolder()
{
    // applicationDirPath needs an application object. Without one, the current directory is used
    // instead.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString DocumentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Falls back to the home folder when the platform reports no documents location.
    return documents.isEmpty() ? QDir::homePath() : documents;
}

namespace {

QString BrowserFetchDescription(const QString &engine)
{
    // %1 takes the engine's name, so the three browser rows differ only in that word.
    return QStringLiteral("Fetch %1 result pages through the browser of the page-capture helper "
                          "zentravox-snap, as a person reading them would, instead of by a plain "
                          "request.")
        .arg(engine);
}

} // namespace

const QList<SettingsDialogRow> &SettingsDialogRows()
{
    // Built once by the lambda. The fields are name, type, default and description. Number
    // defaults use "default:min:max", as BuildSettingsGrid parses them. These defaults are written
    // separately from those in the settings table (for example 1440 and 67108864 appear in both),
    // so a changed default has to be changed in both places.
    static const QList<SettingsDialogRow> rows = [] {
        QList<SettingsDialogRow> list = {
            { QStringLiteral("Settings"), QStringLiteral("CATEGORY"), {}, {} },
            { key::WebVisibilityRefresh, QStringLiteral("number"), QStringLiteral("1440"),
                QStringLiteral(
                    "Specify the time in minutes before any web visibility data is "
                    "refreshed. Lookups will not occur if the existing data is not older "
                    "than the number of minutes specified here.") },
            { key::EnableWebPagePreview, QStringLiteral("bool"), QStringLiteral("0"),
                QStringLiteral("Enable web page preview in page analyzer (requires software "
                               "restart)") },
            { key::ShowWebScreenSnaps, QStringLiteral("bool"), QStringLiteral("1"),
                QStringLiteral("Enable web page screen shot preview in page analyzer.") },
            { key::MaxPageBytes, QStringLiteral("number"), QStringLiteral("67108864:0:2147483647"),
                QStringLiteral("The largest page, in bytes, that a lookup reads. A longer page "
                               "ends its lookup with an error. 0 means the default of 67108864 "
                               "bytes (64 MiB).") },
            { key::ResultDepth, QStringLiteral("number"), QStringLiteral("100:10:100"),
                QStringLiteral("The number of results a keyword lookup reads of each engine, "
                               "from 10 to 100 in steps of 10 (Bing at most 50). Engines serve "
                               "ten results a page: each further ten is one more request.") },
            { key::FetchGoogleThroughBrowser, QStringLiteral("bool"), QStringLiteral("1"),
                BrowserFetchDescription(QStringLiteral("Google")) },
            { key::FetchYahooThroughBrowser, QStringLiteral("bool"), QStringLiteral("0"),
                BrowserFetchDescription(QStringLiteral("Yahoo")) },
            { key::FetchBingThroughBrowser, QStringLiteral("bool"), QStringLiteral("0"),
                BrowserFetchDescription(QStringLiteral("Bing")) },
            { section::PdfReportTranslations, QStringLiteral("CATEGORY"), {}, {} },
        };
        // Appended after the PDF-captions category row, so each caption lands in that section. Its
        // name and default are the caption itself, as in the table.
        for (const QString &caption : PdfCaptionKeys())
            list.append({ caption, QStringLiteral("text"), caption, {} });
        // The watermark row follows its own category. Its default matches the table's entry under
        // PdfCustomText.
        list.append({ section::PdfCustomText, QStringLiteral("CATEGORY"), {}, {} });
        list.append({ key::Watermark, QStringLiteral("text"), QStringLiteral("SEO Report."), {} });
        return list;
    }();
    return rows;
}

} // namespace zv
