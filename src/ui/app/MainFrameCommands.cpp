// The main window's commands: the ribbon and menus that show them, and their handlers.

#include "ui/app/MainFrame.h"

#include "analysis/SerpStatistics.h"
#include "app/KovitaDoc.h"
#include "app/LookupControl.h"
#include "app/SiteAnalyzer.h"
#include "engines/MarketRegions.h"
#include "engines/SearchUrls.h"
#include "page/BrowserLauncher.h"
#include "page/UrlUtils.h"
#include "reports/KeywordReports.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsTable.h"
#include "store/ProjectStore.h"
#include "store/RecentFileList.h"
#include "store/SaveFilePrompts.h"
#include "ui/app/AnalysisCommands.h"
#include "ui/app/CommandIds.h"
#include "ui/app/FrameCommands.h"
#include "ui/app/ResultPageImportCommand.h"
#include "ui/app/SampleProjectCommand.h"
#include "ui/app/TrackingCommands.h"
#include "ui/competition/BaseKeywordList.h"
#include "ui/dialogs/CustomPdfDlg.h"
#include "ui/dialogs/EntryDialogs.h"
#include "ui/dialogs/ProjectOpenDlg.h"
#include "ui/dialogs/ProjectSaveAsDlg.h"
#include "ui/dialogs/SettingsDlg.h"
#include "ui/dialogs/VisibilityDataDlg.h"
#include "ui/framework/FindTarget.h"
#include "ui/framework/SharedPrinter.h"
#include "ui/platform/Prompts.h"
#include "ui/site/SiteAnalyzerCommands.h"
#include "ui/views/ListCommandTable.h"
#include "ui/widgets/PersistentComboBox.h"
#include "ui/widgets/RibbonBar.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPageSetupDialog>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTabBar>
#include <QToolButton>
#include <QUrl>

namespace zv {

namespace {
// Qt flag that asks for Qt's own file dialog instead of the platform's; onOpen passes it when the
// user may browse for project files freely.
constexpr auto kNoNative = QFileDialog::DontUseNativeDialog;
}

// Binds handlers after the five command modules have registered their actions. Each h.on takes the
// command id and the action to run. Where further lambdas follow, the first is the condition that
// gates the command. The fourth, passed only to the toggles, gives the checked state.
void CMainFrame::buildCommands()
{
    RegisterFrameCommands(*m_commands);
    RegisterAnalysisCommands(*m_commands);
    RegisterListCommands(*m_commands);
    RegisterSiteAnalyzerCommands(*m_commands);
    RegisterTrackingCommands(*m_commands);
    auto always = [] { return true; };
    // The gate for every command that reads or writes the open project.
    auto hasDoc = [this] { return m_doc != nullptr; };
    auto &h = m_handlers;
    h.on(cmd::New, [this] { onNew(); });
    h.on(cmd::Open, [this] { onOpen(); });
    h.on(
        cmd::NewProject, [this] { onNewProject(); }, hasDoc);
    h.on(
        cmd::OpenProject, [this] { onOpenProject(); }, hasDoc);
    h.on(
        cmd::Save,
        [this] {
            // Saves first, then rebuilds the title, so the title shows the state after the save.
            m_doc->DoFileSave();
            updateTitle();
        },
        hasDoc);
    h.on(
        cmd::SaveAs, [this] { onSaveAs(); }, hasDoc);
    h.on(cmd::DataStorePath, [this] { onDataStorePath(); });
    h.on(cmd::AppSettings, [this] { onAppSettings(); });
    h.on(cmd::OpenSampleProject, [this] { onOpenSampleProject(); });
    // Offered only once a sample project exists on disk, because rebuilding needs something to
    // replace.
    h.on(
        cmd::RebuildSampleProject, [this] { onRebuildSampleProject(); },
        [this] { return !ExistingSampleProjectForWindow(m_settings).isEmpty(); });
    h.on(cmd::Exit, [this] { close(); });
    h.on(cmd::ExitRibbon, [this] { close(); });
    h.on(cmd::About, [this] { onAbout(); });
    h.on(cmd::PrintSetup, [this] { onPrintSetup(); });
    // Four fixed recent-file slots. Each handler, gate and text lambda reads the list anew, so a
    // slot follows the current list rather than the one seen when the commands were built. With
    // two entries, slots 3 and 4 are disabled and have empty text.
    for (int i = 0; i < 4; ++i) {
        const int id = cmd::RecentFile1 + i;
        h.on(
            id,
            [this, i] {
                // The list is read again when the command runs, so a slot that no longer has an
                // entry does nothing.
                const QStringList files = zv::CRecentFileList(m_settings).Entries();
                if (i < files.size())
                    openProjectFile(files.at(i));
            },
            [this, i] { return i < zv::CRecentFileList(m_settings).Entries().size(); });
        // The file's name, as desktop programs show their recent files.
        h.textOf(id, [this, i] {
            // For i = 0 this gives "&1 " followed by the project name taken from the path. The &
            // makes the digit the menu's keyboard mnemonic.
            const QStringList files = zv::CRecentFileList(m_settings).Entries();
            return i < files.size()
                ? QStringLiteral("&%1 %2").arg(i + 1).arg(zv::ProjectNameFromPath(files.at(i)))
                : QString();
        });
    }
    // Takes the document by dereference, so m_doc must already point at a document when
    // buildCommands runs.
    m_tracking = new CTrackingCommands(this, *m_doc, m_settings);
    h.on(
        trackcmd::Schedule, [this] { m_tracking->schedule(); },
        [this] { return m_tracking->hasProject(); });
    h.on(
        trackcmd::OpenChangeReport, [this] { m_tracking->openChangeReport(); },
        [this] { return m_tracking->hasChangeReport(); });
    // Find always asks for a text. FindAgain reuses the last text and asks only when none has been
    // typed yet.
    h.on(cmd::Find, [this] { onFind(false); });
    h.on(cmd::FindAgain, [this] { onFind(true); });
    // Offered only while lookups are running that can be stopped.
    h.on(
        cmd::StopAllLookups, [this] { m_lookups->StopAllLookups(); },
        [this] { return m_lookups->CanStopAllLookups(); });

    // Gate for the keyword commands: they act on the keyword selected in the list and are disabled
    // without one.
    auto selected = [this] { return !selectedKeyword().isEmpty(); };
    h.on(
        cmd::CopySelectedKeywords, [this] { onCopyKeywords(true); }, selected);
    h.on(
        cmd::CopyAllKeywords, [this] { onCopyKeywords(false); },
        [this] { return hasKeywordRows(); });
    h.on(
        cmd::DeleteSelectedKeywords, [this] { onDeleteSelectedKeyword(); }, selected);
    // Always enabled; onDeleteAllKeywords itself returns at once when the table has no rows.
    h.on(
        cmd::DeleteAllKeywords, [this] { onDeleteAllKeywords(); }, always);
    h.on(
        cmd::LookupKeywordAgain,
        [this] { m_lookups->LookupKeyword(selectedKeyword(), QStringLiteral("all"), true, false); },
        selected);
    h.on(
        cmd::ImportResultPage, [this] { onImportResultPage(); }, selected);
    // One handler per engine; onSearchIn maps the command id back to the engine.
    for (int id : { cmd::SearchInGoogle, cmd::SearchInYahoo, cmd::SearchInBing })
        h.on(
            id, [this, id] { onSearchIn(id); }, selected);
    h.on(
        cmd::KeywordListColors,
        [this] { m_keywordList->executeCommand(basekwcmd::ColorsAndFonts); }, always);
    // m_regionButton is created by buildRibbon, so this command only works once the ribbon has
    // been built.
    h.on(
        cmd::MarketRegion, [this] { m_regionButton->showMenu(); }, hasDoc);

    h.on(
        cmd::AddUrls, [this] { onAddUrls(); }, hasDoc);

    // One predicate serves two roles: the checked state of ToggleHelp and the gate of HideHelp.
    // ShowHelp uses its negation, so exactly one of Hide and Show is enabled at a time.
    auto helpOpen = [this] { return m_helpDock->isVisible(); };
    h.on(
        cmd::ToggleHelp, [this] { setPaneVisible(m_helpDock, !m_helpDock->isVisible()); }, always,
        helpOpen);
    h.on(
        cmd::HideHelp, [this] { setPaneVisible(m_helpDock, false); }, helpOpen);
    h.on(
        cmd::ShowHelp, [this] { setPaneVisible(m_helpDock, true); },
        [this] { return !m_helpDock->isVisible(); });
    auto previewOpen = [this] { return m_snapshotDock->isVisible(); };
    h.on(
        cmd::TogglePreview,
        [this] {
            // The pane is refreshed after the visibility changes, so that opening it shows the
            // current snapshot.
            setPaneVisible(m_snapshotDock, !m_snapshotDock->isVisible());
            RefreshPanes(cmd::PaneSnapshot);
        },
        always, previewOpen);
    h.on(
        cmd::ClosePreview, [this] { setPaneVisible(m_snapshotDock, false); }, previewOpen);
    h.on(
        cmd::ShowPreview,
        [this] {
            setPaneVisible(m_snapshotDock, true);
            RefreshPanes(cmd::PaneSnapshot);
        },
        [this] { return !m_snapshotDock->isVisible(); });
    // Always enabled; its checked state mirrors m_altPanelTheme, which onPanelTheme flips.
    h.on(
        cmd::PanelTheme, [this] { onPanelTheme(); }, always, [this] { return m_altPanelTheme; });
    auto trayAvailable = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };
    // Moving to the tray needs both a system tray and a visible window. RestoreWindow is offered
    // only while the window is hidden, so the two commands never apply at once.
    h.on(
        cmd::SystemTray, [this] { onTray(true); },
        [this, trayAvailable] { return trayAvailable() && isVisible(); });
    h.on(
        cmd::RestoreWindow, [this] { onTray(false); }, [this] { return !isVisible(); });

    // The reports and the statistics act on the open project; without a current keyword they
    // give their frame with empty lists.
    for (int id :
        { cmd::ReportHtml, cmd::ReportPdfSummary, cmd::ReportPdfSites, cmd::ReportPdfUrls })
        h.on(
            id, [this, id] { onReport(id); }, hasDoc);
    // Customizing the PDF and editing tracked sites are always enabled. The reports, by contrast,
    // need a document.
    h.on(cmd::CustomizePdf, [this] { onCustomizePdf(); });
    h.on(
        cmd::SerpStatistics, [this] { onSerpStatistics(); }, hasDoc);
    h.on(cmd::TrackedSites, [this] { onTrackedSites(); });
    // HomePage and Banner both open the documentation's start page (empty anchor). KnowledgeBase
    // jumps to a section of it.
    h.on(cmd::HomePage, [this] { onOpenDocumentation(QString()); });
    h.on(cmd::KnowledgeBase, [this] { onOpenDocumentation(QStringLiteral("knowledge-base")); });
    h.on(cmd::Banner, [this] { onOpenDocumentation(QString()); });

    // Shortcuts work anywhere in the window.
    for (int id : m_commands->ids())
        if (QAction *action = m_commands->action(id); !action->shortcut().isEmpty())
            addAction(action);
}

// Builds the ribbon with two tabs that share a Projects group. Every button reuses the command
// table's QAction. Switching tabs switches the workbench below.
void CMainFrame::buildRibbon()
{
    m_ribbon = new CRibbonBar(this);
    setMenuWidget(m_ribbon);
    // Must run after m_ribbon exists, because the application menu is attached to the ribbon's
    // application button.
    buildApplicationMenu();
    // Returns the shared QAction for an id. Because the same action sits in the ribbon, the menus
    // and the shortcuts, a change to its enabled state or text shows everywhere.
    auto act = [this](int id) { return m_commands->action(id); };

    // Builds a drop-down menu from command ids and registers it, so the command table can refresh
    // its actions before it opens.
    auto menuOf = [this, act](std::initializer_list<int> ids) {
        auto *menu = new QMenu(this);
        for (int id : ids)
            menu->addAction(act(id));
        m_commands->refreshBeforeShow(menu);
        return menu;
    };
    // Captures locals by reference; this is only valid because it is called inside buildRibbon,
    // once per tab.
    auto addProjects = [&](int tab) {
        CRibbonGroup *projects = m_ribbon->addGroup(tab, QStringLiteral("Projects"));
        projects->addLargeButton(act(cmd::New));
        projects->addLargeButton(act(cmd::Open));
        projects->addLargeButton(act(cmd::Save), menuOf({ cmd::SaveAs, cmd::DataStorePath }));
        projects->addLargeButton(act(cmd::Find));
        projects->addLargeButton(act(cmd::Print), menuOf({ cmd::PrintPreview, cmd::PrintSetup }));
    };

    const int brainstorm = m_ribbon->addTab(QStringLiteral("Brainstorm"));
    addProjects(brainstorm);
    CRibbonGroup *region = m_ribbon->addGroup(brainstorm, QStringLiteral("Market Region"));
    // InstantPopup makes a click open the region menu directly, with no separate arrow to press.
    m_regionButton = region->addLargeButton(act(cmd::MarketRegion));
    m_regionButton->setPopupMode(QToolButton::InstantPopup);
    buildRegionGallery(m_regionButton);
    CRibbonGroup *options = m_ribbon->addGroup(brainstorm, QStringLiteral("Options"));
    options->addLargeButton(act(cmd::ToggleHelp));
    options->addLargeButton(act(cmd::StopAllLookups));
    options->addSmallButton(act(cmd::DataStorePath));
    options->addSmallButton(act(cmd::PanelTheme));
    options->addSmallButton(act(cmd::SystemTray));
    CRibbonGroup *reports = m_ribbon->addGroup(brainstorm, QStringLiteral("Reports"));
    reports->addLargeButton(act(cmd::SerpStatistics));
    reports->addLargeButton(act(cmd::TrackedSites));
    reports->addSmallButton(act(cmd::ReportHtml));
    reports->addSmallButton(act(cmd::ReportPdfSummary));
    reports->addSmallButton(act(cmd::ReportPdfSites));
    reports->addSmallButton(act(cmd::ReportPdfUrls));
    reports->addSmallButton(act(cmd::CustomizePdf));
    reports->addSmallButton(act(cmd::AppSettings));
    CRibbonGroup *tracking = m_ribbon->addGroup(brainstorm, QStringLiteral("Tracking"));
    tracking->addLargeButton(act(trackcmd::Schedule));
    tracking->addSmallButton(act(trackcmd::OpenChangeReport));

    const int site = m_ribbon->addTab(QStringLiteral("Site Analyzer"));
    addProjects(site);
    CRibbonGroup *url = m_ribbon->addGroup(site, QStringLiteral("URL"));
    url->addLargeButton(act(cmd::AddUrls));
    // Parented to the URL group; pressing Enter hands the typed text to onUrlBox.
    m_urlBox = new QLineEdit(url);
    m_urlBox->setFixedWidth(300);
    m_urlBox->setPlaceholderText(QStringLiteral("https://www.example.com/"));
    m_urlBox->setAccessibleName(QStringLiteral("URL"));
    m_urlBox->setToolTip(QStringLiteral("Type a URL and press Enter to analyze it"));
    connect(m_urlBox, &QLineEdit::returnPressed, this, &CMainFrame::onUrlBox);
    url->addWidget(m_urlBox);
    url->addLargeButton(act(cmd::StopAllLookups));
    // The imported rank lists behind the URL list's figures.
    CRibbonGroup *lists = m_ribbon->addGroup(site, QStringLiteral("Visibility"));
    // Created here rather than in the command table, so it has no shortcut and no enable
    // condition; it is always available.
    auto *visibilityData = new QAction(QStringLiteral("Visibility Data..."), this);
    visibilityData->setToolTip(QStringLiteral("Import or download the open rank lists"));
    visibilityData->setIcon(QIcon(QStringLiteral(":/zentravox/icons/visibility.svg")));
    connect(visibilityData, &QAction::triggered, this, [this] {
        CVisibilityDataDlg dialog(m_settings, this);
        dialog.exec();
        m_doc->UpdateAllViews(); // the list columns' tooltips name the lists anew
    });
    lists->addLargeButton(visibilityData);
    // The thumbnail pane has no other way in.
    CRibbonGroup *view = m_ribbon->addGroup(site, QStringLiteral("View"));
    view->addLargeButton(act(cmd::TogglePreview));
    CRibbonGroup *help = m_ribbon->addGroup(site, QStringLiteral("Help"));
    help->addLargeButton(act(cmd::ToggleHelp));
    CRibbonGroup *settingsGroup = m_ribbon->addGroup(site, QStringLiteral("Settings"));
    settingsGroup->addLargeButton(act(cmd::AppSettings));

    // The tab's name chooses the workbench, compared case-insensitively. "Site Analyzer" maps to
    // SiteAnalyzer and stack page 1; every other tab maps to Competition and page 0. showWorkbench
    // is called only when the workbench or the shown page differs. Switching from Brainstorm to
    // Site Analyzer while Competition is current therefore calls it once.
    connect(m_ribbon, &CRibbonBar::currentTabChanged, this, [this](int, const QString &name) {
        const bool site = name.compare(QStringLiteral("Site Analyzer"), Qt::CaseInsensitive) == 0;
        const Workbench next = site ? Workbench::SiteAnalyzer : Workbench::Competition;
        if (next != m_workbench || m_workbenches->currentIndex() != (site ? 1 : 0))
            showWorkbench(next);
        m_commands->requestUpdate(); // the other workbench's view answers now
    });
}

// Fills the File menu that the ribbon's application button opens. Order: project commands, the
// sample project, printing, the four recent-file slots, the documentation, About, and Exit.
void CMainFrame::buildApplicationMenu()
{
    m_appMenu = new QMenu(QStringLiteral("File"), this);
    m_appMenu->setAccessibleName(QStringLiteral("File"));
    // A 0 in this list stands for a separator, so none of the listed command ids may be 0.
    for (int id : { cmd::New, cmd::Open, cmd::Save, cmd::SaveAs, 0, cmd::OpenSampleProject,
             cmd::RebuildSampleProject, 0, cmd::Print, cmd::PrintPreview, cmd::PrintSetup, 0 }) {
        if (id == 0)
            m_appMenu->addSeparator();
        else
            m_appMenu->addAction(m_commands->action(id));
    }
    for (int i = 0; i < 4; ++i)
        m_appMenu->addAction(m_commands->action(cmd::RecentFile1 + i));
    m_appMenu->addSeparator();
    m_appMenu->addAction(m_commands->action(cmd::HomePage));
    m_appMenu->addAction(m_commands->action(cmd::About));
    m_appMenu->addSeparator();
    m_appMenu->addAction(m_commands->action(cmd::Exit));
    m_appMenu->setToolTipsVisible(true);
    // Lets the command table update the menu's actions (enabled state and text) before the menu is
    // shown.
    m_commands->refreshBeforeShow(m_appMenu);
    // Recomputed each time the menu opens. With one recent file, slot 1 is shown with its full
    // path as tip, and slots 2 to 4 are hidden.
    connect(m_appMenu, &QMenu::aboutToShow, this, [this] {
        // The recent files show their names (the commands name them), their paths as tooltips;
        // entries beyond the list are hidden.
        const QStringList files = zv::CRecentFileList(m_settings).Entries();
        for (int i = 0; i < 4; ++i) {
            QAction *action = m_commands->action(cmd::RecentFile1 + i);
            action->setVisible(i < files.size());
            if (i < files.size()) {
                action->setStatusTip(files.at(i));
                action->setToolTip(files.at(i));
            }
        }
    });
    m_ribbon->applicationButton()->setMenu(m_appMenu);
}

// Fills the region button's menu with one checkable action per entry of MarketRegions(), in that
// order. Each action's data holds the region text, and the exclusive group keeps one check at a
// time. Choosing an entry passes that text to onChooseRegion; opening the menu first re-checks the
// document's region.
void CMainFrame::buildRegionGallery(QToolButton *button)
{
    auto *menu = new QMenu(button);
    menu->setAccessibleName(QStringLiteral("Market Region"));
    m_regionActions = new QActionGroup(menu);
    m_regionActions->setExclusive(true);
    for (const zv::MarketRegion &region : zv::MarketRegions()) {
        QAction *action = menu->addAction(region.displayName);
        action->setCheckable(true);
        action->setData(region.RegionText());
        m_regionActions->addAction(action);
    }
    connect(m_regionActions, &QActionGroup::triggered, this,
        [this](QAction *action) { onChooseRegion(action->data().toString()); });
    connect(menu, &QMenu::aboutToShow, this, &CMainFrame::updateRegionGallery);
    button->setMenu(menu);
}

// Puts the check mark and tooltip back in line with the document's region.
void CMainFrame::updateRegionGallery()
{
    // Null until buildRegionGallery has run, so calls made earlier do nothing.
    if (!m_regionActions)
        return;
    // The index is used as a position among the group's actions, which were added in
    // MarketRegions() order. An index outside the list leaves the check marks as they are.
    const int index = zv::RegionGalleryIndex(m_doc->GetMarketRegion());
    const QList<QAction *> actions = m_regionActions->actions();
    if (index >= 0 && index < actions.size())
        actions.at(index)->setChecked(true);
    if (const zv::MarketRegion *region = zv::FindMarketRegion(m_doc->GetMarketRegion()))
        m_regionButton->setToolTip(QStringLiteral("Market Region: ") + region->displayName);
}

// Changes the document's market region after DecideRegionChange rules on it.
void CMainFrame::onChooseRegion(const QString &region)
{
    const QString current = m_doc->GetMarketRegion();
    // The scan stops at the first row with a non-empty keyword cell; hasResults tells
    // DecideRegionChange whether keyword data exists.
    bool hasResults = false;
    const auto &table = m_doc->SearchResults();
    for (int row = 0; row < table.GetRowCount() && !hasResults; ++row)
        hasResults = !table.GetText(row, zv::CSearchResultTableData::KeywordColumn()).isEmpty();
    switch (zv::DecideRegionChange(current, region, hasResults)) {
    case zv::RegionChange::None:
        // The exclusive group has already checked the clicked entry, so the gallery is reset to
        // the document's actual region.
        updateRegionGallery();
        return;
    case zv::RegionChange::AskFirst:
        // Only Yes goes on. No, Cancel and closing the box all leave the region unchanged and
        // restore the check mark.
        if (CPrompts::Ask(this, zv::RegionChangeQuestion(),
                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::No)
            != QMessageBox::Yes) {
            updateRegionGallery();
            return;
        }
        break;
    case zv::RegionChange::Apply:
        break;
    }
    // The region change marks the project modified and refreshes every pane.
    m_doc->SetMarketRegion(region);
    m_doc->SetModifiedFlag(true);
    RefreshPanes(cmd::PaneAll);
}

void CMainFrame::onNew()
{
    // Runs through the command table, so New behaves exactly like the NewProject command.
    m_commands->execute(cmd::NewProject);
}

void CMainFrame::onOpen()
{
    // With AllowFullProjectBrowsing set to 1, a plain file dialog opens in the data directory,
    // filtered to .zvx files; cancelling it does nothing. Any other value uses the project list
    // dialog.
    if (m_settings.GetInt(zv::section::Settings, zv::key::AllowFullProjectBrowsing) == 1) {
        const QString path = CPrompts::OpenFile(this, QStringLiteral("Open"),
            m_doc->GetDataDirectory(), QStringLiteral("ZENTRAVOX Files (*.zvx)"), kNoNative);
        if (!path.isEmpty())
            openProjectFile(path);
        return;
    }
    m_commands->execute(cmd::OpenProject);
}

void CMainFrame::onNewProject()
{
    QStringList projects;
    // The existing project names are handed to the dialog, which chooses the new name.
    m_doc->ListProjects(projects);
    CProjectSaveAsDlg dialog(m_settings, projects, this);
    dialog.setWindowTitle(QStringLiteral("New Project"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The project bar starts only when the project was created. Panes and views are refreshed
    // either way.
    if (m_doc->NewProject(dialog.projectName(), m_doc->GetDataDirectory()))
        startProjectBar();
    RefreshPanes(cmd::PaneAll);
    m_doc->UpdateAllViews(nullptr);
}

void CMainFrame::onOpenProject()
{
    QStringList projects;
    m_doc->ListProjects(projects);
    CProjectOpenDlg dialog(m_settings, projects, this);
    // Accepting opens the chosen project by its built path, skipped when that path is empty.
    // Without acceptance, a file the user browsed to in the dialog is still opened.
    if (dialog.exec() == QDialog::Accepted) {
        const QString path = m_doc->BuildProjectPath(dialog.selectedProject(), QString(), true);
        if (!path.isEmpty())
            openProjectFile(path);
    } else if (!dialog.browsedFile().isEmpty()) {
        openProjectFile(dialog.browsedFile());
    }
}

void CMainFrame::onSaveAs()
{
    QStringList projects;
    m_doc->ListProjects(projects);
    CProjectSaveAsDlg dialog(m_settings, projects, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Saves under the new name in the current data directory, then refreshes the panes to show it.
    m_doc->SaveProjectAs(dialog.projectName(), m_doc->GetDataDirectory());
    RefreshPanes(cmd::PaneAll);
}

void CMainFrame::onDataStorePath()
{
    // The shown path is HTML-escaped before it goes into the TextBlock markup that AskTask
    // renders.
    const QString current = m_doc->GetDataDirectory();
    const QString instruction = QStringLiteral("<TextBlock><Bold>Specify a base store path for "
                                               "saving all the projects!</Bold></TextBlock>");
    // Paragraphs break; the sentences wrap with the dialog's width.
    const QString content
        = QStringLiteral(
              "<TextBlock>The software uses multiple files to save projects and will create a "
              "new directory within the <Run Foreground='Red'>base store path</Run> for each new "
              "project.<LineBreak/><LineBreak/>Use this option <Bold><Run Foreground='Red'>just "
              "once</Run></Bold> and permanently set a directory where all projects get saved "
              "to. After that, simply backup this directory and all its sub-directories "
              "whenever you want to archive the projects. Currently it is set "
              "to<LineBreak/><LineBreak/><Bold>")
        + current.toHtmlEscaped()
        + QStringLiteral(
            "</Bold><LineBreak/><LineBreak/>Do you wish to change the above <Bold>base "
            "store path</Bold> now?</TextBlock>");
    if (CPrompts::AskTask(this, instruction, content, QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    const QString chosen = CPrompts::Folder(this, QStringLiteral("Select Your Directory"), current);
    if (chosen.isEmpty())
        return;
    // The setting is stored whenever a folder is chosen, even when it equals the current one.
    m_settings.SetText(zv::section::Settings, zv::key::DataDirectory, chosen);
    QString withSlash = chosen;
    // A trailing slash is added before comparing. With current "/data/projects/" and the choice
    // "/data/projects", the two match and no notice is shown.
    if (!withSlash.endsWith(QLatin1Char('/')))
        withSlash += QLatin1Char('/');
    if (withSlash != current)
        CPrompts::Show(this,
            QStringLiteral(
                "The new directory will be used for all\nfuture projects.\n\nThis will not "
                "affect the existing projects."));
}

void CMainFrame::onAppSettings()
{
    {
        // The inner scope destroys the dialog before the snapshot check below reads the settings
        // it saved.
        CSettingsDlg dialog(m_settings, this);
        dialog.exec();
    }
    // Warns only when snapshots are switched on and the snapshot facility is missing or reports no
    // snapshot support.
    if (m_settings.GetInt(zv::section::Settings, zv::key::ShowWebScreenSnaps) == 1) {
        zv::CSnapshotFacility *facility = m_lookups->SnapshotFacility();
        if (!facility || !facility->IsSnapshotAvailable())
            CPrompts::Show(this,
                QStringLiteral("Web page screen snaps is not available because the page-capture "
                               "helper zentravox-snap is missing."),
                QMessageBox::Warning);
    }
}

void CMainFrame::onFind(bool again)
{
    // A first Find, or FindAgain with no stored text, asks for the text; cancelling stops the
    // search.
    if (!again || m_findText.isEmpty()) {
        CSingleRowEntryDlg dialog(m_settings, QStringLiteral("Find Text"),
            QStringLiteral("Please type in the text to find within the display list."), m_findText,
            this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        m_findText = dialog.text();
    }
    // The view that holds the focused widget decides what is searched (the rank comparison
    // searches its three lists in turn), then the view of the workbench shown, then the base
    // keyword list. A text that no list holds is said so.
    IFindTarget *target = nullptr;
    // The loop does not stop at the first match, so the outermost IFindTarget between the focused
    // widget and the frame wins.
    for (QWidget *w = QApplication::focusWidget(); w && w != this; w = w->parentWidget()) {
        if (auto *candidate = dynamic_cast<IFindTarget *>(w))
            target = candidate;
    }
    if (!target) {
        QWidget *view = m_workbench == Workbench::SiteAnalyzer ? m_siteView : m_competitionView;
        target = dynamic_cast<IFindTarget *>(view);
    }
    // Last resort; the call below assumes m_keywordList is set.
    if (!target)
        target = m_keywordList;
    if (target->findText(m_findText))
        return;
    // No list held the text: the status bar names it and the system beeps.
    showStatusText(QStringLiteral("\"%1\" was not found.").arg(m_findText));
    QApplication::beep();
}

void CMainFrame::onCopyKeywords(bool selectedOnly)
{
    const auto &table = m_doc->SearchResults();
    const QString column = zv::CSearchResultTableData::KeywordColumn();
    if (selectedOnly) {
        // The row is looked up case-insensitively by the selected keyword. When no row matches,
        // nothing is copied.
        const int row = table.FindRowNoCase(column, selectedKeyword());
        if (row >= 0)
            table.CopyRowsToClipboard(column, { row });
    } else {
        // Copies the keyword column of the whole table.
        table.CopyToClipboard(column);
    }
}

void CMainFrame::onDeleteSelectedKeyword()
{
    // When the document reports no deletion, the list and views are left as they are.
    if (!m_doc->DeleteKeyword(selectedKeyword()))
        return;
    refreshKeywordList();
    m_doc->UpdateAllViews(nullptr);
}

void CMainFrame::onDeleteAllKeywords()
{
    // An empty table returns before asking, so the user is never asked to delete nothing.
    if (m_doc->SearchResults().GetRowCount() == 0)
        return;
    // No is the default button; only Yes deletes. The message says the deletion can't be undone.
    if (CPrompts::Ask(this,
            QStringLiteral("Delete All Entries!\n\nYou can't undo this. Are you sure?"),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::No,
            QMessageBox::Warning)
        != QMessageBox::Yes)
        return;
    m_doc->DeleteAllKeywords();
    refreshKeywordList();
    m_doc->UpdateAllViews(nullptr);
}

void CMainFrame::onSearchIn(int engineCommand)
{
    // Any id other than Google or Yahoo falls through to Bing.
    const int engine = engineCommand == cmd::SearchInGoogle ? zv::kGoogle
        : engineCommand == cmd::SearchInYahoo               ? zv::kYahoo
                                                            : zv::kBing;
    // The search URL is built from the selected keyword, the document's market region and the
    // settings, then opened in the browser.
    zv::OpenUrlInBrowser(
        zv::BrowserSearchUrl(engine, selectedKeyword(), m_doc->GetMarketRegion(), m_settings));
}

void CMainFrame::onReport(int id)
{
    // Html is the default kind; each PDF command id selects its own kind.
    zv::EReportKind kind = zv::EReportKind::Html;
    if (id == cmd::ReportPdfSummary)
        kind = zv::EReportKind::PdfSummary;
    else if (id == cmd::ReportPdfSites)
        kind = zv::EReportKind::PdfSites;
    else if (id == cmd::ReportPdfUrls)
        kind = zv::EReportKind::PdfUrls;
    const zv::CSaveFilePrompt prompt
        = kind == zv::EReportKind::Html ? zv::CSaveFilePrompt::Html() : zv::CSaveFilePrompt::Pdf();
    // The suggested file name comes from the report kind and the table's current key.
    const QString suggested = prompt.SuggestedPath(
        m_settings, zv::ReportFileBaseName(kind, m_doc->SearchResults().GetCurrentKey()));
    const QString target = CPrompts::SaveFile(this, prompt, suggested);
    if (target.isEmpty())
        return;
    // The chosen location is remembered before writing, so it is kept even when the write fails.
    prompt.Remember(m_settings, target);
    QString error;
    if (!zv::WriteKeywordReport(&m_doc->SearchResults(), kind, target, m_settings, &error)) {
        // Shows the writer's own message when it gave one, and a generic text otherwise.
        CPrompts::Show(this, error.isEmpty() ? QStringLiteral("Error saving file.") : error,
            QMessageBox::Warning);
        return;
    }
    showStatusText(QStringLiteral("Report written to ") + target);
}

void CMainFrame::onCustomizePdf()
{
    CCustomPdfDlg dialog(m_settings, this);
    dialog.exec();
}

void CMainFrame::onSerpStatistics()
{
    // Builds the statistics text from the search results, places it on the clipboard and reports
    // this in the status bar.
    const QString text = zv::SerpStatisticsCommandText(m_doc->SearchResults());
    zv::PutTextOnClipboard(text);
    showStatusText(QStringLiteral("SERP statistics copied to the clipboard"));
}

void CMainFrame::onTrackedSites()
{
    CMultiRowEntryDlg dialog(m_settings, this);
    dialog.m_strTitle = QStringLiteral("Tracked Sites");
    dialog.m_strPrompt = QStringLiteral(
        "Your own site first, then competitors (one domain, host or URL per line)");
    // Domains are edited one per line; empty lines are dropped on the way back.
    dialog.m_strText = m_doc->TrackedSites().Domains().join(QLatin1Char('\n'));
    dialog.m_bHideWordPosition = true;
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QStringList before = m_doc->TrackedSites().Domains();
    m_doc->TrackedSites().SetDomains(dialog.m_strText.split(QLatin1Char('\n'), Qt::SkipEmptyParts));
    // The lists are compared in order, so reordering counts as a change; the first line is meant
    // as the user's own site. An unchanged list skips the updates.
    if (m_doc->TrackedSites().Domains() == before)
        return;
    // Only a real change recomputes the rank columns, marks the project modified and refreshes the
    // views.
    m_doc->UpdateRankColumns();
    m_doc->SetModifiedFlag();
    m_doc->UpdateAllViews();
}

void CMainFrame::onAddUrls()
{
    QString text;
    if (!AskUrlsToAdd(m_settings, this, &text))
        return;
    QString last;
    // Each URL is added on its own; only the last one that was added successfully is remembered.
    for (const QString &url : zv::SplitSiteUrlEntries(text)) {
        const QString added = zv::AddSiteUrlWithSnapshot(*m_lookups, url);
        if (!added.isEmpty())
            last = added;
    }
    // The Site Analyzer is shown even when no URL was added. The signal is sent only with the last
    // URL added.
    showWorkbench(Workbench::SiteAnalyzer);
    if (!last.isEmpty())
        emit siteUrlAdded(last);
}

void CMainFrame::onUrlBox()
{
    // On failure the box keeps its text so the user can correct it.
    const QString url = zv::AddSiteUrlWithSnapshot(*m_lookups, m_urlBox->text());
    if (url.isEmpty())
        return;
    // Ready for the next URL.
    m_urlBox->clear();
    emit siteUrlAdded(url);
}

void CMainFrame::onTray(bool toTray)
{
    if (toTray) {
        // Checked again here because the command may run without its gate being consulted.
        if (!QSystemTrayIcon::isSystemTrayAvailable())
            return;
        // The tray icon is shown before the window hides, so the program stays reachable.
        m_tray->show();
        hide();
    } else {
        // Restoring raises and activates the window and then removes the tray icon.
        showNormal();
        raise();
        activateWindow();
        m_tray->hide();
    }
}

void CMainFrame::onPanelTheme()
{
    m_altPanelTheme = !m_altPanelTheme;
    // The base is the parent's palette, or a default palette without a parent. Switching the theme
    // off reapplies that base unchanged.
    QPalette palette
        = m_taskPanel->parentWidget() ? m_taskPanel->parentWidget()->palette() : QPalette();
    if (m_altPanelTheme) {
        palette.setColor(QPalette::Window, QColor(0x1d, 0x4f, 0x91));
        palette.setColor(QPalette::WindowText, Qt::white);
    }
    m_taskPanel->setPalette(palette);
}

void CMainFrame::onAbout()
{
    // The ZV_VERSION macro is inserted into the heading when the program is compiled.
    CPrompts::About(this, QStringLiteral("About ZENTRAVOX"),
        QStringLiteral("<h3>ZENTRAVOX %1</h3><p>Research tool for search-engine marketing: the "
                       "competition of keywords in three search engines and the web visibility of "
                       "sites.</p>")
            .arg(QStringLiteral(ZV_VERSION)));
}

void CMainFrame::onPrintSetup()
{
    // Page and printer options of the printer that the print commands use.
    QPageSetupDialog dialog(&ZvSharedPrinter(), this);
    dialog.setWindowTitle(QStringLiteral("Print Setup"));
    // The accessible name copies the title, so screen readers announce the dialog by it.
    dialog.setAccessibleName(dialog.windowTitle());
    dialog.exec();
}

void CMainFrame::onOpenDocumentation(const QString &anchor)
{
    // The documentation shipped with the program: beside it in the installed data folder, or
    // in the source tree when run from a build.
    const QString appDir = QCoreApplication::applicationDirPath();
    // Tried in order: the installed data folder beside the program, then the source tree of a
    // build.
    const QStringList candidates {
        appDir + QStringLiteral("/../share/doc/zentravox/index.html"),
        appDir + QStringLiteral("/../../docs/user/index.html"),
    };
    for (const QString &candidate : candidates) {
        if (QFileInfo(candidate).isFile()) {
            // The first existing file is opened by its canonical path. A non-empty anchor becomes
            // the URL fragment, so "knowledge-base" ends the URL with "#knowledge-base".
            QUrl url = QUrl::fromLocalFile(QFileInfo(candidate).canonicalFilePath());
            if (!anchor.isEmpty())
                url.setFragment(anchor);
            zv::OpenUrlInBrowser(url.toString());
            return;
        }
    }
    // With no documentation found, the help pane is shown instead.
    setPaneVisible(m_helpDock, true);
}

void CMainFrame::onOpenSampleProject()
{
    // A sample that exists is opened as the user left it; it is built only the first time.
    QString path = ExistingSampleProjectForWindow(m_settings);
    if (path.isEmpty()) {
        QString error;
        // Building failed: the builder's error is shown and nothing is opened.
        path = BuildSampleProjectForWindow(m_settings, &error);
        if (path.isEmpty()) {
            CPrompts::Show(this, error, QMessageBox::Warning);
            return;
        }
    }
    openProjectFile(path);
}

void CMainFrame::onRebuildSampleProject()
{
    const QString existing = ExistingSampleProjectForWindow(m_settings);
    // Asks only when a sample already exists; No is the default, and anything but Yes stops.
    if (!existing.isEmpty()
        && CPrompts::Ask(this, RebuildSampleProjectQuestion(), QMessageBox::Yes | QMessageBox::No,
               QMessageBox::No, QMessageBox::Warning)
            != QMessageBox::Yes)
        return;
    // The open project is the sample when its absolute path equals that of the existing sample
    // file.
    const bool sampleOpen = !existing.isEmpty()
        && QFileInfo(m_doc->GetPathName()).absoluteFilePath()
            == QFileInfo(existing).absoluteFilePath();
    // The window's own hold on the open sample is handed to the rebuild (a read-only window
    // holds none, and the process that does hold it keeps it).
    if (sampleOpen && !m_doc->IsReadOnly())
        m_doc->ReleaseProjectLock();
    QString error;
    const QString path = BuildSampleProjectForWindow(m_settings, &error);
    // On failure the error is shown, and the lock given up above is taken back by reopening the
    // old sample.
    if (path.isEmpty()) {
        CPrompts::Show(this, error, QMessageBox::Warning);
        if (sampleOpen && !m_doc->IsReadOnly())
            m_doc->OnOpenDocument(existing); // takes the project's lock again
        return;
    }
    // When this window did not show the sample, the rebuilt project is opened like any other file.
    if (!sampleOpen) {
        openProjectFile(path);
        return;
    }
    // The window shows the sample: it reads the rebuilt files instead of keeping the old data.
    if (!m_doc->OnOpenDocument(path))
        return;
    startProjectBar();
    // The freshly read files match the disk, so the modified flag is cleared before panes and
    // views refresh.
    m_doc->SetModifiedFlag(false);
    RefreshPanes(cmd::PaneAll);
    m_doc->UpdateAllViews(nullptr);
}

void CMainFrame::onImportResultPage()
{
    const QString keyword = selectedKeyword();
    ResultPageToImport choice;
    // Needs a selected keyword and the user's choice of page; either missing stops here.
    if (keyword.isEmpty() || !AskResultPageToImport(this, keyword, &choice))
        return;
    QString status;
    QString error;
    // The error is HTML-escaped before it goes into the message. On success the keyword list is
    // refreshed and the importer's status is shown.
    if (!ImportResultPageForWindow(*m_doc, keyword, choice, &status, &error)) {
        CPrompts::Show(this,
            QStringLiteral("The result page could not be imported: %1").arg(error.toHtmlEscaped()),
            QMessageBox::Warning);
        return;
    }
    refreshKeywordList();
    showStatusText(status);
}

} // namespace zv
