/*
 * Maps a list's look, column layout and last selection onto the keys of one settings section.
 * CListLook reads and writes its own colour and font fields. CListProfile forwards to it and to
 * the store only when it has a section name, so an unnamed profile returns the given defaults and
 * drops every write. The rename helpers rewrite a stored "Columns" value in place.
 */
#include "lists/ListProfile.h"

#include "settings/SettingsStore.h"

namespace zv {

namespace {

constexpr int kFaceNameLimit = 31;

// The integer fields of the font with their keys, in the order of the section.
template<typename Font, typename Visit> void ForEachFontField(Font &font, Visit visit)
{
    // The visitor gets each key with a reference to its field, so the same list of keys drives
    // both reading into a font and writing from one.
    visit(QStringLiteral("Font lfHeight"), font.height);
    visit(QStringLiteral("Font lfWidth"), font.width);
    visit(QStringLiteral("Font lfEscapement"), font.escapement);
    visit(QStringLiteral("Font lfOrientation"), font.orientation);
    visit(QStringLiteral("Font lfWeight"), font.weight);
    visit(QStringLiteral("Font lfItalic"), font.italic);
    visit(QStringLiteral("Font lfUnderline"), font.underline);
    visit(QStringLiteral("Font lfStrikeOut"), font.strikeOut);
    visit(QStringLiteral("Font lfCharSet"), font.charSet);
    visit(QStringLiteral("Font lfOutPrecision"), font.outPrecision);
    visit(QStringLiteral("Font lfClipPrecision"), font.clipPrecision);
    visit(QStringLiteral("Font lfQuality"), font.quality);
    visit(QStringLiteral("Font lfPitchAndFamily"), font.pitchAndFamily);
}

const QString kFaceNameKey = QStringLiteral("Font lfFaceName");

// The byte fields of the font are stored as integers but hold one byte.
bool IsByteField(const QString &key)
{
    // Every key outside these five, from "Font lfItalic" to "Font lfPitchAndFamily", is masked to
    // its low byte: a stored 256 reads as 0 and -1 reads as 255.
    static const QStringList wide { QStringLiteral("Font lfHeight"), QStringLiteral("Font lfWidth"),
        QStringLiteral("Font lfEscapement"), QStringLiteral("Font lfOrientation"),
        QStringLiteral("Font lfWeight") };
    return !wide.contains(key);
}

quint32 ReadColor(
    const CSettingsStore &settings, const QString &section, const QString &key, quint32 fallback)
{
    return quint32(settings.GetInt(section, key, int(fallback)));
}

} // namespace

const CRowColors &CListLook::ColorsOfRow(int row, bool isSpecial) const
{
    if (isSpecial)
        return special;
    // Even indexes (the first, third and fifth rows) take the odd pair; a special row takes its
    // own pair whatever its index.
    return row % 2 == 0 ? odd : even;
}

CListLook CListLook::ReadFrom(const CSettingsStore &settings, const QString &section) const
{
    // Starting from a copy of this look is what lets every missing key keep its current value.
    CListLook look = *this;
    look.odd.text = ReadColor(settings, section, listkey::RowTextOdd, odd.text);
    look.odd.back = ReadColor(settings, section, listkey::RowBackOdd, odd.back);
    look.even.text = ReadColor(settings, section, listkey::RowTextEven, even.text);
    look.even.back = ReadColor(settings, section, listkey::RowBackEven, even.back);
    look.special.text = ReadColor(settings, section, listkey::RowTextSpecial, special.text);
    look.special.back = ReadColor(settings, section, listkey::RowBackSpecial, special.back);
    ForEachFontField(look.font, [&](const QString &key, int &value) {
        value = settings.GetInt(section, key, value);
        if (IsByteField(key))
            value &= 0xFF;
    });
    // When the key is missing, the face name keeps this look's own.
    look.font.faceName
        = settings.GetText(section, kFaceNameKey, font.faceName).left(kFaceNameLimit);
    return look;
}

void CListLook::WriteColors(CSettingsStore &settings, const QString &section) const
{
    settings.SetInt(section, listkey::RowTextOdd, int(odd.text));
    settings.SetInt(section, listkey::RowBackOdd, int(odd.back));
    settings.SetInt(section, listkey::RowTextEven, int(even.text));
    settings.SetInt(section, listkey::RowBackEven, int(even.back));
    settings.SetInt(section, listkey::RowTextSpecial, int(special.text));
    settings.SetInt(section, listkey::RowBackSpecial, int(special.back));
}

void CListLook::WriteFont(CSettingsStore &settings, const QString &section) const
{
    // The copy is needed because the visitor takes a non-const int reference, which this const
    // member cannot get from `font`.
    CLogicalFont copy = font;
    ForEachFontField(copy, [&](const QString &key, int &value) {
        settings.SetInt(section, key, IsByteField(key) ? (value & 0xFF) : value);
    });
    settings.SetText(section, kFaceNameKey, font.faceName.left(kFaceNameLimit));
    settings.SetInt(section, listkey::FontColor, int(odd.text));
}

CListProfile::CListProfile(CSettingsStore &settings, const QString &section)
    : m_settings(settings)
    , m_section(section)
{ }

QString CListProfile::Columns(const QString &defaultSpec) const
{
    if (IsEmpty())
        return defaultSpec;
    const QString stored = m_settings.GetText(m_section, listkey::Columns, defaultSpec);
    // A layout stored as empty text also falls back to `defaultSpec`, matching SaveColumns, which
    // never writes one.
    return stored.isEmpty() ? defaultSpec : stored;
}

void CListProfile::SaveColumns(const QString &spec)
{
    if (!IsEmpty() && !spec.isEmpty())
        m_settings.SetText(m_section, listkey::Columns, spec);
}

CListLook CListProfile::Look(const CListLook &defaults) const
{
    return IsEmpty() ? defaults : defaults.ReadFrom(m_settings, m_section);
}

void CListProfile::SaveColors(const CListLook &look)
{
    if (!IsEmpty())
        look.WriteColors(m_settings, m_section);
}

void CListProfile::SaveFont(const CListLook &look)
{
    if (!IsEmpty())
        look.WriteFont(m_settings, m_section);
}

int CListProfile::LastSingleSelection(int rowCount) const
{
    if (IsEmpty())
        return -1;
    // A missing key reads as 0, so any non-empty list gets row 0. With rowCount 0, or a stored row
    // 7 in a 5-row list, the result is -1.
    const int row = m_settings.GetInt(m_section, listkey::LastSingleSelection, 0);
    return row >= 0 && row < rowCount ? row : -1;
}

void CListProfile::SaveLastSingleSelection(int row)
{
    if (!IsEmpty() && row >= 0)
        m_settings.SetInt(m_section, listkey::LastSingleSelection, row);
}

bool RenameStoredColumns(
    CSettingsStore &settings, const QString &section, const QList<QPair<QString, QString>> &renames)
{
    const QString stored = settings.GetText(section, listkey::Columns, QString());
    if (stored.isEmpty())
        return false;
    QString renamed = stored;
    // The replacements run in order on the whole text, so later pairs see the results of earlier
    // ones, and a `from` matches anywhere in the text, not only whole names.
    for (const auto &[from, to] : renames)
        renamed.replace(from, to, Qt::CaseSensitive);
    if (renamed == stored)
        return false;
    // A missing or unchanged layout returns false without writing; otherwise the result is
    // whatever SetText returns.
    return settings.SetText(section, listkey::Columns, renamed);
}

bool RenameStoredTopListColumns(CSettingsStore &settings, const QString &section)
{
    // Example: a stored "Live Rank:w80,URL" is written back as "Bing Rank:w80,URL".
    return RenameStoredColumns(
        settings, section, { { QStringLiteral("Live "), QStringLiteral("Bing ") } });
}

} // namespace zv
