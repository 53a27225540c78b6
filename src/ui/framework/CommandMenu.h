#pragma once

// Context menus, written as tables: a command with its text, a separator, or a submenu with its
// own items. Every context menu of the program is built from such a table by FillCommandMenu,
// which asks the menu's target whether each command is enabled and runs the chosen one through
// the same target, as the registry does for the ribbon's and the main menu's actions.

#include <QList>
#include <QString>

class QMenu;

namespace zv {

class CCommandRegistry;
class ICommandTarget;

struct CCommandMenuItem
{
    int id = 0; // 0 with an empty text: separator; 0 with a text: submenu
    QString text;
    QList<CCommandMenuItem> items; // of a submenu
    bool checkable = false; // shows the target's check state

    static CCommandMenuItem Command(int id, const char *text)
    {
        return CCommandMenuItem { id, QString::fromUtf8(text), {} };
    }
    // A command with a check mark when the target says it is checked.
    static CCommandMenuItem Check(int id, const char *text)
    {
        return CCommandMenuItem { id, QString::fromUtf8(text), {}, true };
    }
    // A command named as the registry names it (with its shortcut and icon).
    static CCommandMenuItem Registered(int id) { return CCommandMenuItem { id, {}, {} }; }
    static CCommandMenuItem Separator() { return CCommandMenuItem {}; }
    static CCommandMenuItem Submenu(const char *text, QList<CCommandMenuItem> items)
    {
        return CCommandMenuItem { 0, QString::fromUtf8(text), std::move(items) };
    }
    bool IsSeparator() const { return id == 0 && text.isEmpty(); }
    bool IsRegistered() const { return id != 0 && text.isEmpty(); }
    bool IsSubmenu() const { return id == 0 && !text.isEmpty(); }
};

using CCommandMenu = QList<CCommandMenuItem>;

// Adds the items to `menu`. Each command's action carries its number as data, is enabled (and
// checked) as `target` says, and when triggered runs the command through `target`
// (RunCommandIfEnabled). A registered item takes the text, shortcut and icon of the registry's
// action. `target` (and `registry`) must outlive the menu.
void FillCommandMenu(QMenu *menu, const CCommandMenu &items, ICommandTarget &target,
    const CCommandRegistry *registry = nullptr);

// Runs the command through `target` when the target handles it and it is enabled now; true when
// it ran. A menu may stay open while what it was built for changes, so the state is asked again.
bool RunCommandIfEnabled(ICommandTarget &target, int id);

} // namespace zv
