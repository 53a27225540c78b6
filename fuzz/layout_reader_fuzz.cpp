// Feeds arbitrary pages to the readers of today's result-page layouts, the page classification
// and the markup pieces they share. Each reader clears its lists and returns their length.
#include "data/EngineNames.h"
#include "engines/LayoutReaders.h"
#include "engines/MarkupPieces.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString page = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));

    for (const zv::ResultLayout &layout : zv::ResultLayouts()) {
        zv::SearchResults results;
        // A seeded row shows whether a reader clears its lists. If it appended instead,
        // results.Count() would be one more than the returned count.
        results.Append(QStringLiteral("u"), QStringLiteral("t"), QStringLiteral("s"));
        const int count = layout.read(page, results);
        if (count != results.Count() || results.titles.size() != count
            || results.snippets.size() != count)
            __builtin_trap();
        // Every address a layout keeps must start with "http".
        for (const QString &url : std::as_const(results.urls)) {
            if (!url.startsWith(QStringLiteral("http")))
                __builtin_trap();
        }
    }
    zv::AdResults ads;
    if (zv::ReadGoogleTextAds(page, ads) != ads.Count() || ads.texts.size() != ads.Count())
        __builtin_trap();
    // One AdResults object is reused for every engine, so the count checks also show that each
    // reader replaces what the previous reader left.
    for (int engine = 0; engine < zv::kEngineCount; ++engine) {
        if (zv::ReadEngineAds(engine, page, ads) != ads.Count()
            || ads.landingUrls.size() != ads.Count() || ads.titles.size() != ads.Count())
            __builtin_trap();
        const zv::ResultPageReading reading = zv::ReadResultPage(engine, page);
        // A page reads as Results exactly when it yielded at least one result.
        if ((reading.results.Count() > 0) != (reading.status == zv::PageStatus::Results))
            __builtin_trap();
        if (zv::ReadStatedResultCount(engine, page) < 0)
            __builtin_trap();
    }
    // Only crashes and hangs matter for these two calls; their results are discarded.
    zv::markup::LongestTextRun(page);
    zv::markup::UnwrapResultLink(page);
    if (zv::markup::LargestGroupedNumber(page) < 0)
        __builtin_trap();
    return 0;
}
