#pragma once

#include "data/GenericData.h"

#include <QDateTime>
#include <QLocale>

#include <functional>

// Lookup time stamps: VT_DATE values (days since 1899-12-30, the fraction the time of day) in
// local time, taken from a replaceable clock so that tests can fix "now".
namespace zv {

using StampClock = std::function<QDateTime()>;

// Replaces the clock that StampNow reads; an empty function restores the system clock.
// Main thread only.
void SetStampClock(StampClock clock);
// The clock's local time now, and the same as a day count.
QDateTime StampNowDateTime();
double StampNow();

// True when the value is a date, or a number or text that converts to one, whose calendar year
// lies from 1971 to 2049.
bool IsValidStamp(const CGenericData &value);

// Whole minutes from `stamp` (days) to now, rounded to the nearest second first and truncated
// toward zero: 10 min 59.4 s give 10, 10 min 59.5 s give 11. Negative for a stamp in the future.
qint64 MinutesSince(double stamp);
// The same for a cell; 0 when the cell holds no date.
qint64 MinutesSince(const CGenericData &stamp);

// The stamp for display: the locale's short date, a blank and its short time; "-" for a value
// that is no valid date or whose year is 1970 or earlier.
QString FormatStamp(const CGenericData &value, const QLocale &locale = QLocale());
QString FormatStamp(const QDateTime &local, const QLocale &locale = QLocale());

} // namespace zv
