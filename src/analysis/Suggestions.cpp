#include "analysis/Suggestions.h"

#include "data/ColumnNames.h"
#include "data/SearchResultTableData.h"
#include "engines/NumberText.h"
#include "page/TextUtils.h"
#include "page/WordUtils.h"

#include <algorithm>
#include <unordered_map>

namespace zv {

namespace {

constexpr int kManyTimes = 100;

QString TrimApostrophes(const QString &word)
{
    qsizetype start = 0;
    qsizetype end = word.size();
    while (start < end && word.at(start) == QLatin1Char('\''))
        ++start;
    while (end > start && word.at(end - 1) == QLatin1Char('\''))
        --end;
    return word.mid(start, end - start);
}

// Punctuation that clings to a word's ends in running text ("Astra," "(new)" "Co." "|"): it is
// no part of a phrase a user would look up.
bool IsClingingPunctuation(QChar c)
{
    static const QString kMarks = QStringLiteral(
        ",;:.!?\"()[]{}|/\\\u00AB\u00BB\u201C\u201D\u201E\u2026\u00B7\u2022\u2013\u2014-");
    return kMarks.contains(c);
}

QString TrimPunctuation(const QString &word)
{
    qsizetype start = 0;
    qsizetype end = word.size();
    while (start < end && IsClingingPunctuation(word.at(start)))
        ++start;
    while (end > start && IsClingingPunctuation(word.at(end - 1)))
        --end;
    return word.mid(start, end - start);
}

// The words of a text with clinging punctuation trimmed; pieces of punctuation only ("|", "-")
// are no words.
QStringList PhraseWords(const QString &text)
{
    QStringList words;
    for (const QString &piece : SplitWords(text)) {
        const QString word = TrimPunctuation(piece);
        if (!word.isEmpty())
            words.append(word);
    }
    return words;
}

void AddPhrasesOf(std::array<QStringList, 4> &phrases, const QString &text, bool isTitle)
{
    const QStringList words = PhraseWords(text);
    const QLatin1Char space(' ');
    for (qsizetype c = 0; c < words.size(); ++c) {
        const QString word = TrimApostrophes(words.at(c));
        phrases[0].append(word);
        if (c < 1)
            continue;
        // A longer phrase holds every word of the shorter one it is built on, so once a phrase
        // repeats a word, the longer ones built on it do too.
        const QString p2 = words.at(c - 1) + space + word;
        bool repeated = HasRepeatedWord(p2);
        if (!repeated)
            phrases[1].append(p2);
        if (c < 2)
            continue;
        const QString p3 = words.at(c - 2) + space + p2;
        repeated = repeated || HasRepeatedWord(p3);
        if (!repeated)
            phrases[2].append(p3);
        if (c < 3 || !isTitle)
            continue;
        const QString p4 = words.at(c - 3) + space + p3;
        if (!repeated && !HasRepeatedWord(p4))
            phrases[3].append(p4);
    }
}

// Hash and equality of texts compared without regard to case, so that the phrases of one list
// can be grouped in one pass.
struct NoCaseHash
{
    size_t operator()(const QString &text) const
    {
        size_t hash = 1469598103934665603ull;
        const qsizetype size = text.size();
        for (qsizetype i = 0; i < size; ++i) {
            char32_t code = text.at(i).unicode();
            if (QChar::isHighSurrogate(code) && i + 1 < size && text.at(i + 1).isLowSurrogate())
                code = QChar::surrogateToUcs4(char16_t(code), text.at(++i).unicode());
            hash = (hash ^ QChar::toCaseFolded(code)) * 1099511628211ull;
        }
        return hash;
    }
};

struct NoCaseEqual
{
    bool operator()(const QString &a, const QString &b) const
    {
        return a.compare(b, Qt::CaseInsensitive) == 0;
    }
};

struct PhraseGroup
{
    QString phrase; // the last member in list order
    qsizetype frequency = 0;
};

// The groups of phrases equal ignoring case, in the order of a case-insensitive sort (A to Z);
// the group's phrase is its last member, as a stable sort would leave it.
QList<PhraseGroup> GroupPhrases(const QStringList &list)
{
    std::unordered_map<QString, qsizetype, NoCaseHash, NoCaseEqual> indexes;
    indexes.reserve(size_t(list.size()));
    QList<PhraseGroup> groups;
    for (const QString &phrase : list) {
        const auto [found, added] = indexes.try_emplace(phrase, groups.size());
        if (added)
            groups.append({ phrase, 0 });
        PhraseGroup &group = groups[found->second];
        group.phrase = phrase;
        ++group.frequency;
    }
    std::sort(groups.begin(), groups.end(), [](const PhraseGroup &a, const PhraseGroup &b) {
        return a.phrase.compare(b.phrase, Qt::CaseInsensitive) < 0;
    });
    return groups;
}

qint16 ToShort(qint64 value)
{
    return qint16(std::clamp<qint64>(value, -32768, 32767));
}

// The cache text separates suggestions by "*" and a phrase from its count by "|": a phrase
// holding either could not be read back as it was written.
bool FitsTheCache(const QString &phrase)
{
    return !phrase.contains(QLatin1Char('*')) && !phrase.contains(QLatin1Char('|'));
}

} // namespace

void CollectPhrases(
    std::array<QStringList, 4> &phrases, const QString &title, const QString &snippet)
{
    AddPhrasesOf(phrases, ToTitleCase(title), true);
    AddPhrasesOf(phrases, ToTitleCase(snippet), false);
}

QString BuildSuggestions(CSearchResultTableData &results, const QString &keyword)
{
    CGenericTableData &suggestions = results.SuggestionTable();
    const int keywordWords = CountWords(keyword);
    QString cache;
    for (int words = 1; words <= 4; ++words) {
        if (keywordWords > words)
            continue;
        for (const PhraseGroup &group : GroupPhrases(results.Phrases()[size_t(words - 1)])) {
            const qsizetype frequency = group.frequency;
            const QString &phrase = group.phrase;
            if (frequency < 2 || phrase.isEmpty() || !FitsTheCache(phrase))
                continue;
            if (CountWords(phrase) <= 1 && frequency <= kManyTimes)
                continue;
            if (IsStopPhrase(phrase, keyword))
                continue;
            const int row = suggestions.GetRowCount();
            suggestions.SetText(row, column::Keyword, phrase);
            suggestions.SetShort(row, column::Frequency, ToShort(frequency));
            cache += phrase + QLatin1Char('|') + QString::number(frequency) + QLatin1Char('*');
        }
    }
    const int row = results.FindKeywordRow(keyword);
    if (row >= 0)
        results.SetText(row, CSearchResultTableData::SuggestionsColumn(), cache);
    return cache;
}

void LoadSuggestions(CGenericTableData &suggestions, const QString &cache)
{
    const QStringList pieces = cache.split(QLatin1Char('*'), Qt::SkipEmptyParts);
    for (const QString &piece : pieces) {
        const qsizetype bar = piece.indexOf(QLatin1Char('|'));
        if (bar <= 0)
            continue;
        const int row = suggestions.GetRowCount();
        suggestions.SetText(row, column::Keyword, piece.left(bar));
        suggestions.SetShort(
            row, column::Frequency, ToShort(TextToInt(QStringView(piece).mid(bar + 1))));
    }
}

void RankSuggestions(CGenericTableData &suggestions)
{
    suggestions.SortByColumn(column::Frequency, true);
    for (int row = 0; row < suggestions.GetRowCount(); ++row)
        suggestions.SetShort(row, column::Rank, ToShort(row + 1));
}

} // namespace zv
