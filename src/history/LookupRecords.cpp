/*
 * Turns stored result pages into rank-history records. MakeLookupRecord reads one page through its
 * engine's layout reader. SeedLookupRecords walks the keyword table and makes one record per
 * engine page that has a valid stamp. It gives each record a uid made from the keyword, engine and
 * stamp time, and sorts the records by time.
 */
#include "history/LookupRecords.h"

#include "data/EngineNames.h"
#include "data/SearchResultTableData.h"
#include "data/Stamps.h"
#include "engines/LayoutReaders.h"

#include <QCryptographicHash>

#include <algorithm>

namespace zv {

LookupRecord MakeLookupRecord(const QString &keyword, int engine, const QString &region,
    const QString &page, const QString &status, const QDateTime &time)
{
    LookupRecord record;
    record.time = time.toUTC();
    record.engine = engine;
    record.keyword = keyword;
    record.region = region;
    record.status = status;
    // An engine outside 0..kEngineCount leaves urls, titles and shown empty or zero and keeps the
    // status given, so depth comes out as 0.
    if (engine >= 0 && engine < kEngineCount) {
        const ResultPageReading reading = ReadResultPage(engine, page);
        record.urls = reading.results.urls;
        record.titles = reading.results.titles;
        // For kYahoo the stated count is not read, and shown stays 0.
        record.shown = engine == kYahoo ? 0 : ReadStatedResultCount(engine, page);
        // A status passed in is kept; only an empty one is replaced by the name of the reader's
        // page status.
        if (record.status.isEmpty())
            record.status = PageStatusName(reading.status);
    }
    record.depth = int(record.urls.size());
    return record;
}

std::vector<LookupRecord> SeedLookupRecords(
    const CSearchResultTableData &keywords, const QString &region)
{
    std::vector<LookupRecord> records;
    const int rows = keywords.GetRowCount();
    for (int row = 0; row < rows; ++row) {
        const QString keyword = keywords.GetText(row, CSearchResultTableData::KeywordColumn());
        if (keyword.trimmed().isEmpty())
            continue;
        for (int engine = 0; engine < kEngineCount; ++engine) {
            QString name = EngineName(engine);
            CGenericData stamp = keywords.GetValue(row, LookupAtColumn(name));
            // When the kBing columns have no valid stamp, the legacy Bing name's columns are
            // tried. The stamp and page then come from those columns, while the status is still
            // read from the column of EngineName(engine).
            if (engine == kBing && !IsValidStamp(stamp)) {
                name = LegacyBingName();
                stamp = keywords.GetValue(row, LookupAtColumn(name));
            }
            if (!IsValidStamp(stamp))
                continue;
            const QDateTime time = stamp.ToDateTime();
            LookupRecord record
                = MakeLookupRecord(keyword, engine, region, keywords.GetText(row, DataColumn(name)),
                    keywords.GetText(row, StatusColumn(EngineName(engine))), time);
            // Lowercasing the keyword means two case spellings of one keyword share a uid. For
            // example, "Shoes", engine 0 and time 1700000000000 ms give the text
            // "shoes\n0\n1700000000000", whose SHA-256 hex is cut to 32 characters and prefixed
            // with "seed-".
            const QByteArray identity = QStringLiteral("%1\n%2\n%3")
                                            .arg(keyword.toLower())
                                            .arg(engine)
                                            .arg(record.time.toMSecsSinceEpoch())
                                            .toUtf8();
            record.uid = QStringLiteral("seed-")
                + QString::fromLatin1(QCryptographicHash::hash(identity, QCryptographicHash::Sha256)
                                          .toHex()
                                          .left(32));
            records.push_back(std::move(record));
        }
    }
    // The sort is stable, so lookups with equal times keep table order: by row, then by engine.
    std::stable_sort(records.begin(), records.end(),
        [](const LookupRecord &a, const LookupRecord &b) { return a.time < b.time; });
    return records;
}

} // namespace zv
