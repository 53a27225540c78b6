/*
 * Checks the code-page helpers. DetectCodePage maps a charset declaration, in text or in raw
 * bytes, to a number. DecodeBytes turns a whole buffer into a QString with that number.
 * CTextDecoder does the same over chunks and carries an incomplete character into the next call.
 * ToAnsiBytes writes a QString back as Windows-1252 bytes. A number with no converter, or zero, is
 * expected to decode as UTF-8, so a failed detection still gives readable text.
 */
#include "page/CodePages.h"

#include <gtest/gtest.h>

using namespace zv;

namespace {

// Builds expected text from UTF-8 escapes, so the tests do not depend on the encoding of this
// source file.
QString U(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Wraps DecodeBytes for cases that must succeed and streams the code page into the failure
// message.
QString Decoded(int codePage, const QByteArray &bytes)
{
    // A non-empty starting value: a call that returned true without writing its output fails the
    // comparison instead of passing by chance.
    QString text = QStringLiteral("unset");
    EXPECT_TRUE(DecodeBytes(codePage, bytes, &text)) << codePage;
    return text;
}

} // namespace

// The expected number comes from the first table entry found anywhere in the text. The iso-8859-1
// ... utf-8 case gives 65001 because the table, not the text, decides the order.
TEST(DetectCodePage, TakesTheFirstEntryOfTheTableThatIsDeclared)
{
    const std::pair<const char *, int> cases[] = {
        { "Content-Type: text/html; charset=UTF-8\r\n", 65001 },
        { "<?xml version=\"1.0\" encoding=\"utf-8\"?>", 65001 },
        { "<meta charset=\"utf-8\">", 65001 },
        { "charset=us-ascii", 20127 },
        { "charset=USASCII", 20127 },
        { "charset=gb2312", 20936 },
        { "charset=ISO-8859-15", 28605 },
        { "CHARSET=iso-8859-15", 28605 },
        { "charset=iso-8859-13", 28603 },
        { "charset=iso-8859-1", 28591 },
        { "charset=ISO-8859-2;", 28592 },
        { "charset=ISO-8859-9", 28599 },
        { "charset=iso-8859-11", 0 }, // not a prefix match
        { "charset=euc-cn", 51936 },
        { "charset=HZ-GB-2312", 52936 },
        { "charset=x-cp50227", 50227 },
        { "charset=iso-2022-kr", 50225 },
        { "charset=x-iscii-de", 57002 },
        { "charset=x-iscii-be", 57003 },
        { "charset=x-iscii-as", 57006 },
        { "charset=x-iscii-pa", 57011 },
        { "charset=iso-8859-1 ... charset=utf-8", 65001 }, // table order, not text order
        { "charset=windows-1251", 1251 },
        { "charset='Shift_JIS'", 932 },
        { "text/html", 0 },
        { "charset=", 0 },
        { "", 0 },
    };
    // The cases also cover mixed-case names such as CHARSET and ISO, a trailing semicolon and
    // single quotes. Text with no declaration, a bare charset= and empty text all give 0.
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(DetectCodePage(U(text)), expected) << text;
    // The byte-view overload reads the declaration from bytes that have not been decoded, here
    // inside a meta content attribute.
    EXPECT_EQ(
        DetectCodePage(QByteArrayView("<meta content=\"text/html; charset=GB2312\">")), 20936);
    // Bytes after charset= that form no known name give 0 rather than a guess.
    EXPECT_EQ(DetectCodePage(QByteArrayView("charset=\xFF\xFE")), 0);
}

TEST(DecodeBytes, DecodesWithTheCodePage)
{
    EXPECT_EQ(Decoded(65001,
                  QByteArray("Gr\xC3\xBC\xC3\x9F"
                             "e \xE2\x82\xAC")),
        U("Gr\xC3\xBC\xC3\x9F"
          "e \xE2\x82\xAC"));
    // Single-byte pages map each byte through their own table, so bytes above 0x7F become
    // characters of more than one UTF-8 byte.
    EXPECT_EQ(Decoded(1252, QByteArray("\x80\xE9\x93q\x94")),
        U("\xE2\x82\xAC\xC3\xA9\xE2\x80\x9Cq\xE2\x80\x9D"));
    // Because this number uses the Windows-1252 table, bytes in the 0x80 to 0x9F range become
    // printable quotes rather than control codes.
    EXPECT_EQ(Decoded(28591,
                  QByteArray("\x93"
                             "caf\xE9\x94")), // read as Windows-1252
        U("\xE2\x80\x9C"
          "caf\xC3\xA9\xE2\x80\x9D"));
    EXPECT_EQ(Decoded(28592, QByteArray("\xB1\xE6\xB3")), U("\xC4\x85\xC4\x87\xC5\x82"));
    EXPECT_EQ(Decoded(28605, QByteArray("\xA4")), U("\xE2\x82\xAC"));
    EXPECT_EQ(Decoded(20936, QByteArray("\xD6\xD0\xCE\xC4")), U("\xE4\xB8\xAD\xE6\x96\x87"));
    EXPECT_EQ(Decoded(1251, QByteArray("\xCF\xF0\xE8")), U("\xD0\x9F\xD1\x80\xD0\xB8"));
    // The explicit length keeps the zero bytes. Built from the literal alone, the QByteArray would
    // stop at the first zero.
    EXPECT_EQ(Decoded(1200, QByteArray("a\0b\0", 4)), QStringLiteral("ab"));
}

TEST(DecodeBytes, FallsBackToUtf8AndSubstitutesBadBytes)
{
    const QByteArray utf8("caf\xC3\xA9");
    EXPECT_EQ(Decoded(12345, utf8), U("caf\xC3\xA9")); // no converter for that number
    // Zero, which DetectCodePage returns when nothing is declared, decodes as UTF-8 too.
    EXPECT_EQ(Decoded(0, utf8), U("caf\xC3\xA9"));
    // A byte that cannot start a character and a lead byte cut off at the end each become one
    // replacement character, and the call still succeeds.
    EXPECT_EQ(Decoded(65001,
                  QByteArray("a\xFF"
                             "b\xC3")),
        U("a\xEF\xBF\xBD"
          "b\xEF\xBF\xBD"));
    EXPECT_EQ(Decoded(65001, QByteArray("ab\0cd", 5)), QStringLiteral("ab")); // up to the NUL
    // An empty buffer succeeds and replaces the starting value with empty text.
    EXPECT_EQ(Decoded(65001, QByteArray()), QString());
    // A null output pointer is accepted, and the call still reports success.
    EXPECT_TRUE(DecodeBytes(65001, QByteArray("x"), nullptr));
}

// Tries every split point from 0 to the full length, on characters of several byte lengths. Each
// byte of every character is therefore at some point the last byte of the first chunk.
TEST(CTextDecoder, CarriesASplitCharacterToTheNextChunk)
{
    const QString text = U("a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80z");
    const QByteArray bytes = text.toUtf8();
    for (qsizetype split = 0; split <= bytes.size(); ++split) {
        CTextDecoder decoder(65001);
        QString out;
        // Decode appends to out rather than replacing it, so both calls and Finish together build
        // the whole text.
        ASSERT_TRUE(decoder.Decode(bytes.first(split), out));
        ASSERT_TRUE(decoder.Decode(bytes.sliced(split), out));
        ASSERT_TRUE(decoder.Finish(out));
        EXPECT_EQ(out, text) << "split at " << split;
    }
}

// Decodes each buffer whole with DecodeBytes, then again in chunks of 1, 3 and 2048 bytes. The
// chunked result must equal the whole one for UTF-8, a multi-byte page and a 16-bit page.
TEST(CTextDecoder, DecodesAStreamInChunksLikeTheWholeText)
{
    QString text;
    for (int i = 0; i < 700; ++i)
        text += U("x\xC3\xBC\xE4\xB8\xAD\xF0\x9F\x98\x80");
    struct Case
    {
        int codePage;
        QByteArray bytes;
    };
    const QString chinese = U("\xE4\xB8\xAD\xE6\x96\x87 ").repeated(1500);
    // The 16-bit case takes the in-memory UTF-16 code units of the text, two bytes each.
    const Case cases[] = {
        { 65001, text.toUtf8() },
        { 936, QByteArray("\xD6\xD0\xCE\xC4 ").repeated(1500) },
        { 1200, QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2) },
    };
    for (const Case &c : cases) {
        QString whole;
        ASSERT_TRUE(DecodeBytes(c.codePage, c.bytes, &whole));
        for (const qsizetype chunkSize : { qsizetype(1), qsizetype(3), qsizetype(2048) }) {
            CTextDecoder decoder(c.codePage);
            EXPECT_EQ(decoder.CodePage(), c.codePage);
            QString out;
            for (qsizetype at = 0; at < c.bytes.size(); at += chunkSize)
                ASSERT_TRUE(decoder.Decode(
                    c.bytes.sliced(at, std::min(chunkSize, c.bytes.size() - at)), out));
            ASSERT_TRUE(decoder.Finish(out));
            EXPECT_EQ(out, whole) << c.codePage << " in chunks of " << chunkSize;
        }
        // For 936 the whole decode is also compared with known text, so the chunked runs cannot
        // merely agree with a wrong whole decode.
        if (c.codePage == 936) {
            EXPECT_EQ(whole, chinese);
        }
    }
}

// 4242 has no converter, so the decoder reports 65001 and decodes as UTF-8.
TEST(CTextDecoder, FinishSubstitutesAnIncompleteCharacterAndFallsBack)
{
    CTextDecoder decoder(4242);
    EXPECT_EQ(decoder.CodePage(), 65001);
    QString out;
    // The incomplete character at the end is held back, and only "ok" is appended.
    ASSERT_TRUE(decoder.Decode(QByteArray("ok\xE4\xB8"), out));
    EXPECT_EQ(out, QStringLiteral("ok"));
    // Finish turns the held bytes into one replacement character.
    ASSERT_TRUE(decoder.Finish(out));
    EXPECT_EQ(out, U("ok\xEF\xBF\xBD"));

    // After Finish the decoder starts a new stream.
    out.clear();
    ASSERT_TRUE(decoder.Decode(QByteArray("x\0\xE4", 3), out)); // stops at the NUL
    // The third argument is false here. The text ends with "x" and two replacement characters for
    // the bytes after the NUL.
    ASSERT_TRUE(decoder.Decode(QByteArray("\xB8\xAD"), out, false));
    ASSERT_TRUE(decoder.Finish(out));
    EXPECT_EQ(out, U("x\xEF\xBF\xBD\xEF\xBF\xBD"));
}

// Characters that Windows-1252 has map to their byte. Every other character becomes one question
// mark, including a character outside 16 bits and each unpaired surrogate.
TEST(ToAnsiBytes, WritesWindows1252WithQuestionMarks)
{
    EXPECT_EQ(ToAnsiBytes(U("Gr\xC3\xBC\xC3\x9F"
                            "e \xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D")),
        QByteArray("Gr\xFC\xDF"
                   "e \x80 \x93q\x94"));
    EXPECT_EQ(ToAnsiBytes(U("\xE4\xB8\xAD \xC4\x81")), QByteArray("? ?")); // no best fit
    EXPECT_EQ(ToAnsiBytes(U("\xF0\x9F\x98\x80")), QByteArray("?"));
    QString lone = QStringLiteral("a");
    lone.append(QChar(0xD800)).append(QStringLiteral("b")).append(QChar(0xDC00));
    EXPECT_EQ(ToAnsiBytes(lone), QByteArray("a?b?"));
    // Empty input gives empty bytes.
    EXPECT_EQ(ToAnsiBytes(QString()), QByteArray());
    const QByteArray bytes = ToAnsiBytes(QStringLiteral("abc"));
    // Reads one byte past size(). QByteArray keeps a zero after its data, and this check requires
    // that zero to be there.
    EXPECT_EQ(bytes.constData()[bytes.size()], '\0'); // NUL-terminated for the PDF library
}
