#include "engines/StoredPage.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zv;

namespace {

TEST(StoredPage, DecodesLikeABodyWithoutDeclaredCharset)
{
    // UTF-8 without declaration.
    EXPECT_EQ(DecodeStoredPage(QByteArray("Gr\xC3\xBC\xC3\x9F"
                                          "e")),
        QStringLiteral("Grüße"));
    // A charset declared in the first 2048 bytes.
    EXPECT_EQ(DecodeStoredPage(QByteArray("<meta charset=ISO-8859-1>caf\xE9")),
        QStringLiteral("<meta charset=ISO-8859-1>café"));
    // A declaration beyond the first chunk does not count.
    const QByteArray late = QByteArray(2100, ' ') + "charset=ISO-8859-1 \xC3\xA9";
    EXPECT_TRUE(DecodeStoredPage(late).endsWith(QStringLiteral(" é")));
    // A character that the 2048-byte boundary splits is decoded whole.
    const QString split = DecodeStoredPage(QByteArray(2047, 'a') + "\xED\x95\x9C\xEA\xB8\x80");
    EXPECT_EQ(split, QString(2047, QLatin1Char('a')) + QStringLiteral("\uD55C\uAE00"));
    // UTF-16 with a byte-order mark, both byte orders.
    const QString text = QStringLiteral("Résultats");
    QByteArray le("\xFF\xFE");
    QByteArray be("\xFE\xFF");
    for (const QChar c : text) {
        le.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
        be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    }
    EXPECT_EQ(DecodeStoredPage(le), text);
    EXPECT_EQ(DecodeStoredPage(be), text);
    EXPECT_EQ(DecodeStoredPage(QByteArray()), QString());
}

TEST(StoredPage, ReadsTrimmedTextAndReportsMissingFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("page.html"));
    ASSERT_TRUE(zvtest::WriteFileBytes(path, QByteArray("\r\n  Rank_1:1:9 \n")));
    QString text;
    QString error;
    ASSERT_TRUE(ReadStoredPage(path, &text, &error));
    EXPECT_EQ(text, QStringLiteral("Rank_1:1:9"));
    EXPECT_FALSE(ReadStoredPage(dir.filePath(QStringLiteral("missing")), &text, &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
