/*
 * Builds the application's main window and keeps it in step with the project document and the
 * lookup control. The constructor creates the document, the user questions, the lookup control and
 * the command registry, builds the widgets and then wires the document's and lookups' signals to
 * the status bar, the base keyword list, the title and the command states. Commands go first to
 * the window-level handlers and then to the page of the visible workbench. RefreshPanes,
 * refreshKeywordList and updateTitle are the shared refresh path that signals, project opening and
 * workbench switches all call. Closing runs queryExit, saveLayout, the document's save question
 * and a settings sync, in that order.
 */
#include "ui/app/MainFrame.h"

#include "ui/app/TrackingCommands.h"

#include "analysis/PageStatusText.h"
#include "app/HelpText.h"
#include "app/KovitaDoc.h"
#include "app/LookupControl.h"
#include "engines/MarketRegions.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsTable.h"
#include "ui/app/CommandIds.h"
#include "ui/app/FrameCommands.h"
#include "ui/app/WidgetUserQuestions.h"
#include "ui/competition/BaseKeywordList.h"
#include "ui/competition/KovitaView.h"
#include "ui/framework/CommandMenu.h"
#include "ui/platform/Prompts.h"
#include "ui/site/SiteAnalyzerWorkbench.h"
#include "ui/site/SitePopView.h"
#include "ui/widgets/PaneHelpView.h"
#include "ui/widgets/PersistentComboBox.h"
#include "ui/widgets/RibbonBar.h"
#include "ui/widgets/SnapshotPane.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QToolButton>
#include <QVBoxLayout>

namespace zv {

namespace {
// Section and key names for the ribbon state and the dock layout; saveLayout writes and
// restoreLayout reads them, so both must keep the same names.
const QString kCommandBars = QStringLiteral("CommandBars");
const QString kPaneLayout = QStringLiteral("Pane Layout");
const QString kStateKey = QStringLiteral("State");
// The outer splitter's first column (the task panel) is kept where the splitters keep theirs;
// older settings kept it under "Task Panel", which is read once.
const QString kSplitterColumnSection = QStringLiteral("Splitter-Column");
// buildCentralArea copies a width found here into kSplitterColumnSection and then deletes it, so
// it is read at most once.
const QString kOldTaskPanelSection = QStringLiteral("Task Panel");
const QString kBannerText = QStringLiteral("ZENTRAVOX research for search-engine marketing");
// Used when neither section holds a width; buildCentralArea still raises any stored or default
// width to at least 120 pixels.
constexpr int kDefaultTaskPanelWidth = 235;

// Returns a centred label that paints the Base palette role behind its text, with the name and
// text set as its accessible name and description.
QLabel *MakePlaceholder(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setAccessibleName(name);
    label->setAccessibleDescription(text);
    label->setBackgroundRole(QPalette::Base);
    label->setAutoFillBackground(true);
    return label;
}
} // namespace

// m_questions and m_lookups both get the settings store, and the registry gets this window twice,
// so its commands can reach the handlers here.
CMainFrame::CMainFrame(zv::CSettingsStore &settings, QWidget *parent)
    : QMainWindow(parent)
    , m_settings(settings)
    , m_doc(std::make_unique<zv::CKovitaDoc>())
    , m_questions(std::make_unique<CWidgetUserQuestions>(this, settings))
    , m_lookups(std::make_unique<zv::CLookupControl>(settings))
    , m_commands(new CCommandRegistry(this, this))
{
    setObjectName(QStringLiteral("MainFrame"));
    // The document gets its settings and question prompts before the lookup control is given the
    // document.
    m_doc->SetSettingsStore(&settings);
    m_doc->SetUserQuestions(m_questions.get());
    m_doc->SetProjectLocking(true); // one writer per project
    m_lookups->SetDocument(m_doc.get());
    // The window is named as the registry's fallback target, which makes its updateCommand and
    // executeCommand reachable (window handlers first, then the active view).
    m_commands->setFallbackTarget(this);
    setAcceptDrops(true);
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks);

    // Creation order: client area, status bar, commands and ribbon, panes, timer.
    buildCommands();
    buildCentralArea();
    buildStatusBar();
    buildRibbon();
    buildDocks();
    buildTray();
    connectDocument();

    resize(1280, 800);
    // The timer starts only after connectDocument, so everything the lookup control emits already
    // has a receiver.
    m_lookups->StartTimer();
    showWorkbench(Workbench::Competition);
    refreshKeywordList();
    // Selects the first row only when the list has rows and none is selected yet; an empty
    // project, or one whose current keyword is already selected, is left alone.
    if (m_keywordList->RowCount() > 0 && m_keywordList->GetSingleSelection() < 0)
        m_keywordList->SelectRow(0);
    // A full refresh fills the region pane, the snapshot preview and the title for the project
    // that is loaded at start.
    RefreshPanes(cmd::PaneAll);
    updateTitle();
    m_commands->updateAll();
}

// The timer is stopped and the document detached from the lookup control before the owned objects
// are destroyed.
CMainFrame::~CMainFrame()
{
    m_lookups->StopTimer();
    m_lookups->SetDocument(nullptr);
}

void CMainFrame::buildCentralArea()
{
    m_workbenches = new QStackedWidget(this);
    m_workbenches->setAccessibleName(QStringLiteral("Workbench"));

    // Task panel: the base keyword bar over the base keyword list.
    m_taskPanel = new QWidget(this);
    m_taskPanel->setObjectName(QStringLiteral("TaskPanel"));
    m_taskPanel->setAccessibleName(QStringLiteral("Task Panel"));
    m_taskPanel->setAutoFillBackground(true);
    auto *panelLayout = new QVBoxLayout(m_taskPanel);
    panelLayout->setContentsMargins(4, 4, 4, 4);
    auto *bar = new QWidget(m_taskPanel);
    bar->setAccessibleName(QStringLiteral("Base Keyword Bar"));
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    m_keywordBox = new CPersistentComboBox(bar);
    m_keywordBox->setAccessibleName(QStringLiteral("Base Keyword"));
    // The edit field is what has the focus and what a screen reader announces.
    m_keywordBox->lineEdit()->setAccessibleName(QStringLiteral("Base Keyword"));
    m_keywordBox->setToolTip(QStringLiteral("Type a keyword and press Enter to look it up"));
    m_keywordBox->setUp(m_settings, zv::section::BaseKeywordList, 100, true);
    m_keywordBox->setMinimumContentsLength(8);
    m_keywordBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_keywordOk = new QPushButton(QStringLiteral("OK"), bar);
    m_keywordOk->setAccessibleName(QStringLiteral("OK"));
    m_keywordOk->setToolTip(QStringLiteral("Look the keyword up"));
    barLayout->addWidget(m_keywordBox, 1);
    barLayout->addWidget(m_keywordOk);
    // The OK button and Enter in the edit field both end in submitKeyword.
    connect(m_keywordOk, &QPushButton::clicked, this, &CMainFrame::submitKeyword);
    connect(m_keywordBox->lineEdit(), &QLineEdit::returnPressed, this, &CMainFrame::submitKeyword);

    auto *listLabel = new QLabel(QStringLiteral("Base &Keywords"), m_taskPanel);
    // viewContext() captures this window, so m_keywordBox must already exist when the list is
    // created.
    m_keywordList = new CBaseKeywordList(viewContext(), m_taskPanel);
    m_keywordList->setObjectName(QStringLiteral("Base Keyword List"));
    m_keywordList->setContextMenuPolicy(Qt::CustomContextMenu);
    m_keywordList->Bind();
    // The buddy makes the label's Alt+K mnemonic move the focus into the list.
    listLabel->setBuddy(m_keywordList);
    connect(
        m_keywordList, &CListBase::singleSelectionChanged, this, &CMainFrame::onKeywordRowChanged);
    // The menu is built anew on the stack for each request and runs modally. The registry fills in
    // each command's enabled and checked state through the routed target.
    connect(m_keywordList, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        using Item = CCommandMenuItem;
        QMenu menu(this);
        FillCommandMenu(&menu,
            { Item::Registered(cmd::LookupKeywordAgain), Item::Registered(cmd::ImportResultPage),
                Item::Registered(cmd::CopySelectedKeywords), Item::Registered(cmd::CopyAllKeywords),
                Item::Registered(cmd::DeleteSelectedKeywords),
                Item::Registered(cmd::DeleteAllKeywords), Item::Separator(),
                Item::Registered(cmd::SearchInGoogle), Item::Registered(cmd::SearchInYahoo),
                Item::Registered(cmd::SearchInBing), Item::Separator(),
                Item::Registered(cmd::KeywordListColors) },
            m_commands->routedTarget(), m_commands);
        menu.exec(m_keywordList->viewport()->mapToGlobal(at));
    });
    panelLayout->addWidget(bar);
    panelLayout->addWidget(listLabel);
    panelLayout->addWidget(m_keywordList, 1);

    m_competitionView = new CKovitaView(viewContext(), this);
    m_competitionSplitter = new QSplitter(Qt::Horizontal, this);
    m_competitionSplitter->setObjectName(QStringLiteral("CompetitionSplitter"));
    m_competitionSplitter->addWidget(m_taskPanel);
    m_competitionSplitter->addWidget(m_competitionView);
    // Only the view column stretches, so extra window width goes to the view and the task panel
    // keeps its width.
    m_competitionSplitter->setStretchFactor(1, 1);
    m_competitionSplitter->setAccessibleName(QStringLiteral("Splitter"));
    m_competitionSplitter->handle(1)->setAccessibleName(QStringLiteral("Task Panel Divider"));
    m_competitionSplitter->handle(1)->setAccessibleDescription(
        QStringLiteral("Drag to resize the task panel"));
    // Neither column can be dragged to zero. saveLayout also skips a first size of 0, so a zero
    // width is never stored.
    m_competitionSplitter->setChildrenCollapsible(false);
    // Migration runs only when the new key is missing and the old one exists. For example, an old
    // width of 300 becomes the new width and the old key is removed, so later starts skip this
    // block.
    if (!m_settings.HasValue(kSplitterColumnSection, zv::key::Width)
        && m_settings.HasValue(kOldTaskPanelSection, zv::key::Width)) {
        m_settings.SetInt(kSplitterColumnSection, zv::key::Width,
            m_settings.GetInt(kOldTaskPanelSection, zv::key::Width, kDefaultTaskPanelWidth));
        m_settings.DeleteKey(kOldTaskPanelSection, zv::key::Width);
    }
    const int width
        = m_settings.GetInt(kSplitterColumnSection, zv::key::Width, kDefaultTaskPanelWidth);
    // A stored 90 becomes 120. The 800 is only the view's starting share, and the splitter scales
    // both values to the real width.
    m_competitionSplitter->setSizes({ std::max(width, 120), 800 });

    // The site analyzer's views are made when it is shown (showWorkbench).
    m_siteWorkbench = new CSiteAnalyzerWorkbench(viewContext(), m_settings, this);
    connect(m_siteWorkbench, &CSiteAnalyzerWorkbench::refreshPanesRequested, this,
        &CMainFrame::RefreshPanes);
    connect(this, &CMainFrame::siteUrlAdded, m_siteWorkbench, &CSiteAnalyzerWorkbench::SelectUrl);
    m_siteView = m_siteWorkbench;
    m_workbenches->addWidget(m_competitionSplitter);
    m_workbenches->addWidget(m_siteView);
    setCentralWidget(m_workbenches);
}

// Builds a fresh context on each call. Its setKeywordText callback captures this window, so a view
// must not use it after the window is gone.
CViewContext CMainFrame::viewContext()
{
    CViewContext context;
    context.document = m_doc.get();
    context.lookups = m_lookups.get();
    context.setKeywordText = [this](const QString &text) { m_keywordBox->setEditText(text); };
    return context;
}

// Puts the new widget into splitter slot 1 and deletes the old one later. Null or the current view
// does nothing. A view that is not a CKovitaView gets no InitialUpdate and gives activeViewTarget
// no command target.
void CMainFrame::setCompetitionView(QWidget *view)
{
    if (!view || view == m_competitionView)
        return;
    QWidget *old = m_competitionView;
    m_competitionSplitter->replaceWidget(1, view);
    m_competitionView = view;
    old->deleteLater();
}

// Inserting at index 1 before removing the old widget keeps the site view at index 1, and the view
// stays current if the old one was shown. After a replacement, m_siteView no longer equals
// m_siteWorkbench, so showWorkbench stops calling ShowViews and HideViews.
void CMainFrame::setSiteAnalyzerView(QWidget *view)
{
    if (!view || view == m_siteView)
        return;
    QWidget *old = m_siteView;
    const bool shown = m_workbenches->currentWidget() == old;
    m_workbenches->insertWidget(1, view);
    m_workbenches->removeWidget(old);
    m_siteView = view;
    if (shown)
        m_workbenches->setCurrentWidget(view);
    old->deleteLater();
}

void CMainFrame::showWorkbench(Workbench workbench)
{
    m_workbench = workbench;
    const bool site = workbench == Workbench::SiteAnalyzer;
    // The site analyzer's views are built anew on each switch to it and let go on leaving it;
    // the splitter keeps the URL list's height meanwhile.
    if (m_siteWorkbench && m_siteView == m_siteWorkbench) {
        if (site)
            m_siteWorkbench->ShowViews();
        else
            m_siteWorkbench->HideViews();
    }
    // The stack index, the ribbon tab and the help marker all follow the workbench, with 0 for
    // competition and 1 for site analyzer.
    m_workbenches->setCurrentIndex(site ? 1 : 0);
    // The market region pane is shown only with the competition research.
    m_regionPane->setVisible(!site);
    m_helpMarker = site ? zv::helptopic::SiteAnalyzer : zv::helptopic::CompetitionResearch;
    // The ribbon may not exist yet, and its tab is set only when it differs from the wanted one.
    if (m_ribbon) {
        const int tab = site ? 1 : 0;
        if (m_ribbon->currentTab() != tab)
            m_ribbon->setCurrentTab(tab);
    }
    // Reloads the help pane so it shows the topic marker just chosen, provided the pane is
    // visible.
    RefreshPanes(cmd::PaneHelp);
    emit workbenchChanged(workbench);
}

void CMainFrame::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setAccessibleName(QStringLiteral("Status Bar"));
    m_statusPane = new QLabel(bar);
    m_statusPane->setAccessibleName(QStringLiteral("Status"));
    m_statusPane->setTextFormat(Qt::PlainText);
    m_statusPane->setMinimumWidth(200);
    QFont bold = m_statusPane->font();
    bold.setBold(true);
    m_statusPane->setFont(bold);
    m_statusPane->setForegroundRole(QPalette::PlaceholderText);
    showStatusText(kBannerText);
    m_busyPane = new QProgressBar(bar);
    m_busyPane->setAccessibleName(QStringLiteral("Busy"));
    m_busyPane->setTextVisible(false);
    m_busyPane->setFixedWidth(80);
    m_busyPane->setMaximumHeight(14);
    m_regionPane = new QLabel(bar);
    m_regionPane->setAccessibleName(QStringLiteral("Market Region"));
    m_regionPane->setMinimumWidth(48);
    m_regionPane->setAlignment(Qt::AlignCenter);
    m_regionPane->setToolTip(QStringLiteral("Market region of the project"));
    // The status text takes all spare width; the busy and region panes stay at the right edge.
    bar->addWidget(m_statusPane, 1);
    bar->addPermanentWidget(m_busyPane);
    bar->addPermanentWidget(m_regionPane);
    setBusy(false);
}

void CMainFrame::showStatusText(const QString &text)
{
    m_statusPane->setText(text);
    m_statusPane->setAccessibleDescription(text);
}

void CMainFrame::setBusy(bool busy)
{
    // A 0..0 range makes QProgressBar show its moving busy indicator. The idle state uses 0..1 at
    // value 0, so the bar is empty. The comma joins both idle calls into the single else
    // statement.
    if (busy)
        m_busyPane->setRange(0, 0);
    else
        m_busyPane->setRange(0, 1), m_busyPane->setValue(0);
    const QString text = busy ? QStringLiteral("Busy") : QStringLiteral("Idle");
    m_busyPane->setAccessibleDescription(text);
    m_busyPane->setToolTip(
        busy ? QStringLiteral("Lookups are running") : QStringLiteral("No lookups running"));
}

// Maps the four pane command ids to their docks; any other id, including cmd::PaneAll, gives null.
QDockWidget *CMainFrame::pane(int id) const
{
    switch (id) {
    case cmd::PaneOptions:
        return m_optionsDock;
    case cmd::PaneProperties:
        return m_propertiesDock;
    case cmd::PaneHelp:
        return m_helpDock;
    case cmd::PaneSnapshot:
        return m_snapshotDock;
    default:
        return nullptr;
    }
}

// Every dock starts hidden in the right area. The object name "Pane<id>" is what QMainWindow's
// saveState and restoreState use to match docks, so it must stay stable.
void CMainFrame::buildDocks()
{
    auto makeDock
        = [this](int id, const QString &title, QWidget *content, Qt::DockWidgetArea area) {
              auto *dock = new QDockWidget(title, this);
              dock->setObjectName(QStringLiteral("Pane%1").arg(id));
              dock->setAccessibleName(title);
              content->setParent(dock);
              dock->setWidget(content);
              addDockWidget(area, dock);
              dock->hide();
              return dock;
          };
    auto *options = new QWidget;
    options->setAccessibleName(QStringLiteral("Options"));
    m_optionsDock
        = makeDock(cmd::PaneOptions, QStringLiteral("Options"), options, Qt::RightDockWidgetArea);
    auto *properties = new QWidget;
    properties->setAccessibleName(QStringLiteral("Properties"));
    m_propertiesDock = makeDock(
        cmd::PaneProperties, QStringLiteral("Properties"), properties, Qt::RightDockWidgetArea);
    m_helpView = new CPaneHelpView;
    m_helpDock
        = makeDock(cmd::PaneHelp, QStringLiteral("Help"), m_helpView, Qt::RightDockWidgetArea);
    connect(m_helpView, &CPaneHelpView::commandRequested, this,
        [this](int id) { m_commands->execute(id); });
    // RefreshPanes skips the help view while its dock is hidden, so it is refreshed here each time
    // the dock appears.
    connect(m_helpDock, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (visible)
            RefreshPanes(cmd::PaneHelp);
    });
    m_preview = new CSnapshotPane;
    m_preview->setAccessibleName(QStringLiteral("Snapshot"));
    m_snapshotDock = makeDock(
        cmd::PaneSnapshot, QStringLiteral("Snapshot"), m_preview, Qt::RightDockWidgetArea);
    // Sets the help dock's starting width to 320 pixels.
    resizeDocks({ m_helpDock }, { 320 }, Qt::Horizontal);
}

void CMainFrame::buildTray()
{
    // The tray menu reuses the registry's actions, so their state matches the ribbon's.
    m_tray = new QSystemTrayIcon(QApplication::windowIcon(), this);
    m_tray->setToolTip(QStringLiteral("ZENTRAVOX"));
    auto *menu = new QMenu(this);
    menu->addAction(m_commands->action(cmd::RestoreWindow));
    menu->addAction(m_commands->action(cmd::Exit));
    m_commands->refreshBeforeShow(menu);
    m_tray->setContextMenu(menu);
    connect(m_tray, &QSystemTrayIcon::activated, this,
        [this](QSystemTrayIcon::ActivationReason reason) {
            // Only a single click or a double click on the icon calls onTray(false); other
            // activation reasons are ignored.
            if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
                onTray(false);
        });
}

void CMainFrame::connectDocument()
{
    connect(m_lookups.get(), &zv::CLookupControl::LookupStatus, this,
        [this](const QString &key, const QString &kind, const QString &text) {
            // An engine lookup is named with its page: "red shoes (Google, page 3 of 10)".
            const QString page = m_lookups->LookupPageName(key, kind);
            // With page "red shoes (Google, page 3 of 10)" and text "no results", this shows "red
            // shoes (Google, page 3 of 10): no results". It shows the text alone when no page name
            // is known or the text already is the page name.
            showStatusText(
                page.isEmpty() || text == page ? text : page + QStringLiteral(": ") + text);
        });
    // After an engine's lookup the status text says what its page was ("google: no results").
    connect(m_lookups.get(), &zv::CLookupControl::LookupFinished, this,
        [this](const QString &key, const QString &kind, bool) {
            const QString text = zv::LookupStatusText(m_doc->SearchResults(), key, kind);
            // An empty text leaves the previous status in place.
            if (!text.isEmpty())
                showStatusText(text);
        });
    connect(m_lookups.get(), &zv::CLookupControl::BusyChanged, this, &CMainFrame::setBusy);
    connect(m_lookups.get(), &zv::CLookupControl::KeywordListChanged, this,
        &CMainFrame::refreshKeywordList);
    connect(m_lookups.get(), &zv::CLookupControl::KeywordSelectionRequested, this,
        [this](const QString &keyword) {
            refreshKeywordList();
            selectKeywordRow(keyword);
        });
    connect(m_lookups.get(), &zv::CLookupControl::RefreshPanes, this, &CMainFrame::RefreshPanes);
    connect(m_doc.get(), &zv::CKovitaDoc::HistoryProblem, this, &CMainFrame::showStatusText);
    // What the commands can do follows the document and the lookups.
    const auto requestUpdate = [this] { m_commands->requestUpdate(); };
    connect(m_doc.get(), &zv::CKovitaDoc::Updated, this, requestUpdate);
    connect(m_lookups.get(), &zv::CLookupControl::BusyChanged, this, requestUpdate);
    connect(m_lookups.get(), &zv::CLookupControl::LookupFinished, this, requestUpdate);
    connect(m_lookups.get(), &zv::CLookupControl::KeywordListChanged, this, requestUpdate);
    connect(m_lookups.get(), &zv::CLookupControl::SiteViewChanged, this, requestUpdate);
    connect(m_lookups.get(), &zv::CLookupControl::RefreshPanes, this, requestUpdate);
    connect(m_doc.get(), &zv::CKovitaDoc::Updated, this,
        [this](QObject *sender, qint64, qint64 hintObject) {
            // Updates this window sent itself, and site-row updates, leave the keyword list and
            // title as they are.
            if (sender == this || hintObject == zv::CKovitaDoc::kSiteRowHint)
                return;
            refreshKeywordList();
            updateTitle();
        });
}

// Matches the list to the document's result table: it resets the row count only when it differs,
// otherwise it just repaints. It then selects the row of the current key, matched without regard
// to case, or -1 when there is no current key. m_refreshingList stops the selection change made
// here from going back to the document through onKeywordRowChanged.
void CMainFrame::refreshKeywordList()
{
    const auto &table = m_doc->SearchResults();
    const QString column = zv::CSearchResultTableData::KeywordColumn();
    m_refreshingList = true;
    if (m_keywordList->RowCount() != table.GetRowCount())
        m_keywordList->RefreshItemCount();
    else
        m_keywordList->viewport()->update();
    const QString current = table.GetCurrentKey();
    const int row = current.isEmpty() ? -1 : table.FindRowNoCase(column, current);
    if (row != m_keywordList->GetSingleSelection())
        m_keywordList->SelectKeywordRow(row);
    m_refreshingList = false;
}

void CMainFrame::selectKeywordRow(const QString &keyword)
{
    const int row = m_doc->SearchResults().FindRowNoCase(
        zv::CSearchResultTableData::KeywordColumn(), keyword);
    // A keyword not in the table leaves the selection unchanged.
    if (row >= 0)
        m_keywordList->SelectRow(row);
}

// Only a selection the user makes reaches the document. The views are updated only when
// SelectKeyword reports true, and an empty selection is ignored.
void CMainFrame::onKeywordRowChanged()
{
    if (m_refreshingList)
        return;
    const QString keyword = selectedKeyword();
    if (keyword.isEmpty())
        return;
    if (m_doc->SelectKeyword(keyword))
        m_doc->UpdateAllViews(nullptr);
}

QString CMainFrame::selectedKeyword() const
{
    return m_keywordList->SelectedKeyword();
}

bool CMainFrame::hasKeywordRows() const
{
    return m_doc->SearchResults().GetRowCount() > 0;
}

void CMainFrame::submitKeyword()
{
    const QString text = m_keywordBox->currentText();
    // If commitText refuses the text, nothing is looked up. The lookup then reads the box again,
    // so it uses whatever the box holds after the commit.
    if (!m_keywordBox->commitText(text))
        return;
    m_lookups->LookupKeyword(m_keywordBox->currentText(), QStringLiteral("all"), false, true);
    updateTitle();
}

// The keyword list, region text and title are refreshed on every call. The preview refreshes only
// for PaneAll or PaneSnapshot, and help only for PaneAll or PaneHelp while its dock is visible.
// For example, PaneHelp skips the preview. The argument is returned unchanged.
int CMainFrame::RefreshPanes(int what)
{
    refreshKeywordList();
    // m_regionPane is null until buildStatusBar has run.
    if (m_regionPane) {
        const QString code = zv::RegionStatusText(m_doc->GetMarketRegion());
        m_regionPane->setText(code);
        m_regionPane->setAccessibleDescription(code);
        updateRegionGallery();
    }
    if (m_preview && (what == cmd::PaneAll || what == cmd::PaneSnapshot))
        m_preview->Refresh(m_doc.get());
    if (m_helpView && (what == cmd::PaneAll || what == cmd::PaneHelp) && m_helpDock
        && m_helpDock->isVisible())
        m_helpView->ShowHelpTopic(m_helpMarker);
    updateTitle();
    return what;
}

void CMainFrame::updateTitle()
{
    QString trackingText;
    // The tracking commands' status is shown only when they report a project change with a
    // non-empty text.
    if (m_tracking && m_statusPane && m_tracking->projectChanged(&trackingText)
        && !trackingText.isEmpty())
        showStatusText(trackingText);
    // A read-only project titled "Shoes" gives "Shoes (read-only) - ZENTRAVOX". The title and
    // accessible name are set only when the title changes.
    const QString title = m_doc->GetTitle()
        + (m_doc->IsReadOnly() ? QStringLiteral(" (read-only)") : QString())
        + QStringLiteral(" - ZENTRAVOX");
    if (windowTitle() != title) {
        setWindowTitle(title);
        setAccessibleName(title);
    }
}

bool CMainFrame::queryExit()
{
    // Exiting is refused while the lookup control reports busy.
    if (m_lookups->IsBusy()) {
        CPrompts::Show(this,
            QStringLiteral("Please stop all lookups before exiting.\n\nYou may have to wait a few "
                           "seconds for the\nactive connections to end (after you press\nthe stop "
                           "button)"),
            QMessageBox::Warning);
        return false;
    }
    // The snapshot and help docks are hidden before closeEvent calls saveLayout, so the saved
    // layout always has them closed.
    setPaneVisible(m_snapshotDock, false);
    setPaneVisible(m_helpDock, false);
    return true;
}

void CMainFrame::saveLayout()
{
    // m_ribbon is used without a null check, so the ribbon must have been built first.
    m_settings.SetBytes(kCommandBars, kStateKey, m_ribbon->saveState());
    m_settings.SetBytes(kPaneLayout, kStateKey, saveState());
    m_settings.SetBytes(zv::section::Settings, zv::key::WindowPosition, saveGeometry());
    const QList<int> sizes = m_competitionSplitter->sizes();
    if (!sizes.isEmpty() && sizes.first() > 0)
        m_settings.SetInt(kSplitterColumnSection, zv::key::Width, sizes.first());
    m_keywordBox->saveHistory();
}

// An empty stored state is skipped rather than restored.
void CMainFrame::restoreLayout(bool skipCommandBars, bool skipPaneLayout)
{
    if (!skipCommandBars) {
        const QByteArray bars = m_settings.GetBytes(kCommandBars, kStateKey);
        if (!bars.isEmpty())
            m_ribbon->restoreState(bars);
    }
    if (!skipPaneLayout) {
        const QByteArray panes = m_settings.GetBytes(kPaneLayout, kStateKey);
        if (!panes.isEmpty())
            restoreState(panes);
    }
    const QByteArray geometry = m_settings.GetBytes(zv::section::Settings, zv::key::WindowPosition);
    // When the geometry is missing or rejected, the window fits the primary screen's free area
    // less 40 pixels each way, up to 1280x800, and is centred. A 1366x728 area gives 1280x688.
    if (geometry.isEmpty() || !restoreGeometry(geometry)) {
        if (const QScreen *screen = QApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            resize(std::min(1280, area.width() - 40), std::min(800, area.height() - 40));
            move(area.center() - rect().center());
        }
    }
}

// The layout is saved before the save question, so it stays saved even if the user cancels there.
// Settings are synced and the tray icon hidden only when the close goes ahead.
void CMainFrame::closeEvent(QCloseEvent *event)
{
    if (!queryExit()) {
        event->ignore();
        return;
    }
    saveLayout();
    if (!m_doc->SaveModified()) {
        event->ignore();
        return;
    }
    m_settings.Sync();
    if (m_tray)
        m_tray->hide();
    event->accept();
}

void CMainFrame::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
}

void CMainFrame::dragEnterEvent(QDragEnterEvent *event)
{
    // The drag is accepted if any dropped URL is a local file ending in .zvx, in any letter case.
    if (event->mimeData()->hasUrls()) {
        for (const QUrl &url : event->mimeData()->urls()) {
            if (url.isLocalFile()
                && url.toLocalFile().endsWith(QStringLiteral(".zvx"), Qt::CaseInsensitive)) {
                event->acceptProposedAction();
                return;
            }
        }
    }
}

void CMainFrame::dropEvent(QDropEvent *event)
{
    // Only the first matching .zvx file is opened; the rest are ignored.
    for (const QUrl &url : event->mimeData()->urls()) {
        if (url.isLocalFile()
            && url.toLocalFile().endsWith(QStringLiteral(".zvx"), Qt::CaseInsensitive)) {
            event->acceptProposedAction();
            openProjectFile(url.toLocalFile());
            return;
        }
    }
}

bool CMainFrame::openProjectFile(const QString &path)
{
    // The old path is kept so that reopening the same project keeps the typed keyword and status
    // text. Only a different path resets the bar.
    const QString before = m_doc->GetPathName();
    // A failed open returns false with no refresh.
    if (!m_doc->OpenDocumentFile(path))
        return false;
    if (m_doc->GetPathName() != before)
        startProjectBar();
    RefreshPanes(cmd::PaneAll);
    m_doc->UpdateAllViews(nullptr);
    // InitialUpdate runs only when the competition view is a CKovitaView.
    if (auto *view = qobject_cast<CKovitaView *>(m_competitionView))
        view->InitialUpdate();
    return true;
}

// Switching to competition first makes the help marker the competition topic, and the explicit
// refresh fills the help pane after it has been shown.
void CMainFrame::showFirstSteps()
{
    showWorkbench(Workbench::Competition);
    setPaneVisible(m_helpDock, true);
    RefreshPanes(cmd::PaneHelp);
}

void CMainFrame::startProjectBar()
{
    // The keyword typed and the status of the project left behind do not belong to this one.
    m_keywordBox->clearEditText();
    const QString projectText = m_tracking ? m_tracking->projectStatusText() : QString();
    // The banner comes back when the tracking commands are missing or give no project text.
    showStatusText(projectText.isEmpty() ? kBannerText : projectText);
}

// A null dock does nothing. raise brings a tabbed dock's tab to the front.
void CMainFrame::setPaneVisible(QDockWidget *dock, bool visible)
{
    if (!dock)
        return;
    dock->setVisible(visible);
    if (visible)
        dock->raise();
}

ICommandTarget *CMainFrame::activeViewTarget() const
{
    // The site analyzer's active view is its URL list; the competition's, the page of its tab
    // view that was shown last.
    if (m_workbench == Workbench::SiteAnalyzer)
        return m_siteWorkbench ? m_siteWorkbench->SiteList() : nullptr;
    auto *view = qobject_cast<CKovitaView *>(m_competitionView);
    // The active page is cast at run time, so a page that is not an ICommandTarget gives null, and
    // the command then counts as not handled.
    return view ? dynamic_cast<ICommandTarget *>(view->ActivePage()) : nullptr;
}

// Window handlers win. The active view is asked only when none of them claims the id;
// executeCommand below uses the same order.
bool CMainFrame::updateCommand(int id, CCommandState &state)
{
    if (m_handlers.updateCommand(id, state))
        return true;
    ICommandTarget *view = activeViewTarget();
    return view && view->updateCommand(id, state);
}

bool CMainFrame::executeCommand(int id)
{
    if (m_handlers.executeCommand(id))
        return true;
    ICommandTarget *view = activeViewTarget();
    return view && view->executeCommand(id);
}

} // namespace zv
