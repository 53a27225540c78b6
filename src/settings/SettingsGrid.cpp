/*
 * Turns the rows of the generic settings dialog into grid items and writes edited values back to
 * the settings store. BuildSettingsGrid walks the rows in order. It carries the current section
 * forward from the last category row and cleans each name with CleanSettingName, so an item's
 * section and key match the names it is stored under. Number defaults are parsed with
 * LeadingInteger. WriteSettingsGridValue later finds items by caption and writes through
 * CSettingsStore, whose own lookups ignore case.
 */
#include "settings/SettingsGrid.h"

#include "settings/SettingsStore.h"

#include <QVariant>

#include <limits>

namespace zv {

// Copies the name one character at a time. A '<' that has a later '>' is replaced by one blank,
// and the loop jumps to that '>'. A '<' with no closing '>' is kept. Example: "Max<b>Size" gives
// "Max Size".
QString CleanSettingName(const QString &name)
{
    QString out;
    out.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name.at(i) == QLatin1Char('<')) {
            const qsizetype end = name.indexOf(QLatin1Char('>'), i + 1);
            if (end >= 0) {
                out += QLatin1Char(' ');
                i = end;
                continue;
            }
        }
        out += name.at(i);
    }
    // Runs of two blanks become one, within the first 256 characters.
    qsizetype at = 0;
    // Each pass removes one blank of a pair and searches again from the same index, so a run of
    // three blanks needs two passes. A pair found at index 256 or later ends the loop and stays.
    while ((at = out.indexOf(QStringLiteral("  "), at)) >= 0 && at < 256)
        out.remove(at, 1);
    return out.trimmed();
}

// Skips blanks and tabs, takes one optional sign, then reads digits. The 64-bit accumulator is
// clamped to the int maximum after each digit, so a long run cannot overflow. Examples: " -42px"
// gives -42, "abc" gives 0, and "99999999999" gives 2147483647.
int LeadingInteger(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    qint64 value = 0;
    // Only ASCII digits pass, so subtracting '0' yields the digit's value.
    while (i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128) {
        value = value * 10 + (text.at(i).unicode() - '0');
        if (value > std::numeric_limits<int>::max())
            value = std::numeric_limits<int>::max();
        ++i;
    }
    return int(negative ? -value : value);
}

QList<SettingsGridItem> BuildSettingsGrid(const QList<SettingsDialogRow> &rows)
{
    QList<SettingsGridItem> items;
    QString section = QStringLiteral("Settings");
    for (const SettingsDialogRow &row : rows) {
        // Lowercased so that "CATEGORY" and "category" both open a section.
        const QString type = row.type.toLower();
        SettingsGridItem item;
        item.caption = row.name;
        item.description = row.description;
        if (type == QLatin1String("category")) {
            item.kind = SettingsGridItem::Kind::Category;
            section = CleanSettingName(row.name);
            item.section = section;
            items.append(item);
            continue;
        }
        item.section = section;
        item.key = CleanSettingName(row.name);
        if (type == QLatin1String("bool")) {
            item.kind = SettingsGridItem::Kind::Bool;
            // Every default except exactly "0" gives 1, including an empty one.
            item.defaultNumber = row.defaultValue == QLatin1String("0") ? 0 : 1;
        } else if (type == QLatin1String("number")) {
            item.kind = SettingsGridItem::Kind::Number;
            // The default text has the form "default:min:max". "100:10:100" gives 100, 10 and 100.
            // "5:1" has no second colon, so it leaves both bounds at 0, which means unbounded.
            const qsizetype colon = row.defaultValue.indexOf(QLatin1Char(':'));
            item.defaultNumber
                = LeadingInteger(colon < 0 ? row.defaultValue : row.defaultValue.left(colon));
            if (colon >= 0) {
                const QString rest = row.defaultValue.mid(colon + 1);
                const qsizetype second = rest.indexOf(QLatin1Char(':'));
                if (second >= 0) {
                    item.minimum = LeadingInteger(rest.left(second));
                    item.maximum = LeadingInteger(rest.mid(second + 1));
                }
            }
        } else if (type == QLatin1String("text")) {
            item.kind = SettingsGridItem::Kind::Text;
            item.defaultText = row.defaultValue;
        } else {
            // Rows of any other type produce no item.
            continue;
        }
        items.append(item);
    }
    return items;
}

// Does not stop at the first match. Every non-category item whose caption equals `caption`
// (ignoring case) is written under its own section and key.
void WriteSettingsGridValue(CSettingsStore &settings, const QList<SettingsGridItem> &items,
    const QString &caption, const QVariant &value)
{
    for (const SettingsGridItem &item : items) {
        if (item.kind == SettingsGridItem::Kind::Category
            || item.caption.compare(caption, Qt::CaseInsensitive) != 0)
            continue;
        switch (item.kind) {
        case SettingsGridItem::Kind::Bool:
            settings.SetInt(item.section, item.key, value.toBool() ? 1 : 0);
            break;
        case SettingsGridItem::Kind::Number:
            settings.SetInt(item.section, item.key, value.toInt());
            break;
        case SettingsGridItem::Kind::Text:
            settings.SetText(item.section, item.key, value.toString());
            break;
        case SettingsGridItem::Kind::Category:
            break;
        }
    }
}

} // namespace zv
