#include "page/PageConverter.h"

#include "page/TextUtils.h"
#include "page/WordUtils.h"

#include <QHash>

#include <algorithm>
#include <string_view>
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
    bool asciiKey = false; // the case-folded key is ASCII only
};

// Writes the case-folded `text` into `key`; ASCII folds to lower case without Qt's tables.
// Returns whether the text is ASCII only.
bool FoldInto(QStringView text, QString &key)
{
    key.resize(text.size());
    char16_t *out = reinterpret_cast<char16_t *>(key.data());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x80) {
            key = text.toString().toCaseFolded();
            return false;
        }
        out[i] = (c >= u'A' && c <= u'Z') ? char16_t(c + (u'a' - u'A')) : c;
    }
    return true;
}

// "%03d": at least three digits, zeros in front.
void AppendCount(QString &output, int count)
{
    const QString digits = QString::number(count);
    for (qsizetype i = digits.size(); i < 3; ++i)
        output.append(QLatin1Char('0'));
    output.append(digits);
}

class CCandidateCounter
{
public:
    void Add(QStringView text)
    {
        const bool ascii = FoldInto(text, m_key);
        auto group = m_groups.find(m_key);
        if (group == m_groups.end()) {
            group = m_groups.insert(m_key, CandidateGroup {});
            group->asciiKey = ascii;
        }
        ++group->count;
        if (group->text != text)
            group->text = text.toString();
    }

    // The groups in alphabetical order ignoring case, as "%03d*text" lines.
    void AppendLines(QString &output) const
    {
        // For ASCII texts, comparing the folded keys gives what comparing the texts ignoring
        // case gives; their first four characters, packed into a number, decide most
        // comparisons without reading the keys.
        struct Entry
        {
            quint64 prefix;
            const QString *key;
            const CandidateGroup *group;
        };
        std::vector<Entry> groups;
        groups.reserve(size_t(m_groups.size()));
        for (auto it = m_groups.cbegin(); it != m_groups.cend(); ++it) {
            quint64 prefix = 0;
            for (qsizetype i = 0; i < 4; ++i)
                prefix = (prefix << 16) | (i < it.key().size() ? it.key().at(i).unicode() : 0);
            groups.push_back({ prefix, &it.key(), &it.value() });
        }
        std::sort(groups.begin(), groups.end(), [](const Entry &a, const Entry &b) {
            if (a.group->asciiKey && b.group->asciiKey) {
                if (a.prefix != b.prefix)
                    return a.prefix < b.prefix;
                return std::u16string_view(QStringView(*a.key).utf16(), size_t(a.key->size()))
                    < std::u16string_view(QStringView(*b.key).utf16(), size_t(b.key->size()));
            }
            return QString::compare(a.group->text, b.group->text, Qt::CaseInsensitive) < 0;
        });
        for (const Entry &entry : groups) {
            AppendCount(output, entry.group->count);
            output.append(QLatin1Char('*'));
            output.append(entry.group->text);
            output.append(QLatin1Char('\n'));
        }
    }

private:
    QHash<QString, CandidateGroup> m_groups;
    QString m_key; // reused for every look-up
};

// A word as the frequency list counts it: separators as spaces, no white space or apostrophes
// at its ends. Empty when nothing is left. `cleaned` holds the text; the view points into it.
QStringView CleanWord(QStringView word, QString &cleaned)
{
    SeparatorsToSpaces(word, cleaned);
    qsizetype first = 0;
    qsizetype last = cleaned.size();
    while (first < last && cleaned.at(first) == kApostrophe)
        ++first;
    while (last > first && cleaned.at(last - 1) == kApostrophe)
        --last;
    return QStringView(cleaned).sliced(first, last - first);
}

// True when one of the space-separated words of the text is a stop word.
bool HoldsStopWord(QStringView text)
{
    for (const QStringView word : text.tokenize(kSpace, Qt::SkipEmptyParts)) {
        if (IsStopWord(word))
            return true;
    }
    return false;
}

// Counts the words and phrases of the lines of one page; the buffers are reused from line to
// line.
class CLineCounter
{
public:
    explicit CLineCounter(CCandidateCounter &counter)
        : m_counter(counter)
    { }

    void CountLine(QStringView line)
    {
        // The kept words of the line, one after the other in m_words.
        m_kept.clear();
        m_words.resize(0);
        ToTitleCase(line, m_titled);
        for (const QStringView word : QStringView(m_titled).tokenize(kSpace, Qt::SkipEmptyParts)) {
            const QStringView cleaned = CleanWord(word, m_cleaned);
            if (cleaned.isEmpty())
                continue;
            const bool stop = HoldsStopWord(cleaned);
            if (!stop)
                m_counter.Add(cleaned);
            m_kept.push_back({ m_words.size(), cleaned.size(), stop });
            m_words.append(cleaned);

            const qsizetype last = qsizetype(m_kept.size()) - 1;
            bool phraseHasStop = stop;
            for (int length = 2; length <= kLongestPhrase && last - length + 1 >= 0; ++length) {
                const KeptWord &previous = m_kept[size_t(last - length + 1)];
                // A phrase is a stop phrase exactly when one of its words holds a stop word.
                phraseHasStop = phraseHasStop || previous.stop;
                if (phraseHasStop)
                    continue;
                m_phrase.resize(0);
                for (qsizetype k = last - length + 1; k <= last; ++k) {
                    if (k > last - length + 1)
                        m_phrase.append(kSpace);
                    m_phrase.append(Word(k));
                }
                if (!HasRepeatedWord(m_phrase))
                    m_counter.Add(m_phrase);
            }
        }
    }

private:
    struct KeptWord
    {
        qsizetype start;
        qsizetype length;
        bool stop; // one of its space-separated parts is a stop word
    };

    QStringView Word(qsizetype index) const
    {
        const KeptWord &word = m_kept[size_t(index)];
        return QStringView(m_words).sliced(word.start, word.length);
    }

    CCandidateCounter &m_counter;
    std::vector<KeptWord> m_kept;
    QString m_words;
    QString m_titled;
    QString m_cleaned;
    QString m_phrase;
};

} // namespace

void ConvertPage(const QString &html, QString &output)
{
    const QString text = HtmlToText(html);
    CCandidateCounter counter;
    CLineCounter lines(counter);
    // The lines between CR and LF, empty ones dropped.
    const QStringView view(text);
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i <= view.size(); ++i) {
        if (i < view.size() && view[i] != QLatin1Char('\r') && view[i] != QLatin1Char('\n'))
            continue;
        if (i > lineStart)
            lines.CountLine(view.sliced(lineStart, i - lineStart));
        lineStart = i + 1;
    }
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
