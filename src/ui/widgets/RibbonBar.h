#pragma once

// The ribbon: an application-menu button and a tab bar over pages of tool-button groups. Each
// group has a caption under its buttons. Buttons show a command's QAction (short label, icon,
// enabling); a button may carry a menu of further commands. The bar's own small state (the
// current tab) is saved and restored as bytes. When the window is too narrow for a page's groups,
// the small buttons show their icons only (label in the tooltip and the accessible name), then,
// if need be, the large ones too; what still does not fit scrolls sideways, the scroll bar under
// the group captions.

#include <QList>
#include <QWidget>

class QAction;
class QBoxLayout;
class QLabel;
class QMenu;
class QStackedWidget;
class QTabBar;
class QToolButton;

namespace zv {

class CRibbonGroup : public QWidget
{
    Q_OBJECT
public:
    CRibbonGroup(const QString &caption, QWidget *parent = nullptr);

    // A large button with the action's icon over its label.
    QToolButton *addLargeButton(QAction *action, QMenu *menu = nullptr);
    // A small button with the icon beside the label; three stack in one column.
    QToolButton *addSmallButton(QAction *action);
    // A widget of its own (a text box); one of a fixed width narrows to half of it at level 3.
    void addWidget(QWidget *widget);

    // 0: every button with its label; 1: small buttons with their icons only; 2: large buttons
    // too; 3: fixed-width widgets narrowed as well.
    void setCompact(int level);
    bool isCompact() const { return m_compact > 0; }

private:
    QBoxLayout *m_buttons;
    QList<QToolButton *> m_smallButtons;
    QList<std::pair<QToolButton *, int>> m_largeButtons; // with their labelled width
    QList<std::pair<QWidget *, int>> m_fixedWidgets; // with their full width
    int m_compact = 0;
    QBoxLayout *m_smallColumn = nullptr;
    int m_smallCount = 0;
};

class CRibbonBar : public QWidget
{
    Q_OBJECT
public:
    explicit CRibbonBar(QWidget *parent = nullptr);

    QToolButton *applicationButton() const { return m_appButton; }
    QTabBar *tabBar() const { return m_tabs; }

    // Adds a tab and returns its page index.
    int addTab(const QString &name);
    CRibbonGroup *addGroup(int tab, const QString &caption);

    int currentTab() const;
    QString currentTabName() const;
    void setCurrentTab(int index);

    QByteArray saveState() const;
    bool restoreState(const QByteArray &state);

signals:
    void currentTabChanged(int index, const QString &name);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Compacts the pages' groups that do not fit and keeps room for the scroll bar.
    void fitPages();

    QToolButton *m_appButton;
    QTabBar *m_tabs;
    QStackedWidget *m_pages;
    QList<QWidget *> m_pageWidgets;
};

} // namespace zv
