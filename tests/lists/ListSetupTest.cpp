#include "lists/ColumnSetup.h"
#include "lists/ListProfile.h"
#include "support/TempSettingsTest.h"

#include <gtest/gtest.h>

using namespace zv;

namespace {

const QString kAvailable
    = QStringLiteral("#:w80f,Title:w300,Strength:w100f,Google #:w50f,Yahoo #:w50f,Bing #:w50f");

QStringList Names(const CColumnSetup &setup)
{
    QStringList names;
    for (const CColumnSetupItem &item : setup.Items())
        names.append(item.name + (item.checked ? QStringLiteral("+") : QStringLiteral("-"))
            + (item.enabled ? QString() : QStringLiteral("!")));
    return names;
}

TEST(ColumnSetup, CurrentColumnsFirstThenTheOtherAvailableOnes)
{
    const CColumnSetup setup(QStringLiteral("Title:w200,#:w80f,Old Column:w90"), kAvailable);
    EXPECT_EQ(Names(setup),
        (QStringList { QStringLiteral("Title+"), QStringLiteral("#+"),
            QStringLiteral("Old Column+!"), QStringLiteral("Strength-"),
            QStringLiteral("Google #-"), QStringLiteral("Yahoo #-"), QStringLiteral("Bing #-") }));
    // The current column that the available ones lack stays in the column list.
    EXPECT_EQ(setup.Result(), QStringLiteral("Title:w200,#:w80f,Old Column:w90"));
}

TEST(ColumnSetup, ShownWidths)
{
    const CColumnSetup setup(QStringLiteral("A:w0,B:w16001,C,D:w16000f,E:w1,F:w-2"), QString());
    const int expected[] = { 50, 50, 0, 16000, 1, 50 };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(setup.ShownWidth(i), expected[i]) << i;
    EXPECT_TRUE(setup.ShownFixed(3));
    EXPECT_FALSE(setup.ShownFixed(0));
    // Unchecked items show the width of their available entry.
    const CColumnSetup other(QStringLiteral("#:w80f"), kAvailable);
    EXPECT_EQ(other.ShownWidth(1), 300);
    EXPECT_TRUE(other.ShownFixed(2));
}

TEST(ColumnSetup, EditingChecksMovesAndWidths)
{
    CColumnSetup setup(QStringLiteral("#:w80f,Title:w300"), kAvailable);
    setup.SetChecked(2, true); // Strength
    setup.SetChecked(0, false); // #
    EXPECT_TRUE(setup.MoveUp(2)); // Strength above Title
    EXPECT_FALSE(setup.MoveUp(0));
    EXPECT_FALSE(setup.MoveDown(int(setup.Items().size()) - 1));
    setup.SetWidth(1, 120, false); // Strength, no longer fixed
    EXPECT_EQ(setup.Result(), QStringLiteral("Strength:w120,Title:w300"));
    // A width left empty is written as 100, never as an invisible ":w0".
    setup.SetWidth(2, 0, true);
    EXPECT_EQ(setup.Result(), QStringLiteral("Strength:w120,Title:w100f"));
}

TEST(ColumnSetup, AColumnKeepsItsAlignmentWhenItsWidthIsSet)
{
    CColumnSetup setup(QStringLiteral("Site:w250r,Strength:w100cf"), kAvailable);
    EXPECT_EQ(setup.ShownWidth(0), 250);
    EXPECT_FALSE(setup.ShownFixed(0));
    EXPECT_TRUE(setup.ShownFixed(1));
    setup.SetWidth(0, 200, true);
    setup.SetWidth(1, 90, false);
    EXPECT_EQ(setup.Result(), QStringLiteral("Site:w200rf,Strength:w90c"));
}

TEST(ColumnSetup, DisabledItemsCannotBeUnchecked)
{
    CColumnSetup setup(QStringLiteral("Old:w90"), kAvailable);
    setup.SetChecked(0, false);
    EXPECT_EQ(setup.Result(), QStringLiteral("Old:w90"));
}

class ListProfileTest : public zvtest::TempSettingsTest
{
};

TEST_F(ListProfileTest, DefaultsWhenTheSectionIsEmpty)
{
    const CListLook look = CListLook().ReadFrom(*m_store, QStringLiteral("Top Sites View"));
    EXPECT_EQ(look.odd.back, 16772075u);
    EXPECT_EQ(look.even.back, 16777215u);
    EXPECT_EQ(look.special.back, 15461375u);
    EXPECT_EQ(look.odd.text, 0u);
    EXPECT_EQ(look.font.height, -12);
    EXPECT_EQ(look.font.weight, 800);
    EXPECT_EQ(look.font.faceName, QStringLiteral("Arial"));
    // Row index 0 is the first, odd-numbered row.
    EXPECT_EQ(&look.ColorsOfRow(0, false), &look.odd);
    EXPECT_EQ(&look.ColorsOfRow(1, false), &look.even);
    EXPECT_EQ(&look.ColorsOfRow(1, true), &look.special);
}

TEST_F(ListProfileTest, WritesAndReadsEveryKey)
{
    const QString section = QStringLiteral("Keyword Suggestion View");
    CListLook look;
    look.odd = { ColorRef(1, 2, 3), ColorRef(4, 5, 6) };
    look.even = { ColorRef(7, 8, 9), ColorRef(10, 11, 12) };
    look.special = { ColorRef(13, 14, 15), ColorRef(16, 17, 18) };
    look.font.height = -17;
    look.font.weight = 400;
    look.font.italic = 1;
    look.font.charSet = 0x1FF; // one byte is kept
    look.font.faceName = QString(40, QLatin1Char('x'));
    look.WriteColors(*m_store, section);
    look.WriteFont(*m_store, section);

    EXPECT_EQ(m_store->GetInt(section, QStringLiteral("Row Back Odd"), -1), 0x030201);
    EXPECT_EQ(m_store->GetInt(section, QStringLiteral("Row Text Special"), -1), 0x121110);
    EXPECT_EQ(m_store->GetInt(section, QStringLiteral("Font lfHeight"), 0), -17);
    EXPECT_EQ(m_store->GetInt(section, QStringLiteral("Font lfCharSet"), 0), 0xFF);
    EXPECT_EQ(m_store->GetInt(section, QStringLiteral("Font Color"), -1), 0x060504);
    EXPECT_EQ(m_store->GetText(section, QStringLiteral("Font lfFaceName"), QString()).size(), 31);

    const CListLook back = CListLook().ReadFrom(*m_store, section);
    EXPECT_EQ(back.odd, look.odd);
    EXPECT_EQ(back.even, look.even);
    EXPECT_EQ(back.special, look.special);
    EXPECT_EQ(back.font.height, -17);
    EXPECT_EQ(back.font.weight, 400);
    EXPECT_EQ(back.font.italic, 1);
    EXPECT_EQ(back.font.charSet, 0xFF);
    EXPECT_EQ(back.font.faceName, QString(31, QLatin1Char('x')));
}

} // namespace

// A layout saved with the old engine names comes back with the current ones; a section with no
// layout is left without one.
TEST_F(ListProfileTest, StoredLayoutsComeBackWithTheCurrentEngineNames)
{
    const QString section = QStringLiteral("Top Sites View");
    m_store->SetText(section, QStringLiteral("Columns"),
        QStringLiteral("#:w80f,Site:w250,Live #:w50f,Yahoo #:w50,Live#:w5"));
    EXPECT_TRUE(RenameStoredTopListColumns(*m_store, section));
    EXPECT_EQ(m_store->GetText(section, QStringLiteral("Columns"), QString()),
        QStringLiteral("#:w80f,Site:w250,Bing #:w50f,Yahoo #:w50,Live#:w5"));
    EXPECT_FALSE(RenameStoredTopListColumns(*m_store, section)); // nothing left to rename

    EXPECT_FALSE(RenameStoredTopListColumns(*m_store, QStringLiteral("Other")));
    EXPECT_FALSE(m_store->HasValue(QStringLiteral("Other"), QStringLiteral("Columns")));
}

// What a list keeps in its section: the layout (the default when none or an empty one is
// stored), the colours, and the last single selection within the rows it has now. A list without
// a section keeps nothing and reads its defaults.
TEST_F(ListProfileTest, AListKeepsItsLayoutColoursAndSelectionInItsSection)
{
    const QString defaults = QStringLiteral("#:w80f,Keyword:w250");
    CListProfile profile(*m_store, QStringLiteral("Keyword Suggestion View"));
    EXPECT_EQ(profile.Columns(defaults), defaults);
    EXPECT_EQ(profile.LastSingleSelection(5), 0); // the first row when none is stored
    EXPECT_EQ(profile.LastSingleSelection(0), -1);

    m_store->SetText(profile.Section(), QStringLiteral("Columns"), QString());
    EXPECT_EQ(profile.Columns(defaults), defaults);
    profile.SaveColumns(QString()); // an empty layout is not stored
    profile.SaveColumns(QStringLiteral("Keyword:w300"));
    profile.SaveColumns(QString());
    EXPECT_EQ(profile.Columns(defaults), QStringLiteral("Keyword:w300"));

    CListLook look;
    look.even = { ColorRef(1, 2, 3), ColorRef(4, 5, 6) };
    look.font.height = -30;
    profile.SaveColors(look);
    const CListLook back = profile.Look(CListLook());
    EXPECT_EQ(back.even, look.even);
    EXPECT_EQ(back.font.height, -12); // the font is stored only when chosen
    profile.SaveFont(look);
    EXPECT_EQ(profile.Look(CListLook()).font.height, -30);

    profile.SaveLastSingleSelection(3);
    profile.SaveLastSingleSelection(-1); // a cleared selection keeps the last row
    EXPECT_EQ(profile.LastSingleSelection(4), 3);
    EXPECT_EQ(profile.LastSingleSelection(3), -1); // that row is gone

    CListProfile none(*m_store, QString());
    none.SaveColumns(QStringLiteral("X:w1"));
    none.SaveColors(look);
    none.SaveFont(look);
    none.SaveLastSingleSelection(2);
    EXPECT_EQ(none.Columns(defaults), defaults);
    EXPECT_EQ(none.Look(CListLook()).even, CListLook().even);
    EXPECT_EQ(none.LastSingleSelection(5), -1);
    EXPECT_TRUE(m_store->HasValue(profile.Section(), QStringLiteral("Columns")));
    EXPECT_FALSE(m_store->HasValue(QString(), QStringLiteral("Columns")));
}
