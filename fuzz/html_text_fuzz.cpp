// Feeds arbitrary bytes to the HTML and link helpers: HtmlToText, DecodeEntities, ResolveLink,
// plus the decoding of bytes with a code page the input picks.
#include "page/CodePages.h"
#include "page/TextUtils.h"
#include "page/UrlUtils.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    static const int codePages[] = { 0, 65001, 1252, 28592, 20936, 936, 932, 1200, 52936, 50225 };
    const int codePage = codePages[data[0] % (sizeof(codePages) / sizeof(codePages[0]))];
    const QByteArrayView bytes(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));

    QString text;
    if (!zv::DecodeBytes(codePage, bytes, &text))
        return 0;
    // Also read the raw UTF-16 units, lone surrogates included.
    const QString units(reinterpret_cast<const QChar *>(bytes.data()), bytes.size() / 2);

    for (const QString &input : { text, units }) {
        const QString plain = zv::HtmlToText(input);
        if (plain.contains(QLatin1StringView("\r\n\r\n")) || plain != plain.trimmed())
            __builtin_trap();
        (void)zv::DecodeEntities(input, true);

        // The first line is the page URL, the rest the link.
        const qsizetype newline = input.indexOf(QLatin1Char('\n'));
        QString pageUrl = newline < 0 ? QString() : input.left(newline);
        const QString link = newline < 0 ? input : input.mid(newline + 1);
        zv::ResolveLink(link, data[0] & 1, data[0] & 2, pageUrl);

        QStringList pieces;
        zv::AllTextsBetween(input, QStringLiteral("<a"), QStringLiteral("</a>"), pieces);
        (void)zv::RemoveRegions(input, QStringLiteral("< "), QStringLiteral(">"));
    }
    return 0;
}
