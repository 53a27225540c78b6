// LookupRecord: one completed engine lookup of a keyword as the rank history keeps it.

#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace zv {

// One engine lookup of a keyword with every result it gave. The rank of a result is its
// position in `urls` (from 1); `titles` runs parallel to `urls` or is empty when the titles were
// not asked for.
struct LookupRecord
{
    qint64 id = 0; // in the store it was read from; 0 for a record not stored yet
    QString uid; // the same lookup in every store (the project's file, a server)
    QDateTime time; // UTC
    int engine = -1; // kGoogle, kYahoo, kBing
    QString keyword;
    QString region; // the market region text
    QString status; // the page status name ("results", "captcha", ...)
    qint64 shown = 0; // the result count the engine stated
    int depth = 0; // results read
    QStringList urls;
    QStringList titles;
};

// Which lookups a query reads: all, or those of one keyword (ignoring case), one engine, from a
// time on.
struct HistoryFilter
{
    QString keyword;
    int engine = -1;
    QDateTime since; // UTC; invalid for no limit
    bool withTitles = false;
};

} // namespace zv
