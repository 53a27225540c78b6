#pragma once

// One QAction per command number. Menus, the ribbon, context menus and tests reach a command by
// its number. A command's text holds the status tip before "\n" and the short label after it
// ("Create a new project\nNew"); without "\n" the whole text serves as both.
//
// Enabling, check state and execution are routed: the focused widget is asked first, then its
// parents, then the fallback target (the main window). The first ICommandTarget that says it
// handles the command decides. A command no target handles is disabled.
//
// The actions are brought up to date when something may have changed them, never by polling:
// after a command ran, when the focus moves, after a click or a key (which may change a
// selection), and when the owner asks (requestUpdate, for document and lookup changes). Requests
// that come together are served by one update once the events in hand are done.

#include "ui/framework/CommandTarget.h"

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <span>

class QAction;
class QMenu;
class QTimer;
class QWidget;

namespace zv {

// One row of a table of commands, as each part of the program declares its own.
struct CCommandSpec
{
    int id = 0;
    const char *text = ""; // "status tip\nshort label"
    const char *shortcut = ""; // QKeySequence portable text, "" for none
    const char *icon = ""; // resource name under :/zentravox/icons/, "" for none
    bool checkable = false;
};

class CCommandRegistry : public QObject
{
    Q_OBJECT
public:
    explicit CCommandRegistry(QWidget *owner, QObject *parent = nullptr);
    ~CCommandRegistry() override;

    // Adds a command; a number given twice keeps the first action and returns it.
    QAction *add(const CCommandSpec &spec);
    void add(std::span<const CCommandSpec> specs);

    QAction *action(int id) const; // nullptr for an unknown number
    bool contains(int id) const { return m_actions.contains(id); }
    QList<int> ids() const; // ascending
    int idOf(const QAction *action) const; // 0 when not ours

    // The target asked last, after the focus chain (normally the main window).
    void setFallbackTarget(ICommandTarget *target) { m_fallback = target; }

    // The target that handles `id` now, and its state; nullptr when nobody handles it.
    ICommandTarget *route(int id, CCommandState *state = nullptr) const;

    // Refreshes enabled/checked (and text when a target gives one) of one or all commands.
    void update(int id);
    void updateAll();

    // Runs the command through its target; false when nobody handles it or it is disabled.
    bool execute(int id);

    // The registry as one command target: it asks and runs a command as the actions do (the
    // focus chain, then the fallback), for a context menu of commands that belong to whoever has
    // the focus.
    ICommandTarget &routedTarget() { return m_routed; }

    // Refreshes the commands of a menu just before it shows.
    void refreshBeforeShow(QMenu *menu);
    // Asks for updateAll once the events in hand are done.
    void requestUpdate();
    bool updatePending() const;

    // Splits "status tip\nshort label".
    static QString shortLabel(const QString &text);
    static QString statusTip(const QString &text);
    // A menu text without its mnemonic marks: "&Save" gives "Save", "Colors && Fonts" gives
    // "Colors & Fonts".
    static QString withoutMnemonics(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class CRoutedTarget : public ICommandTarget
    {
    public:
        explicit CRoutedTarget(CCommandRegistry &registry)
            : m_registry(registry)
        { }
        bool updateCommand(int id, CCommandState &state) override
        {
            return m_registry.route(id, &state) != nullptr;
        }
        bool executeCommand(int id) override { return m_registry.execute(id); }

    private:
        CCommandRegistry &m_registry;
    };

    void apply(QAction *action, int id);

    QWidget *m_owner;
    ICommandTarget *m_fallback = nullptr;
    QHash<int, QAction *> m_actions;
    QHash<int, QString> m_texts; // registered short labels
    QTimer *m_pendingUpdate; // single shot
    CRoutedTarget m_routed { *this };
};

// A command target made of handlers, for windows that carry many commands: each command has a
// run function and optional enabling and check predicates, and may name itself anew each time it
// is shown (a recent file).
class CCommandHandlers : public ICommandTarget
{
public:
    using Predicate = std::function<bool()>;
    using Action = std::function<void()>;
    using Text = std::function<QString()>;

    void on(int id, Action run, Predicate enabled = {}, Predicate checked = {});
    // The command's text as it is shown now; an empty text keeps the registered one.
    void textOf(int id, Text text);
    bool handles(int id) const { return m_handlers.contains(id); }

    bool updateCommand(int id, CCommandState &state) override;
    bool executeCommand(int id) override;

private:
    struct Handler
    {
        Action run;
        Predicate enabled;
        Predicate checked;
        Text text;
    };
    QHash<int, Handler> m_handlers;
};

} // namespace zv
