// CGenericData: one cell of a table: a value with its type tag.

#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace zv {

class CArchiveReader;
class CArchiveWriter;

// One cell of a generic table: a tagged value. The tag numbers and payload widths are those of
// the table files; a value read from a file is written back byte for byte.
class CGenericData
{
public:
    enum Tag : quint16 {
        VT_EMPTY = 0,
        VT_I2 = 2,
        VT_I4 = 3,
        VT_R4 = 4,
        VT_R8 = 5,
        VT_CY = 6, // currency: 64-bit integer in units of 1/10000
        VT_DATE = 7,
        VT_BSTR = 8,
        VT_ERROR = 10,
        VT_BOOL = 11,
        VT_I1 = 16,
        VT_UI1 = 17,
        VT_UI2 = 18,
        VT_UI4 = 19,
        VT_I8 = 20,
        VT_UI8 = 21,
        VT_ARRAY = 0x2000, // with this bit or VT_BYREF set the value has no payload
        VT_BYREF = 0x4000,
    };

    CGenericData() = default;

    static CGenericData Text(const QString &text);
    static CGenericData Byte(quint8 value); // VT_UI1
    static CGenericData Short(qint16 value); // VT_I2
    static CGenericData Long(qint32 value); // VT_I4
    static CGenericData Double(double value); // VT_R8
    static CGenericData DateTime(double days); // VT_DATE, days since 1899-12-30
    static CGenericData DateTime(const QDateTime &local); // VT_DATE from a local time
    static CGenericData Float(float value); // VT_R4
    static CGenericData SignedByte(qint8 value); // VT_I1
    // Any tag with its raw payload bits (the low bytes of `bits`, as in the file).
    static CGenericData Raw(quint16 tag, quint64 bits = 0);

    quint16 GetTag() const { return m_tag; }
    bool IsEmpty() const { return m_tag == VT_EMPTY; }
    bool IsText() const { return m_tag == VT_BSTR; }
    // Tags 2, 3, 4, 5, 7, 16, 17 and the other scalar kinds (6, 10, 11, 18 to 21).
    bool IsNumber() const;
    // Whether a number is whole (every scalar kind but 4, 5, 6 and 7).
    bool IsInteger() const;

    // The text of a VT_BSTR value; empty for other kinds.
    const QString &GetString() const { return m_text; }
    // The payload as in the file, zero-extended.
    quint64 GetBits() const { return m_bits; }
    // Numbers: the value (signed kinds sign-extended, currency scaled); 0 for other kinds.
    double ToDouble() const;
    // Whole numbers: the value; reals truncated; 0 for other kinds.
    qint64 ToInt64() const;
    // A VT_DATE value as local time (invalid for other kinds or out of range).
    QDateTime ToDateTime() const;

    // The value as text in `locale`: integers in decimal, reals with up to 15 significant digits
    // without digit grouping, dates as short date and time (no time at midnight), text as is.
    QString ToText(const QLocale &locale = QLocale()) const;

    // Same kind and same payload; texts code unit by code unit, reals by value.
    bool operator==(const CGenericData &other) const;
    bool operator!=(const CGenericData &other) const { return !(*this == other); }

    // The value's part of the archive: WORD tag and the payload of that tag.
    void Write(CArchiveWriter &archive) const;
    // Throws CArchiveError for an unknown tag or a corrupt payload; the value is then left as
    // read so far.
    void Read(CArchiveReader &archive);

private:
    quint16 m_tag = VT_EMPTY;
    quint64 m_bits = 0;
    QString m_text;
};

// Days since 1899-12-30 00:00 (fraction = time of day) and local date-times.
double DateTimeToDays(const QDateTime &local);
// Invalid for values outside the years 100 to 9999 or not finite.
QDateTime DaysToDateTime(double days);

} // namespace zv
