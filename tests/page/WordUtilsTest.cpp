/*
 * Checks the text helpers against tables of input and expected output: title casing, word counts,
 * repeated-word and stop-phrase detection, the fixed stop-word list, and case-insensitive search
 * and sorts on string lists. Each table test loops over its rows and streams the input into the
 * failure message, so a failing row names itself. The two helpers in the anonymous namespace turn
 * UTF-8 literals into QStrings, which lets the tables hold non-ASCII input as byte escapes.
 */
#include "page/WordUtils.h"

#include <gtest/gtest.h>

using namespace zv;

namespace {

// Decodes as UTF-8 rather than Latin-1, so a multi-byte escape in the tables becomes one character
// or a surrogate pair instead of several Latin-1 characters.
QString U(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Builds an input or expected QStringList from literals in one expression, each item decoded
// through U.
QStringList L(std::initializer_list<const char *> items)
{
    QStringList list;
    for (const char *item : items)
        list.append(U(item));
    return list;
}

} // namespace

TEST(ToTitleCase, UpperCasesWordStartsOnly)
{
    const std::pair<const char *, const char *> cases[] = {
        { "hELLO wORLD", "Hello World" },
        { "a  b", "A  B" },
        { "\xC3\xA9lan VITAL", "\xC3\x89lan Vital" },
        { "new-york city", "New-york City" },
        { "\xF0\x90\x90\xA8x \xF0\x90\x90\x80X", "\xF0\x90\x90\x80x \xF0\x90\x90\x80x" },
        { "", "" },
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(ToTitleCase(U(text)), U(expected)) << text;

    QString lone = QStringLiteral("a ");
    // The code unit is appended alone, right after the space, so it takes the word-start position;
    // the expectation shows that the B behind it is then lowercased like any letter inside a word.
    lone.append(QChar(0xDC00)).append(QStringLiteral("B"));
    EXPECT_EQ(ToTitleCase(lone), QStringLiteral("A ") + QChar(0xDC00) + QStringLiteral("b"));
}

TEST(CountWords, CountsSpacesFollowedByAWord)
{
    // Leading, trailing and doubled spaces add no word: three spaces count 0, and "  a b c  "
    // counts 3.
    const std::pair<const char *, int> cases[] = {
        { "", 0 },
        { "   ", 0 },
        { "one", 1 },
        { "two  words", 2 },
        { "  a b c  ", 3 },
        { "a b", 2 },
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(CountWords(U(text)), expected) << text;
    // Only the first 256 characters count.
    EXPECT_EQ(CountWords(QStringLiteral("w ").repeated(1000)), 128);
}

TEST(HasRepeatedWord, ComparesPiecesIgnoringCase)
{
    // Pieces are split at whitespace, semicolons and commas and compared whole, ignoring case:
    // "shoe" and "shoes" differ, while "red" and "RED" match across a semicolon and a comma.
    const std::pair<const char *, bool> cases[] = {
        { "a b A", true },
        { "x\ty\nX", true },
        { "red;shoes,RED", true },
        { "a;b,c", false },
        { "one", false },
        { "", false },
        { "shoe shoes", false },
        { ";; a ;; b ,, a", true },
        // More pieces than the pairwise comparison holds: the repeat comes late or not at all.
        { "w1 w2 w3 w4 w5 w6 w7 w8 w9 w10 w11 w12 w13 w14 w15 w16 w17 w18 W3", true },
        { "w1 w2 w3 w4 w5 w6 w7 w8 w9 w10 w11 w12 w13 w14 w15 w16 w17 w18 w19", false },
        { "w1 w2 w3 w4 w5 w6 w7 w8 w9 w10 w11 w12 w13 w14 w15 W15", true },
        { "w1 w2 w3 w4 w5 w6 w7 w8 w9 w10 w11 w12 w13 w14 w15 w16 W16", true },
    };
    for (const auto &[phrase, expected] : cases)
        EXPECT_EQ(HasRepeatedWord(U(phrase)), expected) << phrase;
}

TEST(IsStopPhrase, IgnoresTheWordsOfTheKeyword)
{
    struct Case
    {
        const char *phrase;
        const char *keyword;
        bool expected;
    };
    // A phrase counts as a stop phrase when one of its whole words is in the stop-word list but
    // not among the keyword's words. Here "the" in "Red The Shoes" is excused by the keyword "the
    // shoes", while "In" in "Red In Shoes" is not. Capitalised words such as "In" and "I'M" still
    // match.
    const Case cases[] = {
        { "Red The Shoes", "the shoes", false },
        { "Red In Shoes", "red shoes", true },
        { "cheap shoes", "shoes", false },
        { "I'M here", "x", true },
        { "shoes \xE2\x80\xA2 sale", "shoes", true },
        { "Red Shoes 7", "red shoes", true },
        { "Red Shoes $", "red shoes", true },
        { "cached", "", true },
        { "whiles", "", false }, // whole words only
        { "", "", false },
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsStopPhrase(U(c.phrase), U(c.keyword)), c.expected) << c.phrase;
}

TEST(StopWordList, IsTheFixedList)
{
    // Every entry is framed by single spaces, with one space at each end of the string and one
    // between neighbours, so the 135 spaces counted below mean 134 entries.
    const QString &list = StopWordList();
    EXPECT_TRUE(list.startsWith(QStringLiteral(" while more said ")));
    EXPECT_TRUE(list.endsWith(QStringLiteral(" x y z $ ")));
    EXPECT_TRUE(list.contains(QStringLiteral(" on \u2022 by ")));
    EXPECT_TRUE(list.contains(QStringLiteral(" let's 's s' 't 00 don't ")));
    EXPECT_FALSE(list.contains(QStringLiteral("  ")));
    EXPECT_EQ(list.count(QLatin1Char(' ')), 135);
}

TEST(StringLists, FindIgnoringCase)
{
    // Both searches ignore case and return the first matching index: "alpha" gives 0 although
    // "ALPHA" also matches at 2. FindInList needs the whole element to match, FindContaining only
    // a substring; an empty needle or an empty list gives -1.
    const QStringList list = L({ "Alpha", "beta", "ALPHA", "gamma" });
    EXPECT_EQ(FindInList(list, QStringLiteral("alpha")), 0);
    EXPECT_EQ(FindInList(list, QStringLiteral("GAMMA")), 3);
    EXPECT_EQ(FindInList(list, QStringLiteral("alp")), -1);
    EXPECT_EQ(FindContaining(list, QStringLiteral("ET")), 1);
    EXPECT_EQ(FindContaining(list, QStringLiteral("mm")), 3);
    EXPECT_EQ(FindContaining(list, QString()), -1);
    EXPECT_EQ(FindContaining({}, QStringLiteral("a")), -1);
}

TEST(StringLists, SortIgnoringCase)
{
    // Equal keys keep their input order in both directions: "A" came before "a", so it stays first
    // whether the list is sorted up or down.
    QStringList list = L({ "b", "A", "c", "a" });
    SortList(list, true);
    EXPECT_EQ(list, L({ "A", "a", "b", "c" }));
    SortList(list, false);
    EXPECT_EQ(list, L({ "c", "b", "A", "a" }));

    QStringList duplicates = L({ "b", "Apple", "apple", "B", "c", "APPLE" });
    // The six entries fall into three case-insensitive groups, and the return value is the new
    // size of the list.
    EXPECT_EQ(SortUnique(duplicates), 3);
    EXPECT_EQ(duplicates, L({ "APPLE", "B", "c" })); // the last of equal elements stays

    QStringList empty;
    EXPECT_EQ(SortUnique(empty), 0);

    // Elements of equal length, here "a" and "x", keep their input order in both directions, so
    // the descending result ends with "a", "x" and not "x", "a".
    QStringList lengths = L({ "ccc", "a", "bb", "x", "dddd" });
    SortByLength(lengths, true);
    EXPECT_EQ(lengths, L({ "a", "x", "bb", "ccc", "dddd" }));
    SortByLength(lengths, false);
    EXPECT_EQ(lengths, L({ "dddd", "ccc", "bb", "a", "x" }));
}
