// CTextDecoder: decodes a byte stream in one code page, chunk by chunk.

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <memory>

// Character sets: detection of a declared charset, byte-to-text conversion with ICU.
namespace zv {

// Code page numbers (Windows numbering) that the detection yields.
namespace codepage {
constexpr int None = 0;
constexpr int Utf8 = 65001;
constexpr int Windows1252 = 1252;
} // namespace codepage

// The code page declared in the text by a "charset=..." (or encoding="UTF-8") marker, ignoring
// case, or 0 when none is found.
int DetectCodePage(QStringView text);

// The same over bytes read as single-byte text (response headers, the first chunk of a body).
int DetectCodePage(QByteArrayView bytes);

// The ICU converter name of a code page number, or an empty string for 0 and unknown numbers.
const char *CodePageToIcuName(int codePage);

// Converts the bytes up to the first NUL byte (all bytes for UTF-16 and UTF-32) to text with
// the code page. A code page without a converter (0, unknown numbers) converts as UTF-8. Bytes
// the code page does not define become U+FFFD, so invalid UTF-8 still decodes and gives true;
// false only when ICU itself fails.
bool DecodeBytes(int codePage, QByteArrayView bytes, QString *out);

// Decodes a byte stream chunk by chunk with one code page: a multi-byte character split between
// two chunks is carried over to the next chunk. Same fallback and substitution as DecodeBytes.
class CTextDecoder
{
public:
    explicit CTextDecoder(int codePage);
    ~CTextDecoder();

    CTextDecoder(const CTextDecoder &) = delete;
    CTextDecoder &operator=(const CTextDecoder &) = delete;

    // The code page actually used (65001 after a fallback).
    int CodePage() const;

    // Decodes `chunk` and appends the text to `out`. With `stopAtNul` the bytes from the first
    // NUL byte of the chunk on are ignored (not for UTF-16 and UTF-32, whose characters contain
    // NUL bytes). False when ICU fails (nothing is appended then).
    bool Decode(QByteArrayView chunk, QString &out, bool stopAtNul = true);

    // Ends the stream: an incomplete character left over becomes U+FFFD. The decoder can be used
    // for a new stream afterwards.
    bool Finish(QString &out);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// The text in the system's single-byte code page (Windows-1252); characters it lacks become "?".
QByteArray ToAnsiBytes(const QString &text);

} // namespace zv
