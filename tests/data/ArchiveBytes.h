/*
 * Builds expected archive bytes by hand for the archive tests. Each call appends its bytes to one
 * growing array and returns the builder, so calls chain left to right in file order. Wider
 * integers are built from narrower ones low half first, so 0x1234 gives 34 12. The string, class
 * and cell helpers write fixed markers and lengths in front of their data.
 */
#pragma once

#include <QByteArray>
#include <QString>

// Builds archive bytes by hand, little-endian, for the expectations of the archive tests.
class ArchiveBytes
{
public:
    ArchiveBytes &Byte(quint8 value)
    {
        m_bytes.append(static_cast<char>(value));
        return *this;
    }
    // Low byte first, then high byte.
    ArchiveBytes &Word(quint16 value) { return Byte(value & 0xFF).Byte(value >> 8); }
    ArchiveBytes &Dword(quint32 value) { return Word(value & 0xFFFF).Word(value >> 16); }
    ArchiveBytes &Qword(quint64 value) { return Dword(value & 0xFFFFFFFFu).Dword(value >> 32); }
    ArchiveBytes &Raw(const QByteArray &bytes)
    {
        m_bytes.append(bytes);
        return *this;
    }
    ArchiveBytes &Latin1(const char *text) { return Raw(QByteArray(text)); }
    ArchiveBytes &Utf16(const QString &text)
    {
        // Writes UTF-16 code units, so a character outside the basic plane becomes two units.
        for (QChar unit : text)
            Word(unit.unicode());
        return *this;
    }
    // A short string with the UTF-16 marker (length below 0xFF).
    ArchiveBytes &String(const QString &text)
    {
        // The length byte is the count of UTF-16 units cast to 8 bits, so only texts shorter than
        // 0xFF units come out right.
        return Byte(0xFF).Word(0xFFFE).Byte(static_cast<quint8>(text.size())).Utf16(text);
    }
    // A new class descriptor (schema 1).
    ArchiveBytes &NewClass(const char *name)
    {
        // The name's length is written as a 16-bit count of its bytes, followed by the name
        // itself.
        return Word(0xFFFF).Word(1).Word(static_cast<quint16>(qstrlen(name))).Latin1(name);
    }
    ArchiveBytes &TextCell(const QString &text)
    {
        // The length field counts bytes, two per UTF-16 unit: "ab" writes 4.
        return Word(8).Dword(static_cast<quint32>(text.size() * 2)).Utf16(text);
    }

    const QByteArray &Bytes() const { return m_bytes; }
    // Lets a builder chain be passed straight to anything taking a QByteArray.
    operator QByteArray() const { return m_bytes; }

private:
    QByteArray m_bytes;
};
