/*
 * Builds a two-column QTreeWidget of named values with a label beneath it describing the current
 * row. Each row keeps its kind and description in custom roles on column 0; booleans use column
 * 1's check state, while numbers and text are QSpinBox and QLineEdit editors placed in column 1
 * with setItemWidget. value and setValue switch on the stored kind, and the editors' signals, plus
 * the tree's itemChanged for check boxes, raise valueChanged keyed by the row's caption. The names
 * column width comes from a width the user dragged, else from the divider share.
 */
#include "ui/widgets/PropertyGrid.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <limits>

namespace zv {

namespace {
// Custom roles start above Qt::UserRole so they do not clash with Qt's own roles.
enum Role { KindRole = Qt::UserRole + 1, DescriptionRole };
// Stored under KindRole; categories fall into the default branches of value and setValue and so
// have no value.
enum Kind { CategoryKind, BoolKind, NumberKind, TextKind };
} // namespace

CPropertyGrid::CPropertyGrid(QWidget *parent)
    : QWidget(parent)
    , m_tree(new QTreeWidget(this))
    , m_description(new QLabel(this))
{
    m_tree->setColumnCount(2);
    m_tree->setHeaderLabels({ QStringLiteral("Name"), QStringLiteral("Value") });
    m_tree->setAccessibleName(QStringLiteral("Generic Settings"));
    m_tree->setAlternatingRowColors(true);
    m_tree->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_tree->header()->setStretchLastSection(true);
    m_description->setWordWrap(true);
    m_description->setFixedHeight(90);
    m_description->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_description->setFrameShape(QFrame::StyledPanel);
    m_description->setAccessibleName(QStringLiteral("Description"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tree, 1);
    layout->addWidget(m_description);
    connect(m_tree, &QTreeWidget::currentItemChanged, this,
        [this](QTreeWidgetItem *item) { showDescription(item); });
    // Only check boxes are reported here; number and text rows report through their own editors.
    connect(m_tree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int column) {
        if (column == 1 && item->data(0, KindRole).toInt() == BoolKind)
            emit valueChanged(item->text(0), value(item));
    });
    // A divider the user drags is the user's.
    connect(
        m_tree->header(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
            // m_sizing is set while layoutNameColumn resizes the column, so only other resizes,
            // such as a drag, become the chosen width.
            if (section == 0 && !m_sizing)
                m_chosenWidth = size;
        });
}

void CPropertyGrid::setValueText(QTreeWidgetItem *item, const QString &text)
{
    // Number and text cells show an editor widget rather than cell text, so the value is also kept
    // in the accessible text role.
    item->setData(1, Qt::AccessibleTextRole, text);
}

QTreeWidgetItem *CPropertyGrid::addCategory(const QString &caption, const QString &description)
{
    auto *item = new QTreeWidgetItem(m_tree, { caption });
    item->setData(0, KindRole, CategoryKind);
    item->setData(0, DescriptionRole, description);
    QFont font = item->font(0);
    font.setBold(true);
    item->setFont(0, font);
    item->setFirstColumnSpanned(true);
    // Only enabled: a category can be neither selected nor edited.
    item->setFlags(Qt::ItemIsEnabled);
    return item;
}

QTreeWidgetItem *CPropertyGrid::addItem(
    QTreeWidgetItem *category, const QString &caption, const QString &description, int kind)
{
    // A null category puts the row at the top level.
    auto *item = category ? new QTreeWidgetItem(category, { caption })
                          : new QTreeWidgetItem(m_tree, { caption });
    item->setData(0, KindRole, kind);
    item->setData(0, DescriptionRole, description);
    return item;
}

QTreeWidgetItem *CPropertyGrid::addBool(
    QTreeWidgetItem *category, const QString &caption, const QString &description, bool value)
{
    QTreeWidgetItem *item = addItem(category, caption, description, BoolKind);
    // Blocked while the initial state is set, so building the grid emits no valueChanged.
    const QSignalBlocker blocker(m_tree);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(1, value ? Qt::Checked : Qt::Unchecked);
    item->setText(1, value ? QStringLiteral("Yes") : QStringLiteral("No"));
    // Keeps the Yes/No text in step with the check box. The inner blocker stops that setText from
    // raising itemChanged again, which would rerun this lambda and make the constructor's handler
    // emit valueChanged a second time.
    connect(
        m_tree, &QTreeWidget::itemChanged, item->treeWidget(), [item](QTreeWidgetItem *changed) {
            if (changed == item) {
                const QSignalBlocker inner(item->treeWidget());
                item->setText(1,
                    item->checkState(1) == Qt::Checked ? QStringLiteral("Yes")
                                                       : QStringLiteral("No"));
            }
        });
    return item;
}

QTreeWidgetItem *CPropertyGrid::addNumber(QTreeWidgetItem *category, const QString &caption,
    const QString &description, int value, int minimum, int maximum)
{
    QTreeWidgetItem *item = addItem(category, caption, description, NumberKind);
    auto *spin = new QSpinBox(m_tree);
    // Both bounds 0, the defaults, mean the full int range. The range is set before the value
    // because QSpinBox clamps a value to its range.
    if (minimum != 0 || maximum != 0)
        spin->setRange(minimum, maximum);
    else
        spin->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    spin->setValue(value);
    spin->setAccessibleName(caption);
    spin->setAccessibleDescription(description);
    m_tree->setItemWidget(item, 1, spin);
    setValueText(item, QString::number(spin->value()));
    connect(spin, &QSpinBox::valueChanged, this, [this, item, caption](int number) {
        setValueText(item, QString::number(number));
        emit valueChanged(caption, number);
    });
    return item;
}

QTreeWidgetItem *CPropertyGrid::addText(QTreeWidgetItem *category, const QString &caption,
    const QString &description, const QString &value)
{
    QTreeWidgetItem *item = addItem(category, caption, description, TextKind);
    auto *edit = new QLineEdit(value, m_tree);
    edit->setFrame(false);
    edit->setAccessibleName(caption);
    edit->setAccessibleDescription(description);
    m_tree->setItemWidget(item, 1, edit);
    setValueText(item, value);
    // textChanged follows every change, setText included, while textEdited follows only typing; so
    // setValue emits valueChanged itself.
    connect(edit, &QLineEdit::textChanged, this,
        [item](const QString &text) { setValueText(item, text); });
    connect(edit, &QLineEdit::textEdited, this,
        [this, caption](const QString &text) { emit valueChanged(caption, text); });
    return item;
}

void CPropertyGrid::setDividerPosition(double share)
{
    m_divider = share;
    layoutNameColumn(width());
}

void CPropertyGrid::setNameColumnWidth(int width)
{
    // Negative widths count as 0, which hands control back to the divider share.
    m_chosenWidth = std::max(0, width);
    layoutNameColumn(this->width());
}

int CPropertyGrid::nameColumnWidth() const
{
    return m_tree->columnWidth(0);
}

void CPropertyGrid::layoutNameColumn(int gridWidth)
{
    // The share of the grid's own width (the tree's viewport lags behind while the layout
    // runs); wide enough for the longest name, but leaving the values a third.
    const int available = std::max(0, gridWidth - m_tree->frameWidth() * 2);
    int target = m_chosenWidth;
    if (target <= 0) {
        // E.g. 298 pixels available and share 0.7 give 208; a longest name of 250 is capped at 198
        // (two thirds), so 208 stays. With share 0.3 (89) and names of 150, the result is 150.
        target = int(available * m_divider);
        // Public on the item view, protected on the tree.
        const int names = static_cast<const QAbstractItemView *>(m_tree)->sizeHintForColumn(0);
        target = std::max(target, std::min(names, available * 2 / 3));
    }
    m_sizing = true;
    m_tree->setColumnWidth(0, std::max(target, 40));
    m_sizing = false;
}

void CPropertyGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutNameColumn(event->size().width());
}

QTreeWidgetItem *CPropertyGrid::findItem(const QString &caption) const
{
    const QList<QTreeWidgetItem *> found
        = m_tree->findItems(caption, Qt::MatchFixedString | Qt::MatchRecursive, 0);
    return found.isEmpty() ? nullptr : found.first();
}

QVariant CPropertyGrid::value(const QTreeWidgetItem *item) const
{
    if (!item)
        return {};
    switch (item->data(0, KindRole).toInt()) {
    case BoolKind:
        return item->checkState(1) == Qt::Checked;
    case NumberKind:
        // itemWidget takes a non-const item, hence the cast; a row without its editor gives an
        // invalid QVariant.
        if (auto *spin
            = qobject_cast<QSpinBox *>(m_tree->itemWidget(const_cast<QTreeWidgetItem *>(item), 1)))
            return spin->value();
        return {};
    case TextKind:
        if (auto *edit
            = qobject_cast<QLineEdit *>(m_tree->itemWidget(const_cast<QTreeWidgetItem *>(item), 1)))
            return edit->text();
        return {};
    default:
        return {};
    }
}

void CPropertyGrid::setValue(QTreeWidgetItem *item, const QVariant &newValue)
{
    if (!item)
        return;
    switch (item->data(0, KindRole).toInt()) {
    case BoolKind:
        // Changing the check state raises itemChanged, which emits valueChanged through the
        // constructor's handler.
        item->setCheckState(1, newValue.toBool() ? Qt::Checked : Qt::Unchecked);
        break;
    case NumberKind:
        // QSpinBox emits its valueChanged, and so this grid's, only when the number actually
        // changes.
        if (auto *spin = qobject_cast<QSpinBox *>(m_tree->itemWidget(item, 1)))
            spin->setValue(newValue.toInt());
        break;
    case TextKind:
        if (auto *edit = qobject_cast<QLineEdit *>(m_tree->itemWidget(item, 1))) {
            edit->setText(newValue.toString());
            emit valueChanged(item->text(0), edit->text());
        }
        break;
    default:
        break;
    }
}

void CPropertyGrid::showDescription(QTreeWidgetItem *item)
{
    if (!item) {
        m_description->clear();
        return;
    }
    const QString description = item->data(0, DescriptionRole).toString();
    // Caption and description are HTML-escaped so their text is shown literally inside the bold
    // markup.
    m_description->setText(QStringLiteral("<b>") + item->text(0).toHtmlEscaped()
        + QStringLiteral("</b><br/>") + description.toHtmlEscaped());
    m_description->setAccessibleDescription(description);
}

} // namespace zv
