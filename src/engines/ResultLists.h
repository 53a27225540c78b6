#pragma once

#include <QStringList>

// What the result-page readers deliver. The position of an entry in the lists (from 1) is its
// rank on the page; the lists of one struct always have the same length.
namespace zv {

struct SearchResults
{
    QStringList urls;
    QStringList titles;
    QStringList snippets;

    qsizetype Count() const { return urls.size(); }
    void Clear();
    void Append(const QString &url, const QString &title, const QString &snippet);
};

struct AdResults
{
    QStringList displayUrls;
    QStringList landingUrls;
    QStringList titles;
    QStringList texts;

    qsizetype Count() const { return displayUrls.size(); }
    void Clear();
    void Append(const QString &displayUrl, const QString &landingUrl, const QString &title,
        const QString &text);
};

} // namespace zv
