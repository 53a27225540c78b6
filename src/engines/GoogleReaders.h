#pragma once

#include "engines/ResultLists.h"

#include <QString>

// Readers of Google result pages. Each knows several page layouts and tries them in a fixed
// order; a page that matches none gives 0 or no rows. They keep no state and never throw.
namespace zv {

// The result count the page states; 0 when no known form matches.
int ParseGoogleResultCount(const QString &page);

// The organic results in rank order. Clears `results` first; returns the number of results.
int ParseGoogleResults(const QString &page, SearchResults &results);

// The paid advertisements. Clears `ads` first; returns the number of ads.
int ParseGoogleAds(const QString &page, AdResults &ads);

// An ad text longer than 35 characters split into two lines at 35, or at the last blank among
// the first 35 characters when the 35th is a letter or digit and that blank stands at 25 or later.
QString WrapAdLine(const QString &text);

} // namespace zv
