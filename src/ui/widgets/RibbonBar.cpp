/*
 * Builds a ribbon: a File button and a tab bar above a stack of pages, each page a
 * sideways-scrolling row of CRibbonGroup widgets separated by lines. A group lays out large
 * buttons, columns of up to three small buttons and other widgets, and setCompact strips their
 * labels or narrows fixed-width fields in levels. fitPages, run on resize, on show and on each tab
 * change, measures every page and raises groups' levels until the page fits, then sizes its scroll
 * area. saveState and restoreState carry the current tab index.
 */
#include "ui/widgets/RibbonBar.h"

#include "ui/framework/CommandRegistry.h"
#include "ui/widgets/RibbonButtonAccessible.h"

#include <QAction>
#include <QDataStream>
#include <QFrame>
#include <QHBoxLayout>
#include <QIODevice>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace zv {

namespace {
// Written ahead of the version and tab index; restoreState rejects data whose tag or version
// differ.
constexpr quint32 kStateMagic = 0x5a565242; // "ZVRB"
constexpr quint32 kStateVersion = 1;

QString PlainLabel(const QAction *action)
{
    // The action's text as CCommandRegistry::withoutMnemonics returns it; used for both the
    // accessible name and the measured label width.
    return CCommandRegistry::withoutMnemonics(action->text());
}

// Drops the sizes a layout and the layouts nested in it remember, so that the next size hint
// counts the buttons as they are now.
void InvalidateLayouts(QLayout *layout)
{
    if (!layout)
        return;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        // Recurses into nested layouts and into the layouts of child widgets, such as each group's
        // own rows.
        if (QLayout *nested = item->layout())
            InvalidateLayouts(nested);
        else if (QWidget *widget = item->widget(); widget && widget->layout())
            InvalidateLayouts(widget->layout());
        item->invalidate();
    }
    layout->invalidate();
}
// The width a page's row of groups needs, from the widgets' own size hints: the page's cached
// hint lags behind buttons that changed their style while the page was not shown.
int RequiredWidth(QWidget *page)
{
    QLayout *layout = page->layout();
    const QMargins margins = layout->contentsMargins();
    // Sums margins and visible direct widgets only; spacing is 0 on pages and the stretch adds
    // nothing. Margins 2+2, groups of 200 and 150 and a 2-pixel line give 356.
    int width = margins.left() + margins.right();
    for (int i = 0; i < layout->count(); ++i)
        if (QWidget *widget = layout->itemAt(i)->widget(); widget && !widget->isHidden())
            width += widget->sizeHint().width();
    return width;
}
} // namespace

CRibbonGroup::CRibbonGroup(const QString &caption, QWidget *parent)
    : QWidget(parent)
{
    setAccessibleName(caption);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 2, 4, 2);
    outer->setSpacing(0);
    m_buttons = new QHBoxLayout;
    m_buttons->setSpacing(2);
    // The button row takes the spare height; the caption sits below it.
    outer->addLayout(m_buttons, 1);
    auto *label = new QLabel(caption, this);
    label->setAlignment(Qt::AlignCenter);
    label->setForegroundRole(QPalette::PlaceholderText);
    outer->addWidget(label);
}

namespace {

QToolButton *NewActionButton(QAction *action, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    UseRibbonButtonAccessibility(button);
    button->setDefaultAction(action);
    return button;
}

} // namespace

QToolButton *CRibbonGroup::addLargeButton(QAction *action, QMenu *menu)
{
    QToolButton *button = NewActionButton(action, this);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIconSize(QSize(32, 32));
    button->setAutoRaise(true);
    button->setAccessibleName(PlainLabel(action));
    // Room for the whole label (and the menu arrow): a ribbon label is never cut.
    const int labelWidth = button->fontMetrics().horizontalAdvance(PlainLabel(action)) + 16;
    if (menu) {
        button->setMenu(menu);
        button->setPopupMode(QToolButton::MenuButtonPopup);
    }
    button->setMinimumWidth(std::max(56, labelWidth + (menu ? 14 : 0)));
    // The full minimum width is kept so setCompact can restore it below level 2.
    m_largeButtons.append({ button, button->minimumWidth() });
    m_buttons->addWidget(button, 0, Qt::AlignTop);
    // The next small button starts a new column to the right of this one.
    m_smallColumn = nullptr;
    return button;
}

QToolButton *CRibbonGroup::addSmallButton(QAction *action)
{
    if (!m_smallColumn || m_smallCount == 3) {
        m_smallColumn = new QVBoxLayout;
        m_smallColumn->setSpacing(0);
        m_buttons->addLayout(m_smallColumn);
        m_smallCount = 0;
    }
    QToolButton *button = NewActionButton(action, this);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setIconSize(QSize(16, 16));
    button->setAutoRaise(true);
    button->setAccessibleName(PlainLabel(action));
    button->setMinimumWidth(button->fontMetrics().horizontalAdvance(PlainLabel(action)) + 34);
    m_smallColumn->addWidget(button, 0, Qt::AlignLeft);
    ++m_smallCount;
    m_smallButtons.append(button);
    // A button added to an already compact group matches its siblings at once.
    if (m_compact > 0)
        button->setToolButtonStyle(Qt::ToolButtonIconOnly), button->setMinimumWidth(0);
    return button;
}

void CRibbonGroup::setCompact(int level)
{
    if (level == m_compact)
        return;
    // Level 1 drops small labels, 2 also large labels, 3 also halves fixed-width widgets (a
    // 200-pixel field becomes 100); 0 restores all.
    m_compact = level;
    for (QToolButton *button : std::as_const(m_smallButtons)) {
        const QString label = PlainLabel(button->defaultAction());
        button->setToolButtonStyle(
            level > 0 ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
        button->setMinimumWidth(
            level > 0 ? 0 : button->fontMetrics().horizontalAdvance(label) + 34);
    }
    for (const auto &[button, labelled] : std::as_const(m_largeButtons)) {
        button->setToolButtonStyle(
            level > 1 ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon);
        button->setMinimumWidth(level > 1 ? 0 : labelled);
    }
    for (const auto &[widget, full] : std::as_const(m_fixedWidgets))
        widget->setFixedWidth(level > 2 ? full / 2 : full);
}

void CRibbonGroup::addWidget(QWidget *widget)
{
    // Only widgets with a fixed positive width take part in the level-3 halving.
    if (widget->minimumWidth() == widget->maximumWidth() && widget->minimumWidth() > 0)
        m_fixedWidgets.append({ widget, widget->minimumWidth() });
    m_buttons->addWidget(widget, 0, Qt::AlignVCenter);
    m_smallColumn = nullptr;
}

CRibbonBar::CRibbonBar(QWidget *parent)
    : QWidget(parent)
    , m_appButton(new QToolButton(this))
    , m_tabs(new QTabBar(this))
    , m_pages(new QStackedWidget(this))
{
    setAccessibleName(QStringLiteral("Ribbon"));
    UseRibbonButtonAccessibility(m_appButton);
    m_appButton->setText(QStringLiteral("File"));
    m_appButton->setAccessibleName(QStringLiteral("File"));
    m_appButton->setPopupMode(QToolButton::InstantPopup);
    m_appButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_tabs->setAccessibleName(QStringLiteral("Workbench"));
    m_tabs->setDrawBase(false);
    m_tabs->setExpanding(false);

    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(m_appButton);
    top->addWidget(m_tabs);
    top->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 0);
    layout->setSpacing(0);
    layout->addLayout(top);
    auto *frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->addWidget(m_pages);
    layout->addWidget(frame);

    // An index of -1, as with no tabs, leaves the stack as it is but still fits pages and emits.
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        if (index >= 0 && index < m_pages->count())
            m_pages->setCurrentIndex(index);
        fitPages(); // a page that was never shown is measured anew
        emit currentTabChanged(index, m_tabs->tabText(index));
    });
}

int CRibbonBar::addTab(const QString &name)
{
    // A page scrolls sideways when the window is narrower than its groups.
    auto *scroll = new QScrollArea(m_pages);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto *page = new QWidget(scroll);
    page->setAccessibleName(name);
    auto *layout = new QHBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(0);
    // The trailing stretch keeps groups packed to the left; addGroup inserts before it.
    layout->addStretch(1);
    scroll->setWidget(page);
    m_pages->addWidget(scroll);
    m_pageWidgets.append(page);
    // Blocked so adding a tab, including the first one, which becomes current, triggers no
    // fitPages or currentTabChanged.
    const QSignalBlocker blocker(m_tabs);
    return m_tabs->addTab(name);
}

CRibbonGroup *CRibbonBar::addGroup(int tab, const QString &caption)
{
    QWidget *page = m_pageWidgets.value(tab);
    if (!page)
        return nullptr;
    auto *layout = static_cast<QHBoxLayout *>(page->layout());
    auto *group = new CRibbonGroup(caption, page);
    // Groups go before the closing stretch, separated by a line.
    const int at = layout->count() - 1;
    if (at > 0) {
        auto *line = new QFrame(page);
        line->setFrameShape(QFrame::VLine);
        line->setFrameShadow(QFrame::Sunken);
        layout->insertWidget(at, line);
    }
    layout->insertWidget(layout->count() - 1, group);
    return group;
}

void CRibbonBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitPages();
}

void CRibbonBar::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    fitPages();
}

void CRibbonBar::fitPages()
{
    const int available = std::max(0, width() - 8);
    // Every page is fitted, hidden ones included, so each is ready when its tab is chosen.
    for (QWidget *page : std::as_const(m_pageWidgets)) {
        QList<CRibbonGroup *> groups = page->findChildren<CRibbonGroup *>();
        const auto fits = [page, available] {
            // Invalidating and activating first makes the size hints reflect the style changes
            // setCompact just made.
            InvalidateLayouts(page->layout());
            page->layout()->activate();
            return RequiredWidth(page) <= available;
        };
        // Labels first; then, widest group first, the small buttons' labels go, then the large
        // buttons' ones, then fixed-width fields narrow: each group keeps what room allows.
        for (CRibbonGroup *group : std::as_const(groups))
            group->setCompact(0);
        bool done = fits();
        for (int level = 1; level <= 3 && !done; ++level) {
            // Widest first, by current hint; the stable sort keeps page order among equal widths.
            // A group raised at one level is raised again at the next only if the page still does
            // not fit.
            std::stable_sort(
                groups.begin(), groups.end(), [](const CRibbonGroup *a, const CRibbonGroup *b) {
                    return a->sizeHint().width() > b->sizeHint().width();
                });
            for (CRibbonGroup *group : std::as_const(groups)) {
                group->setCompact(level);
                if ((done = fits()))
                    break;
            }
        }
        // The scroll bar takes room of its own rather than cover the captions.
        auto *scroll = qobject_cast<QScrollArea *>(page->parentWidget()->parentWidget());
        if (!scroll)
            continue;
        const bool scrolls = RequiredWidth(page) > available;
        // The height grows by the scroll bar's height only while the page is still too wide after
        // level 3.
        scroll->setFixedHeight(page->sizeHint().height()
            + (scrolls ? scroll->horizontalScrollBar()->sizeHint().height() : 0));
    }
}

int CRibbonBar::currentTab() const
{
    // -1 while there are no tabs.
    return m_tabs->currentIndex();
}

QString CRibbonBar::currentTabName() const
{
    return m_tabs->tabText(m_tabs->currentIndex());
}

void CRibbonBar::setCurrentTab(int index)
{
    if (index >= 0 && index < m_tabs->count())
        m_tabs->setCurrentIndex(index);
}

QByteArray CRibbonBar::saveState() const
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << kStateMagic << kStateVersion << qint32(m_tabs->currentIndex());
    return bytes;
}

bool CRibbonBar::restoreState(const QByteArray &state)
{
    QDataStream stream(state);
    quint32 magic = 0;
    quint32 version = 0;
    qint32 tab = -1;
    stream >> magic >> version >> tab;
    // Short or empty data leaves the stream status non-Ok and is rejected along with foreign tags
    // or versions.
    if (stream.status() != QDataStream::Ok || magic != kStateMagic || version != kStateVersion)
        return false;
    // E.g. tab 4 saved earlier while only three tabs exist now: nothing changes and false is
    // returned.
    if (tab < 0 || tab >= m_tabs->count())
        return false;
    setCurrentTab(tab);
    return true;
}

} // namespace zv
