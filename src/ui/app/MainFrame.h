#pragma once

// The main window: the ribbon, the task panel with the base keyword bar and list, the two
// workbench areas (competition research and site analyzer), the dock panes, the status bar and
// the tray icon. It owns the document and the lookup control, shows what the control reports
// and carries the window-level commands.

#include "ui/framework/CommandRegistry.h"
#include "ui/framework/CommandTarget.h"
#include "ui/views/ViewContext.h"

#include <QMainWindow>

#include <memory>

class QActionGroup;
class QDockWidget;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QSystemTrayIcon;
class QToolButton;

namespace zv {

class CBaseKeywordList;
class CPaneHelpView;
class CPersistentComboBox;
class CSiteAnalyzerWorkbench;
class CSnapshotPane;
class CRibbonBar;
class CWidgetUserQuestions;
class CKovitaDoc;
class CLookupControl;
class CSettingsStore;
class CTsCommandLineInfo;
class CTrackingCommands;

class CMainFrame : public QMainWindow, public ICommandTarget
{
    Q_OBJECT
public:
    enum class Workbench { Competition, SiteAnalyzer };

    explicit CMainFrame(zv::CSettingsStore &settings, QWidget *parent = nullptr);
    ~CMainFrame() override;

    CCommandRegistry &commands() { return *m_commands; }
    // Window-level handlers; other parts of the program add theirs here.
    CCommandHandlers &handlers() { return m_handlers; }
    zv::CKovitaDoc &document() { return *m_doc; }
    zv::CLookupControl &lookups() { return *m_lookups; }
    zv::CSettingsStore &settings() { return m_settings; }

    // Restores the saved ribbon state, pane layout and window position, unless the command line
    // skips them.
    void restoreLayout(bool skipCommandBars, bool skipPaneLayout);
    // The close sequence's saving: "CommandBars", "Pane Layout", "Window Position".
    void saveLayout();
    // The help pane with the competition research's first steps, as on the first start.
    void showFirstSteps();
    // Opens a project file (the save question first); false when it was not opened.
    bool openProjectFile(const QString &path);

    // The workbench areas: the competition research's document view (right of the task panel)
    // and the site analyzer. A widget put here replaces the placeholder.
    void setCompetitionView(QWidget *view);
    void setSiteAnalyzerView(QWidget *view);
    QWidget *competitionView() const { return m_competitionView; }
    QWidget *siteAnalyzerView() const { return m_siteView; }
    CSiteAnalyzerWorkbench *siteWorkbench() const { return m_siteWorkbench; }
    Workbench workbench() const { return m_workbench; }
    void showWorkbench(Workbench workbench);

    // The exit guard: false (with its message) while lookups run or are queued.
    bool queryExit();
    // Refreshes panes after project changes: -1 all, 166 the page preview, 407 the help pane.
    int RefreshPanes(int what);

    QString currentHelpMarker() const { return m_helpMarker; }
    QString findText() const { return m_findText; }

    // Widgets reached by tests and by the other parts of the window.
    CRibbonBar *ribbon() const { return m_ribbon; }
    CPersistentComboBox *keywordBox() const { return m_keywordBox; }
    QPushButton *keywordOkButton() const { return m_keywordOk; }
    CBaseKeywordList *keywordList() const { return m_keywordList; }
    QLabel *statusPane() const { return m_statusPane; }
    QProgressBar *busyPane() const { return m_busyPane; }
    QLabel *regionPane() const { return m_regionPane; }
    QDockWidget *pane(int id) const;
    CPaneHelpView *helpView() const { return m_helpView; }
    QLineEdit *urlBox() const { return m_urlBox; }

    bool updateCommand(int id, CCommandState &state) override;
    bool executeCommand(int id) override;

    // The base keyword bar's OK: commit the text and look it up.
    void submitKeyword();
    QString selectedKeyword() const;

signals:
    void workbenchChanged(Workbench workbench);
    // A URL was added from the URL box; the site analyzer view selects its row.
    void siteUrlAdded(const QString &url);

protected:
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildCommands();
    void buildRibbon();
    void buildApplicationMenu();
    void buildRegionGallery(QToolButton *button);
    void buildCentralArea();
    // What the document views need of this window.
    CViewContext viewContext();
    // The page of the workbench view that commands reach when no focused widget takes them.
    ICommandTarget *activeViewTarget() const;
    void buildDocks();
    void buildStatusBar();
    void buildTray();
    void connectDocument();

    // Handlers.
    void onNew();
    void onOpen();
    void onNewProject();
    void onOpenProject();
    void onSaveAs();
    void onDataStorePath();
    void onAppSettings();
    void onFind(bool again);
    void onCopyKeywords(bool selectedOnly);
    void onDeleteSelectedKeyword();
    void onDeleteAllKeywords();
    void onSearchIn(int engineCommand);
    void onChooseRegion(const QString &region);
    void onReport(int id);
    void onCustomizePdf();
    void onSerpStatistics();
    void onAddUrls();
    void onTrackedSites();
    void onUrlBox();
    void onTray(bool toTray);
    void onPanelTheme();
    void onAbout();
    void onPrintSetup();
    void onOpenDocumentation(const QString &anchor);
    void onOpenSampleProject();
    void onRebuildSampleProject();
    void onImportResultPage();
    void setPaneVisible(QDockWidget *dock, bool visible);
    // Empties the keyword bar and the status text for a project just opened or created.
    void startProjectBar();

    void refreshKeywordList();
    void selectKeywordRow(const QString &keyword);
    void onKeywordRowChanged();
    void showStatusText(const QString &text);
    void setBusy(bool busy);
    void updateTitle();
    void updateRegionGallery();
    bool hasKeywordRows() const;

    zv::CSettingsStore &m_settings;
    std::unique_ptr<zv::CKovitaDoc> m_doc;
    std::unique_ptr<CWidgetUserQuestions> m_questions;
    std::unique_ptr<zv::CLookupControl> m_lookups;
    CTrackingCommands *m_tracking = nullptr;
    CCommandRegistry *m_commands;
    CCommandHandlers m_handlers;

    CRibbonBar *m_ribbon = nullptr;
    QMenu *m_appMenu = nullptr;
    QActionGroup *m_regionActions = nullptr;
    QToolButton *m_regionButton = nullptr;
    QLineEdit *m_urlBox = nullptr;

    QStackedWidget *m_workbenches = nullptr;
    QSplitter *m_competitionSplitter = nullptr;
    QWidget *m_taskPanel = nullptr;
    CPersistentComboBox *m_keywordBox = nullptr;
    QPushButton *m_keywordOk = nullptr;
    CBaseKeywordList *m_keywordList = nullptr;
    QWidget *m_competitionView = nullptr;
    QWidget *m_siteView = nullptr;
    CSiteAnalyzerWorkbench *m_siteWorkbench = nullptr;
    Workbench m_workbench = Workbench::Competition;

    QDockWidget *m_optionsDock = nullptr;
    QDockWidget *m_propertiesDock = nullptr;
    QDockWidget *m_helpDock = nullptr;
    QDockWidget *m_snapshotDock = nullptr;
    CPaneHelpView *m_helpView = nullptr;
    CSnapshotPane *m_preview = nullptr;

    QLabel *m_statusPane = nullptr;
    QProgressBar *m_busyPane = nullptr;
    QLabel *m_regionPane = nullptr;
    QSystemTrayIcon *m_tray = nullptr;

    QString m_helpMarker;
    QString m_findText;
    bool m_altPanelTheme = false;
    bool m_refreshingList = false;
};

} // namespace zv
