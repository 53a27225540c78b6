/*
 * Reads and writes the two column-spec dialects with pure string functions. List specs are split
 * by SplitColumnList and each entry is read by ParseListEntry. Report specs are split at "," and
 * each entry is taken apart by repeated SplitFirstColon calls. The writers rebuild the texts from
 * the column structs so that the readers give the same fields again.
 */
#include "lists/ColumnSpec.h"

#include "data/GenericTableData.h"
#include "engines/NumberText.h"
#include "page/TextUtils.h"

namespace zv {

bool FirstSortAscending(const QString &columnName)
{
    // Trimmed first, so "Google # " counts as a rank column; "Rank" matches in any case.
    const QString name = columnName.trimmed();
    return !(name.endsWith(QLatin1Char('#'))
        || name.compare(QLatin1String("Rank"), Qt::CaseInsensitive) == 0);
}

namespace {

const QString kWidthMarker = QStringLiteral(":w");

// The leading-digits number of the attribute's digits, "." and ",".
int NumberOfNumberCharacters(const QString &text)
{
    return LeadingDigitsToInt(KeepNumberCharacters(text));
}

constexpr QChar kAlignCenter = u'c';
constexpr QChar kAlignRight = u'r';

// The alignment letter right after the leading number of a width part ("250r").
ColumnAlign AlignAfterNumber(QStringView widthPart)
{
    // Example: "250r" has no blanks or sign, reads "250" and finds "r", giving Right; "r" alone
    // has no digits before it and gives Left.
    qsizetype pos = 0;
    while (pos < widthPart.size() && widthPart.at(pos).isSpace())
        ++pos;
    if (pos < widthPart.size() && (widthPart.at(pos) == u'+' || widthPart.at(pos) == u'-'))
        ++pos;
    const qsizetype digits = pos;
    while (pos < widthPart.size() && widthPart.at(pos).isDigit())
        ++pos;
    const QChar letter = pos > digits && pos < widthPart.size() ? widthPart.at(pos) : QChar();
    return letter == kAlignCenter ? ColumnAlign::Center
        : letter == kAlignRight   ? ColumnAlign::Right
                                  : ColumnAlign::Left;
}

CListColumn ParseListEntry(const QString &entry)
{
    CListColumn column;
    const qsizetype marker = entry.indexOf(kWidthMarker);
    if (marker < 0) {
        column.name = entry;
        return column;
    }
    // Example: "Strength:w100rf" gives the name "Strength" and the width part "100rf". The first
    // "f" marks it fixed and is cut off with everything after it, leaving "100r": width 100,
    // right-aligned. Without ":w" the struct defaults stay: 100 wide, left-aligned, not fixed.
    column.name = entry.left(marker);
    QString widthPart = entry.mid(marker + kWidthMarker.size());
    const qsizetype fixedMark = widthPart.indexOf(QLatin1Char('f'));
    if (fixedMark >= 0) {
        column.fixed = true;
        widthPart.truncate(fixedMark);
    }
    column.width = TextToInt(widthPart);
    column.align = AlignAfterNumber(widthPart);
    return column;
}

// Splits at the first ":"; `rest` is null when there is none. `text` may be `rest` itself.
QString SplitFirstColon(QString text, QString &rest)
{
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon < 0) {
        rest = QString();
        return text;
    }
    rest = text.mid(colon + 1);
    return text.left(colon);
}

CReportColumn ParseReportEntry(const QString &entry)
{
    CReportColumn column;
    QString rest;
    column.name = SplitFirstColon(entry, rest);
    // Example: "Site:w250f:Page site:3" gives attributes "w250f", tooltip "Page site" and icon 3;
    // "w250f" loses its "w", sets fixed and reads width 250. "Site" alone keeps "w50" and so has
    // width 50.
    QString attributes = QStringLiteral("w50");
    if (!rest.isNull())
        attributes = SplitFirstColon(rest, rest);
    if (!rest.isNull()) {
        column.tooltip = SplitFirstColon(rest, rest);
        if (!rest.isEmpty())
            column.icon = NumberOfNumberCharacters(rest);
    }
    if (attributes.startsWith(QLatin1Char('w')))
        attributes.remove(0, 1);
    column.fixed = attributes.contains(QLatin1Char('f'));
    column.extraFlag = attributes.contains(QLatin1Char('e'));
    column.hideCaption = attributes.contains(QLatin1Char('h'));
    column.sortable = !attributes.contains(QLatin1String("ns"));
    column.width = NumberOfNumberCharacters(attributes);
    return column;
}

} // namespace

QStringList SplitColumnList(const QString &spec)
{
    return CGenericTableData::SplitColumnList(spec);
}

QList<CListColumn> ParseListColumnSpec(const QString &spec)
{
    QList<CListColumn> columns;
    for (const QString &entry : SplitColumnList(spec))
        columns.append(ParseListEntry(entry));
    return columns;
}

QString WriteListColumnSpec(const QList<CListColumn> &columns, bool withWidths)
{
    QString spec;
    for (const CListColumn &column : columns) {
        spec += column.name;
        const bool aligned = column.align != ColumnAlign::Left;
        // A left-aligned column of width 0 gets no width part at all; an aligned one still needs
        // ":w" to carry its letter.
        if (withWidths && (column.width > 0 || aligned)) {
            // A column of width 0 comes back 100 wide either way.
            spec += kWidthMarker + QString::number(column.width > 0 ? column.width : 100);
            if (column.align == ColumnAlign::Center)
                spec += kAlignCenter;
            else if (column.align == ColumnAlign::Right)
                spec += kAlignRight;
            if (column.fixed)
                spec += QLatin1Char('f');
        }
        spec += QLatin1Char(',');
    }
    // Each entry appended a ","; the loop strips the trailing one, so an empty list gives an empty
    // spec.
    while (spec.endsWith(QLatin1Char(',')))
        spec.chop(1);
    return spec;
}

QString ColumnNamesOfSpec(const QString &spec)
{
    QStringList names;
    for (const QString &entry : SplitColumnList(spec))
        names.append(entry.section(QLatin1Char(':'), 0, 0));
    return names.join(QLatin1Char(','));
}

QList<CReportColumn> ParseReportColumnSpec(const QString &spec)
{
    QList<CReportColumn> columns;
    for (const QString &entry : spec.split(QLatin1Char(','), Qt::SkipEmptyParts))
        columns.append(ParseReportEntry(entry));
    return columns;
}

QString WriteReportColumnSpec(const QList<CReportColumn> &columns)
{
    QStringList entries;
    for (const CReportColumn &column : columns) {
        QString entry = column.name + QStringLiteral(":w") + QString::number(column.width);
        if (column.fixed)
            entry += QLatin1Char('f');
        if (column.extraFlag)
            entry += QLatin1Char('e');
        if (column.hideCaption)
            entry += QLatin1Char('h');
        if (!column.sortable)
            entry += QStringLiteral("ns");
        // The tooltip part is written, even when empty, whenever an icon follows, so the icon
        // stays in the fourth part: a fixed, 250-wide "Site" with icon 3 and no tooltip gives
        // "Site:w250f::3".
        if (!column.tooltip.isEmpty() || column.icon >= 0)
            entry += QLatin1Char(':') + column.tooltip;
        if (column.icon >= 0)
            entry += QLatin1Char(':') + QString::number(column.icon);
        entries.append(entry);
    }
    return entries.join(QLatin1Char(','));
}

} // namespace zv
