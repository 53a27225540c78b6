#pragma once

// The competition workbench: one tab view whose nine pages show the current keyword's results,
// in this order: Competition (top sites), Statistics, Top Titles, Top URLs, Compare Ranks,
// Advertisers (View A), Advertisers (View B), Keywords (suggestions), Rank History. While an
// engine's page of the keyword gave no results, the tab bar's corner says what each page was, the
// reasons in its tooltip.

#include "ui/framework/FindTarget.h"
#include "ui/views/MultiTabView.h"
#include "ui/views/ViewContext.h"

class QLabel;

namespace zv {

class CListBase;

class CKovitaView : public CMultiTabView, public IFindTarget
{
    Q_OBJECT
public:
    explicit CKovitaView(const CViewContext &context, QWidget *parent = nullptr);
    ~CKovitaView() override;

    // The page of a tab, and the page shown now.
    QWidget *Page(int index) const { return widget(index); }
    // The initial update of the lists, as when a project has been opened: each list without a
    // selection selects its last single selection.
    void InitialUpdate();
    QWidget *ActivePage() const { return currentWidget(); }
    // The list of the page shown now, or nullptr when that page is not a list.
    CListBase *ActiveList() const;

    // Finds the text in the page shown now, when that page can search. False when nothing was
    // found.
    bool FindInActivePage(const QString &text);
    bool findText(const QString &text) override { return FindInActivePage(text); }

    // The page status shown in the tab bar's corner; hidden while every page gave results.
    QLabel *PageStatusLabel() const { return m_pageStatus; }
    void ShowPageStatus();

    // Tab icon indexes of the tab image strip, in tab order.
    static const QList<int> &TabIconIndexes();

protected:
    int CreateTabs() override;
    // A tab with a page and the icon of the tab image strip; a list page gets its window
    // creation (menu, table, colours and font) first.
    QWidget *AddListTab(QWidget *page, const QString &title, int iconIndex);

private:
    CViewContext m_context;
    QLabel *m_pageStatus = nullptr;
};

// The pages of the tabs that come from the statistics, rank comparison and advertiser grid
// views; until they exist, each is a placeholder page.
QWidget *CreateStatisticsPage(const CViewContext &context, QWidget *parent);
QWidget *CreateCompareRanksPage(const CViewContext &context, QWidget *parent);
QWidget *CreateAdvertisersGridPage(const CViewContext &context, QWidget *parent);

} // namespace zv
