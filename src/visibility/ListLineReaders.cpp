#include "visibility/ListLineReaders.h"

#include <QString>
#include <QUrl>

#include <charconv>

namespace zv {

namespace {

// Compared as a whole with the trimmed first line, so any other column order or spelling makes the
// file NotTheList.
constexpr std::string_view kMajesticHeader
    = "GlobalRank,TldRank,Domain,TLD,RefSubNets,RefIPs,IDN_Domain,IDN_TLD,PrevGlobalRank,"
      "PrevTldRank,PrevRefSubNets,PrevRefIPs";
constexpr std::array<std::string_view, 6> kWebGraphHeader
    = { "#harmonicc_pos", "#harmonicc_val", "#pr_pos", "#pr_val", "#host_rev", "#n_hosts" };
constexpr std::size_t kMajesticColumns = 12;

// Removes spaces and tabs at both ends, but a CR only at the end; a CR at the front stays.
std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// A field of a comma-separated line without surrounding blanks and quotes.
std::string_view CsvField(std::string_view field)
{
    field = Trim(field);
    // Only one pair of surrounding quotes is removed, and doubled quotes inside are left as they
    // are.
    if (field.size() >= 2 && field.front() == '"' && field.back() == '"')
        field = field.substr(1, field.size() - 2);
    return field;
}

// Splits at `separator` into at most `fields.size()` fields; the number of fields the line has
// (which may be more than were kept).
template<std::size_t N>
std::size_t Split(std::string_view line, char separator, std::array<std::string_view, N> &fields)
{
    // Counting goes on past N, so a line with too many fields is noticed: "1,a.com,x" with N = 2
    // keeps "1" and "a.com" but returns 3.
    std::size_t count = 0;
    while (true) {
        const std::size_t end = line.find(separator);
        if (count < N)
            fields[count] = line.substr(0, end);
        ++count;
        if (end == std::string_view::npos)
            return count;
        line.remove_prefix(end + 1);
    }
}

// A whole number of 0 to 2^32-1 written with digits only.
bool ReadCount(std::string_view text, quint32 &value)
{
    text = Trim(text);
    // Ten digits is the most 2^32-1 needs, so longer text is refused before parsing. A ten-digit
    // value above the limit, such as 9999999999, makes from_chars report out of range. from_chars
    // reads no sign for an unsigned type, so "+5" and "-5" fail.
    if (text.empty() || text.size() > 10)
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // All of the trimmed text must be used up, so "12a" fails.
    return error == std::errc() && end == text.data() + text.size();
}

bool ReadRank(std::string_view text, quint32 &value)
{
    // Ranks start at 1: 0 is accepted as a count but not as a rank.
    return ReadCount(text, value) && value > 0;
}

bool IsHostCharacter(char c)
{
    // Upper-case letters are not accepted here because NormalizeListHost lowers ASCII names before
    // this check.
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
}

ListLineResult Bad(const char *reason)
{
    return { ListLineKind::Bad, reason };
}

ListLineResult ReadTranco(std::string_view line, qint64 lineNumber, ListEntry &entry)
{
    std::array<std::string_view, 2> fields;
    const std::size_t count = Split(line, ',', fields);
    if (count != 2)
        return Bad("expected two columns, rank and domain");
    const std::string_view rankText = CsvField(fields[0]);
    if (lineNumber == 1 && rankText.size() == 4
        && QLatin1StringView(rankText.data(), 4).compare(QLatin1String("rank"), Qt::CaseInsensitive)
            == 0)
        return { ListLineKind::Header, "" };
    quint32 rank = 0;
    if (!ReadRank(rankText, rank))
        return Bad("the rank is not a positive whole number");
    std::string host;
    if (!NormalizeListHost(CsvField(fields[1]), host))
        return Bad("the domain is not a host name");
    entry.host = std::move(host);
    // Tranco has one figure; the unused slots stay zero.
    entry.figures = { rank, 0, 0 };
    return { ListLineKind::Entry, "" };
}

ListLineResult ReadMajestic(std::string_view line, qint64 lineNumber, ListEntry &entry)
{
    if (lineNumber == 1) {
        if (Trim(line) == kMajesticHeader)
            return { ListLineKind::Header, "" };
        return { ListLineKind::NotTheList,
            "the first line is not the Majestic Million header (GlobalRank,TldRank,Domain,...)" };
    }
    std::array<std::string_view, kMajesticColumns> fields;
    if (Split(line, ',', fields) != kMajesticColumns)
        return Bad("expected the twelve columns of the header");
    // Filled in a local copy so that a line failing on a later field leaves `entry` as it was.
    ListEntry read;
    if (!ReadRank(CsvField(fields[0]), read.figures[0]))
        return Bad("GlobalRank is not a positive whole number");
    if (!ReadCount(CsvField(fields[4]), read.figures[1]))
        return Bad("RefSubNets is not a whole number");
    if (!ReadCount(CsvField(fields[5]), read.figures[2]))
        return Bad("RefIPs is not a whole number");
    if (!NormalizeListHost(CsvField(fields[2]), read.host))
        return Bad("the domain is not a host name");
    entry = std::move(read);
    return { ListLineKind::Entry, "" };
}

ListLineResult ReadWebGraph(std::string_view line, qint64 lineNumber, ListEntry &entry)
{
    std::array<std::string_view, kWebGraphHeader.size()> fields;
    const std::size_t count = Split(line, '\t', fields);
    if (lineNumber == 1) {
        bool header = count == kWebGraphHeader.size();
        for (std::size_t i = 0; header && i < kWebGraphHeader.size(); ++i)
            header = Trim(fields[i]) == kWebGraphHeader[i];
        if (header)
            return { ListLineKind::Header, "" };
        return { ListLineKind::NotTheList,
            "the first line is not the web-graph header (#harmonicc_pos #harmonicc_val ...)" };
    }
    if (count != kWebGraphHeader.size())
        return Bad("expected six tab-separated columns");
    quint32 harmonic = 0;
    quint32 pageRank = 0;
    // Only the two position columns are read. These fields skip CsvField, but ReadCount trims them
    // itself.
    if (!ReadRank(fields[0], harmonic))
        return Bad("#harmonicc_pos is not a positive whole number");
    if (!ReadRank(fields[2], pageRank))
        return Bad("#pr_pos is not a positive whole number");
    // "com.example" is example.com: the labels in the other order.
    const std::string_view reversed = Trim(fields[4]);
    // A leading dot would end up as a trailing dot, which NormalizeListHost drops without
    // complaint, so it is refused here. A trailing dot ends up as a leading one, which
    // NormalizeListHost refuses.
    if (reversed.empty() || reversed.size() > kMaxListHostLength || reversed.front() == '.')
        return Bad("#host_rev is not a host name");
    std::string name;
    name.reserve(reversed.size());
    std::size_t end = reversed.size();
    for (std::size_t i = reversed.size(); i-- > 0;) {
        if (reversed[i] == '.') {
            name.append(reversed.substr(i + 1, end - i - 1));
            name.push_back('.');
            end = i;
        }
    }
    name.append(reversed.substr(0, end));
    std::string host;
    if (!NormalizeListHost(name, host))
        return Bad("#host_rev is not a host name");
    entry.host = std::move(host);
    entry.figures = { harmonic, pageRank, 0 };
    return { ListLineKind::Entry, "" };
}

} // namespace

bool NormalizeListHost(std::string_view name, std::string &out)
{
    // Only one trailing dot is removed: "a.com.." keeps one and fails the final check.
    if (!name.empty() && name.back() == '.')
        name.remove_suffix(1);
    // A loose bound taken before conversion, since UTF-8 may use four bytes per character; the
    // exact limit is applied to the converted name.
    if (name.empty() || name.size() > 4 * kMaxListHostLength)
        return false;
    std::string host;
    bool ascii = true;
    for (char c : name)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) {
        host.assign(name);
        for (char &c : host) {
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
        }
    } else {
        // Non-ASCII names go through QUrl::toAce, and an empty result is refused below.
        const QByteArray ace = QUrl::toAce(
            QString::fromUtf8(name.data(), qsizetype(name.size())), QUrl::AceProcessingOptions());
        host.assign(ace.constData(), std::size_t(ace.size()));
        if (!host.empty() && host.back() == '.')
            host.pop_back();
    }
    if (host.empty() || host.size() > kMaxListHostLength)
        return false;
    // Starting from '.' refuses a leading dot, and each dot must follow a non-dot, so ".a" and
    // "a..b" are refused.
    char previous = '.';
    for (char c : host) {
        if (!IsHostCharacter(c) || (c == '.' && previous == '.'))
            return false;
        previous = c;
    }
    // The loop lets a single trailing dot through; this check refuses it.
    if (host.back() == '.')
        return false;
    out = std::move(host);
    return true;
}

ListLineResult ReadListLine(
    VisibilityList list, std::string_view line, qint64 lineNumber, ListEntry &entry)
{
    // The CR is dropped here, so the readers see lines of CRLF files just as they see those of LF
    // files.
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    // A byte-order mark in front of the first line.
    if (lineNumber == 1 && line.substr(0, 3) == "\xEF\xBB\xBF")
        line.remove_prefix(3);
    if (Trim(line).empty())
        return { ListLineKind::Blank, "" };
    switch (list) {
    case VisibilityList::Tranco:
        return ReadTranco(line, lineNumber, entry);
    case VisibilityList::Majestic:
        return ReadMajestic(line, lineNumber, entry);
    case VisibilityList::WebGraph:
        return ReadWebGraph(line, lineNumber, entry);
    }
    // Reached only for a value outside the enum.
    return Bad("unknown list");
}

} // namespace zv
