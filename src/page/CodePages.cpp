#include "page/CodePages.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include <QStringDecoder>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace zv {

namespace {

struct DeclaredCharset
{
    const char *name;
    int codePage;
};

// Charset names and the code pages they declare, in the order they are tested. After the fixed
// entries come common names that would otherwise be read as UTF-8.
constexpr std::array kDeclaredCharsets {
    DeclaredCharset { "UTF-8", 65001 },
    DeclaredCharset { "us-ascii", 20127 },
    DeclaredCharset { "usascii", 20127 },
    DeclaredCharset { "gb2312", 20936 },
    DeclaredCharset { "ISO-8859-13", 28603 },
    DeclaredCharset { "ISO-8859-15", 28605 },
    DeclaredCharset { "ISO-8859-1", 28591 },
    DeclaredCharset { "ISO-8859-2", 28592 },
    DeclaredCharset { "ISO-8859-3", 28593 },
    DeclaredCharset { "ISO-8859-4", 28594 },
    DeclaredCharset { "ISO-8859-5", 28595 },
    DeclaredCharset { "ISO-8859-6", 28596 },
    DeclaredCharset { "ISO-8859-7", 28597 },
    DeclaredCharset { "ISO-8859-8", 28598 },
    DeclaredCharset { "ISO-8859-9", 28599 },
    DeclaredCharset { "EUC-CN", 51936 },
    DeclaredCharset { "hz-gb-2312", 52936 },
    DeclaredCharset { "x-cp50227", 50227 },
    DeclaredCharset { "iso-2022-kr", 50225 },
    DeclaredCharset { "x-iscii-de", 57002 },
    DeclaredCharset { "x-iscii-be", 57003 },
    DeclaredCharset { "x-iscii-ta", 57004 },
    DeclaredCharset { "x-iscii-te", 57005 },
    DeclaredCharset { "x-iscii-as", 57006 },
    DeclaredCharset { "x-iscii-or", 57007 },
    DeclaredCharset { "x-iscii-ka", 57008 },
    DeclaredCharset { "x-iscii-ma", 57009 },
    DeclaredCharset { "x-iscii-gu", 57010 },
    DeclaredCharset { "x-iscii-pa", 57011 },
    // Further common declarations.
    DeclaredCharset { "utf8", 65001 },
    DeclaredCharset { "windows-1250", 1250 },
    DeclaredCharset { "windows-1251", 1251 },
    DeclaredCharset { "windows-1252", 1252 },
    DeclaredCharset { "windows-1253", 1253 },
    DeclaredCharset { "windows-1254", 1254 },
    DeclaredCharset { "windows-1255", 1255 },
    DeclaredCharset { "windows-1256", 1256 },
    DeclaredCharset { "windows-1257", 1257 },
    DeclaredCharset { "windows-1258", 1258 },
    DeclaredCharset { "latin1", 28591 },
    DeclaredCharset { "iso8859-1", 28591 },
    DeclaredCharset { "shift_jis", 932 },
    DeclaredCharset { "x-sjis", 932 },
    DeclaredCharset { "windows-31j", 932 },
    DeclaredCharset { "euc-jp", 51932 },
    DeclaredCharset { "iso-2022-jp", 50220 },
    DeclaredCharset { "gbk", 936 },
    DeclaredCharset { "gb18030", 54936 },
    DeclaredCharset { "big5", 950 },
    DeclaredCharset { "euc-kr", 51949 },
    DeclaredCharset { "ks_c_5601-1987", 949 },
    DeclaredCharset { "koi8-r", 20866 },
    DeclaredCharset { "koi8-u", 21866 },
    DeclaredCharset { "tis-620", 874 },
    DeclaredCharset { "windows-874", 874 },
    DeclaredCharset { "utf-16le", 1200 },
    DeclaredCharset { "utf-16be", 1201 },
    DeclaredCharset { "utf-16", 1200 },
};

struct IcuName
{
    int codePage;
    const char *name;
};

// Code page numbers and the ICU converters that decode them. ISO-8859-1 and US-ASCII are read as
// Windows-1252 and ISO-8859-9 as Windows-1254, as browsers do: pages that declare them use the
// extra characters of the Windows code pages. GB2312 is read as its superset GBK.
constexpr std::array kIcuNames {
    IcuName { 65001, "UTF-8" },
    IcuName { 20127, "windows-1252" },
    IcuName { 20936, "windows-936-2000" },
    IcuName { 28591, "windows-1252" },
    IcuName { 28592, "ISO-8859-2" },
    IcuName { 28593, "ISO-8859-3" },
    IcuName { 28594, "ISO-8859-4" },
    IcuName { 28595, "ISO-8859-5" },
    IcuName { 28596, "ISO-8859-6" },
    IcuName { 28597, "ISO-8859-7" },
    IcuName { 28598, "ISO-8859-8" },
    IcuName { 28599, "windows-1254" },
    IcuName { 28603, "ISO-8859-13" },
    IcuName { 28605, "ISO-8859-15" },
    IcuName { 51936, "windows-936-2000" },
    IcuName { 52936, "HZ" },
    IcuName { 50227, "ISO-2022-CN" },
    IcuName { 50225, "ISO-2022-KR" },
    IcuName { 57002, "x-iscii-de" },
    IcuName { 57003, "x-iscii-be" },
    IcuName { 57004, "x-iscii-ta" },
    IcuName { 57005, "x-iscii-te" },
    IcuName { 57006, "x-iscii-as" },
    IcuName { 57007, "x-iscii-or" },
    IcuName { 57008, "x-iscii-ka" },
    IcuName { 57009, "x-iscii-ma" },
    IcuName { 57010, "x-iscii-gu" },
    IcuName { 57011, "x-iscii-pa" },
    IcuName { 1250, "windows-1250" },
    IcuName { 1251, "windows-1251" },
    IcuName { 1252, "windows-1252" },
    IcuName { 1253, "windows-1253" },
    IcuName { 1254, "windows-1254" },
    IcuName { 1255, "windows-1255" },
    IcuName { 1256, "windows-1256" },
    IcuName { 1257, "windows-1257" },
    IcuName { 1258, "windows-1258" },
    IcuName { 874, "windows-874" },
    IcuName { 932, "windows-31j" },
    IcuName { 936, "windows-936-2000" },
    IcuName { 949, "windows-949" },
    IcuName { 950, "windows-950" },
    IcuName { 1200, "UTF-16LE" },
    IcuName { 1201, "UTF-16BE" },
    IcuName { 12000, "UTF-32LE" },
    IcuName { 12001, "UTF-32BE" },
    IcuName { 20866, "KOI8-R" },
    IcuName { 21866, "KOI8-U" },
    IcuName { 437, "IBM437" },
    IcuName { 850, "IBM850" },
    IcuName { 866, "IBM866" },
    IcuName { 10000, "macintosh" },
    IcuName { 50220, "ISO-2022-JP" },
    IcuName { 51932, "EUC-JP" },
    IcuName { 51949, "EUC-KR" },
    IcuName { 54936, "GB18030" },
};

bool IsCharsetNameChar(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
        || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
        || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-')
        || c == QLatin1Char('_') || c == QLatin1Char('.') || c == QLatin1Char(':');
}

// Opens the converter of a code page, or of UTF-8 when the code page has none. To-Unicode
// substitutes U+FFFD for bytes the code page does not define.
UConverter *OpenDecoder(int codePage, int *usedCodePage)
{
    UErrorCode status = U_ZERO_ERROR;
    const char *name = CodePageToIcuName(codePage);
    UConverter *converter = *name ? ucnv_open(name, &status) : nullptr;
    if (!converter || U_FAILURE(status)) {
        if (converter)
            ucnv_close(converter);
        status = U_ZERO_ERROR;
        converter = ucnv_open("UTF-8", &status);
        codePage = codepage::Utf8;
        if (U_FAILURE(status))
            return nullptr;
    }
    *usedCodePage = codePage;
    return converter;
}

// Decodes `bytes` with `converter` and appends the text to `out`. With `flush` an incomplete
// character at the end is substituted; otherwise the converter keeps it for the next call.
bool AppendDecoded(UConverter *converter, QByteArrayView bytes, bool flush, QString &out)
{
    // Converts straight into the text's own storage; resize() grows it geometrically, so a long
    // stream of chunks costs no copies beyond the growth.
    const char *source = bytes.data();
    const char *sourceLimit = source + bytes.size();
    const qsizetype originalSize = out.size();
    qsizetype written = originalSize;
    qsizetype room = bytes.size() + 16;
    UErrorCode status = U_ZERO_ERROR;
    do {
        out.resize(written + room);
        status = U_ZERO_ERROR;
        UChar *start = reinterpret_cast<UChar *>(out.data()) + written;
        UChar *target = start;
        ucnv_toUnicode(
            converter, &target, start + room, &source, sourceLimit, nullptr, flush, &status);
        written += target - start;
        room = std::max<qsizetype>(room, 64);
    } while (status == U_BUFFER_OVERFLOW_ERROR);
    if (U_FAILURE(status)) {
        out.truncate(originalSize);
        ucnv_reset(converter);
        return false;
    }
    out.truncate(written);
    return true;
}

// Qt's UTF-8 decoder is several times faster than ICU's; it carries an incomplete character
// over to the next chunk just the same.
class CUtf8Decoder : public QStringDecoder
{
public:
    CUtf8Decoder()
        : QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom)
    { }

    void Append(QByteArrayView bytes, QString &out)
    {
        const qsizetype originalSize = out.size();
        out.resize(originalSize + requiredSpace(bytes.size()));
        QChar *end = appendToBuffer(out.data() + originalSize, bytes);
        out.truncate(end - out.constData());
    }

    // An incomplete character left at the end of the stream becomes U+FFFD.
    void Finish(QString &out)
    {
        if (state.remainingChars > 0)
            out.append(QChar(QChar::ReplacementCharacter));
        resetState();
    }
};

bool IsWideCodePage(int codePage)
{
    return codePage == 1200 || codePage == 1201 || codePage == 12000 || codePage == 12001;
}

// The bytes before the first NUL byte. UTF-16 and UTF-32 have NUL bytes inside characters:
// their bytes are kept whole.
QByteArrayView UpToNul(QByteArrayView bytes, int codePage)
{
    if (IsWideCodePage(codePage))
        return bytes;
    const qsizetype nul = bytes.indexOf('\0');
    return nul < 0 ? bytes : bytes.first(nul);
}

} // namespace

int DetectCodePage(QStringView text)
{
    static const QLatin1StringView charsetMarker("charset=");
    // Names declared by every "charset=" marker (an opening quote is allowed), then the first
    // entry of the table that one of them names.
    QVarLengthArray<QStringView, 8> declared;
    qsizetype at = text.indexOf(charsetMarker, 0, Qt::CaseInsensitive);
    while (at >= 0) {
        qsizetype nameStart = at + charsetMarker.size();
        if (nameStart < text.size()
            && (text[nameStart] == QLatin1Char('"') || text[nameStart] == QLatin1Char('\'')))
            ++nameStart;
        qsizetype nameEnd = nameStart;
        while (nameEnd < text.size() && IsCharsetNameChar(text[nameEnd]))
            ++nameEnd;
        if (nameEnd > nameStart && declared.size() < 64)
            declared.append(text.sliced(nameStart, nameEnd - nameStart));
        at = text.indexOf(charsetMarker, nameEnd, Qt::CaseInsensitive);
    }
    if (text.contains(QLatin1StringView("encoding=\"UTF-8\""), Qt::CaseInsensitive))
        return codepage::Utf8;
    for (const DeclaredCharset &entry : kDeclaredCharsets) {
        for (const QStringView name : declared) {
            if (name.compare(QLatin1StringView(entry.name), Qt::CaseInsensitive) == 0)
                return entry.codePage;
        }
    }
    return codepage::None;
}

int DetectCodePage(QByteArrayView bytes)
{
    return DetectCodePage(QString::fromLatin1(bytes));
}

const char *CodePageToIcuName(int codePage)
{
    for (const IcuName &entry : kIcuNames) {
        if (entry.codePage == codePage)
            return entry.name;
    }
    return "";
}

bool DecodeBytes(int codePage, QByteArrayView bytes, QString *out)
{
    int usedCodePage = 0;
    UConverter *converter = OpenDecoder(codePage, &usedCodePage);
    if (!converter)
        return false;
    QString text;
    const bool ok = AppendDecoded(converter, UpToNul(bytes, usedCodePage), true, text);
    ucnv_close(converter);
    if (ok && out)
        *out = std::move(text);
    return ok;
}

struct CTextDecoder::State
{
    UConverter *converter = nullptr;
    int codePage = 0;
    std::optional<CUtf8Decoder> utf8;

    ~State()
    {
        if (converter)
            ucnv_close(converter);
    }
};

CTextDecoder::CTextDecoder(int codePage)
    : m_state(std::make_unique<State>())
{
    m_state->converter = OpenDecoder(codePage, &m_state->codePage);
    if (m_state->converter && m_state->codePage == codepage::Utf8)
        m_state->utf8.emplace();
}

CTextDecoder::~CTextDecoder() = default;

int CTextDecoder::CodePage() const
{
    return m_state->codePage;
}

bool CTextDecoder::Decode(QByteArrayView chunk, QString &out, bool stopAtNul)
{
    if (!m_state->converter)
        return false;
    const QByteArrayView bytes = stopAtNul ? UpToNul(chunk, m_state->codePage) : chunk;
    if (m_state->utf8) {
        m_state->utf8->Append(bytes, out);
        return true;
    }
    return AppendDecoded(m_state->converter, bytes, false, out);
}

bool CTextDecoder::Finish(QString &out)
{
    if (!m_state->converter)
        return false;
    if (m_state->utf8) {
        m_state->utf8->Finish(out);
        return true;
    }
    const bool ok = AppendDecoded(m_state->converter, QByteArrayView(), true, out);
    ucnv_reset(m_state->converter);
    return ok;
}

QByteArray ToAnsiBytes(const QString &text)
{
    UErrorCode status = U_ZERO_ERROR;
    UConverter *converter = ucnv_open("windows-1252", &status);
    if (!converter || U_FAILURE(status)) {
        if (converter)
            ucnv_close(converter);
        return {};
    }
    ucnv_setSubstChars(converter, "?", 1, &status);
    ucnv_setFallback(converter, false);
    // One byte per UTF-16 unit at most: a surrogate pair becomes one "?".
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char *target = bytes.data();
    const UChar *source = reinterpret_cast<const UChar *>(text.utf16());
    status = U_ZERO_ERROR;
    ucnv_fromUnicode(converter, &target, bytes.data() + bytes.size(), &source, source + text.size(),
        nullptr, true, &status);
    ucnv_close(converter);
    if (U_FAILURE(status))
        return {};
    bytes.truncate(target - bytes.data());
    return bytes;
}

} // namespace zv
