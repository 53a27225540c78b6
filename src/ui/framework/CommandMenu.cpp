/*
 * Builds context menus from CCommandMenu tables, recursing into submenus. Each command's enabled,
 * checked and text state is taken from a command target once, when the menu is built. Triggering a
 * command goes through RunCommandIfEnabled, which asks the target again before running it.
 */
#include "ui/framework/CommandMenu.h"

#include "ui/framework/CommandRegistry.h"
#include "ui/framework/CommandTarget.h"

#include <QAction>
#include <QMenu>

namespace zv {

void FillCommandMenu(QMenu *menu, const CCommandMenu &items, ICommandTarget &target,
    const CCommandRegistry *registry)
{
    for (const CCommandMenuItem &item : items) {
        if (item.IsSeparator()) {
            menu->addSeparator();
        } else if (item.IsSubmenu()) {
            FillCommandMenu(menu->addMenu(item.text), item.items, target, registry);
        } else {
            // A registered item is skipped if the registry lacks its number. It is also skipped if
            // no registry was passed at all, since `registered` is then null.
            const QAction *registered
                = item.IsRegistered() && registry ? registry->action(item.id) : nullptr;
            if (item.IsRegistered() && !registered)
                continue; // a number the registry does not know
            QAction *action = menu->addAction(item.text);
            if (registered) {
                action->setText(registered->text());
                action->setIcon(registered->icon());
                action->setShortcut(registered->shortcut());
                // The copied shortcut is scoped to the menu widget, unlike the registry's own
                // action, which holds the same key sequence as a window shortcut.
                action->setShortcutContext(Qt::WidgetShortcut);
                action->setStatusTip(registered->statusTip());
            }
            action->setData(item.id);
            CCommandState state;
            const bool handled = target.updateCommand(item.id, state);
            // A command the target does not claim stays disabled, whatever its state says.
            action->setEnabled(handled && state.enabled);
            if (handled && !state.text.isEmpty())
                action->setText(state.text);
            if (item.checkable) {
                action->setCheckable(true);
                action->setChecked(handled && state.checked);
            }
            const int id = item.id;
            // The menu is the connection's context, so the connection ends with the menu. The
            // lambda keeps only a reference to the target, which is why the target must outlive
            // the menu.
            QObject::connect(action, &QAction::triggered, menu,
                [&target, id] { RunCommandIfEnabled(target, id); });
        }
    }
}

bool RunCommandIfEnabled(ICommandTarget &target, int id)
{
    CCommandState state;
    if (!target.updateCommand(id, state) || !state.enabled)
        return false;
    return target.executeCommand(id);
}

} // namespace zv
