#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// Words, phrases and string lists.
namespace zv {

// The stop-word list: every stop word enclosed by single spaces.
const QString &StopWordList();

// The first character and every character after a space in upper case, all others lower case.
QString ToTitleCase(const QString &text);
// The same written into `out`, whose memory is reused when it is large enough.
void ToTitleCase(QStringView text, QString &out);

// Number of words of the trimmed text, counted over its first 256 characters; 0 for an empty
// text.
int CountWords(const QString &text);

// True when two of the pieces of `phrase` (split at CR, LF, TAB, ";", "," and space) are equal
// ignoring case.
bool HasRepeatedWord(const QString &phrase);

// True when a word of `phrase` that is not a word of `keyword` (ignoring case) is a stop word.
bool IsStopPhrase(const QString &phrase, const QString &keyword);

// True when the word, case-folded, is one of the stop words (a word holds no space).
bool IsStopWord(QStringView word);

// Index of the first element equal to `text` ignoring case, or -1.
int FindInList(const QStringList &list, const QString &text);

// Index of the first element containing `text` ignoring case, or -1 (always -1 for "").
int FindContaining(const QStringList &list, const QString &text);

// Sorts ignoring case, A to Z or Z to A (stable).
void SortList(QStringList &list, bool ascending);

// Sorts A to Z ignoring case and drops each element equal to its successor ignoring case;
// returns the new size.
int SortUnique(QStringList &list);

// Sorts by number of characters, shortest or longest first (stable).
void SortByLength(QStringList &list, bool ascending);

} // namespace zv
