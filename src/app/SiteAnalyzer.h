#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// The rules of the site-analyzer workbench that do not depend on the toolkit: which URL an
// entry or a selected row stands for, what the commands of the URL list queue, what selecting a
// URL rebuilds, how cells and stored column layouts read, and the export of a full-size
// snapshot.
namespace zv {

class CKovitaDoc;
class CLookupControl;
class CSettingsStore;
class CSitePopData;
class CSnapshotFacility;
class CVisibilityStore;

namespace siteview {
// The URL list.
inline const QString ListSection = QStringLiteral("Zede Rav View");
// Its columns by default: the figures of the open rank lists.
inline const QString ListDefaultColumns
    = QStringLiteral("#:w70f,URL:w285,Tranco Rank:w90,Majestic Rank:w100,Referring "
                     "Subnets:w110,Referring IPs:w100,Web Graph Rank:w110,Web Graph PageRank:w130");
// ... and while the closed services are asked too ("Look Up Closed Services" 1).
inline const QString ListClosedServicesColumns
    = QStringLiteral("#:w70f,URL:w285,Tranco Rank:w90,Majestic Rank:w100,Referring "
                     "Subnets:w110,Referring IPs:w100,Web Graph Rank:w110,Web Graph PageRank:w130,"
                     "PR:w50,Google Links:w100,Blekko Links:w90,Alexa Rank:w80,Alexa Links:w100f");
inline const QString ListAvailableColumns
    = QStringLiteral("#:w70f,URL:w285,Tranco Rank:w90,Majestic Rank:w100,Referring "
                     "Subnets:w110,Referring IPs:w100,Web Graph Rank:w110,Web Graph PageRank:w130,"
                     "PR:w50,Google Links:w100,Blekko Links:w90,Bing Links:w90,Alexa Rank:w80,"
                     "Alexa Links:w100f");
// The frequency lines of the selected page.
inline const QString KeywordSection = QStringLiteral("URL Keyword View");
inline const QString KeywordColumns = QStringLiteral("#:w80f,Keyword:w300,Frequency:w80f");
// The links of the selected page.
inline const QString AnchorSection = QStringLiteral("Anchor List");
inline const QString AnchorDefaultColumns = QStringLiteral("#:w80f,Anchor:w300,URL:w250");
inline const QString AnchorAvailableColumns
    = QStringLiteral("#:w80f,Anchor:w300,URL:w250,Full URL:w250");
} // namespace siteview

// The URL list's default columns: ListClosedServicesColumns while "Look Up Closed Services" is
// 1, ListDefaultColumns otherwise (the closed services' columns stay in the files and can be
// shown with Setup Columns).
QString SiteListDefaultColumns(CSettingsStore &settings);

// The header tooltip of a URL-list column: for the figures of a rank list, the list and the
// date it was imported (or that it is not imported); empty for other columns.
QString SiteColumnToolTip(const QString &column, const CVisibilityStore &store);

// The URL an entry stands for: trimmed and normalised (a scheme in front, one trailing "/"
// dropped). Empty for an empty entry.
QString SiteUrlFromEntry(const QString &entry);

// The URLs of a multi-line entry: pieces split at CR, LF, TAB and blank, each made a URL by
// SiteUrlFromEntry; in entry order, each URL once ("a" and "a/" are one).
QStringList SplitSiteUrlEntries(const QString &text);

// Adds the entry's URL to the site analyzer and queues its lookups and its snapshot (not
// forced). The URL that was added (or was there already), or empty when the entry gives none
// that the site analyzer takes.
QString AddSiteUrlWithSnapshot(CLookupControl &control, const QString &entry);

// What the lookup commands of the URL list queue for each selected URL.
enum class SiteLookupSet {
    All, // every lookup (AddSiteUrl) and the snapshot
    Visibility, // Alexa, PageRank and the link counts of Google, Blekko and Bing
    Page, // the page fetch
    Snapshot, // the snapshot (not forced)
};
// The lookup names of SiteLookupSet::Visibility, in order.
const QStringList &SiteVisibilityLookupNames();
// Queues the set for each URL (trimmed and normalised first); the number of lookups and
// snapshots queued.
int QueueSiteLookups(CLookupControl &control, const QStringList &urls, SiteLookupSet set);

// Makes `url` the selected URL of the site analyzer (empty: none) and rebuilds what the page
// views show of it: the current key of the site table, the page-links table and the frequency
// lines. Selecting the URL that is already selected (ignoring case) changes nothing and returns
// false unless `reload` asks for the page data to be read again (after new data arrived).
// Otherwise the views are told (with `sender`) and true is returned: the caller refreshes the
// snapshot pane.
bool SelectSiteUrl(CKovitaDoc &document, const QString &url, QObject *sender, bool reload = false);

// What a text page of the page views shows of the selected URL's row.
enum class PageField {
    Text, // the page's plain text
    Header, // the response header
    Html, // the page source
    Headings, // the headings made of the page source
};
// The field of the row of the site table's current key; empty without such a row.
QString SelectedPageText(const CSitePopData &sites, PageField field);

// The text a cell of the URL list shows: a "Bing Links" count of -1 (no answer) shows "-".
QString FormatSiteCellText(const QString &column, const QString &text);

// Renames the old engine columns in the URL list's stored layout ("Live " to "Bing ", then
// "Yahoo " to "Blekko "), so that a layout saved by an older version shows the current columns.
void RenameStoredSiteColumns(CSettingsStore &settings);

// Whether the URL has a row with a stored snapshot to export.
bool CanExportActualSize(const CSitePopData &sites, const QString &url);
// Writes the URL's snapshot at the page's size into `targetPath` (format by its name); at the
// image's own size where the page was larger than an image may be.
bool ExportActualSize(CSnapshotFacility &facility, const CSitePopData &sites, const QString &url,
    const QString &targetPath, QString *error = nullptr);

} // namespace zv
