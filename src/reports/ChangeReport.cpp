/*
 * Builds the HTML report of a tracking run and writes it to a file. The setters fill in the sites,
 * changes and problems before Html() is called. Html() writes the head with the inline stylesheet
 * and the heading, then one section per site from SiteSection, then the footer listing the
 * problems. SiteSection picks out the changes of one site and runs each through the predicates of
 * Groups(), so one change can show in several tables. WriteInto finds a free name based on
 * FileName() and writes Html() there.
 */
#include "reports/ChangeReport.h"

#include "store/TextFiles.h"

#include <QDir>
#include <QFileInfo>

#include <functional>

namespace zv {

namespace {

const char kStyleSheet[] = R"css(
body { font-family: verdana,"trebuchet ms", Arial,Sans-Serif; font-size: 12px; }
h1, h2, h3 { text-align: center; }
h2 { border-bottom: 5px solid #8080FF; font-size: 16px; text-align: left; margin-top: 24px; }
h3 { font-size: 13px; text-align: left; margin-bottom: 4px; }
#s_wrapper { text-align: left; margin: 5px auto; padding: 5px; border: 1px dotted #D0D0D0; width: 770px; }
#s_header { margin: 0 0 15px 0; background: #D0D0FF; padding: 4px; }
#s_footer { clear: both; background: #A2A2A2; padding: 4px; }
table { border-collapse: collapse; width: 100%; }
th { text-align: left; background-color: #000080; color: #FFFFFF; padding: 3px; }
td { padding: 3px; }
tr.row-even td { background-color: #dcdcdc; }
td.up { color: #006000; }
td.down { color: #A00000; }
p.none { color: #606060; }
)css";

QString Escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

QString RankText(int rank)
{
    return rank > 0 ? QString::number(rank) : QStringLiteral("not ranked");
}

struct Group
{
    const char *caption;
    std::function<bool(const TrackChange &)> belongs;
};

const QList<Group> &Groups()
{
    // The order here is the order of the tables in each site section.
    static const QList<Group> groups = {
        { "Moved up", [](const TrackChange &c) { return c.MovedUp(); } },
        { "Moved down", [](const TrackChange &c) { return c.MovedDown(); } },
        { "Entered the top 10", [](const TrackChange &c) { return c.EnteredTop10(); } },
        { "Left the top 10", [](const TrackChange &c) { return c.LeftTop10(); } },
        { "New rankings", [](const TrackChange &c) { return c.IsNew(); } },
        { "Lost rankings", [](const TrackChange &c) { return c.IsLost(); } },
    };
    return groups;
}

} // namespace

CChangeReport::CChangeReport(const QString &project, const QString &region, const QDateTime &time)
    : m_project(project)
    , m_region(region)
    , m_time(time)
{ }

QString CChangeReport::SiteSection(const QString &site) const
{
    QList<TrackChange> changes;
    // Sites match ignoring case, the same comparison Html() uses when it gathers the site names.
    for (const TrackChange &change : m_changes) {
        if (change.site.compare(site, Qt::CaseInsensitive) == 0)
            changes.append(change);
    }
    QString html = QStringLiteral("<h2>%1</h2>\r\n").arg(Escaped(site));
    if (changes.isEmpty())
        return html + QStringLiteral("<p class=\"none\">No rank of this site changed.</p>\r\n");
    for (const Group &group : Groups()) {
        QString rows;
        int count = 0;
        for (const TrackChange &change : changes) {
            if (!group.belongs(change))
                continue;
            // The rank cell is coloured by the stylesheet's up and down classes. Example: 0 to 3
            // and 7 to 3 are up; 3 to 7 and 5 to 0 are down.
            const QString direction = change.to > 0 && (change.from == 0 || change.to < change.from)
                ? QStringLiteral("up")
                : QStringLiteral("down");
            rows += QStringLiteral("<tr class=\"row-%1\"><td>%2</td><td>%3</td><td>%4</td>"
                                   "<td class=\"%5\">%6</td></tr>\r\n")
                        .arg(count % 2 == 0 ? QStringLiteral("odd") : QStringLiteral("even"),
                            Escaped(change.keyword), Escaped(change.engine), RankText(change.from),
                            direction, RankText(change.to));
            ++count;
        }
        // A group with no change for this site leaves no heading or table behind.
        if (count == 0)
            continue;
        html += QStringLiteral("<h3>%1 (%2)</h3>\r\n")
                    .arg(QString::fromUtf8(group.caption))
                    .arg(count);
        html += QStringLiteral("<table>\r\n<tr><th>Keyword</th><th>Engine</th><th>From</th>"
                               "<th>To</th></tr>\r\n")
            + rows + QStringLiteral("</table>\r\n");
    }
    return html;
}

QString CChangeReport::Html() const
{
    // The stylesheet literal has LF line ends; replacing them keeps the CR LF line ends of the
    // rest of the file.
    QString html = QStringLiteral("<html>\r\n<head>\r\n<meta http-equiv=content-type "
                                  "content=\"text/html; charset=UTF-8\">\r\n<title>%1</title>\r\n"
                                  "<style type=\"text/css\">\r\n%2\r\n</style>\r\n</head>\r\n"
                                  "<body>\r\n<div id=\"s_wrapper\">\r\n")
                       .arg(Escaped(QStringLiteral("Rank changes of %1").arg(m_project)),
                           QString::fromUtf8(kStyleSheet)
                               .trimmed()
                               .replace(QStringLiteral("\n"), QStringLiteral("\r\n")));
    // The region shows the part after its first colon, trimmed; when that part is empty, the
    // region is shown as given.
    const QString regionName = m_region.section(QLatin1Char(':'), 1).trimmed();
    html += QStringLiteral("<div id=\"s_header\">\r\n<h1>Rank changes</h1>\r\n"
                           "<h3>Project: %1</h3>\r\n<h3>Market region: %2</h3>\r\n"
                           "<h3>Run: %3</h3>\r\n</div>\r\n")
                .arg(Escaped(m_project), Escaped(regionName.isEmpty() ? m_region : regionName),
                    Escaped(m_time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))));
    html += QStringLiteral("<p>%1 rank changes.</p>\r\n").arg(m_changes.size());

    // Starts from the tracked sites in their given order, then appends each site of a change not
    // yet listed (ignoring case) in order of first appearance, so sites that moved but are not
    // tracked get sections too.
    QStringList sites = m_sites;
    for (const TrackChange &change : m_changes) {
        bool known = false;
        for (const QString &site : sites)
            known = known || site.compare(change.site, Qt::CaseInsensitive) == 0;
        if (!known)
            sites.append(change.site);
    }
    // This happens only when there are neither tracked sites nor changes; otherwise every site
    // gets a section, even one with no changes.
    if (sites.isEmpty())
        html += QStringLiteral("<p class=\"none\">The project tracks no sites.</p>\r\n");
    for (const QString &site : sites)
        html += SiteSection(site);

    html += QStringLiteral("<div id=\"s_footer\">\r\n");
    if (m_problems.isEmpty()) {
        html += QStringLiteral("Every lookup of the run completed.\r\n");
    } else {
        html += QStringLiteral("Problems of the run:\r\n<ul>\r\n");
        for (const QString &problem : m_problems)
            html += QStringLiteral("<li>%1</li>\r\n").arg(Escaped(problem));
        html += QStringLiteral("</ul>\r\n");
    }
    html += QStringLiteral("</div>\r\n</div>\r\n</body></html>\r\n");
    return html;
}

QString CChangeReport::FileName(const QDateTime &time)
{
    // The name has minute resolution: two runs in the same local minute get the same name, which
    // WriteInto resolves.
    return QStringLiteral("changes-%1.html")
        .arg(time.toLocalTime().toString(QStringLiteral("yyyyMMdd-HHmm")));
}

QString CChangeReport::WriteInto(const QString &folder) const
{
    const QDir dir(folder);
    const QString name = FileName(m_time);
    QString path = dir.filePath(name);
    // Tries the plain name, then "-2" up to "-999"; chopped(5) drops ".html", so
    // "changes-YYYYMMDD-HHMM.html" becomes "changes-YYYYMMDD-HHMM-2.html".
    for (int n = 2; QFileInfo::exists(path) && n < 1000; ++n)
        path = dir.filePath(name.chopped(5) + QStringLiteral("-%1.html").arg(n));
    // When all those names are taken, nothing is written and the empty text reports the failure,
    // just as it does for a failed write.
    if (QFileInfo::exists(path) || !WriteUtf8TextFile(path, Html()))
        return QString();
    return path;
}

} // namespace zv
