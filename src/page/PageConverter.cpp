#include "page/PageConverter.h"

#include "page/TextUtils.h"
#include "page/WordUtils.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace zv {

namespace {

constexpr QChar kSpace = QLatin1Char(' ');
constexpr QChar kApostrophe = QLatin1Char('\'');
constexpr int kLongestPhrase = 4;

// One word or phrase that counts, grouped with the others that equal it ignoring case.
struct CandidateGroup
{
    int count = 0;
    QString text; // the text of the group's last member
};

class CCandidateCounter
{
public:
    void Add(const QString &text)
    {
        CandidateGroup &group = m_groups[text.toCaseFolded()];
        ++group.count;
        group.text = text;
    }

    // The groups in alphabetical order ignoring case, as "%03d*text" lines.
    void AppendLines(QString &output) const
    {
        std::vector<const CandidateGroup *> groups;
        groups.reserve(size_t(m_groups.size()));
        for (const CandidateGroup &group : m_groups)
            groups.push_back(&group);
        std::sort(groups.begin(), groups.end(), [](const auto *a, const auto *b) {
            return QString::compare(a->text, b->text, Qt::CaseInsensitive) < 0;
        });
        for (const CandidateGroup *group : groups) {
            output.append(QStringLiteral("%1").arg(group->count, 3, 10, QLatin1Char('0')));
            output.append(QLatin1Char('*'));
            output.append(group->text);
            output.append(QLatin1Char('\n'));
        }
    }

private:
    QHash<QString, CandidateGroup> m_groups;
};

QString TrimApostrophes(const QString &word)
{
    qsizetype first = 0;
    qsizetype last = word.size();
    while (first < last && word.at(first) == kApostrophe)
        ++first;
    while (last > first && word.at(last - 1) == kApostrophe)
        --last;
    return word.sliced(first, last - first);
}

// A word as the frequency list counts it: separators as spaces, no white space or apostrophes
// at its ends. Empty when nothing is left.
QString CleanWord(const QString &word)
{
    return TrimApostrophes(SeparatorsToSpaces(word).trimmed());
}

struct KeptWord
{
    QString text;
    bool stop = false; // one of its space-separated parts is a stop word
};

void CountLine(const QString &line, CCandidateCounter &counter)
{
    std::vector<KeptWord> kept;
    for (const QString &word : SplitWords(ToTitleCase(line))) {
        QString cleaned = CleanWord(word);
        if (cleaned.isEmpty())
            continue;
        const bool stop = IsStopPhrase(cleaned, QString());
        if (!stop)
            counter.Add(cleaned);
        kept.push_back({ std::move(cleaned), stop });

        const qsizetype last = qsizetype(kept.size()) - 1;
        QString phrase = kept.back().text;
        bool phraseHasStop = kept.back().stop;
        for (int length = 2; length <= kLongestPhrase && last - length + 1 >= 0; ++length) {
            const KeptWord &previous = kept[size_t(last - length + 1)];
            phrase.prepend(kSpace);
            phrase.prepend(previous.text);
            phraseHasStop = phraseHasStop || previous.stop;
            // A phrase is a stop phrase exactly when one of its words holds a stop word.
            if (!phraseHasStop && !HasRepeatedWord(phrase))
                counter.Add(phrase);
        }
    }
}

} // namespace

void ConvertPage(const QString &html, QString &output)
{
    const QString text = HtmlToText(html);
    CCandidateCounter counter;
    for (const QString &line : SplitText(text, QStringLiteral("\r\n")))
        CountLine(line, counter);
    output.clear();
    counter.AppendLines(output);
    output.append(kKeywordTextSeparator);
    output.append(text);
}

QString ConvertPage(const QString &html)
{
    QString output;
    ConvertPage(html, output);
    return output;
}

namespace {

bool IsHeadingPadding(QChar c)
{
    return c == kSpace || c == QLatin1Char('\r') || c == QLatin1Char('\n')
        || c == QLatin1Char('\t');
}

// The text of one heading: tags removed, entities and line breaks decoded, runs of spaces
// collapsed, white space trimmed.
QString CleanHeading(const QString &raw)
{
    QString text = RemoveRegions(raw, QStringLiteral("<"), QStringLiteral(">"));
    DecodeEntitiesInPlace(text, true);
    text = CollapseRepeats(text, kSpace);
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && IsHeadingPadding(text.at(first)))
        ++first;
    while (last > first && IsHeadingPadding(text.at(last - 1)))
        --last;
    return text.sliced(first, last - first);
}

QStringList HeadingsOfLevel(const QString &html, int level)
{
    const QString opening = QStringLiteral("<h%1").arg(level);
    const QString closing = QStringLiteral("</h%1>").arg(level);
    QStringList headings;
    qsizetype from = 0;
    while (true) {
        const qsizetype open = html.indexOf(opening, from, Qt::CaseInsensitive);
        if (open < 0)
            break;
        const qsizetype tagEnd = html.indexOf(QLatin1Char('>'), open + opening.size());
        if (tagEnd < 0)
            break;
        const qsizetype textStart = tagEnd + 1;
        const qsizetype close = html.indexOf(closing, textStart, Qt::CaseInsensitive);
        if (close < 0)
            break;
        headings.append(CleanHeading(html.sliced(textStart, close - textStart)));
        from = textStart;
    }
    return headings;
}

} // namespace

bool ExtractHeadings(const QString &html, QString &output)
{
    QString page = RemoveRegions(html, QStringLiteral("<script"), QStringLiteral("</script>"));
    page = RemoveRegions(page, QStringLiteral("<!--"), QStringLiteral("-->"));
    page = RemoveRegions(page, QStringLiteral("<style"), QStringLiteral("</style>"));

    output.clear();
    bool found = false;
    for (int level = 1; level <= 6; ++level) {
        const QStringList headings = HeadingsOfLevel(page, level);
        if (headings.isEmpty())
            continue;
        found = true;
        output.append(QStringLiteral("h%1\r\n--\r\n").arg(level));
        for (const QString &heading : headings) {
            output.append(heading);
            output.append(QLatin1StringView("\r\n"));
        }
        output.append(QLatin1StringView("\r\n\r\n"));
    }
    return found;
}

QStringList LoadKeywordLines(const QString &keywords)
{
    QStringList lines = keywords.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    SortList(lines, false);
    return lines;
}

} // namespace zv
