/*
 * Checks the text helpers of page/TextUtils against slow reference versions and against cases
 * written out by hand. The reference helpers in the anonymous namespace each do their job the
 * plainest way: every table entry over the whole text, a fresh search after every cut, and each
 * HTML step in turn. Randomized tests build inputs with RandomText and compare the fast helpers
 * with these references over thousands of seeded rounds. The fixed seeds make a failing input
 * repeatable, and each assertion prints the input that broke it. The table cases pin down edge
 * behaviour such as empty markers, missing end markers, case rules and the exact line format of
 * HtmlToText.
 */
#include "page/TextUtils.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <vector>

using namespace zv;

namespace {

// Builds a QString from UTF-8 bytes, so cases can spell non-ASCII text as byte escapes.
QString U(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// The entity table applied the slow, obvious way: every replacement over the whole text in order.
QString DecodeEntitiesByTable(QString text, bool lineBreaksToo)
{
    // Each entry runs on the output of all the earlier ones, so order decides the result.
    // "&amp;gt;" ends as "&gt;" because the "&gt;" entry has already run when "&amp;" creates it.
    const std::vector<std::pair<const char *, const char *>> table = {
        { "\t", " " },
        { "\r", " " },
        { "\n", " " },
        { "&nbsp;", " " },
        { "&gt;", ">" },
        { "&lt;", "<" },
        { "&amp;", "&" },
        { "&#39;", "'" },
        { "&#146;", "'" },
        { "&apos;", "'" },
        { "&quot;", "\"" },
        { "\xC3\x82", "" },
        { "&#149;", " " },
        { "&#169;", "\xC2\xA9" },
        { "&raquo;", " " },
        { "&#187;", "\xC2\xBB" },
        { "&#171;", "\xC2\xAB" },
        { "&copy;", "\xC2\xA9" },
        { "&#0160;", " " },
        { "&#8226;", " " },
        { "&Uuml;", "\xC3\x9C" },
        { "&uuml;", "\xC3\xBC" },
        { "&euro;", "\xE2\x82\xAC" },
        { "&szlig;", "\xC3\x9F" },
        { "&ouml;", "\xC3\xB6" },
        { "&Ouml;", "\xC3\x96" },
        { "&auml;", "\xC3\xA4" },
        { "&Auml;", "\xC3\x84" },
        { "&#8220;", "\xE2\x80\x9C" },
        { "&#8221;", "\xE2\x80\x9D" },
        { "&#8212;", "\xE2\x80\x94" },
        { "&#183;", "\xC2\xB7" },
        { "&#9679;", " " },
        { "&#233;", "\xC3\xA9" },
        { "&#234;", "\xC3\xAA" },
        { "&#232;", "\xC3\xA8" },
        { "&#0183;", "\xC2\xB7" },
        { "&#224;", "\xC3\xA0" },
        { "&#214;", "\xC3\x96" },
        { "&#226;", "\xC3\xA2" },
        { "&#231;", "\xC3\xA7" },
        { "&#244;", "\xC3\xB4" },
        { "&#32;", " " },
        { "&#032;", " " },
        { "&#252;", "\xC3\xBC" },
        { "&#xFC;", "\xC3\xBC" },
        { "&#xF6;", "\xC3\xB6" },
    };
    // Tabs are always replaced. lineBreaksToo only decides whether CR and LF also become spaces.
    for (const auto &[from, to] : table) {
        if (!lineBreaksToo
            && (QLatin1StringView(from) == QLatin1StringView("\r")
                || QLatin1StringView(from) == QLatin1StringView("\n")))
            continue;
        // Each entry is one plain, case-sensitive replace over the whole current text, with no
        // rescan of its own output.
        text.replace(U(from), U(to));
    }
    return text;
}

// The region removal done the slow, obvious way: search the whole text again after every cut.
QString RemoveRegionsByRescanning(QString text, const QString &start, const QString &end)
{
    // Starts again from position 0 after every cut, so the space left by one cut can complete a
    // new start marker. With start "z a" and end "!", "zz a!a!" becomes "z a!" and then " ".
    for (;;) {
        const qsizetype at = text.indexOf(start, 0, Qt::CaseInsensitive);
        if (at < 0)
            break;
        // The end is searched only after the whole start marker. In "<!-->x-->" the "-->" that
        // overlaps "<!--" is skipped, and the later one closes the region.
        const qsizetype endAt = text.indexOf(end, at + start.size(), Qt::CaseInsensitive);
        // A start marker with no end after it stops the loop, which leaves that start and all text
        // after it as they are.
        if (endAt < 0)
            break;
        // The whole region, both markers included, becomes one space, so the words on either side
        // stay apart.
        text.replace(at, endAt + end.size() - at, QStringLiteral(" "));
    }
    return text;
}

// HtmlToText step by step, each replacement over the whole text.
QString HtmlToTextStepByStep(QString text)
{
    // Raw CR and LF become spaces before any tag adds line breaks; doing this later would wipe out
    // those breaks too.
    text.replace(QStringLiteral("\n"), QStringLiteral(" "));
    text.replace(QStringLiteral("\r"), QStringLiteral(" "));
    text.replace(QStringLiteral("<br>"), QStringLiteral("\n"));
    text.replace(QStringLiteral("<BR>"), QStringLiteral("\n"));
    // Paragraph and row ends give a blank line here. The later collapse of "\n\n" reduces every
    // run of breaks to one.
    for (const char *tag : { "<p>", "</p>", "<P>", "</P>", "</tr>", "</TR>" })
        text.replace(U(tag), QStringLiteral("\n\n"));
    // Entities are decoded before tags are removed, so escaped tags such as "&lt;b&gt;" become
    // real tags and are cut as well. Passing false keeps the line breaks that were just added.
    text = DecodeEntitiesByTable(text, false);
    // Whole script, comment and style regions are cut before the plain '<'…'>' removal, so their
    // contents go with them: "<script>var s = …</script>Hi" gives "Hi".
    text = RemoveRegionsByRescanning(text, QStringLiteral("<script"), QStringLiteral("</script>"));
    text = RemoveRegionsByRescanning(text, QStringLiteral("<!--"), QStringLiteral("-->"));
    text = RemoveRegionsByRescanning(text, QStringLiteral("<style"), QStringLiteral("</style>"));
    text = RemoveRegionsByRescanning(text, QStringLiteral("<"), QStringLiteral(">"));
    // Loops because one replace pass turns three spaces into two, not into one.
    while (text.contains(QStringLiteral("  ")))
        text.replace(QStringLiteral("  "), QStringLiteral(" "));
    text = text.trimmed();
    text.replace(QStringLiteral("\t"), QStringLiteral(" "));
    // Drops the space on either side of a break, so no line starts or ends with a space. The
    // collapse above leaves at most one space on each side.
    for (const char *spaced : { " \r\n", "\r\n ", " \n", "\n " })
        text.replace(U(spaced), QStringLiteral("\n"));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Loops because one pass only halves a run of breaks: four become two.
    while (text.contains(QStringLiteral("\n\n")))
        text.replace(QStringLiteral("\n\n"), QStringLiteral("\n"));
    // Line breaks become CRLF only now, so the collapse above never has to deal with CR. The final
    // trim removes breaks at either end.
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return text.trimmed();
}

// Joins count pieces, each picked uniformly from pieces. A count of 0 gives an empty text, and
// pieces must hold at least one entry.
QString RandomText(QRandomGenerator &random, const QStringList &pieces, int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += pieces.at(random.bounded(int(pieces.size())));
    return text;
}

} // namespace

TEST(FindMarker, FindsLikeTheCaseInsensitiveSearchOfQt)
{
    // Mixes ASCII letters with non-ASCII letters and with one character stored as a surrogate
    // pair. This checks the case-insensitive comparison beyond ASCII and across the halves of a
    // pair.
    const QStringList pieces = { QStringLiteral("<"), QStringLiteral("a"), QStringLiteral("A"),
        QStringLiteral("k"), QStringLiteral("\u212A"), QStringLiteral("s"),
        QStringLiteral("\u017F"), QStringLiteral("i"), QStringLiteral("\u0130"),
        QStringLiteral("\u0131"), QStringLiteral("\u00E9"), QStringLiteral("\u00C9"),
        QStringLiteral("/"), QStringLiteral("\U0001F600") };
    QRandomGenerator random(3);
    for (int round = 0; round < 20000; ++round) {
        const QString text = RandomText(random, pieces, random.bounded(0, 14));
        const QString marker = RandomText(random, pieces, random.bounded(1, 4));
        // from runs from 0 to size + 1, which covers a start at the end and one past it. It counts
        // UTF-16 units, so it can fall between the halves of a surrogate pair.
        const qsizetype from = random.bounded(int(text.size()) + 2);
        ASSERT_EQ(FindMarker(text, marker, from), text.indexOf(marker, from, Qt::CaseInsensitive))
            << qPrintable(text) << " | " << qPrintable(marker) << " from " << from;
    }
    // An empty marker is found at from itself, and a start past the end gives -1.
    EXPECT_EQ(FindMarker(QStringLiteral("abc"), QString(), 1), 1);
    EXPECT_EQ(FindMarker(QStringLiteral("abc"), QStringLiteral("c"), 5), -1);
}

// Texts long enough for the searches that test 8 and 16 places at once, with the marker at every
// offset around those blocks and near-misses that share its first and last character.
TEST(FindMarker, FindsLikeQtInLongTexts)
{
    // Texts run up to 89 pieces, longer than the blocks named above. The small alphabet makes
    // matches and near-misses common.
    const QStringList pieces = { QStringLiteral("<"), QStringLiteral(">"), QStringLiteral("a"),
        QStringLiteral("B"), QStringLiteral("k"), QStringLiteral("\u212A"), QStringLiteral("\""),
        QStringLiteral("\u00E9"), QStringLiteral(" "), QStringLiteral("\U0001F600") };
    QRandomGenerator random(7);
    for (int round = 0; round < 20000; ++round) {
        const QString text = RandomText(random, pieces, random.bounded(0, 90));
        const QString marker = RandomText(random, pieces, random.bounded(1, 6));
        const qsizetype from = random.bounded(int(text.size()) + 2);
        ASSERT_EQ(FindMarker(text, marker, from), text.indexOf(marker, from, Qt::CaseInsensitive))
            << qPrintable(text) << " | " << qPrintable(marker) << " from " << from;
    }
}

TEST(FindText, FindsLikeQtCaseSensitive)
{
    const QStringList pieces
        = { QStringLiteral("<"), QStringLiteral("b"), QStringLiteral("B"), QStringLiteral(">"),
              QStringLiteral("x"), QStringLiteral("\u00E9"), QStringLiteral("\U0001F600") };
    QRandomGenerator random(11);
    for (int round = 0; round < 20000; ++round) {
        const QString text = RandomText(random, pieces, random.bounded(0, 90));
        // Unlike the markers above, the needle may be empty here.
        const QString needle = RandomText(random, pieces, random.bounded(0, 6));
        // Negative positions count from the end, as in Qt.
        const qsizetype from = random.bounded(int(2 * text.size()) + 3) - text.size();
        // from spans -size to size + 2, so negative starts, a start at the end and starts past it
        // are all compared with QStringView::indexOf.
        ASSERT_EQ(FindText(text, needle, from), QStringView(text).indexOf(needle, from))
            << qPrintable(text) << " | " << qPrintable(needle) << " from " << from;
    }
    // The needle at the very end of a text longer than one block, and a near-miss before it.
    const QString text = QString(40, QLatin1Char('x')) + QStringLiteral("<bx><b>");
    // The 40 'x' fill indices 0 to 39 and "<bx>" fills 40 to 43, so "<b>" is found at 44. From 45
    // there is no match, and "x<b>" fails because index 43 holds '>'.
    EXPECT_EQ(FindText(text, u"<b>"), 44);
    EXPECT_EQ(FindText(text, u"<b>", 45), -1);
    EXPECT_EQ(FindText(text, u"x<b>"), -1);
}

TEST(SplitText, DropsEmptyPiecesAndKeepsOrder)
{
    struct Case
    {
        const char *text;
        const char *separators;
        QStringList expected;
    };
    // Every single character of separators splits the text. Empty pieces between adjacent
    // separators or at the ends are dropped, and empty separators leave the text whole.
    const Case cases[] = {
        { "a,b;;c", ",;", { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") } },
        { ",,;", ",;", {} },
        { "", ",", {} },
        { "abc", "", { QStringLiteral("abc") } },
        { " two  words ", " ", { QStringLiteral("two"), QStringLiteral("words") } },
    };
    for (const Case &c : cases)
        EXPECT_EQ(SplitText(U(c.text), U(c.separators)), c.expected) << c.text;
    // Leading, trailing and repeated spaces produce no empty words.
    EXPECT_EQ(SplitWords(QStringLiteral("  a b  c ")),
        (QStringList { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") }));
}

TEST(JoinLines, PutsTheSeparatorAfterEveryElement)
{
    // The separator follows every element, the last one too, so two lines give "a\r\nb\r\n". An
    // empty list gives an empty string.
    EXPECT_EQ(JoinLines({ QStringLiteral("a"), QStringLiteral("b") }, QStringLiteral("\r\n")),
        QStringLiteral("a\r\nb\r\n"));
    EXPECT_EQ(JoinLines({}, QStringLiteral(",")), QString());
}

TEST(ReplaceAll, IsCaseSensitiveAndDoesNotRescan)
{
    // Matches are taken left to right without overlap, and the output is not searched again.
    // "aaaa" has two "aa" matches, which gives "aa" and not "a".
    EXPECT_EQ(ReplaceAll(QStringLiteral("aaaa"), QStringLiteral("aa"), QStringLiteral("a")),
        QStringLiteral("aa"));
    EXPECT_EQ(ReplaceAll(QStringLiteral("Aa"), QStringLiteral("a"), QStringLiteral("b")),
        QStringLiteral("Ab"));
    // An empty needle changes nothing.
    EXPECT_EQ(
        ReplaceAll(QStringLiteral("abc"), QString(), QStringLiteral("x")), QStringLiteral("abc"));
}

TEST(DecodeEntities, FollowsTheTableInOrder)
{
    struct Case
    {
        const char *text;
        bool lineBreaksToo;
        const char *expected;
    };
    // The cases follow the table order of DecodeEntitiesByTable, and the mixed-case entries show
    // that only the exact spelling of an entry is decoded. The "&#1…" literal is split in two
    // because a hex escape would otherwise take the following "49" as more hex digits.
    const Case cases[] = {
        { "&amp;lt;", false, "&lt;" }, // escaped entity stays escaped
        { "&amp;gt;b", false, "&gt;b" },
        { "&amp;amp;", false, "&amp;" },
        { "&amp;#39;", false, "'" }, // an entity after "&amp;" in the table is decoded
        { "&amp;quot;", false, "\"" },
        { "&amp;nbsp;", false, "&nbsp;" }, // ... but not one before it
        { "&amp;copy;", false, "\xC2\xA9" },
        { "&AMP; &LT; &Uuml; &UUML;", false, "&AMP; &LT; \xC3\x9C &UUML;" },
        { "a\tb", false, "a b" },
        { "a\r\nb", false, "a\r\nb" },
        { "a\r\nb", true, "a  b" },
        { "\xC3\x82&nbsp;x", false, " x" },
        { "&g\xC3\x82t;", false, "&gt;" }, // joined by the "Â" removal after "&gt;" was done
        { "&#1\xC3\x82"
          "49;",
            false, " " }, // joined before "&#149;" is done
        { "&#160; &#XFC; &#xFC; &#xF6;", false, "&#160; &#XFC; \xC3\xBC \xC3\xB6" },
        { "5 &euro; &#8220;q&#8221; &#8212; &#9679;", false,
            "5 \xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D \xE2\x80\x94  " },
        { "&&&amp;&", false, "&&&&" },
        { "&", false, "&" },
        { "no entities", true, "no entities" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(DecodeEntities(U(c.text), c.lineBreaksToo), U(c.expected)) << c.text;
}

TEST(DecodeEntities, EqualsTheTableAppliedEntryByEntry)
{
    // The pieces are fragments of table entries, so random joins form entities across piece
    // boundaries, inside other entities and through removed characters. In those cases only the
    // order of the table decides the result.
    const QStringList pieces = { QStringLiteral("&"), QStringLiteral("amp;"),
        QStringLiteral("&amp;"), QStringLiteral("#"), QStringLiteral("39;"), QStringLiteral("1"),
        QStringLiteral("49;"), QStringLiteral("gt;"), QStringLiteral("lt"), QStringLiteral(";"),
        QStringLiteral("\u00C2"), QStringLiteral("nbsp;"), QStringLiteral("copy;"),
        QStringLiteral("#x"), QStringLiteral("FC;"), QStringLiteral("uuml;"), QStringLiteral("\t"),
        QStringLiteral("\r\n"), QStringLiteral("a"), QStringLiteral("0"), QStringLiteral("32;"),
        QStringLiteral("8226;"), QStringLiteral("quot;"), QStringLiteral("&#"),
        QStringLiteral("raquo;"), QStringLiteral(" ") };
    QRandomGenerator random(20240611);
    for (int round = 0; round < 20000; ++round) {
        const QString text = RandomText(random, pieces, random.bounded(1, 12));
        // Even rounds also decode line breaks; odd rounds keep them.
        const bool lineBreaksToo = round % 2 == 0;
        ASSERT_EQ(DecodeEntities(text, lineBreaksToo), DecodeEntitiesByTable(text, lineBreaksToo))
            << qPrintable(text);
    }
}

TEST(StripTagsInPlace, KeepsOnlyTextOutsideNestedBrackets)
{
    // Brackets nest, and text is kept only at depth zero. A '>' at depth zero stays as text, and
    // an unclosed '<' drops the rest. In "<a>>b" the first '>' closes the tag and the second is
    // kept, which gives ">b".
    const std::pair<const char *, const char *> cases[] = {
        { "a<b>c", "ac" },
        { "a<<b>c>d", "ad" },
        { "a>b", "a>b" },
        { "a<b", "a" },
        { "<a>>b", ">b" },
        { "", "" },
    };
    for (const auto &[text, expected] : cases) {
        QString stripped = U(text);
        StripTagsInPlace(stripped);
        EXPECT_EQ(stripped, U(expected)) << text;
    }
}

TEST(RemoveRegions, ReplacesEveryRegionByOneSpace)
{
    struct Case
    {
        const char *text;
        const char *start;
        const char *end;
        const char *expected;
    };
    // An empty start or end marker leaves the text unchanged. In " !!<!" the cut of " !" leaves "
    // !<!", whose leading space starts the next region, and so on down to " ".
    const Case cases[] = {
        { "a<!-- x -->b<!--y-->c", "<!--", "-->", "a b c" },
        { "x<SCRIPT>1</Script>y", "<script", "</script>", "x y" },
        { "a<b>c<d", "<", ">", "a c<d" }, // missing end: the rest stays
        { "abc", "<", ">", "abc" },
        { "a<b>c", "", ">", "a<b>c" },
        { "a<b>c", "<", "", "a<b>c" },
        { "<!-->x-->", "<!--", "-->", " " }, // the end is searched after the start marker
        { "zz a!a!", "z a", "!", " " }, // the space of a cut starts a new marker
        { " !!<!", " ", "!", " " },
    };
    for (const Case &c : cases)
        EXPECT_EQ(RemoveRegions(U(c.text), U(c.start), U(c.end)), U(c.expected)) << c.text;
}

TEST(RemoveRegions, EqualsSearchingAgainAfterEveryCut)
{
    // The small alphabet makes markers occur often. Several marker pairs contain a space, so the
    // replacement space of a cut can join a new start marker, which the rescanning reference
    // handles by starting over.
    const QStringList pieces = { QStringLiteral("<"), QStringLiteral(">"), QStringLiteral("a"),
        QStringLiteral("A"), QStringLiteral(" "), QStringLiteral("!"), QStringLiteral("-") };
    const std::pair<QString, QString> markers[] = {
        { QStringLiteral("<"), QStringLiteral(">") },
        { QStringLiteral("<a"), QStringLiteral("a>") },
        { QStringLiteral("a a"), QStringLiteral("!") },
        { QStringLiteral("- "), QStringLiteral(" -") },
        { QStringLiteral(" "), QStringLiteral("!") },
    };
    QRandomGenerator random(7);
    for (int round = 0; round < 20000; ++round) {
        const QString text = RandomText(random, pieces, random.bounded(0, 16));
        for (const auto &[start, end] : markers) {
            ASSERT_EQ(RemoveRegions(text, start, end), RemoveRegionsByRescanning(text, start, end))
                << qPrintable(text) << " | " << qPrintable(start) << " | " << qPrintable(end);
        }
    }
}

TEST(TextBetween, FindsTheFirstPieceAndDecodesIt)
{
    QString piece = QStringLiteral("untouched");
    // The start marker is matched case-insensitively ("<B>" finds "<b>"), and only the first
    // region is taken. The piece is decoded with line breaks too, so "&amp;\r\n" becomes "&" and
    // two spaces.
    EXPECT_TRUE(TextBetween(QStringLiteral("<b>x &amp;\r\ny</b><b>2</b>"), QStringLiteral("<B>"),
        QStringLiteral("</b>"), &piece));
    EXPECT_EQ(piece, QStringLiteral("x &  y"));

    // The end is searched after the start marker: the 'A' at 1 is the start and the one at 3 is
    // the end, which gives "y".
    EXPECT_TRUE(
        TextBetween(QStringLiteral("xAyAz"), QStringLiteral("a"), QStringLiteral("a"), &piece));
    EXPECT_EQ(piece, QStringLiteral("y"));

    // This sentinel shows that a failed call, whether from a missing end or a missing start,
    // leaves the output as it was.
    piece = QStringLiteral("untouched");
    EXPECT_FALSE(TextBetween(
        QStringLiteral("<b>open"), QStringLiteral("<b>"), QStringLiteral("</b>"), &piece));
    EXPECT_FALSE(TextBetween(
        QStringLiteral("close</b>"), QStringLiteral("<b>"), QStringLiteral("</b>"), &piece));
    EXPECT_EQ(piece, QStringLiteral("untouched"));
}

TEST(AllTextsBetween, AppendsEveryPieceAndReturnsTheListSize)
{
    // Pieces are appended after what the list already holds, and the return value is the list's
    // full size: "kept" plus two pieces gives 3. "<I>" matches case-insensitively, "&amp;" is
    // decoded, and the unclosed "<i>3" adds nothing.
    QStringList list { QStringLiteral("kept") };
    EXPECT_EQ(AllTextsBetween(QStringLiteral("<i>1</i> <I>2&amp;</i><i>3"), QStringLiteral("<i>"),
                  QStringLiteral("</i>"), list),
        3);
    EXPECT_EQ(
        list, (QStringList { QStringLiteral("kept"), QStringLiteral("1"), QStringLiteral("2&") }));

    QStringList empty;
    // With both markers empty on a three-character text, a list that started empty reports 4.
    EXPECT_EQ(AllTextsBetween(QStringLiteral("abc"), QString(), QString(), empty), 4);
}

TEST(HtmlToText, GivesLinesWithoutEmptyLinesOrTrailingSpaces)
{
    // Paragraph, row and <br> tags give line breaks, while other tags, "<Br>" included, become
    // spaces that then collapse. Blank lines and spaces at the edges vanish, so a page of empty
    // paragraphs and breaks yields "".
    const std::pair<const char *, const char *> cases[] = {
        { "<p>a</p><p>b</p>", "a\r\nb" },
        { "&lt;b&gt;bold&lt;/b&gt; text", "bold text" }, // escaped tags are removed too
        { "<html><!-- only a comment --></html>", "" },
        { "<script>var s = '<p>x</p>';</script>Hi", "Hi" },
        { "<style type=x>p { }</style><STYLE>b{}</STYLE>x", "x" },
        { "a<br>b<BR>c", "a\r\nb\r\nc" },
        { "a<Br>b", "a b" }, // only the two spellings break lines
        { "  a \r\n <b>bold</b>\t <p> next </p>  ", "a bold\r\nnext" },
        { "<table><tr><td>1</td></tr><tr><td> 2 </td></tr></table>", "1\r\n2" },
        { "x&nbsp;&nbsp;y", "x y" },
        { "", "" },
        { "<p></p><p> </p><br><br>", "" },
    };
    for (const auto &[html, expected] : cases)
        EXPECT_EQ(HtmlToText(U(html)), U(expected)) << html;
}

TEST(HtmlToText, NeverLeavesEmptyLinesOrSpacesAtLineEnds)
{
    // Unbalanced markers, lone brackets and two non-ASCII characters are mixed in, so random HTML
    // reaches every stage of the conversion.
    const QStringList pieces = { QStringLiteral("<p>"), QStringLiteral("</p>"),
        QStringLiteral("<br>"), QStringLiteral(" "), QStringLiteral("\t"), QStringLiteral("\r\n"),
        QStringLiteral("word"), QStringLiteral("&nbsp;"), QStringLiteral("<b>"),
        QStringLiteral("<!--"), QStringLiteral("-->"), QStringLiteral("&lt;"),
        QStringLiteral("&gt;"), QStringLiteral("</tr>"), QStringLiteral("<"), QStringLiteral(">"),
        QStringLiteral("<BR>"), QStringLiteral("<script>"), QStringLiteral("</script>"),
        QStringLiteral("&amp;"), QStringLiteral("\u00C2"), QStringLiteral("\u00A0") };
    QRandomGenerator random(99);
    for (int round = 0; round < 5000; ++round) {
        const QString html = RandomText(random, pieces, random.bounded(0, 20));
        const QString text = HtmlToText(html);
        // Each result must equal the stepwise reference and also keep the output rules: trimmed,
        // no blank lines, no spaces beside breaks, no double spaces, and every LF preceded by CR.
        ASSERT_EQ(text, HtmlToTextStepByStep(html)) << qPrintable(html);
        ASSERT_EQ(text, text.trimmed());
        ASSERT_FALSE(text.contains(QStringLiteral("\r\n\r\n"))) << qPrintable(text);
        ASSERT_FALSE(text.contains(QStringLiteral(" \r\n"))) << qPrintable(text);
        ASSERT_FALSE(text.contains(QStringLiteral("\r\n "))) << qPrintable(text);
        ASSERT_FALSE(text.contains(QStringLiteral("  "))) << qPrintable(text);
        ASSERT_EQ(text.count(QLatin1Char('\n')), text.count(QStringLiteral("\r\n")));
    }
}

TEST(HtmlToText, CopesWithHostileInput)
{
    const QString unbalanced = QString(200000, QLatin1Char('<')) + QStringLiteral("text");
    EXPECT_EQ(HtmlToText(unbalanced), unbalanced); // no end marker: nothing is removed

    const QString manyTags = QStringLiteral("<i>x</i>").repeated(50000);
    // Each "<i>" and "</i>" becomes a space, so adjacent tags give two spaces. These collapse to
    // one between the 50,000 x's, and the trim removes the ends.
    EXPECT_EQ(HtmlToText(manyTags), QStringList(50000, QStringLiteral("x")).join(u' '));

    // Lone surrogates pass through unchanged, while "<b>" becomes a space and "&amp;" is decoded
    // between them.
    QString surrogates = QStringLiteral("a<b>");
    surrogates.append(QChar(0xD800)).append(QStringLiteral("&amp;")).append(QChar(0xDC00));
    EXPECT_EQ(HtmlToText(surrogates),
        QStringLiteral("a ") + QChar(0xD800) + QStringLiteral("&") + QChar(0xDC00));

    // 100,000 bare '&' match no entry, so the length stays the same.
    EXPECT_EQ(DecodeEntities(QString(100000, QLatin1Char('&')), true).size(), 100000);
}

TEST(SeparatorsToSpaces, ReplacesPunctuationAndCollapsesSpaces)
{
    // Separators become spaces, runs of spaces collapse and the ends are trimmed. Literals are
    // split before 'a' and 'b' so those letters are not read as part of the preceding hex escape.
    const std::pair<const char *, const char *> cases[] = {
        { "a.b--c", "a b c" },
        { "  \xC2\xAB"
          "x\xC2\xBB  ",
            "x" },
        { "\xC3\xBC\xE2\x80\x94\xC3\xB6", "\xC3\xBC \xC3\xB6" },
        { "(q)&[r]{s}|t\\u/v?w!x\"y,z", "q r s t u v w x y z" },
        { "\xE2\x80\x9C"
          "a\xE2\x80\x9D\xC2\xB7\xC2\xAF\xC2\xB4"
          "b",
            "a b" },
        { "plain", "plain" },
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(SeparatorsToSpaces(U(text)), U(expected)) << text;

    // Longer texts are collapsed over their whole length.
    const QString longText = QString(300, QLatin1Char('x')) + QStringLiteral("..y");
    // With 300 'x' before "..", the two dots become one space near the end of the long text.
    EXPECT_EQ(SeparatorsToSpaces(longText), QString(300, QLatin1Char('x')) + QStringLiteral(" y"));
}

TEST(CollapseRepeatsAndNumbers, KeepWhatTheyShould)
{
    // Every run of the given character shrinks to one, including runs at the ends: "--a--b---c-"
    // gives "-a-b-c-".
    EXPECT_EQ(CollapseRepeats(QStringLiteral("--a--b---c-"), QLatin1Char('-')),
        QStringLiteral("-a-b-c-"));
    EXPECT_EQ(CollapseRepeats(QString(), QLatin1Char('-')), QString());
    // Only digits, ',' and '.' are kept, with nothing between them, so the two numbers run
    // together as "1,234.50.2".
    EXPECT_EQ(KeepNumberCharacters(QStringLiteral("About 1,234.5 results (0.2 s)")),
        QStringLiteral("1,234.50.2"));
    EXPECT_EQ(KeepNumberCharacters(U("\xD9\xA3 none")), QString()); // only ASCII digits
}
