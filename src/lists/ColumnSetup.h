#pragma once

#include <QList>
#include <QString>

// The working state of the "Setup Columns" dialog: which columns are checked, in which order,
// with which width and fixed flag. The dialog shows it; this class holds the rules.
namespace zv {

struct CColumnSetupItem
{
    QString name;
    QString entry; // its entry in the working spec ("Site:w250", "Strength:w100f", "URL")
    bool checked = false;
    bool enabled = true; // false: a current column that the available columns do not offer

    bool operator==(const CColumnSetupItem &) const = default;
};

class CColumnSetup
{
public:
    // Items: the current columns in order, checked, then every available column that is not
    // current, unchecked. Names are matched ignoring case.
    CColumnSetup(const QString &currentSpec, const QString &availableSpec);

    const QList<CColumnSetupItem> &Items() const { return m_items; }

    // The width the dialog shows: the number after ":w" of the item's entry, 50 when that lies
    // outside 1 to 16000, 0 for an entry without ":w".
    int ShownWidth(int item) const;
    bool ShownFixed(int item) const;

    // Writes the fields back as "%s:w%d" with "f" when fixed. A width of 0 or less (a field left
    // empty) is written as 100, so that no column becomes invisible.
    void SetWidth(int item, int width, bool fixed);
    void SetChecked(int item, bool checked);
    // Moves the item one place; false at the edge.
    bool MoveUp(int item);
    bool MoveDown(int item);

    // The checked entries in list order, joined by ",".
    QString Result() const;

private:
    bool IsValid(int item) const { return item >= 0 && item < m_items.size(); }

    QList<CColumnSetupItem> m_items;
};

} // namespace zv
