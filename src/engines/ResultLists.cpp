/*
 * Clear and Append change every list of a struct together, which keeps the parallel lists in step.
 * An index therefore picks one whole entry, and Count can read the size of a single list.
 */
#include "engines/ResultLists.h"

namespace zv {

void SearchResults::Clear()
{
    urls.clear();
    titles.clear();
    snippets.clear();
}

void SearchResults::Append(const QString &url, const QString &title, const QString &snippet)
{
    urls.append(url);
    titles.append(title);
    snippets.append(snippet);
}

void AdResults::Clear()
{
    displayUrls.clear();
    landingUrls.clear();
    titles.clear();
    texts.clear();
}

void AdResults::Append(
    const QString &displayUrl, const QString &landingUrl, const QString &title, const QString &text)
{
    displayUrls.append(displayUrl);
    landingUrls.append(landingUrl);
    titles.append(title);
    texts.append(text);
}

} // namespace zv
