#pragma once

#include <QString>
#include <QStringList>

#include <array>

// Keyword suggestions: recurring phrases of the result titles and snippets.
namespace zv {

class CGenericTableData;
class CSearchResultTableData;

// Adds the words of the title and the snippet (in title case) to the 1-word list and their runs
// of 2 and 3 words (4 words for the title only) to the longer lists, leaving out runs that repeat
// a word.
void CollectPhrases(
    std::array<QStringList, 4> &phrases, const QString &title, const QString &snippet);

// Groups each phrase list of at least as many words as the keyword (ignoring case) and appends
// every phrase that occurred at least twice, has more than one word or occurred more than 100
// times, and brings in no stop word, to the suggestion table. Stores the cache text
// ("phrase|frequency*" per suggestion) in the keyword's "Keyword Suggestions" cell and returns it.
QString BuildSuggestions(CSearchResultTableData &results, const QString &keyword);

// Appends the suggestions of a cache text to the table; pieces without a usable "|" are skipped.
void LoadSuggestions(CGenericTableData &suggestions, const QString &cache);

// Sorts the suggestions by "Frequency" (highest first) and numbers them in "Rank" from 1.
void RankSuggestions(CGenericTableData &suggestions);

} // namespace zv
