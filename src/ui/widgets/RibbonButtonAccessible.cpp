/*
 * Gives tagged tool buttons their own accessibility interface. UseRibbonButtonAccessibility
 * installs a factory once and tags the button with a dynamic property. The factory answers only
 * for tagged tool buttons and returns null for everything else, so those objects keep Qt's default
 * interfaces. The interface reports live state, offers actions according to what the button can
 * do, queues its clicks and menus, and adds the menu as one child after the button's own children.
 */
#include "ui/widgets/RibbonButtonAccessible.h"

#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
#include <QMenu>
#include <QToolButton>

namespace zv {

namespace {

// Name of the dynamic property that marks a button for this interface.
const char *const kMarker = "zvRibbonButtonAccessible";

class CRibbonButtonAccessible : public QAccessibleWidget
{
public:
    // The role is chosen once, when the interface is made: check box for a checkable button, else
    // menu button when it has a menu, else plain button; state() below reads the button live.
    explicit CRibbonButtonAccessible(QToolButton *button)
        : QAccessibleWidget(button, RoleOf(button))
    { }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = Button()->isCheckable();
        state.checked = Button()->isChecked();
        state.pressed = Button()->isDown();
        state.hasPopup = Button()->menu() != nullptr;
        return state;
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (Button()->isCheckable())
            names << QAccessibleActionInterface::toggleAction();
        names << QAccessibleActionInterface::pressAction();
        if (Button()->menu())
            names << QAccessibleActionInterface::showMenuAction();
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &actionName) override
    {
        QToolButton *button = Button();
        // A disabled button ignores every action, the base class's ones included.
        if (!button->isEnabled())
            return;
        // Queued: the screen reader's call returns before a dialog of the command opens.
        if (actionName == QAccessibleActionInterface::toggleAction()
            || actionName == QAccessibleActionInterface::pressAction()) {
            QMetaObject::invokeMethod(button, &QToolButton::click, Qt::QueuedConnection);
            return;
        }
        if (actionName == QAccessibleActionInterface::showMenuAction()) {
            QMetaObject::invokeMethod(button, &QToolButton::showMenu, Qt::QueuedConnection);
            return;
        }
        QAccessibleWidget::doAction(actionName);
    }

    // The menu, when there is one, follows the button's own children.
    int childCount() const override
    {
        return QAccessibleWidget::childCount() + (Button()->menu() ? 1 : 0);
    }

    QAccessibleInterface *child(int index) const override
    {
        const int own = QAccessibleWidget::childCount();
        // Example: with no children of its own and a menu, childCount is 1, child(0) is the menu
        // and indexOfChild of the menu gives 0.
        if (index == own && Button()->menu())
            return QAccessible::queryAccessibleInterface(Button()->menu());
        return QAccessibleWidget::child(index);
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (child && Button()->menu() && child->object() == Button()->menu())
            return QAccessibleWidget::childCount();
        return QAccessibleWidget::indexOfChild(child);
    }

private:
    static QAccessible::Role RoleOf(const QToolButton *button)
    {
        if (button->isCheckable())
            return QAccessible::CheckBox;
        return button->menu() ? QAccessible::ButtonMenu : QAccessible::Button;
    }

    QToolButton *Button() const { return static_cast<QToolButton *>(widget()); }
};

QAccessibleInterface *RibbonButtonFactory(const QString &, QObject *object)
{
    auto *button = qobject_cast<QToolButton *>(object);
    if (button && button->property(kMarker).toBool())
        return new CRibbonButtonAccessible(button);
    return nullptr;
}

} // namespace

void UseRibbonButtonAccessibility(QToolButton *button)
{
    // A function-local static runs the installation once, however many buttons are tagged.
    static const bool installed = (QAccessible::installFactory(RibbonButtonFactory), true);
    Q_UNUSED(installed);
    button->setProperty(kMarker, true);
}

} // namespace zv
