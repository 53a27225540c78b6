#pragma once

#include "settings/SettingsTable.h"

#include <QList>
#include <QString>

namespace zv {

class CSettingsStore;

// The items of the generic settings dialog, built from rows of (name, type, default,
// description): categories open sections, "bool", "number" and "text" rows become items stored
// under the cleaned section and key, other types are ignored.
struct SettingsGridItem
{
    enum class Kind { Category, Bool, Number, Text };
    Kind kind = Kind::Text;
    QString caption; // the row's name as written
    QString description;
    QString section; // cleaned; rows before the first category belong to "Settings"
    QString key; // cleaned
    int defaultNumber = 0; // Bool: 0 only for the default text "0"; Number: the default
    int minimum = 0; // Number: both 0 means no bounds
    int maximum = 0;
    QString defaultText;
};

// A section or key name as stored: every part from "<" to the next ">" becomes a blank, runs of
// two blanks become one (within the first 256 characters), white space is trimmed.
QString CleanSettingName(const QString &name);

// The leading integer of a text (blanks and a sign allowed); 0 when there is none.
int LeadingInteger(const QString &text);

QList<SettingsGridItem> BuildSettingsGrid(const QList<SettingsDialogRow> &rows);

// Writes a changed value of the item whose caption is `caption` (ignoring case), under each
// row of that name: integers for Bool and Number items, texts for Text items.
void WriteSettingsGridValue(CSettingsStore &settings, const QList<SettingsGridItem> &items,
    const QString &caption, const QVariant &value);

} // namespace zv
