/*
 * Exercises CPersistentHistory, a capped list of texts with the newest first, kept in one section
 * of a CSettingsStore whose ini file lives in a temporary folder. Texts go in through AddToHistory
 * or CommitText, and the tests check Entries and CurrentIndex. Save writes the list out and Load
 * reads it back through a second object on the same store, and the tests also read the Count,
 * numbered and Selection keys directly. Each test gets a fresh fixture, so the store starts empty.
 */
#include "store/PersistentHistory.h"
#include "settings/SettingsStore.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace zv;

namespace {

class PersistentHistoryTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    // Declared after dir, because members are initialised in declaration order and the store needs
    // the temporary folder to exist before it is built from a path inside it.
    CSettingsStore store { dir.filePath(QStringLiteral("settings.ini")) };
    const QString section = QStringLiteral("Project Names");
};

TEST_F(PersistentHistoryTest, HistoryAtItsLimitGrowsByOneAndThenStays)
{
    // With a limit of 20 the list can reach 21 entries. The 21st new text is kept, and the 22nd
    // pushes the oldest out, so after 22 additions only "entry 0" is gone.
    CPersistentHistory history(store, section, 20, true);
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(history.AddToHistory(QStringLiteral("entry %1").arg(i)));
    EXPECT_EQ(history.Entries().size(), 20);
    history.AddToHistory(QStringLiteral("new one"));
    EXPECT_EQ(history.Entries().size(), 21);
    history.AddToHistory(QStringLiteral("another"));
    EXPECT_EQ(history.Entries().size(), 21);
    EXPECT_EQ(history.Entries().first(), QStringLiteral("another"));
    EXPECT_EQ(history.Entries().last(), QStringLiteral("entry 1")); // "entry 0" fell off
}

TEST_F(PersistentHistoryTest, KnownTextInOtherCaseMovesToTheTopAsJustEntered)
{
    CPersistentHistory history(store, section, 20, true);
    history.AddToHistory(QStringLiteral("red shoes"));
    history.AddToHistory(QStringLiteral("blue shoes"));
    // Surrounding spaces are trimmed and the match ignores case. The older "red shoes" is
    // therefore replaced by the new spelling at the top rather than kept as a second entry, and
    // the selection points at it.
    history.AddToHistory(QStringLiteral("  Red Shoes "));
    EXPECT_EQ(history.Entries(),
        (QStringList { QStringLiteral("Red Shoes"), QStringLiteral("blue shoes") }));
    EXPECT_EQ(history.CurrentIndex(), 0);
}

TEST_F(PersistentHistoryTest, EmptyOrBlankTextsChangeNothing)
{
    CPersistentHistory history(store, section, 20, true);
    history.AddToHistory(QStringLiteral("kept"));
    EXPECT_FALSE(history.CommitText(QString()));
    EXPECT_FALSE(history.CommitText(QStringLiteral("   ")));
    EXPECT_FALSE(history.AddToHistory(QStringLiteral("\t")));
    EXPECT_EQ(history.Entries(), QStringList { QStringLiteral("kept") });

    // A history with no section name refuses even a valid text, since it has no section to keep it
    // in.
    CPersistentHistory withoutSection(store, QString(), 20, true);
    EXPECT_FALSE(withoutSection.AddToHistory(QStringLiteral("x")));
}

TEST_F(PersistentHistoryTest, SaveAndLoadKeepOrderAndSelection)
{
    {
        CPersistentHistory history(store, section, 100, true);
        history.AddToHistory(QStringLiteral("first"));
        history.AddToHistory(QStringLiteral("second"));
        // Save stores the typed text as the newest entry and as the selection. Two added texts
        // plus the typed one give a Count of 3, with key "1" holding the typed text.
        history.Save(QStringLiteral("typed"));
    }
    EXPECT_EQ(store.GetInt(section, QStringLiteral("Count"), -1), 3);
    EXPECT_EQ(store.GetText(section, QStringLiteral("1"), {}), QStringLiteral("typed"));
    EXPECT_EQ(store.GetText(section, QStringLiteral("Selection"), {}), QStringLiteral("typed"));

    CPersistentHistory reloaded(store, section, 100, true);
    // Load returns the stored selection and rebuilds the list in the saved order, newest first.
    EXPECT_EQ(reloaded.Load(), QStringLiteral("typed"));
    EXPECT_EQ(reloaded.Entries(),
        (QStringList {
            QStringLiteral("typed"), QStringLiteral("second"), QStringLiteral("first") }));
    // An empty selection is written as an empty value rather than left out, so the default "x"
    // does not come back.
    reloaded.Save(QString());
    EXPECT_EQ(store.GetText(section, QStringLiteral("Selection"), QStringLiteral("x")), QString());
}

TEST_F(PersistentHistoryTest, LoadTrimsAndSkipsEmptyEntries)
{
    // Count says 4, but key 3 is never written and key 2 holds only spaces, so just two entries
    // survive loading, each trimmed.
    store.SetInt(section, QStringLiteral("Count"), 4);
    store.SetText(section, QStringLiteral("1"), QStringLiteral("  a  "));
    store.SetText(section, QStringLiteral("2"), QStringLiteral("   "));
    store.SetText(section, QStringLiteral("4"), QStringLiteral("d"));
    CPersistentHistory history(store, section, 100, true);
    history.Load();
    EXPECT_EQ(history.Entries(), (QStringList { QStringLiteral("a"), QStringLiteral("d") }));
}

TEST_F(PersistentHistoryTest, ClearCommandEmptiesTheHistoryAndDeletesItsKeys)
{
    {
        CPersistentHistory history(store, section, 100, true);
        history.AddToHistory(QStringLiteral("one"));
        history.AddToHistory(QStringLiteral("two"));
        history.Save(QString());
    }
    CPersistentHistory history(store, section, 100, true);
    history.Load();
    // The clear command is recognised after trimming. It empties the list, rewrites Count as 0,
    // removes the numbered keys and returns false, since no text was committed.
    EXPECT_FALSE(history.CommitText(QStringLiteral(" <CLEAR> ")));
    EXPECT_TRUE(history.Entries().isEmpty());
    EXPECT_EQ(store.GetInt(section, QStringLiteral("Count"), -1), 0);
    EXPECT_FALSE(store.HasValue(section, QStringLiteral("1")));
    EXPECT_FALSE(store.HasValue(section, QStringLiteral("2")));
    EXPECT_TRUE(history.CommitText(QStringLiteral("three")));
    EXPECT_EQ(history.Entries(), QStringList { QStringLiteral("three") });
}

} // namespace
