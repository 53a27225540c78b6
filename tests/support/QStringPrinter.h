#pragma once

#include <QString>
#include <QStringList>

#include <ostream>

// Readable QString values in the messages of failed expectations. Every test program includes
// this header ahead of its sources (tests/CMakeLists.txt), so no test file includes it.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << '[';
    for (qsizetype i = 0; i < list.size(); ++i)
        *os << (i ? ", \"" : "\"") << list.at(i).toStdString() << '"';
    *os << ']';
}
