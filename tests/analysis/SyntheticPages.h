#pragma once

// Small result pages in the layouts the readers know, for tests and benchmarks.

#include <QString>
#include <QStringList>

namespace zvtest {

struct PageResult
{
    QString url;
    QString title;
    QString snippet;
};

// A Google page of the "<h3 class="r">" layout; `before` stands ahead of the first result
// (advertisements).
inline QString GooglePage(const QList<PageResult> &results, const QString &before = {})
{
    QString page = QStringLiteral("<html><body>") + before + QStringLiteral("<div id=\"ires\">");
    for (const PageResult &r : results) {
        page += QStringLiteral("<h3 class=\"r\"><a href=\"%1\">%2</a></h3><div class=\"s\">"
                               "<span class=\"st\">%3</span></div>")
                    .arg(r.url, r.title, r.snippet);
    }
    return page + QStringLiteral("</div></body></html>");
}

inline QString YahooPage(const QList<PageResult> &results)
{
    QString page = QStringLiteral("<html><h2>Web Results</h2><ol>");
    for (const PageResult &r : results) {
        page += QStringLiteral("<li><div class=\"res\"><div><h3><a href=\"http://r.yahoo.com/x\">%1"
                               "</a></h3></div><div class=\"abstr\">%2</div><span class=url>%3"
                               "</span></div></li>")
                    .arg(r.title, r.snippet, r.url);
    }
    return page + QStringLiteral("</ol></html>");
}

// The RSS feed the Bing query asks for.
inline QString BingFeed(const QList<PageResult> &results)
{
    QString page = QStringLiteral("<?xml version=\"1.0\"?><rss><channel><title>Bing</title>");
    for (const PageResult &r : results) {
        page += QStringLiteral("<item><title>%1</title><link>%2</link><description>%3</description>"
                               "</item>")
                    .arg(r.title, r.url, r.snippet);
    }
    return page + QStringLiteral("</channel></rss>");
}

// A Google page of today's layout whose results exist only after its script ran: the page as
// served holds the results as data and an empty list.
inline QString ScriptedGooglePage(const QList<PageResult> &results)
{
    QString data;
    for (const PageResult &r : results)
        data += QStringLiteral("[\"%1\", \"%2\", \"%3\"],").arg(r.url, r.title, r.snippet);
    return QStringLiteral(
        "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Search</title></head><body>"
        "<div id=\"rso\"></div><script>var results = [%1]; var html = \"\";"
        "for (var i = 0; i < results.length; ++i) html += '<div class=\"g\"><a href=\"' + "
        "results[i][0] + '\"><h3 class=\"LC20lb\">' + results[i][1] + '</h3></a><div "
        "class=\"VwiC3b\"><span>' + results[i][2] + '</span></div></div>';"
        "document.getElementById(\"rso\").innerHTML = html;</script></body></html>")
        .arg(data);
}

// Results `first` to 100 of one engine, each on a host of its own:
// "http://<letter><rank>.example.org/p", titled "<Engine> Filler <letter><rank>".
inline QList<PageResult> FillerResults(const QString &engine, int first)
{
    const QString letter = engine.left(1).toLower();
    QList<PageResult> results;
    for (int rank = first; rank <= 100; ++rank) {
        const QString tag = letter + QString::number(rank);
        results.append({ QStringLiteral("http://%1.example.org/p").arg(tag),
            QStringLiteral("%1 Filler %2").arg(engine, tag.toUpper()), QString() });
    }
    return results;
}

// The three pages of the worked example (keyword "red shoes", 100 results each).
struct WorkedPages
{
    QString google;
    QString yahoo;
    QString bing;
};

inline WorkedPages WorkedExamplePages(const QString &googleBefore = {})
{
    QList<PageResult> google {
        { QStringLiteral("http://www.alpha.com/"), QStringLiteral("Alpha Red Shoes"),
            QStringLiteral("Buy red shoes online") },
        { QStringLiteral("http://www.alpha.com/shop"), QStringLiteral("Alpha Shoe Shop"), {} },
        { QStringLiteral("http://beta-shoes.net/"), QStringLiteral("Beta Shoes"), {} },
    };
    google += FillerResults(QStringLiteral("Google"), 4);
    QList<PageResult> yahoo {
        { QStringLiteral("http://www.alpha.com"), QStringLiteral("Alpha Red Shoes"), {} },
        { QStringLiteral("http://BETA-shoes.net/"), QStringLiteral("Beta Shoes"), {} },
        { QStringLiteral("http://alpha.com/"), QStringLiteral("Alpha Red Shoes"), {} },
    };
    yahoo += FillerResults(QStringLiteral("Yahoo"), 4);
    QList<PageResult> bing {
        { QStringLiteral("http://beta-shoes.net/"), QStringLiteral("Beta Shoes"), {} },
        { QStringLiteral("http://www.alpha.com/"), QStringLiteral("Alpha Red Shoes"), {} },
        { QStringLiteral("http://www.alpha.com/shop//"), QStringLiteral("Alpha Shoe Shop"), {} },
    };
    bing += FillerResults(QStringLiteral("Bing"), 4);
    return { GooglePage(google, googleBefore), YahooPage(yahoo), BingFeed(bing) };
}

} // namespace zvtest
