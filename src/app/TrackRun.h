// CTrackRun: what a tracking run looks up again, and the record it leaves in the project folder.

#pragma once

#include "reports/ChangeReport.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace zv {

class CKovitaDoc;
class CLookupControl;

// The lookups of one tracking run of the open project: every keyword whose last lookup (the
// newest "%s Lookup At" of its engines) is at least `minAgeMinutes` old, or that was never
// looked up, is looked up again in every engine, forced; younger keywords are left as they are
// (a run right after a lookup fetches nothing twice). Every site-analyzer URL gets the
// visibility lookups that are due, and its page when "URL Checked At" is older than
// `refreshMinutes`.
class CTrackRun
{
public:
    CTrackRun(CKovitaDoc &document, CLookupControl &control);

    // Queues the lookups; the number queued.
    int Queue(int minAgeMinutes, int refreshMinutes);

    // The keywords queued again, in table order.
    const QStringList &Keywords() const { return m_keywords; }
    // The site-analyzer URLs with a lookup queued.
    const QStringList &Urls() const { return m_urls; }
    int Lookups() const { return m_lookups; }

    // After the lookups: one line per engine of a queued keyword whose page is not a result
    // page ("red shoes - google: captcha"); `answered` gets the number of engine lookups that
    // gave a result page or a page without results.
    QStringList Problems(int *answered) const;

    // After the lookups: the tracked sites (into `sites`) and, for each keyword queued again,
    // engine and tracked site, its rank when it differs between the last two lookups of the
    // keyword in the engine (the rank history). A history that cannot be read adds a line to
    // `problems` and gives no changes.
    QList<TrackChange> Changes(QStringList *sites, QStringList *problems) const;

private:
    bool KeywordIsDue(int row, int minAgeMinutes) const;

    CKovitaDoc &m_document;
    CLookupControl &m_control;
    QStringList m_keywords;
    QStringList m_urls;
    int m_lookups = 0;
};

// What the last tracking run of a project did, kept as "last-track-run.json" in its folder for
// the desktop program's status text.
struct TrackRunRecord
{
    QDateTime time;
    int keywords = 0;
    int lookups = 0;
    int changes = 0;
    QString report; // the change report's file name in the project folder
    QStringList problems;

    static QString FileName() { return QStringLiteral("last-track-run.json"); }
    bool Save(const QString &projectFolder) const;
    // False when the folder has no readable record.
    static bool Load(const QString &projectFolder, TrackRunRecord *record);
    // "Last tracked 2026-12-14 06:30: 4 changes" for the status bar.
    QString StatusText() const;
};

// The newest change report ("changes-*.html") of a project folder; empty when there is none.
QString LatestChangeReport(const QString &projectFolder);

} // namespace zv
