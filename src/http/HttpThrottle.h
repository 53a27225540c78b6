// CHttpThrottle: the pacing record of one host.
// CHttpThrottleArray: the pacing records of all hosts.

#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace zv {

// The pacing record of one host: when the last request to it completed.
class CHttpThrottle
{
public:
    explicit CHttpThrottle(const QString &host)
        : m_strHost(host)
    { }

    QString m_strHost; // compared without regard to case
    QDateTime m_LastAccess; // local time, whole seconds; null until stamped
    int m_nReserved = -1; // kept for the record's layout; nothing reads it
};

// The pacing records of all hosts seen, in the order they were first stamped. Records are
// only added while the list lives.
class CHttpThrottleArray
{
public:
    // Sets the host's record to `now` (cut to whole seconds), adding a record at the end when
    // the host has none.
    void StampHost(const QString &host, const QDateTime &now);

    // The host's last completion time, or a null date-time when the host has no record.
    QDateTime GetLastAccess(const QString &host) const;

    qsizetype GetSize() const { return m_records.size(); }
    const CHttpThrottle &GetAt(qsizetype index) const { return m_records.at(index); }

private:
    qsizetype Find(const QString &host) const;

    QList<CHttpThrottle> m_records;
};

// True when a stamp can be trusted: valid and in the years 1971 to 2049.
bool IsUsableStamp(const QDateTime &stamp);

} // namespace zv
