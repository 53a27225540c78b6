// Feeds arbitrary pages to the Yahoo and Bing readers (RSS and HTML). They append to the lists
// they are given and return how many results they appended.
#include "engines/YahooBingReaders.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString page = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));

    zv::SearchResults results;
    results.Append(QStringLiteral("u"), QStringLiteral("t"), QStringLiteral("s"));
    const int yahoo = zv::ParseYahooResults(page, results);
    if (yahoo < 0 || results.Count() != 1 + yahoo)
        __builtin_trap();
    const int bing = zv::ParseBingResults(page, results);
    if (bing < 0 || results.Count() != 1 + yahoo + bing || results.titles.size() != results.Count()
        || results.snippets.size() != results.Count())
        __builtin_trap();
    return 0;
}
