// Feeds arbitrary pages to the Google readers: the result count, the organic results and the ads.
// A reader must not crash, hang or throw, and its lists must stay of one length.
#include "engines/GoogleReaders.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString page = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));

    if (zv::ParseGoogleResultCount(page) < 0)
        __builtin_trap();

    zv::SearchResults results;
    const int count = zv::ParseGoogleResults(page, results);
    if (count != results.Count() || results.titles.size() != count
        || results.snippets.size() != count)
        __builtin_trap();
    // Results are kept only with an address.
    for (const QString &url : std::as_const(results.urls)) {
        if (url.isEmpty())
            __builtin_trap();
    }

    zv::AdResults ads;
    const int adCount = zv::ParseGoogleAds(page, ads);
    if (adCount != ads.Count() || ads.landingUrls.size() != adCount || ads.titles.size() != adCount
        || ads.texts.size() != adCount)
        __builtin_trap();

    (void)zv::WrapAdLine(page.left(80));
    return 0;
}
