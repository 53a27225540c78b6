#include "ui/framework/CommandRegistry.h"
#include "ui/framework/CommandMenu.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

using namespace zv;

namespace {

// A widget that carries some commands, as views and lists do.
class TargetEdit : public QLineEdit, public ICommandTarget
{
public:
    QList<int> handled;
    bool enabled = true;
    QList<int> ran;

    bool updateCommand(int id, CCommandState &state) override
    {
        if (!handled.contains(id))
            return false;
        state.enabled = enabled;
        return true;
    }
    bool executeCommand(int id) override
    {
        ran << id;
        return true;
    }
};

class TargetPanel : public QWidget, public ICommandTarget
{
public:
    QList<int> handled;
    QList<int> ran;
    bool updateCommand(int id, CCommandState &state) override
    {
        if (!handled.contains(id))
            return false;
        state.enabled = true;
        state.checked = true;
        state.text = QStringLiteral("Panel text");
        return true;
    }
    bool executeCommand(int id) override
    {
        ran << id;
        return true;
    }
};

const CCommandSpec kSpecs[] = {
    { 57600, "Create a new document\nNew", "Ctrl+N", "", false },
    { 57603, "Save the active document\nSave", "Ctrl+S", "", false },
    { 2001, "Toggle the pane", "", "", true },
    { 2002, "Copy\nCopy", "", "", false },
    { 2003, "Print the list\n&Print...\tCtrl+P", "", "", false },
};

TEST(CommandRegistry, KeepsTextsShortcutsAndNumbers)
{
    QWidget owner;
    CCommandRegistry registry(&owner);
    registry.add(kSpecs);

    EXPECT_EQ(registry.ids(), (QList<int> { 2001, 2002, 2003, 57600, 57603 }));
    struct Expect
    {
        int id;
        const char *label;
        const char *tip;
        const char *shortcut;
        bool checkable;
    };
    const Expect expected[] = {
        { 57600, "New", "Create a new document", "Ctrl+N", false },
        { 57603, "Save", "Save the active document", "Ctrl+S", false },
        { 2001, "Toggle the pane", "Toggle the pane", "", true },
        { 2003, "&Print...", "Print the list", "Ctrl+P", false }, // shortcut after a tab
    };
    for (const Expect &e : expected) {
        SCOPED_TRACE(e.id);
        QAction *action = registry.action(e.id);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(), QString::fromUtf8(e.label));
        EXPECT_EQ(action->statusTip(), QString::fromUtf8(e.tip));
        EXPECT_EQ(action->shortcut().toString(), QString::fromUtf8(e.shortcut));
        EXPECT_EQ(action->isCheckable(), e.checkable);
        EXPECT_EQ(registry.idOf(action), e.id);
    }
    EXPECT_EQ(registry.action(1), nullptr);
    // A number given twice keeps the first command.
    QAction *first = registry.action(57600);
    EXPECT_EQ(registry.add(CCommandSpec { 57600, "Other\nOther" }), first);
    EXPECT_EQ(first->text(), QStringLiteral("New"));
}

TEST(CommandRegistry, NobodyHandlingDisablesTheCommand)
{
    QWidget owner;
    CCommandRegistry registry(&owner);
    registry.add(kSpecs);
    registry.updateAll();
    EXPECT_FALSE(registry.action(57600)->isEnabled());
    EXPECT_FALSE(registry.execute(57600));
}

TEST(CommandRegistry, RoutesFocusChainThenParentsThenFallback)
{
    QWidget window;
    auto *panel = new TargetPanel;
    auto *edit = new TargetEdit;
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(panel);
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->addWidget(edit);

    CCommandRegistry registry(&window);
    registry.add(kSpecs);
    CCommandHandlers fallback;
    QList<int> fallbackRan;
    bool saveEnabled = false;
    fallback.on(57600, [&] { fallbackRan << 57600; });
    fallback.on(
        57603, [&] { fallbackRan << 57603; }, [&] { return saveEnabled; });
    fallback.on(2002, [&] { fallbackRan << 2002; });
    registry.setFallbackTarget(&fallback);

    edit->handled = { 2002 };
    panel->handled = { 2001, 2002 };

    window.show();
    QApplication::setActiveWindow(&window);
    edit->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), edit);

    struct Case
    {
        int id;
        ICommandTarget *owner;
    };
    const Case cases[] = {
        { 2002, edit }, // the focused widget first
        { 2001, panel }, // then its parents
        { 57600, &fallback }, // then the main window
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(registry.route(c.id), c.owner);
        EXPECT_TRUE(registry.execute(c.id));
    }
    EXPECT_EQ(edit->ran, QList<int> { 2002 });
    EXPECT_EQ(panel->ran, QList<int> { 2001 });
    EXPECT_EQ(fallbackRan, QList<int> { 57600 });

    // Enabling and check state and text follow the owner.
    registry.updateAll();
    EXPECT_TRUE(registry.action(2001)->isChecked());
    EXPECT_EQ(registry.action(2001)->text(), QStringLiteral("Panel text"));
    EXPECT_FALSE(registry.action(57603)->isEnabled());
    EXPECT_FALSE(registry.execute(57603));
    saveEnabled = true;
    registry.updateAll();
    EXPECT_TRUE(registry.action(57603)->isEnabled());
    registry.action(57603)->trigger();
    EXPECT_EQ(fallbackRan, (QList<int> { 57600, 57603 }));

    // A disabled owner disables the command; it does not fall through to the next target.
    edit->enabled = false;
    registry.updateAll();
    EXPECT_FALSE(registry.action(2002)->isEnabled());
    EXPECT_FALSE(registry.execute(2002));

    // Without focus in the window, the fallback owns the copy command.
    edit->clearFocus();
    window.setFocus();
    QApplication::processEvents();
    EXPECT_EQ(registry.route(2002), &fallback);
}

// A context menu of registered commands takes each command's text and shortcut from the
// registry, and asks and runs it as the registry's actions do: through the focused widget first,
// then the fallback. A number the registry does not know is left out; a command with its own text
// keeps it, and a command nobody handles is offered disabled.
TEST(CommandRegistry, ContextMenusTakeRegisteredCommandsAndRouteThem)
{
    QWidget window;
    auto *edit = new TargetEdit;
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(edit);
    CCommandRegistry registry(&window);
    registry.add(kSpecs);
    CCommandHandlers fallback;
    QList<int> fallbackRan;
    fallback.on(57600, [&] { fallbackRan << 57600; });
    registry.setFallbackTarget(&fallback);
    edit->handled = { 2002 };
    window.show();
    QApplication::setActiveWindow(&window);
    edit->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), edit);

    using Item = CCommandMenuItem;
    QMenu menu;
    FillCommandMenu(&menu,
        { Item::Registered(57600), Item::Registered(4711), Item::Separator(),
            Item::Registered(2002), Item::Command(57603, "Save &Here") },
        registry.routedTarget(), &registry);
    const QList<QAction *> actions = menu.actions();
    ASSERT_EQ(actions.size(), 4);
    EXPECT_EQ(actions.at(0)->text(), QStringLiteral("New"));
    EXPECT_EQ(actions.at(0)->shortcut().toString(), QStringLiteral("Ctrl+N"));
    EXPECT_TRUE(actions.at(0)->isEnabled());
    EXPECT_TRUE(actions.at(1)->isSeparator());
    EXPECT_EQ(actions.at(2)->text(), QStringLiteral("Copy"));
    EXPECT_EQ(actions.at(3)->text(), QStringLiteral("Save &Here"));
    EXPECT_FALSE(actions.at(3)->isEnabled());

    actions.at(2)->trigger();
    actions.at(0)->trigger();
    EXPECT_EQ(edit->ran, QList<int> { 2002 });
    EXPECT_EQ(fallbackRan, QList<int> { 57600 });
    // A command that became disabled while the menu was open does not run.
    edit->enabled = false;
    actions.at(2)->trigger();
    EXPECT_EQ(edit->ran, QList<int> { 2002 });
}

// Nothing polls the actions: they follow a command that ran, a move of the focus, a click or a
// key, and the owner's request, each served once the events in hand are done.
TEST(CommandRegistry, ActionsFollowEventsWithoutPolling)
{
    QWidget window;
    auto *first = new TargetEdit;
    auto *second = new TargetEdit;
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(first);
    layout->addWidget(second);
    CCommandRegistry registry(&window);
    registry.add(kSpecs);
    CCommandHandlers handlers;
    bool saveEnabled = false;
    handlers.on(57600, [&] { saveEnabled = true; }); // "New" makes "Save" possible
    handlers.on(
        57603, [] {}, [&] { return saveEnabled; });
    registry.setFallbackTarget(&handlers);
    first->handled = { 2002 };
    window.show();
    QApplication::setActiveWindow(&window);
    first->setFocus();
    QApplication::processEvents();
    registry.updateAll();
    ASSERT_TRUE(registry.action(2002)->isEnabled());
    ASSERT_FALSE(registry.action(57603)->isEnabled());

    // A move of the focus: the copy command now belongs to nobody.
    second->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(registry.action(2002)->isEnabled());

    // A command that ran changes what another can do.
    EXPECT_TRUE(registry.execute(57600));
    QApplication::processEvents();
    EXPECT_TRUE(registry.action(57603)->isEnabled());

    // A key in the focused widget, and a request of the owner.
    second->handled = { 2002 };
    second->enabled = false;
    EXPECT_FALSE(registry.updatePending());
    QTest::keyClick(second, Qt::Key_A);
    EXPECT_TRUE(registry.updatePending());
    QApplication::processEvents();
    EXPECT_FALSE(registry.action(2002)->isEnabled());
    second->enabled = true;
    registry.requestUpdate();
    QApplication::processEvents();
    EXPECT_TRUE(registry.action(2002)->isEnabled());

    // Nothing changes by itself while nothing happens.
    second->enabled = false;
    QTest::qWait(300);
    EXPECT_TRUE(registry.action(2002)->isEnabled());
}

TEST(CommandRegistry, MenuRefreshesBeforeItShows)
{
    QWidget owner;
    CCommandRegistry registry(&owner);
    registry.add(kSpecs);
    CCommandHandlers handlers;
    handlers.on(57600, [] {});
    registry.setFallbackTarget(&handlers);

    QMenu menu;
    menu.addAction(registry.action(57600));
    registry.refreshBeforeShow(&menu);
    EXPECT_FALSE(registry.action(57600)->isEnabled());
    emit menu.aboutToShow();
    EXPECT_TRUE(registry.action(57600)->isEnabled());
}

TEST(CommandRegistry, SplitsStatusTipAndShortLabel)
{
    EXPECT_EQ(CCommandRegistry::shortLabel(QStringLiteral("tip\nlabel")), QStringLiteral("label"));
    EXPECT_EQ(CCommandRegistry::statusTip(QStringLiteral("tip\nlabel")), QStringLiteral("tip"));
    EXPECT_EQ(CCommandRegistry::shortLabel(QStringLiteral("only")), QStringLiteral("only"));
    EXPECT_EQ(CCommandRegistry::statusTip(QStringLiteral("only")), QStringLiteral("only"));
    EXPECT_EQ(CCommandRegistry::withoutMnemonics(QStringLiteral("Colors && &Fonts&")),
        QStringLiteral("Colors & Fonts"));
}

} // namespace
