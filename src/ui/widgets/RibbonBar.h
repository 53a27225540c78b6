#pragma once

// The ribbon: an application-menu button and a tab bar over pages of tool-button groups. Each
// group has a caption under its buttons. Buttons show a command's QAction (short label, icon,
// enabling); a button may carry a menu of further commands. The bar's own small state (the
// current tab) is saved and restored as bytes.

#include <QList>
#include <QWidget>

class QAction;
class QBoxLayout;
class QLabel;
class QMenu;
class QStackedWidget;
class QTabBar;
class QToolButton;

class CRibbonGroup : public QWidget
{
    Q_OBJECT
public:
    CRibbonGroup(const QString &caption, QWidget *parent = nullptr);

    // A large button with the action's icon over its label.
    QToolButton *addLargeButton(QAction *action, QMenu *menu = nullptr);
    // A small button with the icon beside the label; three stack in one column.
    QToolButton *addSmallButton(QAction *action);
    void addWidget(QWidget *widget);

private:
    QBoxLayout *m_buttons;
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

private:
    QToolButton *m_appButton;
    QTabBar *m_tabs;
    QStackedWidget *m_pages;
    QList<QWidget *> m_pageWidgets;
};
