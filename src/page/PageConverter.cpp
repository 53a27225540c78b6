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

// Index of the next heading's opening tag ("<h1" ... "<h6", any case) at or after `from`, or
// the length of the page.
qsizetype NextHeadingOpening(QStringView html, qsizetype from)
{
    for (qsizetype at = html.indexOf(QLatin1Char('<'), from); at >= 0 && at + 2 < html.size();
         at = html.indexOf(QLatin1Char('<'), at + 1)) {
        const QChar letter = html.at(at + 1);
        const QChar digit = html.at(at + 2);
        if ((letter == QLatin1Char('h') || letter == QLatin1Char('H')) && digit >= QLatin1Char('1')
            && digit <= QLatin1Char('6')) {
            return at;
        }
    }
    return html.size();
}

// The headings of one level. A heading runs from its opening tag to the level's closing marker;
// one that is left open ends at the next heading's opening tag, so that every character of the
// page belongs to at most one heading of the level. A heading is taken only when a closing
// marker of its level follows it somewhere in the page.
QStringList HeadingsOfLevel(const QString &html, int level)
{
    const QString opening = QStringLiteral("<h%1").arg(level);
    const QString closing = QStringLiteral("</h%1>").arg(level);
    QStringList headings;
    const qsizetype lastClose = html.lastIndexOf(closing, -1, Qt::CaseInsensitive);
    qsizetype from = 0;
    while (lastClose >= 0) {
        const qsizetype open = html.indexOf(opening, from, Qt::CaseInsensitive);
        if (open < 0)
            break;
        const qsizetype tagEnd = html.indexOf(QLatin1Char('>'), open + opening.size());
        if (tagEnd < 0)
            break;
        const qsizetype textStart = tagEnd + 1;
        if (lastClose < textStart)
            break;
        const qsizetype nextOpening = NextHeadingOpening(html, textStart);
        const QStringView text = QStringView(html).sliced(textStart, nextOpening - textStart);
        const qsizetype close = text.indexOf(closing, 0, Qt::CaseInsensitive);
        headings.append(CleanHeading(close >= 0 ? text.first(close).toString() : text.toString()));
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
