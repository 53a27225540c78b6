#pragma once

// The site analyzer's URL list, bound to the document's site table. CSitePopView carries the
// list's columns, menu 429 and the lookup and export commands; CMySitePopView, the one shown,
// makes the selected URL the current one, which drives the page views and the thumbnail pane.

#include "ui/views/DocumentListView.h"

namespace zv {

class CSitePopView : public CDocumentListView
{
    Q_OBJECT
public:
    explicit CSitePopView(const CViewContext &context, QWidget *parent = nullptr);

    // The URLs of the selected rows, in row order, as the commands take them.
    QStringList SelectedUrls() const;

    // "Add URLs": asks for URLs (one per line) and adds them; the last one added is selected.
    void AddUrls();
    // Adds the URL typed into the URL box and selects its row; false when it gives none.
    bool AddUrlFromBox(const QString &text);
    // Selects the row of a URL (exact text); false when it has none.
    bool SelectUrl(const QString &url);

    bool updateCommand(int id, CCommandState &state) override;
    bool executeCommand(int id) override;

protected:
    QString FormatCellText(const QString &columnName, const QString &text) const override;

private:
    void ExportActualSize();
    bool CanExportActualSize() const;
};

class CMySitePopView : public CSitePopView
{
    Q_OBJECT
public:
    explicit CMySitePopView(const CViewContext &context, QWidget *parent = nullptr);

    void OnInitialUpdate() override;
    // New page data of the selected URL arrived: the page views read it again.
    void ReloadSelectedPage();

signals:
    // The main window's panes should refresh (166: the thumbnail pane).
    void refreshPanesRequested(int pane);

protected:
    void OnSelectionChanged(int row) override;
    void OnDocumentUpdated(QObject *sender, qint64 hint, qint64 hintObject) override;
};

} // namespace zv
