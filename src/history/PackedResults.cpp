/*
 * Packs each result's URL id and title id as unsigned LEB128 numbers and reads them back, bounding
 * the result count and the size of each number.
 */
#include "history/PackedResults.h"

namespace zv {

namespace {

// Takes seven bits a byte, low bits first, and sets the high bit while more bytes follow. For
// example, 300 gives 0xAC 0x02, and 0 gives the single byte 0x00.
void AppendNumber(QByteArray &out, quint64 value)
{
    do {
        char byte = char(value & 0x7f);
        value >>= 7;
        if (value)
            byte = char(byte | 0x80);
        out.append(byte);
    } while (value);
}

bool ReadNumber(const QByteArray &in, qsizetype &pos, qint64 &value)
{
    quint64 result = 0;
    // Reads at most nine bytes (shifts 0 to 56). It fails on input that ends mid-number or on a
    // ninth byte that still has its high bit set.
    for (int shift = 0; shift < 63; shift += 7) {
        if (pos >= in.size())
            return false;
        const auto byte = quint8(in.at(pos++));
        result |= quint64(byte & 0x7f) << shift;
        if (!(byte & 0x80)) {
            if (result > quint64(std::numeric_limits<qint64>::max()))
                return false;
            value = qint64(result);
            return true;
        }
    }
    return false;
}

} // namespace

QByteArray PackResults(const std::vector<PackedResult> &results)
{
    QByteArray out;
    out.reserve(qsizetype(results.size() * 6));
    for (const PackedResult &result : results) {
        // A negative id is written as 0.
        AppendNumber(out, quint64(std::max<qint64>(result.urlId, 0)));
        AppendNumber(out, quint64(std::max<qint64>(result.titleId, 0)));
    }
    return out;
}

bool UnpackResults(const QByteArray &packed, std::vector<PackedResult> &results, size_t maxResults)
{
    results.clear();
    qsizetype pos = 0;
    while (pos < packed.size()) {
        // The check runs before each result, so a run longer than maxResults fails with exactly
        // maxResults results read.
        if (results.size() >= maxResults)
            return false;
        PackedResult result;
        // A URL id without a following title id counts as a truncated run.
        if (!ReadNumber(packed, pos, result.urlId) || !ReadNumber(packed, pos, result.titleId))
            return false;
        results.push_back(result);
    }
    return true;
}

} // namespace zv
