// Every result-page reader and text routine, run on every real page of the shared fixture folder,
// on every seed of the fuzz corpora and on a few generated texts: the SHA-256 of each output must
// equal the digest recorded in expected_digests.tsv. The table holds only digests, so it shows
// that a faster routine gives byte for byte what the routine gave when the table was recorded.
//
// A change of a result that is meant (a reader that learns a layout, a fixed fault) is recorded
// anew with
//     ZV_RECORD_DIGESTS=1 build/bin/zv_identity_tests
// which rewrites the table in the source tree (the shared fixture folder must be present); the
// commit then says which results changed and why.

#include "data/EngineNames.h"
#include "engines/GoogleReaders.h"
#include "engines/LayoutReaders.h"
#include "engines/MarkupPieces.h"
#include "engines/PageStatus.h"
#include "engines/PopularityReaders.h"
#include "engines/ReaderText.h"
#include "engines/SavedPage.h"
#include "engines/StoredPage.h"
#include "engines/YahooBingReaders.h"
#include "page/KeywordLines.h"
#include "page/PageConverter.h"
#include "page/PageLinks.h"
#include "page/TextUtils.h"
#include "page/UrlUtils.h"
#include "page/WordUtils.h"
#include "support/TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QTextStream>

#include <gtest/gtest.h>

#include <functional>

using namespace zv;

namespace {

// Feeds values into a SHA-256 with their lengths, so that lists of different cuts never give
// the same digest.
class CDigest
{
public:
    // Each text goes in as its length, then its raw UTF-16 units. The length prefix is what
    // separates neighbouring values: "ab" then "c" hashes count 2, "ab", count 1, "c", while "a"
    // then "bc" hashes count 1, "a", count 2, "bc".
    void Add(QStringView text)
    {
        // The length is widened to a fixed 8-byte qint64, so a value's bytes do not depend on the
        // width of qsizetype.
        Add(qint64(text.size()));
        // The units are hashed as they lie in memory, in the host's byte order, so the recorded
        // digests hold only for machines with the same byte order as the recording one.
        m_hash.addData(QByteArrayView(reinterpret_cast<const char *>(text.utf16()),
            text.size() * qsizetype(sizeof(char16_t))));
    }
    // Both QString and char16_t literals go through the view overload, so equal text gives equal
    // bytes whatever its type.
    void Add(const QString &text) { Add(QStringView(text)); }
    void Add(const char16_t *text) { Add(QStringView(text)); }
    // Every number and flag ends up here as the 8 bytes of a qint64 in host byte order.
    void Add(qint64 value)
    {
        m_hash.addData(QByteArrayView(reinterpret_cast<const char *>(&value), sizeof(value)));
    }
    // An int is widened, so an int result and a qint64 result with the same value digest alike.
    void Add(int value) { Add(qint64(value)); }
    // A flag becomes 1 or 0 as a qint64, so true and an int 1 add the same bytes to the stream.
    void Add(bool value) { Add(qint64(value ? 1 : 0)); }
    // A list adds its item count first, then each item with its own length. An empty list adds
    // only the count 0, which keeps it apart from a list holding one empty string.
    void Add(const QStringList &list)
    {
        Add(qint64(list.size()));
        for (const QString &item : list)
            Add(item);
    }
    // The three lists go in a fixed order, each with its own count. As a result, the same texts
    // moved from titles to snippets give a different digest.
    void Add(const SearchResults &results)
    {
        Add(results.urls);
        Add(results.titles);
        Add(results.snippets);
    }
    // Ads add their four lists in a fixed order, just as results do.
    void Add(const AdResults &ads)
    {
        Add(ads.displayUrls);
        Add(ads.landingUrls);
        Add(ads.titles);
        Add(ads.texts);
    }
    // This gives the finished SHA-256 as 64 lowercase hex characters, the form stored in the
    // table's last column.
    QString Hex() const { return QString::fromLatin1(m_hash.result().toHex()); }

private:
    // Each CDigest owns one hash; DigestAll makes a fresh one for every input and routine pair.
    QCryptographicHash m_hash { QCryptographicHash::Sha256 };
};

using Routine = std::function<void(const QString &page, CDigest &out)>;

// The name becomes the second part of every table key, so names must be unique: a duplicate would
// overwrite the other's digest in the QMap.
struct NamedRoutine
{
    QString name;
    Routine run;
};

// Each ResolveLink call starts from this value; changing the string changes every Links digest.
const QString kBaseUrl = QStringLiteral("http://www.example.com/dir/page.html?q=1");

// This returns the part of ConvertPage's output before kKeywordTextSeparator, or all of it when
// the separator is absent.
QString FrequencyPart(const QString &converted)
{
    const qsizetype separator = converted.indexOf(kKeywordTextSeparator);
    return separator < 0 ? converted : converted.left(separator);
}

// The routines of the text layer (page/).
void AddTextRoutines(QList<NamedRoutine> &routines)
{
    // Every routine adds both its return value and every output argument, so a change in either
    // one shows up.
    routines.append({
        { QStringLiteral("HtmlToText"),
            [](const QString &p, CDigest &o) { o.Add(HtmlToText(p)); } },
        { QStringLiteral("ConvertPage"),
            [](const QString &p, CDigest &o) { o.Add(ConvertPage(p)); } },
        { QStringLiteral("SeparatorsToSpaces"),
            [](const QString &p, CDigest &o) { o.Add(SeparatorsToSpaces(p)); } },
        { QStringLiteral("DecodeEntities"),
            [](const QString &p, CDigest &o) { o.Add(DecodeEntities(p, false)); } },
        { QStringLiteral("DecodeEntities/lineBreaks"),
            [](const QString &p, CDigest &o) { o.Add(DecodeEntities(p, true)); } },
        { QStringLiteral("StripTags"),
            [](const QString &p, CDigest &o) {
                // StripTagsInPlace needs a mutable string, so it works on a copy of the page.
                QString text = p;
                StripTagsInPlace(text);
                o.Add(text);
            } },
        { QStringLiteral("RemoveRegions"),
            [](const QString &p, CDigest &o) {
                // Four begin/end pairs go into one digest. Among them is "< " with a space, next
                // to the plain "<".
                o.Add(RemoveRegions(p, QStringLiteral("<script"), QStringLiteral("</script>")));
                o.Add(RemoveRegions(p, QStringLiteral("<!--"), QStringLiteral("-->")));
                o.Add(RemoveRegions(p, QStringLiteral("<"), QStringLiteral(">")));
                o.Add(RemoveRegions(p, QStringLiteral("< "), QStringLiteral(">")));
            } },
        { QStringLiteral("TextsBetween"),
            [](const QString &p, CDigest &o) {
                // For each pair, the digest records the AllTextsBetween result with its pieces,
                // then TextBetween's result with its first piece: four values per pair.
                for (const auto &[start, end] :
                    { std::pair { u"<h3", u"</h3>" }, std::pair { u"<a", u"</a>" },
                        std::pair { u"<title>", u"</title>" }, std::pair { u"class=", u">" } }) {
                    QStringList pieces;
                    o.Add(AllTextsBetween(
                        p, QString::fromUtf16(start), QString::fromUtf16(end), pieces));
                    o.Add(pieces);
                    QString first;
                    o.Add(
                        TextBetween(p, QString::fromUtf16(start), QString::fromUtf16(end), &first));
                    o.Add(first);
                }
            } },
        { QStringLiteral("FindMarker"),
            [](const QString &p, CDigest &o) {
                // The markers are digested as written, including the non-ASCII one.
                for (const QStringView marker : { QStringView(u"<a href"), QStringView(u"<DIV"),
                         QStringView(u"kelvin"), QStringView(u"&amp;"), QStringView(u"ß") }) {
                    // Each match position is added in turn, restarting one past the last match, so
                    // overlapping matches are all counted. The loop stops when FindMarker gives a
                    // negative value.
                    for (qsizetype at = FindMarker(p, marker); at >= 0;
                         at = FindMarker(p, marker, at + 1))
                        o.Add(qint64(at));
                }
            } },
        { QStringLiteral("SmallHelpers"),
            [](const QString &p, CDigest &o) {
                // Several small helpers share one digest, so their order here is part of what was
                // recorded.
                o.Add(CollapseRepeats(p, QLatin1Char(' ')));
                o.Add(KeepNumberCharacters(p));
                o.Add(SplitText(p, QStringLiteral("\r\n<>")));
                o.Add(ReplaceAll(p, QStringLiteral("<br>"), QStringLiteral("\n")));
                o.Add(ToTitleCase(p));
                o.Add(CountWords(p));
            } },
        { QStringLiteral("Headings"),
            [](const QString &p, CDigest &o) {
                QString headings;
                o.Add(ExtractHeadings(p, headings));
                o.Add(headings);
            } },
        { QStringLiteral("Links"),
            [](const QString &p, CDigest &o) {
                // The targets are digested before any per-target work, so a change in link
                // extraction shows up even where the later steps agree.
                QStringList anchors;
                QStringList targets;
                o.Add(ExtractLinks(p, anchors, targets));
                o.Add(anchors);
                o.Add(targets);
                for (const QString &target : std::as_const(targets)) {
                    // Resolved is reset for every target, so one target's resolution never becomes
                    // the base for the next one.
                    QString resolved = kBaseUrl;
                    o.Add(ResolveLink(target, true, false, resolved));
                    o.Add(resolved);
                    o.Add(UrlDecode(target));
                    o.Add(GetUrlHost(resolved));
                    o.Add(markup::UnwrapResultLink(target));
                }
            } },
        { QStringLiteral("KeywordLines"),
            [](const QString &p, CDigest &o) {
                // The keyword lines are read from the frequency part of the converted page.
                const QString keywords = FrequencyPart(ConvertPage(p));
                o.Add(LoadKeywordLines(keywords));
                const QStringList sorted = LoadSortedKeywordLines(keywords);
                o.Add(sorted);
                // This covers three columns times two directions, six sorts in all. Each one
                // starts from a fresh copy of the sorted lines, so no sort sees another's result.
                for (const KeywordLineColumn column : { KeywordLineColumn::Number,
                         KeywordLineColumn::Keyword, KeywordLineColumn::Frequency }) {
                    for (const bool ascending : { true, false }) {
                        QStringList lines = sorted;
                        SortKeywordLines(lines, column, ascending);
                        o.Add(lines);
                    }
                }
                // Every row is read in every column, with the row index passed as an int.
                for (qsizetype row = 0; row < sorted.size(); ++row) {
                    for (const KeywordLineColumn column : { KeywordLineColumn::Number,
                             KeywordLineColumn::Keyword, KeywordLineColumn::Frequency })
                        o.Add(KeywordLineCell(sorted[row], int(row), column));
                }
            } },
    });
}

// The result-page readers and the page classification (engines/).
void AddReaderRoutines(QList<NamedRoutine> &routines)
{
    routines.append({
        { QStringLiteral("GoogleCount"),
            [](const QString &p, CDigest &o) { o.Add(ParseGoogleResultCount(p)); } },
        { QStringLiteral("GoogleOrganic"),
            [](const QString &p, CDigest &o) {
                // Each reader gets empty output objects, so the digest holds only what this one
                // reader wrote.
                SearchResults results;
                o.Add(ParseGoogleResults(p, results));
                o.Add(results);
            } },
        { QStringLiteral("GoogleAds"),
            [](const QString &p, CDigest &o) {
                AdResults ads;
                o.Add(ParseGoogleAds(p, ads));
                o.Add(ads);
            } },
        { QStringLiteral("Yahoo"),
            [](const QString &p, CDigest &o) {
                SearchResults results;
                o.Add(ParseYahooResults(p, results));
                o.Add(results);
            } },
        { QStringLiteral("Bing"),
            [](const QString &p, CDigest &o) {
                SearchResults results;
                o.Add(ParseBingResults(p, results));
                o.Add(results);
            } },
        { QStringLiteral("GoogleTextAds"),
            [](const QString &p, CDigest &o) {
                AdResults ads;
                o.Add(ReadGoogleTextAds(p, ads));
                o.Add(ads);
            } },
        { QStringLiteral("EngineAds"),
            [](const QString &p, CDigest &o) {
                // The same ads object goes to the Bing reader after the Yahoo reader. The second
                // Add records whatever the Bing reader leaves in it, including any Yahoo ads it
                // keeps.
                AdResults ads;
                o.Add(ReadYahooAds(p, ads));
                o.Add(ads);
                o.Add(ReadBingAds(p, ads));
                o.Add(ads);
            } },
        { QStringLiteral("Counts"),
            [](const QString &p, CDigest &o) {
                o.Add(ReadGoogleResultStats(p));
                o.Add(ReadBingResultCount(p));
                // Every engine index from 0 to kEngineCount - 1 is used.
                for (int engine = 0; engine < kEngineCount; ++engine)
                    o.Add(ReadStatedResultCount(engine, p));
            } },
        { QStringLiteral("ResultPage"),
            [](const QString &p, CDigest &o) {
                for (int engine = 0; engine < kEngineCount; ++engine) {
                    // The status is digested by its name, not its enum number, so a renamed status
                    // also changes this digest.
                    const ResultPageReading reading = ReadResultPage(engine, p);
                    o.Add(reading.results);
                    o.Add(reading.layout);
                    o.Add(PageStatusName(reading.status));
                }
                AdResults ads;
                o.Add(ReadResultPageAds(p, ads));
                o.Add(ads);
            } },
        { QStringLiteral("PageStatus"),
            [](const QString &p, CDigest &o) {
                for (int engine = 0; engine < kEngineCount; ++engine) {
                    // Each engine is classified with a third argument of both 0 and 1.
                    for (const int count : { 0, 1 })
                        o.Add(PageStatusName(ClassifyResultPage(engine, p, count)));
                }
            } },
        { QStringLiteral("Popularity"),
            [](const QString &p, CDigest &o) {
                o.Add(ParseBlekkoCount(p));
                o.Add(ParseBingLinkCount(p));
                o.Add(ParseAltavistaCount(p));
                // Both values start at -7, so a reader that leaves them untouched is told apart
                // from one that writes 0.
                int links = -7;
                int rank = -7;
                o.Add(ParseAlexaData(p, links, rank));
                o.Add(links);
                o.Add(rank);
                o.Add(ParsePageRankAnswer(p));
            } },
        { QStringLiteral("MarkupPieces"),
            [](const QString &p, CDigest &o) {
                o.Add(markup::VisibleText(p));
                o.Add(markup::LongestTextRun(p));
                o.Add(markup::LargestGroupedNumber(p));
            } },
        { QStringLiteral("ReaderText"),
            [](const QString &p, CDigest &o) {
                o.Add(reader::TagBlank(p));
                o.Add(reader::Decode(p));
                o.Add(reader::Punctuation(p));
            } },
    });
    // Each layout reader on its own, so that a change shows which one moved.
    for (const ResultLayout &layout : ResultLayouts()) {
        // The key is "Layout/" plus the layout's name, so a change points at one layout reader.
        routines.append({ QStringLiteral("Layout/") + layout.name.toString(),
            [read = layout.read](const QString &p, CDigest &o) {
                SearchResults results;
                o.Add(read(p, results));
                o.Add(results);
            } });
    }
}

const QList<NamedRoutine> &Routines()
{
    // The list is built once on the first call, as a function-local static, and is shared by every
    // input.
    static const QList<NamedRoutine> routines = [] {
        QList<NamedRoutine> list;
        AddTextRoutines(list);
        AddReaderRoutines(list);
        return list;
    }();
    return routines;
}

// One input: a name for the table and the text the routines read.
struct Input
{
    // This is the first part of the table key, for example "fuzz/..." or "generated/all-units".
    QString source;
    QString text;
};

// A file as the lookups store it, plus, for the digests of the decoders themselves, the bytes.
void AddFileInputs(const QString &source, const QByteArray &bytes, bool withUnits,
    QList<Input> &inputs, QMap<QString, QString> &digests)
{
    // The routines read the stored-page decoding. The saved-page decoding is only digested, under
    // the routine name "DecodeSavedPage", next to "DecodeStoredPage".
    const QString stored = DecodeStoredPage(bytes);
    inputs.append({ source, stored });
    CDigest stored_digest;
    stored_digest.Add(stored);
    digests.insert(source + QStringLiteral("\tDecodeStoredPage"), stored_digest.Hex());
    CDigest saved;
    saved.Add(DecodeSavedPage(bytes));
    digests.insert(source + QStringLiteral("\tDecodeSavedPage"), saved.Hex());
    // The bytes are read as size / 2 units in host byte order, so an odd last byte is dropped: 5
    // bytes give 2 units.
    if (withUnits) {
        // The raw bytes as UTF-16 units, lone surrogates included.
        inputs.append({ source + QStringLiteral("#units"),
            QString(reinterpret_cast<const QChar *>(bytes.constData()), bytes.size() / 2) });
    }
}

// Texts that reach every branch of the character tests: every UTF-16 unit once, and every
// entity the decoder knows in the forms that meet at piece boundaries.
QList<Input> GeneratedInputs()
{
    QString allUnits;
    // Unit 0 is skipped. After every 61st unit a markup chunk is inserted: 0xFFFF / 61 gives 1074
    // chunks, the last one after unit 65514.
    for (int unit = 1; unit <= 0xFFFF; ++unit) {
        allUnits.append(QChar(char16_t(unit)));
        if (unit % 61 == 0)
            allUnits.append(QStringLiteral("<br>&amp;lt;<p> \r\n </P>&nbsp;"));
    }
    QString entities;
    for (const char *entity : { "&nbsp;", "&gt;", "&lt;", "&amp;", "&#39;", "&#146;", "&apos;",
             "&quot;", "&#149;", "&#169;", "&raquo;", "&#187;", "&#171;", "&copy;", "&#0160;",
             "&#8226;", "&Uuml;", "&uuml;", "&euro;", "&szlig;", "&ouml;", "&Ouml;", "&auml;",
             "&Auml;", "&#8220;", "&#8221;", "&#8212;", "&#183;", "&#9679;", "&#233;", "&#234;",
             "&#232;", "&#0183;", "&#224;", "&#214;", "&#226;", "&#231;", "&#244;", "&#32;",
             "&#032;", "&#252;", "&#xFC;", "&#xF6;", "&#x263A;", "&unknown;" }) {
        const QString name = QString::fromLatin1(entity);
        // Each entity appears whole, with its "&" cut off after "&amp;" and after "&" plus U+00C2,
        // and in upper case inside <b>. For "&gt;" this gives "&gt;a&amp;gt;", U+00C2, "&gt;&",
        // U+00C2, "gt;\t<b>&GT;</b>\r\n".
        entities += name + QStringLiteral("a&amp;") + name.mid(1) + QStringLiteral("\u00C2") + name
            + QStringLiteral("&\u00C2") + name.mid(1) + QStringLiteral("\t<b>") + name.toUpper()
            + QStringLiteral("</b>\r\n");
    }
    return {
        { QStringLiteral("generated/all-units"), allUnits },
        { QStringLiteral("generated/entities"), entities },
    };
}

QString CorpusFolder()
{
    // ZV_SOURCE_DIR is fixed at compile time, so the corpus is read from the source tree, not the
    // build folder.
    return QStringLiteral(ZV_SOURCE_DIR "/fuzz/corpus");
}

QString TablePath()
{
    // The table lives in the source tree, so recording rewrites the committed file directly.
    return QStringLiteral(ZV_SOURCE_DIR "/tests/identity/expected_digests.tsv");
}

void AddCorpusInputs(QList<Input> &inputs, QMap<QString, QString> &digests)
{
    QStringList files;
    QDirIterator it(CorpusFolder(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    // Sorting makes the input order the same on every file system.
    files.sort();
    for (const QString &path : std::as_const(files)) {
        // Keys use the path relative to the corpus folder, so they do not depend on where the tree
        // is checked out.
        const QString source
            = QStringLiteral("fuzz/") + QDir(CorpusFolder()).relativeFilePath(path);
        // Only corpus files also get the "#units" input.
        AddFileInputs(source, zvtest::ReadFileBytes(path), true, inputs, digests);
    }
}

void AddRealInputs(QList<Input> &inputs, QMap<QString, QString> &digests)
{
    const QDir folder(QStringLiteral(ZV_SHARED_FIXTURES));
    // Only the folder's top-level files are read, by name, and README.md is skipped.
    for (const QString &name : folder.entryList(QDir::Files, QDir::Name)) {
        if (name == QLatin1StringView("README.md"))
            continue;
        AddFileInputs(QStringLiteral("real/") + name, zvtest::ReadFileBytes(folder.filePath(name)),
            false, inputs, digests);
    }
}

// "source TAB routine" to the digest of every routine on every input.
void DigestAll(const QList<Input> &inputs, QMap<QString, QString> &digests)
{
    // Every input runs through every routine, giving keys of the form "source\troutine".
    // AddFileInputs has already put the decoder digests into the same map.
    for (const Input &input : inputs) {
        for (const NamedRoutine &routine : Routines()) {
            CDigest digest;
            routine.run(input.text, digest);
            digests.insert(input.source + QLatin1Char('\t') + routine.name, digest.Hex());
        }
    }
}

QMap<QString, QString> ReadTable()
{
    QMap<QString, QString> table;
    QFile file(TablePath());
    // A missing or unreadable table gives an empty map, which ExpectSameAsTable reports as a
    // failure.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return table;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        // Blank lines and lines starting with '#' are skipped, which covers the header WriteTable
        // writes.
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // The line is split at its last tab, so the key keeps its inner tab:
        // "fuzz/a\tHtmlToText\t<hex>" gives the key "fuzz/a\tHtmlToText". A line with no tab, or
        // with its only tab first, is ignored.
        const qsizetype lastTab = line.lastIndexOf(QLatin1Char('\t'));
        if (lastTab > 0)
            table.insert(line.left(lastTab), line.mid(lastTab + 1));
    }
    return table;
}

bool WriteTable(const QMap<QString, QString> &digests)
{
    QFile file(TablePath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    QTextStream out(&file);
    // The header starts with '#' so that ReadTable skips it.
    out << "# source\troutine\tSHA-256 of the output (see ResultIdentityTest.cpp)\n";
    // Rows come out in QMap key order, so the file stays sorted and re-recording gives small
    // diffs.
    for (auto it = digests.cbegin(); it != digests.cend(); ++it)
        out << it.key() << '\t' << it.value() << '\n';
    return true;
}

bool IsRealSource(const QString &key)
{
    // Rows with this prefix come only from the shared fixture folder.
    return key.startsWith(QLatin1StringView("real/"));
}

// Compares the digests of the inputs present with the table: every computed digest must be
// recorded and equal; every recorded one of an input kind that was computed must still be there.
void ExpectSameAsTable(const QMap<QString, QString> &digests, bool realPagesIncluded)
{
    const QMap<QString, QString> table = ReadTable();
    ASSERT_FALSE(table.isEmpty()) << "no digest table at " << TablePath().toStdString();
    QStringList changed;
    QStringList unrecorded;
    QStringList missing;
    for (auto it = digests.cbegin(); it != digests.cend(); ++it) {
        const auto expected = table.constFind(it.key());
        if (expected == table.cend())
            unrecorded.append(it.key());
        else if (*expected != it.value())
            changed.append(it.key());
    }
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        // Real-page rows count as missing only when real pages were read, so a run without the
        // fixture folder does not report every "real/" row.
        if ((realPagesIncluded || !IsRealSource(it.key())) && !digests.contains(it.key()))
            missing.append(it.key());
    }
    // At most 40 keys are shown, with the tab turned into " : " for reading.
    const auto show = [](const QStringList &keys) {
        return keys.mid(0, 40)
            .join(QLatin1Char('\n'))
            .replace(QLatin1Char('\t'), QStringLiteral(" : "));
    };
    // EXPECT rather than ASSERT, so all three lists are reported in one run.
    EXPECT_TRUE(changed.isEmpty()) << changed.size() << " outputs differ from the table:\n"
                                   << show(changed).toStdString();
    EXPECT_TRUE(unrecorded.isEmpty())
        << unrecorded.size() << " outputs have no recorded digest (record them with "
        << "ZV_RECORD_DIGESTS=1):\n"
        << show(unrecorded).toStdString();
    EXPECT_TRUE(missing.isEmpty()) << missing.size()
                                   << " recorded outputs were not produced (input or routine "
                                      "gone):\n"
                                   << show(missing).toStdString();
}

TEST(ResultIdentity, EveryRoutineGivesTheRecordedOutput)
{
    const bool record = qEnvironmentVariableIsSet("ZV_RECORD_DIGESTS");
    bool realPages = true;
    if (record) {
        // A recording run must include the real pages, or their rows would vanish from the
        // rewritten table.
        ASSERT_TRUE(zvtest::HaveSharedFixtures())
            << "the table is recorded with the shared fixture folder present";
    } else if (zvtest::RuleForSharedFixtures() != zvtest::SharedFixtureRule::Run) {
        // The corpora and generated texts are still compared; the real pages are required in CI.
        EXPECT_NE(zvtest::RuleForSharedFixtures(), zvtest::SharedFixtureRule::Fail)
            << "shared fixture folder is not present, and CI is set";
        realPages = false;
    }

    // Generated texts come first, then corpus files, then real pages; the order only changes the
    // iteration, not the keys.
    QList<Input> inputs = GeneratedInputs();
    QMap<QString, QString> digests;
    AddCorpusInputs(inputs, digests);
    if (realPages)
        AddRealInputs(inputs, digests);
    DigestAll(inputs, digests);

    if (record) {
        ASSERT_TRUE(WriteTable(digests)) << "cannot write " << TablePath().toStdString();
        // The recording run ends here as skipped, so it never compares the table with the digests
        // it just wrote.
        GTEST_SKIP() << "recorded " << digests.size() << " digests in "
                     << TablePath().toStdString();
    }
    // Without real pages, their recorded rows are left out of the missing check.
    ExpectSameAsTable(digests, realPages);
}

// The digest separates list items, so that moving text between neighbouring results counts as
// a change.
TEST(ResultIdentity, DigestSeesWhereListItemsAreCut)
{
    // Both lists hold the same units, "abc", but their cuts are 2+1 and 1+2, so only the length
    // prefixes tell them apart.
    CDigest joined;
    joined.Add(QStringList { QStringLiteral("ab"), QStringLiteral("c") });
    CDigest cut;
    cut.Add(QStringList { QStringLiteral("a"), QStringLiteral("bc") });
    CDigest same;
    same.Add(QStringList { QStringLiteral("ab"), QStringLiteral("c") });
    EXPECT_NE(joined.Hex(), cut.Hex());
    // The same list digested twice gives the same hex, so the digest depends only on its input.
    EXPECT_EQ(joined.Hex(), same.Hex());
}

} // namespace
