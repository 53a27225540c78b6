// CGenericHeadings: the column names of a table.

#pragma once

#include <QString>
#include <QStringList>

namespace zv {

class CArchiveReader;
class CArchiveWriter;

// The column names of a generic table, in column order. Names are unique ignoring case and keep
// the case of their first use.
class CGenericHeadings
{
public:
    int GetSize() const { return static_cast<int>(m_names.size()); }
    // The name at `index`, or an empty string out of range.
    QString GetAt(int index) const { return m_names.value(index); }
    const QStringList &Names() const { return m_names; }

    // Index of the name compared without regard to case, or -1 (always for an empty name).
    int Find(QStringView name) const;
    // Appends `name` unless a column of that name exists; returns whether it did. An empty name
    // is never added: no lookup could find it.
    bool Add(const QString &name);
    void Clear() { m_names.clear(); }

    // A Count and each name as a String. Reading replaces the names; it throws CArchiveError
    // and then leaves the names empty.
    void Write(CArchiveWriter &archive) const;
    void Read(CArchiveReader &archive);

private:
    QStringList m_names;
};

} // namespace zv
