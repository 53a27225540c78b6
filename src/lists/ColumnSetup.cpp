/*
 * Builds and edits the items of a column-setup dialog from two list-dialect specs. The constructor
 * merges the current and the available columns. The setters rewrite one item's checked flag or its
 * entry, the moves swap neighbours, and Result joins the checked entries into a spec. An
 * out-of-range item index makes every method do nothing or return 0 or false.
 */
#include "lists/ColumnSetup.h"

#include "engines/NumberText.h"
#include "lists/ColumnSpec.h"

namespace zv {

namespace {

constexpr int kDefaultWidth = 100;
constexpr int kShownWidthWhenOdd = 50;
constexpr int kMaxWidth = 16000;

// The name is the text before the first ":w", the same cut ParseListColumnSpec makes, so
// "Site:w250" and "Site" both give "Site".
QString NameOfEntry(const QString &entry)
{
    const qsizetype marker = entry.indexOf(QLatin1String(":w"));
    return marker < 0 ? entry : entry.left(marker);
}

qsizetype IndexOfName(const QList<CColumnSetupItem> &items, const QString &name)
{
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace

CColumnSetup::CColumnSetup(const QString &currentSpec, const QString &availableSpec)
{
    QList<CColumnSetupItem> available;
    for (const QString &entry : SplitColumnList(availableSpec))
        available.append(CColumnSetupItem { NameOfEntry(entry), entry, false, true });
    // Example: current "Site:w250,URL" and available "URL,Rank" give Site (checked, not enabled),
    // URL (checked, enabled, keeping the current entry) and Rank (unchecked). A later current
    // entry with a name already seen is skipped.
    for (const QString &entry : SplitColumnList(currentSpec)) {
        const QString name = NameOfEntry(entry);
        if (IndexOfName(m_items, name) >= 0)
            continue;
        m_items.append(CColumnSetupItem { name, entry, true, IndexOfName(available, name) >= 0 });
    }
    for (const CColumnSetupItem &item : std::as_const(available)) {
        if (IndexOfName(m_items, item.name) < 0)
            m_items.append(item);
    }
}

int CColumnSetup::ShownWidth(int item) const
{
    if (!IsValid(item))
        return 0;
    const QString &entry = m_items.at(item).entry;
    const qsizetype marker = entry.indexOf(QLatin1String(":w"));
    if (marker < 0)
        return 0;
    const int width = TextToInt(QStringView(entry).mid(marker + 2));
    // An entry such as "Site:w0" or "Site:w99999" shows 50, while "URL" without a marker shows 0.
    return width >= 1 && width <= kMaxWidth ? width : kShownWidthWhenOdd;
}

bool CColumnSetup::ShownFixed(int item) const
{
    if (!IsValid(item))
        return false;
    const QString &entry = m_items.at(item).entry;
    const qsizetype marker = entry.indexOf(QLatin1String(":w"));
    // Any "f" after the marker counts, so "Strength:w100rf" is fixed.
    return marker >= 0 && entry.indexOf(QLatin1Char('f'), marker + 2) >= 0;
}

void CColumnSetup::SetWidth(int item, int width, bool fixed)
{
    if (!IsValid(item))
        return;
    CColumnSetupItem &target = m_items[item];
    // The entry as "%s:w%d" with "f" when fixed; the column keeps its alignment.
    const QList<CListColumn> before = ParseListColumnSpec(target.entry);
    CListColumn column { target.name, width > 0 ? width : kDefaultWidth, fixed };
    if (!before.isEmpty())
        column.align = before.first().align;
    target.entry = WriteListColumnSpec({ column }, true);
}

void CColumnSetup::SetChecked(int item, bool checked)
{
    // A current column that the available list does not offer stays checked whatever the dialog
    // asks.
    if (IsValid(item) && m_items.at(item).enabled)
        m_items[item].checked = checked;
}

bool CColumnSetup::MoveUp(int item)
{
    if (!IsValid(item) || item == 0)
        return false;
    m_items.swapItemsAt(item, item - 1);
    return true;
}

bool CColumnSetup::MoveDown(int item)
{
    if (!IsValid(item) || item + 1 >= m_items.size())
        return false;
    m_items.swapItemsAt(item, item + 1);
    return true;
}

QString CColumnSetup::Result() const
{
    QStringList entries;
    for (const CColumnSetupItem &item : m_items) {
        if (item.checked)
            entries.append(item.entry);
    }
    return entries.join(QLatin1Char(','));
}

} // namespace zv
