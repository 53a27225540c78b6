/*
 * Turns decimal digit text into an int: both public readers let ReadDigits build a 64-bit value
 * and then clamp it to the int range.
 */
#include "engines/NumberText.h"

#include <climits>

namespace zv {

namespace {

bool IsAsciiDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// Accumulates the digits from `pos` on; stops growing once the value passes `limit`.
qint64 ReadDigits(QStringView text, qsizetype pos, qint64 limit)
{
    qint64 value = 0;
    for (; pos < text.size() && IsAsciiDigit(text.at(pos)); ++pos) {
        // Past the limit the value stops growing while the remaining digits are still consumed, so
        // it never exceeds limit*10+9 and cannot overflow qint64.
        if (value <= limit)
            value = value * 10 + (text.at(pos).unicode() - u'0');
    }
    return value;
}

} // namespace

int TextToInt(QStringView text)
{
    qsizetype pos = 0;
    while (pos < text.size() && text.at(pos).isSpace())
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text.at(pos) == u'+' || text.at(pos) == u'-')) {
        negative = text.at(pos) == u'-';
        ++pos;
    }
    // The limit is one above INT_MAX so that "-2147483648" reads as 2147483648, which maps to
    // INT_MIN.
    const qint64 value = ReadDigits(text, pos, qint64(INT_MAX) + 1);
    if (negative)
        return value > qint64(INT_MAX) ? INT_MIN : int(-value);
    return value > qint64(INT_MAX) ? INT_MAX : int(value);
}

int LeadingDigitsToInt(QStringView text)
{
    const qint64 value = ReadDigits(text, 0, qint64(INT_MAX));
    return value > qint64(INT_MAX) ? INT_MAX : int(value);
}

} // namespace zv
