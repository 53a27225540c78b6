#pragma once

// The site-analyzer workbench: the URL list above the page views, in a splitter named
// "ThreeWaySplitter" that keeps the list's height. The views exist only while the workbench is
// shown: ShowViews builds them anew (they read their settings and the document again, and the
// "Web Page" tab follows the current setting), HideViews saves the height and lets them go (the
// list saves its column layout as it goes).

#include "ui/framework/FindTarget.h"
#include "ui/views/ViewContext.h"

#include <QPointer>
#include <QWidget>

namespace zv {

class CSettingsStore;
class CMySitePopView;
class CTsSplitterWnd;
class CWebPageDataView;

class CSiteAnalyzerWorkbench : public QWidget, public IFindTarget
{
    Q_OBJECT
public:
    CSiteAnalyzerWorkbench(
        const CViewContext &context, zv::CSettingsStore &settings, QWidget *parent = nullptr);

    void ShowViews();
    void HideViews();

    // Selects the URL's row in the URL list (when shown).
    void SelectUrl(const QString &url);
    // Find searches the URL list, whichever page has the focus.
    bool findText(const QString &text) override;

    CTsSplitterWnd *Splitter() const { return m_splitter; }
    // Null while the workbench is hidden.
    CMySitePopView *SiteList() const;
    CWebPageDataView *PageViews() const;

signals:
    // The main window's panes should refresh (166: the thumbnail pane).
    void refreshPanesRequested(int pane);

private:
    CViewContext m_context;
    zv::CSettingsStore &m_settings;
    CTsSplitterWnd *m_splitter;
    QPointer<CMySitePopView> m_siteList;
    QPointer<CWebPageDataView> m_pageViews;
};

} // namespace zv
