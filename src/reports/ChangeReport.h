// CChangeReport: the HTML report of a tracking run: what moved, per tracked site.

#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace zv {

// One rank of a tracked site that differs between the last two lookups of a keyword in an
// engine. 0 stands for "not ranked".
struct TrackChange
{
    QString keyword;
    QString engine;
    QString site;
    int from = 0;
    int to = 0;

    bool MovedUp() const { return from > 0 && to > 0 && to < from; }
    bool MovedDown() const { return from > 0 && to > 0 && to > from; }
    bool IsNew() const { return from == 0 && to > 0; }
    bool IsLost() const { return from > 0 && to == 0; }
    bool EnteredTop10() const { return to > 0 && to <= 10 && (from == 0 || from > 10); }
    bool LeftTop10() const { return from > 0 && from <= 10 && (to == 0 || to > 10); }
};

// The report of one tracking run: a heading with the project, its market region and the time
// of the run, then for every tracked site (and every other site that moved) the keywords that
// moved up, moved down, entered and left the top 10, and the new and lost rankings. A change
// stands in every group it belongs to (a new rank 3 is new and entered the top 10). Texts are
// HTML-escaped; lines end with CR LF; the stylesheet is inline, as in the summary report.
class CChangeReport
{
public:
    CChangeReport(const QString &project, const QString &region, const QDateTime &time);

    void SetTrackedSites(const QStringList &sites) { m_sites = sites; }
    void SetChanges(const QList<TrackChange> &changes) { m_changes = changes; }
    // Lines about the run that the reader should know (lookups that failed ...).
    void SetProblems(const QStringList &problems) { m_problems = problems; }

    QString Html() const;

    // "changes-YYYYMMDD-HHMM.html" for the local time of `time`.
    static QString FileName(const QDateTime &time);
    // Writes the report into `folder` (UTF-8 with a byte-order mark) under FileName(), or with
    // "-2", "-3" ... before ".html" when a report of that minute exists; the path written, or
    // an empty text when it cannot be written.
    QString WriteInto(const QString &folder) const;

private:
    QString SiteSection(const QString &site) const;

    QString m_project;
    QString m_region;
    QDateTime m_time;
    QStringList m_sites;
    QList<TrackChange> m_changes;
    QStringList m_problems;
};

} // namespace zv
