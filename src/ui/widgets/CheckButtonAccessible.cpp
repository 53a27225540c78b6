/*
 * Accessibility factory for marked tool buttons. UseCheckButtonAccessibility installs the factory
 * once, marks the button with a property, and drops any interface Qt made earlier. The next query
 * then builds a CCheckButtonAccessible, which reports the check state and clicks the button on
 * Toggle or Press.
 */
#include "ui/widgets/CheckButtonAccessible.h"

#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
#include <QToolButton>

namespace {

const char *const kMarker = "zvCheckButtonAccessible";

class CCheckButtonAccessible : public QAccessibleWidget
{
public:
    explicit CCheckButtonAccessible(QToolButton *button)
        : QAccessibleWidget(button, QAccessible::CheckBox)
    { }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        // The state is read from the button on every query.
        state.checked = Button()->isChecked();
        state.pressed = Button()->isDown();
        return state;
    }

    QStringList actionNames() const override
    {
        return QStringList { QAccessibleActionInterface::toggleAction(),
            QAccessibleActionInterface::pressAction() }
        + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &actionName) override
    {
        if (actionName == QAccessibleActionInterface::toggleAction()
            || actionName == QAccessibleActionInterface::pressAction()) {
            // A disabled button ignores the action.
            if (Button()->isEnabled())
                Button()->click();
            return;
        }
        QAccessibleWidget::doAction(actionName);
    }

private:
    QToolButton *Button() const { return static_cast<QToolButton *>(widget()); }
};

QAccessibleInterface *CheckButtonFactory(const QString &, QObject *object)
{
    auto *button = qobject_cast<QToolButton *>(object);
    // Unmarked objects get nullptr, which leaves them to Qt's other factories.
    if (button && button->property(kMarker).toBool())
        return new CCheckButtonAccessible(button);
    return nullptr;
}

} // namespace

void UseCheckButtonAccessibility(QToolButton *button)
{
    // The static initialiser installs the factory just once, however many buttons are set up.
    static const bool installed = (QAccessible::installFactory(CheckButtonFactory), true);
    Q_UNUSED(installed);
    button->setProperty(kMarker, true);
    // An interface made before (widgets announce themselves as they are made) is replaced.
    QAccessibleInterface *made = QAccessible::queryAccessibleInterface(button);
    // Only an interface of another type is deleted; one of ours is kept.
    if (made && !dynamic_cast<CCheckButtonAccessible *>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}
