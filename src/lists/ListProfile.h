#pragma once

#include <QList>
#include <QPair>
#include <QString>

// The profile section of a list in the settings store: its column layout, its three row-colour
// pairs, its font as the fields of a logical font description, and the last single selection.
namespace zv {

class CSettingsStore;

namespace listkey {
inline const QString Columns = QStringLiteral("Columns");
inline const QString RowTextOdd = QStringLiteral("Row Text Odd");
inline const QString RowBackOdd = QStringLiteral("Row Back Odd");
inline const QString RowTextEven = QStringLiteral("Row Text Even");
inline const QString RowBackEven = QStringLiteral("Row Back Even");
inline const QString RowTextSpecial = QStringLiteral("Row Text Special");
inline const QString RowBackSpecial = QStringLiteral("Row Back Special");
inline const QString FontColor = QStringLiteral("Font Color");
inline const QString LastSingleSelection = QStringLiteral("Last Single Selection");
} // namespace listkey

// Default section names.
inline const QString kListViewSection = QStringLiteral("List View");
inline const QString kListCtrlSection = QStringLiteral("List Ctrls");

// Colours are 0x00BBGGRR: red in the low byte.
constexpr quint32 ColorRef(int red, int green, int blue)
{
    return quint32(red & 0xFF) | (quint32(green & 0xFF) << 8) | (quint32(blue & 0xFF) << 16);
}
constexpr int RedOf(quint32 color)
{
    return int(color & 0xFF);
}
constexpr int GreenOf(quint32 color)
{
    return int((color >> 8) & 0xFF);
}
constexpr int BlueOf(quint32 color)
{
    return int((color >> 16) & 0xFF);
}

struct CRowColors
{
    quint32 back = 0xFFFFFF;
    quint32 text = 0;
    bool operator==(const CRowColors &) const = default;
};

// The fields of a logical font description, as the section stores them ("Font lfHeight" ...).
struct CLogicalFont
{
    int height = -12; // negative: character height in pixels
    int width = 0;
    int escapement = 0;
    int orientation = 0;
    int weight = 800; // 100 .. 900; 400 normal, 700 bold
    int italic = 0;
    int underline = 0;
    int strikeOut = 0;
    int charSet = 0;
    int outPrecision = 0;
    int clipPrecision = 0;
    int quality = 0;
    int pitchAndFamily = 0;
    QString faceName = QStringLiteral("Arial"); // at most 31 characters

    bool operator==(const CLogicalFont &) const = default;
};

// The colours and font of a list.
struct CListLook
{
    CRowColors odd { ColorRef(235, 235, 255), 0 }; // rows 1, 3, 5 ... (index 0, 2, 4 ...)
    CRowColors even { 0xFFFFFF, 0 };
    CRowColors special { ColorRef(255, 235, 235), 0 };
    CLogicalFont font;

    // The pair of a row by its index: index 0 is the first, odd-numbered row.
    const CRowColors &ColorsOfRow(int row, bool special) const;

    // Reads the six colours and the font of `section`; missing keys keep the values of `this`.
    // The face name is cut to 31 characters.
    CListLook ReadFrom(const CSettingsStore &settings, const QString &section) const;
    // Writes the six colours.
    void WriteColors(CSettingsStore &settings, const QString &section) const;
    // Writes the font keys and "Font Color" (the odd-row text colour).
    void WriteFont(CSettingsStore &settings, const QString &section) const;
};

// One list's section of the settings store: what the list keeps between sessions. A list
// without a section keeps nothing: reads give the defaults and writes are dropped.
class CListProfile
{
public:
    CListProfile(CSettingsStore &settings, const QString &section);

    bool IsEmpty() const { return m_section.isEmpty(); }
    const QString &Section() const { return m_section; }

    // The stored column layout; `defaultSpec` when none is stored or it is empty.
    QString Columns(const QString &defaultSpec) const;
    // Stores the layout; an empty layout is not stored.
    void SaveColumns(const QString &spec);
    // The colours and font; missing keys keep `defaults`.
    CListLook Look(const CListLook &defaults) const;
    // Stores the six colours; the font is stored only when the user chose it (SaveFont).
    void SaveColors(const CListLook &look);
    // Stores the font and "Font Color".
    void SaveFont(const CListLook &look);
    // The row selected alone when the list was last used (row 0 when none is stored), or -1 when
    // the list keeps nothing or the row is not below `rowCount`.
    int LastSingleSelection(int rowCount) const;
    void SaveLastSingleSelection(int row);

private:
    CSettingsStore &m_settings;
    QString m_section;
};

// Replaces every `from` by `to` (case-sensitive) in the "Columns" value of `section` and writes
// it back when it changed; true when it did. A layout saved by an older version so comes back
// with the current column names.
bool RenameStoredColumns(CSettingsStore &settings, const QString &section,
    const QList<QPair<QString, QString>> &renames);
// The old engine name of the top competing lists' layouts: every "Live " becomes "Bing ".
bool RenameStoredTopListColumns(CSettingsStore &settings, const QString &section);

} // namespace zv
