#include "data/Stamps.h"

#include <cmath>
#include <limits>

namespace zv {

namespace {

constexpr int kFirstValidYear = 1971;
constexpr int kLastValidYear = 2049;
constexpr double kMsecsPerDay = 86400000.0;

StampClock &Clock()
{
    static StampClock clock;
    return clock;
}

// The day count a value converts to: dates and numbers directly, texts when they read as a date
// (ISO 8601 or the locale's short form). False for everything else.
bool ToDays(const CGenericData &value, double *days)
{
    if (value.IsNumber()) {
        *days = value.ToDouble();
        return std::isfinite(*days);
    }
    if (!value.IsText())
        return false;
    const QString text = value.GetString().trimmed();
    QDateTime parsed = QDateTime::fromString(text, Qt::ISODate);
    if (!parsed.isValid())
        parsed = QLocale().toDateTime(text, QLocale::ShortFormat);
    if (!parsed.isValid()) {
        const QDate date = QLocale().toDate(text, QLocale::ShortFormat);
        if (date.isValid())
            parsed = QDateTime(date, QTime(0, 0));
    }
    if (!parsed.isValid())
        return false;
    *days = DateTimeToDays(parsed);
    return true;
}

// The calendar year of a day count, or 0 outside the years that have a date form.
int YearOfDays(double days)
{
    if (!std::isfinite(days) || days < -657434.0 || days >= 2958466.0)
        return 0;
    return QDate(1899, 12, 30).addDays(static_cast<qint64>(std::trunc(days))).year();
}

} // namespace

void SetStampClock(StampClock clock)
{
    Clock() = std::move(clock);
}

QDateTime StampNowDateTime()
{
    const StampClock &clock = Clock();
    return clock ? clock() : QDateTime::currentDateTime();
}

double StampNow()
{
    return DateTimeToDays(StampNowDateTime());
}

bool IsValidStamp(const CGenericData &value)
{
    double days = 0;
    if (!ToDays(value, &days))
        return false;
    const int year = YearOfDays(days);
    return year >= kFirstValidYear && year <= kLastValidYear;
}

qint64 MinutesSince(double stamp)
{
    const double difference = StampNow() - stamp;
    if (!std::isfinite(difference))
        return 0;
    // In whole milliseconds, so that the half second decides exactly at the boundary.
    const double msecs = std::round(difference * kMsecsPerDay);
    if (std::fabs(msecs) > 9.0e15)
        return msecs > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    const qint64 whole = static_cast<qint64>(msecs);
    return (whole + (whole >= 0 ? 500 : -500)) / 60000;
}

qint64 MinutesSince(const CGenericData &stamp)
{
    double days = 0;
    return ToDays(stamp, &days) ? MinutesSince(days) : 0;
}

QString FormatStamp(const CGenericData &value, const QLocale &locale)
{
    double days = 0;
    if (!ToDays(value, &days) || YearOfDays(days) <= 1970)
        return QStringLiteral("-");
    return FormatStamp(DaysToDateTime(days), locale);
}

QString FormatStamp(const QDateTime &local, const QLocale &locale)
{
    if (!local.isValid() || local.date().year() <= 1970)
        return QStringLiteral("-");
    return locale.toString(local.date(), QLocale::ShortFormat) + QLatin1Char(' ')
        + locale.toString(local.time(), QLocale::ShortFormat);
}

} // namespace zv
