/*
 * Keeps one QAction per command number and sets each action's enabled, checked and text state by
 * routing: the focus chain first, then the fallback target. Triggered actions, menus about to
 * show, focus changes and mouse or key releases all lead back to route and apply. Update requests
 * are folded into one updateAll by a zero-interval single-shot timer. CCommandHandlers is a
 * handler table that can serve as one of the routed targets.
 */
#include "ui/framework/CommandRegistry.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QMenu>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace zv {

CCommandRegistry::CCommandRegistry(QWidget *owner, QObject *parent)
    : QObject(parent)
    , m_owner(owner)
    , m_pendingUpdate(new QTimer(this))
{
    // With interval 0 and single shot, any number of requestUpdate calls made while events are
    // being handled produce one updateAll once the event loop is free again.
    m_pendingUpdate->setSingleShot(true);
    m_pendingUpdate->setInterval(0);
    connect(m_pendingUpdate, &QTimer::timeout, this, &CCommandRegistry::updateAll);
    // Without a QApplication instance, neither focus changes nor input events are watched, and
    // updates come only from explicit calls.
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance())) {
        connect(app, &QApplication::focusChanged, this, &CCommandRegistry::requestUpdate);
        app->installEventFilter(this);
    }
}

CCommandRegistry::~CCommandRegistry() = default;

QString CCommandRegistry::shortLabel(const QString &text)
{
    const qsizetype cut = text.indexOf(QLatin1Char('\n'));
    return cut < 0 ? text : text.mid(cut + 1);
}

QString CCommandRegistry::statusTip(const QString &text)
{
    const qsizetype cut = text.indexOf(QLatin1Char('\n'));
    return cut < 0 ? text : text.left(cut);
}

QString CCommandRegistry::withoutMnemonics(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Trace of "A&&B&c": the first '&' sees a second one, appends it and skips past it; the
        // lone '&' before 'c' is dropped, giving "A&Bc". A trailing '&' is dropped too.
        if (text.at(i) == QLatin1Char('&')) {
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('&'))
                out += text.at(++i);
            continue;
        }
        out += text.at(i);
    }
    return out;
}

QAction *CCommandRegistry::add(const CCommandSpec &spec)
{
    // A repeated number returns the first action untouched; the later spec's text, shortcut and
    // icon are ignored.
    if (QAction *existing = m_actions.value(spec.id))
        return existing;
    QString text = QString::fromUtf8(spec.text);
    // A menu text may carry its shortcut after a tab ("&New\tCtrl+N").
    QString shortcut = QString::fromUtf8(spec.shortcut);
    // A shortcut given in the spec wins over one after the tab. Either way, the tab part is cut
    // from the text before the label and tip are split.
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    if (tab >= 0) {
        if (shortcut.isEmpty())
            shortcut = text.mid(tab + 1);
        text.truncate(tab);
    }
    auto *action = new QAction(shortLabel(text), m_owner ? static_cast<QObject *>(m_owner) : this);
    action->setStatusTip(withoutMnemonics(statusTip(text)));
    action->setToolTip(withoutMnemonics(shortLabel(text)));
    action->setCheckable(spec.checkable);
    if (!shortcut.isEmpty()) {
        action->setShortcut(QKeySequence(shortcut));
        action->setShortcutContext(Qt::WindowShortcut);
    }
    if (spec.icon && *spec.icon)
        action->setIcon(QIcon(QStringLiteral(":/zentravox/icons/") + QString::fromUtf8(spec.icon)));
    action->setData(spec.id);
    action->setEnabled(false);
    const int id = spec.id;
    connect(action, &QAction::triggered, this, [this, id] { execute(id); });
    m_actions.insert(id, action);
    // The registered short label is kept so that apply can put it back once a target stops
    // supplying its own text.
    m_texts.insert(id, action->text());
    return action;
}

void CCommandRegistry::add(std::span<const CCommandSpec> specs)
{
    for (const CCommandSpec &spec : specs)
        add(spec);
}

QAction *CCommandRegistry::action(int id) const
{
    return m_actions.value(id);
}

QList<int> CCommandRegistry::ids() const
{
    QList<int> list = m_actions.keys();
    std::sort(list.begin(), list.end());
    return list;
}

int CCommandRegistry::idOf(const QAction *action) const
{
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it)
        if (it.value() == action)
            return it.key();
    return 0;
}

ICommandTarget *CCommandRegistry::route(int id, CCommandState *state) const
{
    CCommandState local;
    CCommandState &out = state ? *state : local;
    // The focus chain counts only inside our own window (dialogs and other windows of the
    // program are asked too: their widgets are not our children, but they are what the user
    // works in).
    for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (auto *target = dynamic_cast<ICommandTarget *>(w)) {
            // The state is reset before each target, so a target that declines leaves nothing
            // behind for the next one.
            out = CCommandState {};
            if (target->updateCommand(id, out))
                return target;
        }
    }
    if (m_fallback) {
        out = CCommandState {};
        if (m_fallback->updateCommand(id, out))
            return m_fallback;
    }
    out = CCommandState {};
    return nullptr;
}

void CCommandRegistry::apply(QAction *action, int id)
{
    CCommandState state;
    route(id, &state);
    // Enabled and checked come from what route left. An unhandled command therefore turns disabled
    // and unchecked.
    action->setEnabled(state.enabled);
    if (action->isCheckable())
        action->setChecked(state.checked);
    const QString text = state.text.isEmpty() ? m_texts.value(id) : state.text;
    if (action->text() != text)
        action->setText(text);
}

void CCommandRegistry::update(int id)
{
    if (QAction *action = m_actions.value(id))
        apply(action, id);
}

void CCommandRegistry::updateAll()
{
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it)
        apply(it.value(), it.key());
}

bool CCommandRegistry::execute(int id)
{
    CCommandState state;
    ICommandTarget *target = route(id, &state);
    // The state is asked again at run time, so a command disabled now does not run even if its
    // action still looked enabled.
    if (!target || !state.enabled)
        return false;
    const bool done = target->executeCommand(id);
    // This command's own action is refreshed at once; the others are refreshed on the next pass of
    // the event loop.
    update(id);
    requestUpdate(); // a command may change what the others can do
    return done;
}

void CCommandRegistry::refreshBeforeShow(QMenu *menu)
{
    // Every action of the menu that the registry owns is refreshed as the menu opens. Other
    // actions give id 0 from idOf, a linear search, and are left alone.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        for (QAction *action : menu->actions())
            if (const int id = idOf(action))
                apply(action, id);
    });
}

void CCommandRegistry::requestUpdate()
{
    if (!m_pendingUpdate->isActive())
        m_pendingUpdate->start();
}

bool CCommandRegistry::updatePending() const
{
    return m_pendingUpdate->isActive();
}

bool CCommandRegistry::eventFilter(QObject *watched, QEvent *event)
{
    // A click or a key may have changed a selection, a text or a check box that a command
    // depends on.
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
    case QEvent::KeyRelease:
        requestUpdate();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void CCommandHandlers::on(int id, Action run, Predicate enabled, Predicate checked)
{
    // A second on() for the same number replaces the whole handler, which also drops any text set
    // by textOf.
    m_handlers.insert(id, Handler { std::move(run), std::move(enabled), std::move(checked), {} });
}

void CCommandHandlers::textOf(int id, Text text)
{
    // The call is ignored for a number without a handler, so textOf must follow on().
    const auto it = m_handlers.find(id);
    if (it != m_handlers.end())
        it->text = std::move(text);
}

bool CCommandHandlers::updateCommand(int id, CCommandState &state)
{
    const auto it = m_handlers.constFind(id);
    if (it == m_handlers.cend())
        return false;
    // A missing predicate means always enabled and never checked. The text is overwritten only
    // when a text function exists; otherwise it stays as the caller passed it.
    state.enabled = it->enabled ? it->enabled() : true;
    state.checked = it->checked ? it->checked() : false;
    if (it->text)
        state.text = it->text();
    return true;
}

bool CCommandHandlers::executeCommand(int id)
{
    const auto it = m_handlers.constFind(id);
    // A handler without a run function reports the command as not carried out.
    if (it == m_handlers.cend() || !it->run)
        return false;
    it->run();
    return true;
}

} // namespace zv
