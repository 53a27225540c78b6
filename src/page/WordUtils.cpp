/*
 * Word and list helpers over Qt strings: stop-word tests, title casing, word counts, repeated-word
 * checks, case-insensitive search and sorting of string lists. The stop words come from one
 * space-delimited literal, read once into a case-folded set and from that set into a sorted
 * vector. IsStopPhrase and the non-ASCII path of IsStopWord look words up in the set, while the
 * ASCII path of IsStopWord binary-searches the vector using a stack buffer. SortUnique builds on
 * SortList, and both order elements the same way, ignoring case.
 */
#include "page/WordUtils.h"

#include "page/TextUtils.h"

#include <QSet>

#include <algorithm>
#include <vector>

namespace zv {

namespace {

constexpr QChar kSpace = QLatin1Char(' ');

// The stop words, case-folded, for lookups; a word is a stop word when " word " occurs in the
// list ignoring case, and no word contains a space, so a set gives the same answer.
const QSet<QString> &StopWordSet()
{
    // Built on first use; a function-local static is initialised once, even when several threads
    // call in.
    static const QSet<QString> words = [] {
        QSet<QString> set;
        for (const QString &word : SplitWords(StopWordList()))
            set.insert(word.toCaseFolded());
        return set;
    }();
    return words;
}

// The same words sorted, for look-ups by a view without making a string.
const std::vector<QString> &SortedStopWords()
{
    static const std::vector<QString> words = [] {
        // Sorted with QString's operator<, by UTF-16 code unit, which is the order
        // QStringView::compare uses in the binary search of IsStopWord; any other order would make
        // lower_bound miss words.
        std::vector<QString> sorted(StopWordSet().cbegin(), StopWordSet().cend());
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    }();
    return words;
}

bool LessIgnoringCase(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

} // namespace

const QString &StopWordList()
{
    static const QString list = QStringLiteral(
        " while more said similar cached per _ co inc edu including I'm than says reported based"
        " com net org 000 why llc us into let's 's s' 't 00 don't their his them they have ltd"
        " doesn't does its too im en und la de at where how can from so will was any did be has"
        " that this my you with our your get want we up if all not as also do no me only in an is"
        " for are the but i or to and of it he she her his on \u2022 by 0 1 2 3 4 5 6 7 8 9 a b c"
        " d e f g h i j k l m n o p q r s t u v w x y z $ ");
    return list;
}

void ToTitleCase(QStringView text, QString &out)
{
    out.resize(0);
    out.reserve(text.size());
    // Starts true so the first character is upper-cased, and is set again after each character.
    // Only U+0020 turns it on, so a tab or line break leaves the next word lower case. Example:
    // "hello wORLD" gives "Hello World".
    bool upper = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A surrogate pair is mapped as one code point, so letters outside the BMP change case
        // too; a lone surrogate takes the per-unit branch.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            const char32_t code = QChar::surrogateToUcs4(c, text.at(i + 1));
            const char32_t mapped = upper ? QChar::toUpper(code) : QChar::toLower(code);
            out.append(QChar::fromUcs4(mapped));
            ++i;
        } else {
            out.append(upper ? c.toUpper() : c.toLower());
        }
        upper = c == kSpace;
    }
}

QString ToTitleCase(const QString &text)
{
    QString result;
    ToTitleCase(text, result);
    return result;
}

int CountWords(const QString &text)
{
    // Trimming first means the text neither starts nor ends with whitespace, which lets the count
    // start at 1 and look only at spaces inside.
    const QString trimmed = text.trimmed().left(256);
    if (trimmed.isEmpty())
        return 0;
    int count = 1;
    // A word starts at each space followed by a non-space; i stops at size-2 so that i+1 stays in
    // range. Example: "a  b c" counts 1 plus the spaces at 2 and 4, giving 3.
    for (qsizetype i = 1; i <= trimmed.size() - 2; ++i) {
        if (trimmed.at(i) == kSpace && trimmed.at(i + 1) != kSpace)
            ++count;
    }
    return count;
}

bool HasRepeatedWord(const QString &phrase)
{
    // Phrases are a few words long: compare the pieces pairwise without allocating; long texts
    // go through a set of case-folded pieces instead.
    constexpr qsizetype kPairwiseLimit = 16;
    QStringView pieces[kPairwiseLimit];
    qsizetype count = 0;
    const QStringView text(phrase);
    const auto isSeparator = [](QChar c) {
        return c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t')
            || c == QLatin1Char(';') || c == QLatin1Char(',') || c == QLatin1Char(' ');
    };
    qsizetype start = 0;
    // Runs one step past the end so the last piece is closed like the others; the i > start test
    // skips the empty pieces between adjacent separators.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isSeparator(text.at(i)))
            continue;
        if (i > start) {
            const QStringView piece = text.mid(start, i - start);
            // A 17th piece means the pairwise array is full, so the whole phrase is checked again
            // from the start through SplitText and a set of case-folded words.
            if (count == kPairwiseLimit) {
                QSet<QString> seen;
                for (const QString &word : SplitText(phrase, QStringLiteral("\r\n\t;, "))) {
                    const QString folded = word.toCaseFolded();
                    if (seen.contains(folded))
                        return true;
                    seen.insert(folded);
                }
                return false;
            }
            for (qsizetype j = 0; j < count; ++j) {
                if (pieces[j].compare(piece, Qt::CaseInsensitive) == 0)
                    return true;
            }
            pieces[count++] = piece;
        }
        start = i + 1;
    }
    return false;
}

bool IsStopPhrase(const QString &phrase, const QString &keyword)
{
    const QStringList phraseWords = SplitWords(phrase);
    const QStringList keywordWords = SplitWords(keyword);
    // A phrase word that is also a keyword word never counts, however common it is; the scan order
    // does not change the result. Example: the phrase "shoes for running" with the keyword
    // "running shoes" is true because of "for".
    for (qsizetype i = phraseWords.size() - 1; i >= 0; --i) {
        const QString &word = phraseWords.at(i);
        if (keywordWords.contains(word, Qt::CaseInsensitive))
            continue;
        if (StopWordSet().contains(word.toCaseFolded()))
            return true;
    }
    return false;
}

bool IsStopWord(QStringView word)
{
    // ASCII folds to lower case; other text goes through Qt's case folding.
    constexpr qsizetype kShortWord = 32;
    char16_t folded[kShortWord];
    // Words longer than the buffer, and any word with a non-ASCII unit, take the set path. The
    // loop stops at the first non-ASCII unit, so the buffer is written only for the units it
    // checks.
    bool ascii = word.size() <= kShortWord;
    for (qsizetype i = 0; ascii && i < word.size(); ++i) {
        const char16_t c = word[i].unicode();
        ascii = c < 0x80;
        folded[i] = (c >= u'A' && c <= u'Z') ? char16_t(c + (u'a' - u'A')) : c;
    }
    if (!ascii)
        return StopWordSet().contains(word.toString().toCaseFolded());
    const QStringView key(folded, word.size());
    const std::vector<QString> &words = SortedStopWords();
    const auto found = std::lower_bound(words.cbegin(), words.cend(), key,
        [](const QString &a, QStringView b) { return QStringView(a).compare(b) < 0; });
    // lower_bound gives the first word not less than the key, so the key is a stop word only when
    // that word equals it.
    return found != words.cend() && QStringView(*found) == key;
}

int FindInList(const QStringList &list, const QString &text)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (QString::compare(list.at(i), text, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

int FindContaining(const QStringList &list, const QString &text)
{
    // QString::contains is true for an empty needle, so without this check the first element would
    // always match.
    if (text.isEmpty())
        return -1;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.at(i).contains(text, Qt::CaseInsensitive))
            return int(i);
    }
    return -1;
}

void SortList(QStringList &list, bool ascending)
{
    if (ascending)
        std::stable_sort(list.begin(), list.end(), LessIgnoringCase);
    else
        std::stable_sort(list.begin(), list.end(),
            [](const QString &a, const QString &b) { return LessIgnoringCase(b, a); });
}

int SortUnique(QStringList &list)
{
    SortList(list, true);
    // Of a run of equal elements the last one stays: each element equal to its successor goes.
    QStringList unique;
    unique.reserve(list.size());
    for (qsizetype i = 0; i < list.size(); ++i) {
        // Example: ["b", "A", "a"] sorts stably to ["A", "a", "b"]; "A" equals its successor and
        // is dropped, leaving ["a", "b"] and returning 2.
        const bool equalsNext = i + 1 < list.size()
            && QString::compare(list.at(i), list.at(i + 1), Qt::CaseInsensitive) == 0;
        if (!equalsNext)
            unique.append(std::move(list[i]));
    }
    list = std::move(unique);
    return int(list.size());
}

void SortByLength(QStringList &list, bool ascending)
{
    std::stable_sort(list.begin(), list.end(), [ascending](const QString &a, const QString &b) {
        return ascending ? a.size() < b.size() : a.size() > b.size();
    });
}

} // namespace zv
