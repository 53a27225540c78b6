// CArchiveError: why reading or writing an archive failed.
// CArchiveClass: a class descriptor of the archive (the name that precedes an object).

#pragma once

#include <QString>

namespace zv {

// A failure while reading or writing an archive; the message is meant for the user.
class CArchiveError
{
public:
    explicit CArchiveError(QString message)
        : m_message(std::move(message))
    { }

    const QString &Message() const { return m_message; }

private:
    QString m_message;
};

// A class whose objects are written as object records (class descriptor + body).
// Instances are static; the reader and the writer compare them by address.
struct CArchiveClass
{
    const char *name; // written in single-byte characters, without terminator
    quint16 schema; // written with the descriptor; any schema is accepted on reading
};

} // namespace zv
