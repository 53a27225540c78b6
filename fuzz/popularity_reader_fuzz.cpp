// Feeds arbitrary answers to the link-popularity readers (Blekko, Bing, Altavista, Alexa,
// PageRank) and the checksum of the PageRank query.
#include "engines/NumberText.h"
#include "engines/PopularityReaders.h"
#include "engines/PopularityUrls.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString page = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));

    // Counts may be any integer the page states (a sign is read), but never below -1 unless the
    // page wrote a negative number; the readers themselves must simply return.
    (void)zv::ParseBlekkoCount(page);
    (void)zv::ParseBingLinkCount(page);
    (void)zv::ParseAltavistaCount(page);
    (void)zv::TextToInt(page);
    if (zv::LeadingDigitsToInt(page) < 0)
        __builtin_trap();

    int links = 7;
    int rank = 7;
    if (!zv::ParseAlexaData(page, links, rank) && (links != 0 || rank != 0))
        __builtin_trap();

    const int pageRank = zv::ParsePageRankAnswer(page);
    if (pageRank < -1 || pageRank > 10)
        __builtin_trap();

    const QString checksum = zv::PageRankChecksum(page);
    if (checksum.size() < 3 || checksum.front() != QLatin1Char('7'))
        __builtin_trap();
    (void)zv::EscapeUrlBreakers(page, size % 2 == 0);
    return 0;
}
