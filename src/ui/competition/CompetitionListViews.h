#pragma once

// The list views of the competition workbench: top sites, top URLs, top titles, the
// advertisements as a plain list, and the keyword suggestions. Each binds one table of the
// document's keyword results and adds its commands to the list commands.

#include "ui/views/DocumentListView.h"

namespace zv {

// Top sites, URLs, titles and advertisements share their behaviour: the "Strength" bar, copy
// of the main column (2240, 2241), "Add To Site Analyzer" (2239) where the menu has it, and a
// refresh on every notice that is not about one site-analyzer row.
class CTopListView : public CLiveToBingListView
{
    Q_OBJECT
public:
    struct Setup
    {
        QString section;
        QString defaultColumns;
        QString availableColumns;
        QString mainColumn; // copied by 2240/2241, added by 2239, searched by Find
        bool addsToSiteAnalyzer = true;
        bool titlesMenu = false;
    };
    CTopListView(const CViewContext &context, const Setup &setup, TableOf tableOf,
        QWidget *parent = nullptr);

    const QString &MainColumn() const { return m_setup.mainColumn; }

    bool updateCommand(int id, CCommandState &state) override;
    bool executeCommand(int id) override;

protected:
    void OnCreateList() override;
    QString FormatCellText(const QString &columnName, const QString &text) const override;

private:
    void AddToSiteAnalyzer();

    Setup m_setup;
};

class CTopSitesView : public CTopListView
{
    Q_OBJECT
public:
    explicit CTopSitesView(const CViewContext &context, QWidget *parent = nullptr);
};

class CTopURLsView : public CTopListView
{
    Q_OBJECT
public:
    explicit CTopURLsView(const CViewContext &context, QWidget *parent = nullptr);
};

class CTopTitlesView : public CTopListView
{
    Q_OBJECT
public:
    explicit CTopTitlesView(const CViewContext &context, QWidget *parent = nullptr);
};

// The advertisements as a list. Its table has no "Site" column: the site commands use
// "Display URL".
class CTopAdvView : public CTopListView
{
    Q_OBJECT
public:
    explicit CTopAdvView(const CViewContext &context, QWidget *parent = nullptr);
};

// The keyword suggestions: a single selected keyword goes into the base keyword bar; 1460 and a
// double click look it up, 32801 queues every selected keyword.
class CKwSuggestionView : public CDocumentListView
{
    Q_OBJECT
public:
    explicit CKwSuggestionView(const CViewContext &context, QWidget *parent = nullptr);

    bool updateCommand(int id, CCommandState &state) override;
    bool executeCommand(int id) override;

protected:
    void OnCreateList() override;
    void OnSelectionChanged(int row) override;

private:
    void LookupSelected();
    void QueueSelected();
};

} // namespace zv
