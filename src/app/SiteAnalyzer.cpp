/*
 * Connects the site analyzer's entry box to the document. Entries are trimmed and normalised into
 * site URLs, then queued as lookups or snapshots through the lookup control. Rows are found in the
 * site table by their URL column. Selecting a URL makes it the table's current key, rebuilds the
 * links table and keyword lines from that row, and refreshes the views. The remaining helpers read
 * the current or given row for page text, export and cell display.
 */
#include "app/SiteAnalyzer.h"

#include "app/KovitaDoc.h"
#include "app/LookupControl.h"
#include "data/ColumnNames.h"
#include "lists/ListProfile.h"
#include "page/KeywordLines.h"
#include "page/PageConverter.h"
#include "page/PageLinks.h"
#include "page/SnapshotFacility.h"
#include "page/UrlUtils.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsTable.h"
#include "visibility/VisibilityStore.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace zv {

namespace {

int FindUrlRow(const CSitePopData &sites, const QString &url)
{
    // An empty URL is never looked up and gives -1, the same as a missing row.
    return url.isEmpty() ? -1 : sites.FindRowByText(column::Url, url);
}

} // namespace

QString SiteUrlFromEntry(const QString &entry)
{
    return NormalizeSiteUrl(entry.trimmed());
}

QStringList SplitSiteUrlEntries(const QString &text)
{
    // Any run of spaces, tabs and line breaks separates entries; the expression is built once.
    static const QRegularExpression separators(QStringLiteral("[\\r\\n\\t ]+"));
    QStringList urls;
    for (const QString &piece : text.split(separators, Qt::SkipEmptyParts)) {
        const QString url = SiteUrlFromEntry(piece);
        // Duplicates are compared after normalising, case-sensitively, and entries that normalise
        // to empty are dropped.
        if (!url.isEmpty() && !urls.contains(url))
            urls.append(url);
    }
    return urls;
}

QString AddSiteUrlWithSnapshot(CLookupControl &control, const QString &entry)
{
    const QString url = SiteUrlFromEntry(entry);
    if (url.isEmpty() || !control.Document())
        return QString();
    // AddSiteUrl normalises itself: normalising twice would turn "http://" into a host.
    control.AddSiteUrl(entry.trimmed());
    // A URL the site analyzer refused (too short) gets no row and no snapshot.
    if (FindUrlRow(control.Document()->SiteTable(), url) < 0)
        return QString();
    control.QueueSnapshot(url, false);
    return url;
}

const QStringList &SiteVisibilityLookupNames()
{
    // The lookups of AddSiteUrl up to "Bing SitePop": without Altavista and the page.
    static const QStringList names = CLookupControl::SiteLookupNames().first(5);
    return names;
}

QString SiteListDefaultColumns(CSettingsStore &settings)
{
    // A stored setting of 1 selects the closed-services column set; any other value selects the
    // default set.
    return settings.GetInt(section::Settings, key::LookUpClosedServices) == 1
        ? siteview::ListClosedServicesColumns
        : siteview::ListDefaultColumns;
}

QString SiteColumnToolTip(const QString &column, const CVisibilityStore &store)
{
    for (VisibilityList list : kVisibilityLists) {
        // The first list whose figure columns include the column, compared case-insensitively,
        // gives the tip; a column of no list gives an empty tip.
        if (!ListFigureColumns(list).contains(column, Qt::CaseInsensitive))
            continue;
        const CListFile *file = store.List(list);
        if (!file)
            return QStringLiteral("%1 list: not imported (Visibility Data... on the Site Analyzer "
                                  "ribbon)")
                .arg(ListTitle(list));
        return QStringLiteral("%1 list of %2 (%3 entries, from %4)")
            .arg(ListTitle(list), file->Info().imported.toLocalTime().date().toString(Qt::ISODate))
            .arg(file->Info().rows)
            .arg(QFileInfo(file->Info().source).fileName());
    }
    return {};
}

int QueueSiteLookups(CLookupControl &control, const QStringList &urls, SiteLookupSet set)
{
    int queued = 0;
    for (const QString &entry : urls) {
        const QString url = SiteUrlFromEntry(entry);
        if (url.isEmpty())
            continue;
        // The count adds what each call reports: AddSiteUrl and QueueSnapshot return counts, while
        // QueueSiteLookup returns a flag counted as 1. Visibility also stores list figures at once
        // without counting them.
        switch (set) {
        case SiteLookupSet::All:
            queued += control.AddSiteUrl(entry.trimmed());
            queued += control.QueueSnapshot(url, false);
            break;
        case SiteLookupSet::Visibility:
            control.StoreListFigures(url);
            for (const QString &name : SiteVisibilityLookupNames())
                queued += control.QueueSiteLookup(url, name) ? 1 : 0;
            break;
        case SiteLookupSet::Page:
            queued += control.QueueSiteLookup(url, QStringLiteral("html")) ? 1 : 0;
            break;
        case SiteLookupSet::Snapshot:
            queued += control.QueueSnapshot(url, false);
            break;
        }
    }
    return queued;
}

bool SelectSiteUrl(CKovitaDoc &document, const QString &url, QObject *sender, bool reload)
{
    CSitePopData &sites = document.SiteTable();
    const QString &current = sites.GetCurrentKey();
    // The same URL, compared case-insensitively, returns false with no update unless reload is
    // set. An empty URL or an empty current key always proceeds.
    if (!reload && !url.isEmpty() && !current.isEmpty()
        && current.compare(url, Qt::CaseInsensitive) == 0)
        return false;

    sites.SetCurrentKey(url);
    // Without a URL (or its row) the links table is emptied.
    AnalyzePageLinks(url, sites, document.LinkTable());
    const int row = FindUrlRow(sites, url);
    document.KeywordLines()
        = LoadSortedKeywordLines(row >= 0 ? sites.GetText(row, column::Keywords) : QString());
    document.UpdateAllViews(sender);
    return true;
}

QString SelectedPageText(const CSitePopData &sites, PageField field)
{
    const int row = FindUrlRow(sites, sites.GetCurrentKey());
    if (row < 0)
        return QString();
    switch (field) {
    case PageField::Text:
        return sites.GetText(row, column::Text);
    case PageField::Header:
        return sites.GetText(row, column::Header);
    case PageField::Html:
        return sites.GetText(row, column::Html);
    case PageField::Headings: {
        QString headings;
        // Headings are not stored; each call extracts them from the row's HTML.
        ExtractHeadings(sites.GetText(row, column::Html), headings);
        return headings;
    }
    }
    return QString();
}

QString FormatSiteCellText(const QString &column, const QString &text)
{
    // A Bing Links value of -1 displays as a dash; every other cell text passes through unchanged.
    if (column.compare(QLatin1String("Bing Links"), Qt::CaseInsensitive) == 0
        && text.compare(QLatin1String("-1"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("-");
    return text;
}

void RenameStoredSiteColumns(CSettingsStore &settings)
{
    // Passes old and new name pairs for the site list section: "Live " to "Bing " and "Yahoo " to
    // "Blekko ".
    RenameStoredColumns(settings, siteview::ListSection,
        { { QStringLiteral("Live "), QStringLiteral("Bing ") },
            { QStringLiteral("Yahoo "), QStringLiteral("Blekko ") } });
}

bool CanExportActualSize(const CSitePopData &sites, const QString &url)
{
    const int row = FindUrlRow(sites, url);
    // Export is possible only for a URL with a row whose snapshot column is not empty.
    return row >= 0 && !sites.GetText(row, column::Snapshot).isEmpty();
}

bool ExportActualSize(CSnapshotFacility &facility, const CSitePopData &sites, const QString &url,
    const QString &targetPath, QString *error)
{
    const int row = FindUrlRow(sites, url);
    const QString snapshot = row >= 0 ? sites.GetText(row, column::Snapshot) : QString();
    if (snapshot.isEmpty()) {
        if (error)
            *error = QStringLiteral("There is no snapshot of %1 yet.").arg(url);
        return false;
    }
    // The image's own size where the page was larger than an image may be.
    int width = 0;
    int height = 0;
    sites.GetSnapshotExportSize(row, width, height);
    if (!facility.ExportActualSizeImage(snapshot, width, height, targetPath)) {
        if (error)
            *error = QStringLiteral("The snapshot could not be written to %1.")
                         .arg(QDir::toNativeSeparators(targetPath));
        return false;
    }
    return true;
}

} // namespace zv
