// PackedResults: the results of one stored lookup as a compact run of text ids.

#pragma once

#include <QByteArray>

#include <vector>

namespace zv {

// One result as the store keeps it: the ids of its URL and title texts.
struct PackedResult
{
    qint64 urlId = 0;
    qint64 titleId = 0;
};

// The results in rank order as unsigned LEB128 numbers, URL id then title id: about six bytes a
// result for the id ranges of a year's history. Ids must not be negative.
QByteArray PackResults(const std::vector<PackedResult> &results);
// Reads what PackResults wrote. False for a truncated or malformed run, a number over 63 bits,
// or more than `maxResults` results; `results` then holds what was read before the fault.
bool UnpackResults(
    const QByteArray &packed, std::vector<PackedResult> &results, size_t maxResults = 10000);

} // namespace zv
