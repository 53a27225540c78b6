#pragma once

// A small property grid on QTreeWidget: categories with rows of a name and a value (check box,
// number or text), and a description area under the list for the current row. Every edit is
// reported at once through valueChanged.

#include <QVariant>
#include <QWidget>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace zv {

class CPropertyGrid : public QWidget
{
    Q_OBJECT
public:
    explicit CPropertyGrid(QWidget *parent = nullptr);

    QTreeWidgetItem *addCategory(const QString &caption, const QString &description);
    QTreeWidgetItem *addBool(
        QTreeWidgetItem *category, const QString &caption, const QString &description, bool value);
    QTreeWidgetItem *addNumber(QTreeWidgetItem *category, const QString &caption,
        const QString &description, int value, int minimum = 0, int maximum = 0);
    QTreeWidgetItem *addText(QTreeWidgetItem *category, const QString &caption,
        const QString &description, const QString &value);

    // The divider between names and values as a share of the width (0.5 for half); the names
    // column is never narrower than its longest name while the grid is wide enough.
    void setDividerPosition(double share);
    // A width of the names column that the user chose (0: none, the divider decides).
    void setNameColumnWidth(int width);
    int chosenNameColumnWidth() const { return m_chosenWidth; }
    int nameColumnWidth() const;

    QTreeWidget *tree() const { return m_tree; }
    QTreeWidgetItem *findItem(const QString &caption) const;
    QVariant value(const QTreeWidgetItem *item) const;
    // Sets a value as the user would (valueChanged follows).
    void setValue(QTreeWidgetItem *item, const QVariant &value);

signals:
    void valueChanged(const QString &caption, const QVariant &value);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QTreeWidgetItem *addItem(
        QTreeWidgetItem *category, const QString &caption, const QString &description, int kind);
    void showDescription(QTreeWidgetItem *item);
    void layoutNameColumn(int gridWidth);
    // What a screen reader reads in the value cell.
    static void setValueText(QTreeWidgetItem *item, const QString &text);

    QTreeWidget *m_tree;
    QLabel *m_description;
    double m_divider = 0.7;
    int m_chosenWidth = 0;
    bool m_sizing = false;
};

} // namespace zv
