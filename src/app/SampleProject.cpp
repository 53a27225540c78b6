/*
 * Builds the sample project offline. Fixed fictional sites and keywords are written as result
 * pages in three engine layouts, each ordered by a fixed rotation, plus one shop home page.
 * BuildSampleProject clears or creates the project folder under its lock, opens a new project in a
 * document that collects questions instead of asking them, stores pages and site figures, and
 * saves.
 */
#include "app/SampleProject.h"

#include "app/KovitaDoc.h"
#include "page/PageConverter.h"
#include "page/UrlUtils.h"
#include "store/ProjectLock.h"
#include "store/ProjectStore.h"
#include "store/UserQuestions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace zv {

// The sample's pages are written here as the engines and a site would answer: result pages in
// the layouts the readers know, about plainly fictional shops under the reserved ".example"
// domain, so that every view of the program has something to show without a network.
namespace {

struct SampleSite
{
    const char *host;
    const char *title;
    const char *snippet;
};

// Indexed by the rankings; index 0 is the shop whose home page SitePage writes and whose figures
// are stored first.
const SampleSite kSites[] = {
    { "www.ridgeline-outfitters.example", "Ridgeline Outfitters - Gear for the Trail",
        "Trail shoes, boots and jackets tested on the ridge." },
    { "trailhound.example", "Trailhound: Running Shoes Reviewed",
        "Independent reviews of trail running shoes and hiking boots." },
    { "www.summit-supply.example", "Summit Supply Co. | Outdoor Shop",
        "Outdoor clothing and footwear with free returns." },
    { "blog.mosswalker.example", "Mosswalker Blog - Hiking Light",
        "How to choose lightweight hiking boots and rain jackets." },
    { "www.peak-and-pine.example", "Peak & Pine Footwear",
        "Waterproof boots and trail runners for every season." },
    { "gearlab-notes.example", "Gearlab Notes: Rain Jacket Tests",
        "We soaked twenty rain jackets so you do not have to." },
    { "www.valley-sports.example", "Valley Sports - Running and Hiking",
        "Shoes, socks and packs for runners and hikers." },
    { "forum.switchback.example", "Switchback Forum - Trail Talk",
        "Ask other hikers about boots, shoes and jackets." },
};

// The index of a keyword here is the keyword number passed to Ranking and to the page writers.
const char *const kKeywords[] = {
    "trail running shoes",
    "lightweight hiking boots",
    "waterproof rain jacket",
};

// The order of the sites for a keyword and engine: a fixed rotation, so that the engines agree
// in part and differ in part, as real ones do.
QList<int> Ranking(int keyword, int engine)
{
    QList<int> order;
    const int count = int(std::size(kSites));
    for (int i = 0; i < count; ++i)
        order.append((i * (engine + 1) + keyword * 3 + engine) % count);
    // Each site once.
    QList<int> unique;
    // Drops repeats, keeping first places, then appends the sites never hit in index order, so the
    // result orders every site once; the example above becomes 1, 3, 5, 7, 0, 2, 4, 6.
    for (int index : order)
        if (!unique.contains(index))
            unique.append(index);
    for (int i = 0; i < count; ++i)
        if (!unique.contains(i))
            unique.append(i);
    return unique;
}

QString Esc(const char *text)
{
    return QString::fromUtf8(text).toHtmlEscaped();
}

QString Path(const QString &keyword)
{
    // Copies the keyword because QString::replace changes its receiver: "trail running shoes"
    // becomes "/trail-running-shoes".
    QString path = keyword;
    return QLatin1Char('/') + path.replace(QLatin1Char(' '), QLatin1Char('-'));
}

QString GooglePage(int keyword)
{
    const QString word = QString::fromUtf8(kKeywords[keyword]);
    QString page = QStringLiteral("<html><head><title>") + word.toHtmlEscaped()
        + QStringLiteral(" - Sample Search</title></head><body>");
    // Two advertisements above the results.
    page += QStringLiteral("<div id=tads>");
    for (int ad = 0; ad < 2; ++ad) {
        // Ad sites step by three: keyword 0 shows sites 0 and 3, keyword 2 sites 2 and 5.
        const SampleSite &site = kSites[(keyword + ad * 3) % std::size(kSites)];
        // The first arg fills both %1 places with the host, the second numbers the ad id, and the
        // two-string arg fills %3 and %4.
        page
            += QStringLiteral("<li class=ta><h3><a href=\"/aclk?sa=l&amp;adurl=http://%1/offer\" "
                              "id=ad%2>%3</a></h3><cite>%1</cite><span class=\"ac\">%4</span></li>")
                   .arg(QString::fromUtf8(site.host))
                   .arg(ad + 1)
                   .arg(QStringLiteral("Sale: ") + word.toHtmlEscaped(), Esc(site.snippet));
    }
    page += QStringLiteral("</div><div id=\"ires\">");
    // Engine number 0 in Ranking is the Google order; Yahoo uses 1 and Bing 2.
    for (int index : Ranking(keyword, 0)) {
        const SampleSite &site = kSites[index];
        page
            += QStringLiteral("<h3 class=\"r\"><a href=\"http://%1%2\">%3</a></h3><div class=\"s\">"
                              "<span class=\"st\">%4</span></div>")
                   .arg(QString::fromUtf8(site.host), Path(word), Esc(site.title),
                       Esc(site.snippet));
    }
    return page + QStringLiteral("</div></body></html>");
}

QString YahooPage(int keyword)
{
    const QString word = QString::fromUtf8(kKeywords[keyword]);
    QString page = QStringLiteral("<html><h2>Web Results</h2><ol>");
    for (int index : Ranking(keyword, 1)) {
        const SampleSite &site = kSites[index];
        // Every result links to one fixed redirect address; the shop's host and path appear only
        // in the displayed URL text.
        page += QStringLiteral(
            "<li><div class=\"res\"><div><h3><a href=\"http://r.search.example/x\">"
            "%1</a></h3></div><div class=\"abstr\">%2</div><span class=url>%3%4"
            "</span></div></li>")
                    .arg(Esc(site.title), Esc(site.snippet), QString::fromUtf8(site.host),
                        Path(word));
    }
    return page + QStringLiteral("</ol></html>");
}

QString BingFeed(int keyword)
{
    const QString word = QString::fromUtf8(kKeywords[keyword]);
    QString page = QStringLiteral("<?xml version=\"1.0\"?><rss><channel><title>Sample</title>");
    for (int index : Ranking(keyword, 2)) {
        const SampleSite &site = kSites[index];
        page += QStringLiteral("<item><title>%1</title><link>http://%2%3</link>"
                               "<description>%4</description></item>")
                    .arg(Esc(site.title), QString::fromUtf8(site.host), Path(word),
                        Esc(site.snippet));
    }
    return page + QStringLiteral("</channel></rss>");
}

// The home page of the first shop, as the site analyzer fetches it.
QString SitePage()
{
    // The text repeats the three sample keywords in title, description, headings and body, so the
    // page's words include each of them.
    return QStringLiteral(
        "<html><head><title>Ridgeline Outfitters - Gear for the Trail</title>"
        "<meta name=\"description\" content=\"Trail running shoes, lightweight hiking boots and "
        "waterproof rain jackets, tested on the ridge.\">"
        "<meta name=\"keywords\" content=\"trail running shoes, hiking boots, rain jacket\"></head>"
        "<body><h1>Gear for the trail</h1>"
        "<p>Ridgeline Outfitters is a fictional shop of the ZENTRAVOX sample project. Our trail "
        "running shoes grip on wet rock; our lightweight hiking boots weigh less than a "
        "kilogram the pair; our waterproof rain jacket packs into its own pocket.</p>"
        "<h2>Trail running shoes</h2><p>Trail running shoes for mud, scree and forest paths.</p>"
        "<h2>Hiking boots</h2><p>Lightweight hiking boots with waterproof lining.</p>"
        "<h2>Rain jackets</h2><p>A waterproof rain jacket for every trail.</p>"
        "<p><a href=\"http://www.ridgeline-outfitters.example/shoes\">Shoes</a> "
        "<a href=\"http://www.ridgeline-outfitters.example/boots\">Boots</a> "
        "<a href=\"http://trailhound.example/reviews\">Reviews at Trailhound</a></p>"
        "</body></html>");
}

bool Fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

QString SampleProjectName()
{
    return QStringLiteral("Sample Project");
}

QString ExistingSampleProject(CSettingsStore &settings, const QString &name)
{
    const CProjectStore store(settings);
    // Builds the path from store.ExistingSpelling(name); an empty path, or one that is not an
    // existing file, gives an empty result.
    const QString path = store.BuildProjectPath(store.ExistingSpelling(name), QString(), true);
    return !path.isEmpty() && QFileInfo(path).isFile() ? path : QString();
}

QString BuildSampleProject(CSettingsStore &settings, const QString &name, QString *error)
{
    // Questions the document would ask are collected instead; on failure the first collected
    // message is preferred over LastError.
    CNoUserQuestions questions;
    CKovitaDoc document;
    document.SetSettingsStore(&settings);
    document.SetUserQuestions(&questions);
    // A project of that name is replaced, unless another process is writing it.
    const QString existing = ExistingSampleProject(settings, name);
    if (!existing.isEmpty()) {
        auto lock = std::make_unique<CProjectLock>(ProjectFolderOf(existing));
        // A lock held elsewhere stops the build before anything is deleted.
        if (!lock->TryLock()) {
            Fail(error, CProjectLock::InUseMessage(name));
            return {};
        }
        const QDir folder(ProjectFolderOf(existing));
        const QFileInfoList entries
            = folder.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        // Everything in the folder is removed except the lock file and files whose names begin
        // with its name, so the lock taken here stays in place.
        for (const QFileInfo &entry : entries) {
            if (entry.fileName() == CProjectLock::LockFileName()
                || entry.fileName().startsWith(CProjectLock::LockFileName()))
                continue;
            // A linked folder goes through QFile::remove, which removes the link itself rather
            // than recursing into its target.
            if (entry.isDir() && !entry.isSymLink())
                QDir(entry.filePath()).removeRecursively();
            else
                QFile::remove(entry.filePath());
        }
        // The lock moves into the document, which keeps the folder held while the new project is
        // written.
        document.AdoptProjectLock(std::move(lock));
    } else {
        // With no existing project, locking is switched on for the document before NewProject
        // creates it.
        document.SetProjectLocking(true);
    }
    if (!document.NewProject(name)) {
        Fail(error, questions.Messages().value(0, document.LastError()));
        return {};
    }

    for (int k = 0; k < int(std::size(kKeywords)); ++k) {
        const QString keyword = QString::fromUtf8(kKeywords[k]);
        document.SearchResults().FindOrAddKeywordRow(keyword);
        document.StoreKeywordResult(keyword, QStringLiteral("Google"), GooglePage(k));
        document.StoreKeywordResult(keyword, QStringLiteral("Yahoo"), YahooPage(k));
        document.StoreKeywordResult(keyword, QStringLiteral("Bing"), BingFeed(k));
    }
    document.SelectKeyword(QString::fromUtf8(kKeywords[0]));

    // The site analyzer: visibility figures of three shops and the analysed home page, under
    // their URLs as the URL box writes them.
    for (int i = 0; i < 3; ++i) {
        const QString url = NormalizeSiteUrl(QString::fromUtf8(kSites[i].host));
        document.SiteTable().FindOrAddUrlRow(url);
        // Figures fall with the site index: for i = 0, 1, 2, PageRank is 5, 4, 3 and the Alexa
        // pair is 12000/340, 24000/170, 36000/113. Google links are 1200, 600, 400; integer
        // division rounds down.
        document.StorePageRank(url, 5 - i);
        document.StoreAlexa(url, 12000 * (i + 1), 340 / (i + 1));
        document.StoreLinkCount(url, QStringLiteral("Google"), 1200 / (i + 1));
        document.StoreLinkCount(url, QStringLiteral("Blekko"), 410 / (i + 1));
        document.StoreLinkCount(url, QStringLiteral("Bing"), 950 / (i + 1));
    }
    const QString home = NormalizeSiteUrl(QStringLiteral("www.ridgeline-outfitters.example"));
    const QString page = SitePage();
    // The home page is stored with a plain 200 response header, and its keywords come from
    // converting that same page text.
    document.StorePage(home, page,
        QStringLiteral("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n"));
    document.StorePageKeywords(home, ConvertPage(page));

    // A failed save reports the first collected message, else LastError, and returns an empty
    // path.
    if (!document.DoFileSave()) {
        Fail(error, questions.Messages().value(0, document.LastError()));
        return {};
    }
    return document.GetPathName();
}

} // namespace zv
