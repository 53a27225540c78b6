#pragma once

#include "engines/ResultLists.h"

#include <QString>

// Readers of Yahoo and Bing result pages. Markers are found without regard to case. Both append
// to `results` (they do not clear it) and return the number of results appended; a page they
// cannot read gives 0. They keep no state and never throw.
namespace zv {

int ParseYahooResults(const QString &page, SearchResults &results);

// Reads the page as the RSS feed the Bing query asks for; only a feed without items is read as
// an HTML result page.
int ParseBingResults(const QString &page, SearchResults &results);

} // namespace zv
