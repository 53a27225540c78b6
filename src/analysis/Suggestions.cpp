#include "analysis/Suggestions.h"

#include "data/SearchResultTableData.h"
#include "engines/NumberText.h"
#include "page/TextUtils.h"
#include "page/WordUtils.h"

#include <algorithm>

namespace zv {

namespace {

const QString kKeyword = QStringLiteral("Keyword");
const QString kFrequency = QStringLiteral("Frequency");
const QString kRank = QStringLiteral("Rank");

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

void AddPhrasesOf(std::array<QStringList, 4> &phrases, const QString &text, bool isTitle)
{
    const QStringList words = SplitWords(text);
    const QLatin1Char space(' ');
    for (qsizetype c = 0; c < words.size(); ++c) {
        const QString word = TrimApostrophes(words.at(c));
        phrases[0].append(word);
        if (c < 1)
            continue;
        const QString p2 = words.at(c - 1) + space + word;
        if (!HasRepeatedWord(p2))
            phrases[1].append(p2);
        if (c < 2)
            continue;
        const QString p3 = words.at(c - 2) + space + p2;
        if (!HasRepeatedWord(p3))
            phrases[2].append(p3);
        if (c < 3 || !isTitle)
            continue;
        const QString p4 = words.at(c - 3) + space + p3;
        if (!HasRepeatedWord(p4))
            phrases[3].append(p4);
    }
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

}  // namespace

void CollectPhrases(std::array<QStringList, 4> &phrases, const QString &title,
                    const QString &snippet)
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
        QStringList list = results.Phrases()[size_t(words - 1)];
        SortList(list, true);
        qsizetype start = 0;
        while (start < list.size()) {
            qsizetype end = start + 1;
            while (end < list.size()
                   && QString::compare(list.at(end), list.at(start), Qt::CaseInsensitive) == 0)
                ++end;
            const qsizetype frequency = end - start;
            const QString &phrase = list.at(end - 1);
            start = end;

            if (frequency < 2 || phrase.isEmpty() || !FitsTheCache(phrase))
                continue;
            if (CountWords(phrase) <= 1 && frequency <= kManyTimes)
                continue;
            if (IsStopPhrase(phrase, keyword))
                continue;
            const int row = suggestions.GetRowCount();
            suggestions.SetText(row, kKeyword, phrase);
            suggestions.SetShort(row, kFrequency, ToShort(frequency));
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
        suggestions.SetText(row, kKeyword, piece.left(bar));
        suggestions.SetShort(row, kFrequency, ToShort(TextToInt(QStringView(piece).mid(bar + 1))));
    }
}

void RankSuggestions(CGenericTableData &suggestions)
{
    suggestions.SortByColumn(kFrequency, true);
    for (int row = 0; row < suggestions.GetRowCount(); ++row)
        suggestions.SetShort(row, kRank, ToShort(row + 1));
}

}  // namespace zv
