/*
 * Keeps column names unique ignoring case by a linear search in Find, and stores them as a count
 * followed by one string per name.
 */
#include "data/GenericHeadings.h"

#include "data/ArchiveReader.h"
#include "data/ArchiveWriter.h"

namespace zv {

int CGenericHeadings::Find(QStringView name) const
{
    if (name.isEmpty())
        return -1;
    for (qsizetype i = 0; i < m_names.size(); ++i) {
        if (name.compare(m_names.at(i), Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

bool CGenericHeadings::Add(const QString &name)
{
    // Adding "url" when "URL" exists fails, and the first spelling is kept.
    if (name.isEmpty() || Find(name) >= 0)
        return false;
    m_names.append(name);
    return true;
}

void CGenericHeadings::Write(CArchiveWriter &archive) const
{
    archive.WriteCount(static_cast<quint32>(m_names.size()));
    for (const QString &name : m_names)
        archive.WriteString(name);
}

void CGenericHeadings::Read(CArchiveReader &archive)
{
    // Cleared first so that a throw leaves no names; the new list replaces them only after every
    // string has been read.
    m_names.clear();
    const quint32 count = archive.ReadCount();
    // A string takes at least one byte, so the names cannot outnumber the bytes left.
    archive.Require(count);
    QStringList names;
    names.reserve(count);
    for (quint32 i = 0; i < count; ++i)
        names.append(archive.ReadString());
    m_names = std::move(names);
}

} // namespace zv
