#pragma once

#include <QString>

// Readers of the link-popularity answers. They take the answer content as the lookup hands it
// over (the body trimmed, or a failed request's error line), keep no state and never throw.
// A count is 0 or more; -1 means the answer gave no readable figure.
namespace zv {

// Blekko's "1 - 10 of 12K results" count; "K" and "M" multiply by a thousand and a million.
int ParseBlekkoCount(const QString &page);

// Bing's "... 1,230 results</span>" count; 0 for the no-results phrases.
int ParseBingLinkCount(const QString &page);

// Altavista's "AltaVista found 2,345 results" count and its later forms.
int ParseAltavistaCount(const QString &page);

// Alexa's XML answer: the inbound-link count and the traffic rank (0 when the element is
// missing). True when any of the link count, the rank or a creation date was found.
bool ParseAlexaData(const QString &page, int &links, int &rank);

// The PageRank service's answer ("Rank_1:1:9"): the number after the last ":" when the answer
// contains "Rank_1" and that number is 0 to 10; otherwise -1.
int ParsePageRankAnswer(const QString &content);

} // namespace zv
