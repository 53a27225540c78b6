/*
 * Keeps one completion stamp per host in a list searched linearly, without regard to case. Stamps
 * are cut to whole seconds. IsUsableStamp rejects null stamps and those outside the years 1971 to
 * 2049.
 */
#include "http/HttpThrottle.h"

namespace zv {

qsizetype CHttpThrottleArray::Find(const QString &host) const
{
    for (qsizetype i = 0; i < m_records.size(); ++i) {
        if (m_records.at(i).m_strHost.compare(host, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void CHttpThrottleArray::StampHost(const QString &host, const QDateTime &now)
{
    QDateTime stamp = now;
    // Drops the milliseconds but keeps the date: 12:00:07.900 becomes 12:00:07.
    stamp.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    qsizetype index = Find(host);
    if (index < 0) {
        m_records.append(CHttpThrottle(host));
        index = m_records.size() - 1;
    }
    m_records[index].m_LastAccess = stamp;
}

QDateTime CHttpThrottleArray::GetLastAccess(const QString &host) const
{
    const qsizetype index = Find(host);
    return index < 0 ? QDateTime() : m_records.at(index).m_LastAccess;
}

bool IsUsableStamp(const QDateTime &stamp)
{
    if (!stamp.isValid())
        return false;
    const int year = stamp.date().year();
    return year >= 1971 && year <= 2049;
}

} // namespace zv
