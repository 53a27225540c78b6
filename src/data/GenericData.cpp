/*
 * Stores a table cell as a 16-bit tag plus either a zero-extended payload of up to eight bytes or
 * a text. Values are built through Raw, which masks the bits to the tag's width, and are converted
 * to integers, reals, local date-times or locale text. PayloadWidth drives everything: the
 * factories, IsNumber, Write and Read all go by the byte width it gives a tag. Dates are real day
 * counts from 1899-12-30, converted both ways by DateTimeToDays and DaysToDateTime. Read throws
 * CArchiveError on an odd text length or on a tag PayloadWidth does not know.
 */
#include "data/GenericData.h"

#include "data/ArchiveReader.h"
#include "data/ArchiveWriter.h"

#include <cmath>
#include <cstring>

namespace zv {

namespace {

// Range of the dates that have a text form: the years 100 to 9999.
constexpr double kFirstDay = -657434.0;
constexpr double kLastDay = 2958466.0;
constexpr qint64 kMsecsPerDay = 86400000;

// Day 0 of the VT_DATE scale: day 1.5 is 1899-12-31 12:00.
const QDate kDayZero(1899, 12, 30);

// Width of the payload of a scalar tag, -1 for a tag that is not readable.
int PayloadWidth(quint16 tag)
{
    // Array and by-reference tags, whatever their other bits, have width 0, so only their tag is
    // read or written; 0x2003, for example, has no payload.
    if (tag & (CGenericData::VT_ARRAY | CGenericData::VT_BYREF))
        return 0;
    switch (tag) {
    case CGenericData::VT_EMPTY:
        return 0;
    case CGenericData::VT_I1:
    case CGenericData::VT_UI1:
        return 1;
    case CGenericData::VT_I2:
    case CGenericData::VT_BOOL:
    case CGenericData::VT_UI2:
        return 2;
    case CGenericData::VT_I4:
    case CGenericData::VT_R4:
    case CGenericData::VT_ERROR:
    case CGenericData::VT_UI4:
        return 4;
    case CGenericData::VT_R8:
    case CGenericData::VT_DATE:
    case CGenericData::VT_CY:
    case CGenericData::VT_I8:
    case CGenericData::VT_UI8:
        return 8;
    default:
        // Unknown tags get -1: Read throws on them, Raw stores 0 bits for them, and IsNumber does
        // not count them.
        return -1;
    }
}

double BitsToDouble(quint64 bits)
{
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

float BitsToFloat(quint64 bits)
{
    // Only the low four bytes hold a float's payload; the upper bytes are ignored.
    const auto narrow = static_cast<quint32>(bits);
    float value;
    std::memcpy(&value, &narrow, sizeof value);
    return value;
}

QLocale WithoutGrouping(const QLocale &locale)
{
    // A locale that already omits the separator is taken as is: no copy to detach per cell.
    if (locale.numberOptions().testFlag(QLocale::OmitGroupSeparator))
        return locale;
    // Otherwise a copy with the separator switched off, so 12345 prints as 12345 and not as 12,345
    // in an English locale.
    QLocale plain = locale;
    plain.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return plain;
}

} // namespace

CGenericData CGenericData::Text(const QString &text)
{
    CGenericData value;
    value.m_tag = VT_BSTR;
    value.m_text = text;
    return value;
}

CGenericData CGenericData::Raw(quint16 tag, quint64 bits)
{
    CGenericData value;
    value.m_tag = tag;
    const int width = PayloadWidth(tag);
    // Keeps only the tag's low bytes: Raw(VT_I2, 0xFFFFFFFF) stores 0xFFFF. Width 8 skips the mask
    // because shifting a 64-bit one by 64 is undefined.
    value.m_bits = width <= 0 ? 0 : width == 8 ? bits : bits & ((quint64(1) << (8 * width)) - 1);
    return value;
}

CGenericData CGenericData::Byte(quint8 value)
{
    return Raw(VT_UI1, value);
}

CGenericData CGenericData::SignedByte(qint8 value)
{
    // The cast to unsigned keeps the two's-complement bits: -1 is stored as 0xFF, and ToInt64
    // sign-extends it back.
    return Raw(VT_I1, static_cast<quint8>(value));
}

CGenericData CGenericData::Short(qint16 value)
{
    return Raw(VT_I2, static_cast<quint16>(value));
}

CGenericData CGenericData::Long(qint32 value)
{
    return Raw(VT_I4, static_cast<quint32>(value));
}

CGenericData CGenericData::Float(float value)
{
    quint32 bits;
    // memcpy copies the float's bit pattern into the payload without reading it through a pointer
    // of another type.
    std::memcpy(&bits, &value, sizeof bits);
    return Raw(VT_R4, bits);
}

CGenericData CGenericData::Double(double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    return Raw(VT_R8, bits);
}

CGenericData CGenericData::DateTime(double days)
{
    quint64 bits;
    std::memcpy(&bits, &days, sizeof bits);
    return Raw(VT_DATE, bits);
}

CGenericData CGenericData::DateTime(const QDateTime &local)
{
    return DateTime(DateTimeToDays(local));
}

bool CGenericData::IsNumber() const
{
    // True only for tags with a payload width of 1 to 8 bytes; array, by-reference and unknown
    // tags are not numbers.
    return m_tag != VT_EMPTY && m_tag != VT_BSTR && PayloadWidth(m_tag) > 0;
}

bool CGenericData::IsInteger() const
{
    return IsNumber() && m_tag != VT_R4 && m_tag != VT_R8 && m_tag != VT_DATE && m_tag != VT_CY;
}

qint64 CGenericData::ToInt64() const
{
    switch (m_tag) {
    case VT_I1:
        // Signed kinds are sign-extended from the stored low bytes: VT_I1 with bits 0xFF gives -1.
        // VT_BOOL is read as 16-bit signed, so a stored 0xFFFF gives -1.
        return static_cast<qint8>(m_bits);
    case VT_I2:
    case VT_BOOL:
        return static_cast<qint16>(m_bits);
    case VT_I4:
        return static_cast<qint32>(m_bits);
    case VT_I8:
    case VT_UI8:
        return static_cast<qint64>(m_bits);
    case VT_UI1:
    case VT_UI2:
    case VT_UI4:
    case VT_ERROR:
        return static_cast<qint64>(m_bits);
    case VT_CY:
        // Currency is a signed count of 1/10000 units; integer division truncates toward zero, so
        // 25000 gives 2 and -25000 gives -2.
        return static_cast<qint64>(m_bits) / 10000;
    case VT_R4:
    case VT_R8:
    case VT_DATE: {
        const double value = ToDouble();
        // Non-finite reals and magnitudes of 9.2e18 or more give 0, because converting them to
        // qint64 would overflow; 3.9 gives 3 and -3.9 gives -3.
        return std::isfinite(value) && std::fabs(value) < 9.2e18 ? static_cast<qint64>(value) : 0;
    }
    default:
        return 0;
    }
}

double CGenericData::ToDouble() const
{
    switch (m_tag) {
    case VT_R4:
        return BitsToFloat(m_bits);
    case VT_R8:
    case VT_DATE:
        return BitsToDouble(m_bits);
    case VT_CY:
        return static_cast<double>(static_cast<qint64>(m_bits)) / 10000.0;
    case VT_UI8:
        return static_cast<double>(m_bits);
    default:
        // All integer kinds go through ToInt64, so their signs are handled in one place; text and
        // empty give 0.
        return static_cast<double>(ToInt64());
    }
}

QDateTime CGenericData::ToDateTime() const
{
    return m_tag == VT_DATE ? DaysToDateTime(BitsToDouble(m_bits)) : QDateTime();
}

QString CGenericData::ToText(const QLocale &locale) const
{
    switch (m_tag) {
    case VT_EMPTY:
        return QString();
    case VT_BSTR:
        return m_text;
    case VT_BOOL:
        // Any nonzero payload counts as true, not only 0xFFFF.
        return m_bits ? QStringLiteral("True") : QStringLiteral("False");
    case VT_UI8:
        return WithoutGrouping(locale).toString(static_cast<qulonglong>(m_bits));
    case VT_R4:
        // Seven significant digits, about a float's precision, so a float 0.1 prints as 0.1 rather
        // than 0.100000001490116.
        return WithoutGrouping(locale).toString(static_cast<double>(BitsToFloat(m_bits)), 'g', 7);
    case VT_R8:
    case VT_CY:
        return WithoutGrouping(locale).toString(ToDouble(), 'g', 15);
    case VT_DATE: {
        const QDateTime stamp = ToDateTime();
        if (!stamp.isValid())
            return WithoutGrouping(locale).toString(ToDouble(), 'g', 15);
        QString text = locale.toString(stamp.date(), QLocale::ShortFormat);
        // Midnight shows the date alone; a fraction of 0.5 adds the short form of 12:00.
        if (stamp.time() != QTime(0, 0))
            text += QLatin1Char(' ') + locale.toString(stamp.time(), QLocale::ShortFormat);
        return text;
    }
    default:
        // The remaining integer kinds (I1, I2, I4, I8, UI1, UI2, UI4, ERROR) print in decimal;
        // unknown, array and by-reference tags print nothing.
        if (IsInteger())
            return WithoutGrouping(locale).toString(ToInt64());
        return QString();
    }
}

bool CGenericData::operator==(const CGenericData &other) const
{
    // Different tags are never equal, so Long(1) and Short(1) differ.
    if (m_tag != other.m_tag)
        return false;
    switch (m_tag) {
    case VT_BSTR:
        return m_text == other.m_text;
    case VT_R4:
        // Reals compare by value: +0 and -0 are equal, while a NaN is not equal even to itself.
        return BitsToFloat(m_bits) == BitsToFloat(other.m_bits);
    case VT_R8:
    case VT_DATE:
        return BitsToDouble(m_bits) == BitsToDouble(other.m_bits);
    default:
        // Every other kind, empty included, compares its masked bits.
        return m_bits == other.m_bits;
    }
}

void CGenericData::Write(CArchiveWriter &archive) const
{
    archive.WriteWord(m_tag);
    if (m_tag == VT_BSTR) {
        // The byte length (two per UTF-16 unit) comes before the units, with no terminator: "ab"
        // writes 4 and then four bytes.
        archive.WriteDword(static_cast<quint32>(m_text.size() * 2));
        archive.WriteUtf16(m_text);
        return;
    }
    // Width 0 and unknown tags write the tag alone, which matches what Read takes for width 0.
    switch (PayloadWidth(m_tag)) {
    case 1:
        archive.WriteByte(static_cast<quint8>(m_bits));
        break;
    case 2:
        archive.WriteWord(static_cast<quint16>(m_bits));
        break;
    case 4:
        archive.WriteDword(static_cast<quint32>(m_bits));
        break;
    case 8:
        archive.WriteQword(m_bits);
        break;
    default:
        break;
    }
}

void CGenericData::Read(CArchiveReader &archive)
{
    const quint16 tag = archive.ReadWord();
    if (tag == VT_BSTR) {
        const quint32 bytes = archive.ReadDword();
        // The byte count must cover whole UTF-16 units; this check runs before any text is read.
        if (bytes % 2 != 0) {
            throw CArchiveError(
                QStringLiteral("The file is corrupt: a text of odd byte length %1 (at byte %2).")
                    .arg(bytes)
                    .arg(archive.Position()));
        }
        m_text = archive.ReadUtf16(bytes / 2);
        // Fields change only after the reads succeed, so a throw from the reader leaves this value
        // as it was.
        m_tag = tag;
        m_bits = 0;
        return;
    }
    quint64 bits = 0;
    switch (PayloadWidth(tag)) {
    case 0:
        break;
    case 1:
        bits = archive.ReadByte();
        break;
    case 2:
        bits = archive.ReadWord();
        break;
    case 4:
        bits = archive.ReadDword();
        break;
    case 8:
        bits = archive.ReadQword();
        break;
    default:
        throw CArchiveError(
            QStringLiteral("The file is corrupt: unknown value kind %1 (at byte %2).")
                .arg(tag)
                .arg(archive.Position() - 2));
    }
    m_tag = tag;
    m_bits = bits;
    m_text.clear();
}

double DateTimeToDays(const QDateTime &local)
{
    // The input is converted to local time first, so a UTC input is counted in the local clock's
    // days.
    const QDateTime stamp = local.toLocalTime();
    const qint64 days = kDayZero.daysTo(stamp.date());
    const double fraction = static_cast<double>(stamp.time().msecsSinceStartOfDay())
        / static_cast<double>(kMsecsPerDay);
    // Before day zero the whole part counts down while the fraction still counts up.
    return days >= 0 ? static_cast<double>(days) + fraction : static_cast<double>(days) - fraction;
}

QDateTime DaysToDateTime(double days)
{
    // kFirstDay - 1.0 itself is excluded because truncation toward zero maps anything above it,
    // such as kFirstDay - 0.5, to kFirstDay.
    if (!std::isfinite(days) || days <= kFirstDay - 1.0 || days >= kLastDay)
        return QDateTime();
    const double whole = std::trunc(days);
    // fabs turns the fraction into a positive time of day for negative days too, undoing the sign
    // rule of DateTimeToDays.
    const double fraction = std::fabs(days - whole);
    const qint64 msecs = qMin<qint64>(
        std::llround(fraction * static_cast<double>(kMsecsPerDay)), kMsecsPerDay - 1);
    // QDateTime(date, time) defaults to local time, matching DateTimeToDays.
    return QDateTime(kDayZero.addDays(static_cast<qint64>(whole)),
        QTime::fromMSecsSinceStartOfDay(static_cast<int>(msecs)));
}

} // namespace zv
