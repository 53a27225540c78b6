/*
 * Manages the locally imported visibility rank lists. A table shows each list's row count, import
 * time and source file. The user can import a local file or download the list from an address
 * stored per list in settings. StartImport runs the download and the import on one worker thread,
 * which posts progress and the result back to the GUI thread as queued calls. A shared alive flag
 * stops those posts once the dialog is being destroyed. m_cancel is set by the progress poll, by
 * Close or by the destructor, and is read by the download and the importer. OnFinished joins the
 * worker, removes the progress dialog and refreshes the table.
 */
#include "ui/dialogs/VisibilityDataDlg.h"

#include "settings/SettingsStore.h"
#include "settings/SettingsTable.h"
#include "ui/dialogs/ProgressDlg.h"
#include "ui/platform/Prompts.h"
#include "visibility/ListDownload.h"
#include "visibility/ListImporter.h"
#include "visibility/VisibilityStore.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace zv {

namespace {

enum Column { kListColumn, kRowsColumn, kImportedColumn, kFileColumn, kColumnCount };
constexpr int kCancelPollMs = 100;

// Clamps the row into range, so row -1 maps to the first list and a row past the end maps to the
// last.
VisibilityList ListAt(int row)
{
    return kVisibilityLists.at(std::size_t(std::clamp(row, 0, int(kVisibilityLists.size()) - 1)));
}

} // namespace

CVisibilityDataDlg::CVisibilityDataDlg(CSettingsStore &settings, QWidget *parent)
    : QDialog(parent)
    , m_settings(settings)
    , m_folder(CVisibilityStore::FolderFor(settings))
    , m_alive(std::make_shared<std::atomic<bool>>(true))
{
    setWindowTitle(QStringLiteral("Visibility Data"));
    setAccessibleName(QStringLiteral("Visibility Data"));

    m_table = new QTableWidget(int(kVisibilityLists.size()), kColumnCount, this);
    m_table->setHorizontalHeaderLabels({ QStringLiteral("List"), QStringLiteral("Rows"),
        QStringLiteral("Imported"), QStringLiteral("File") });
    m_table->setAccessibleName(QStringLiteral("Rank Lists"));
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setMinimumWidth(720);

    m_url = new QLineEdit(this);
    m_url->setAccessibleName(QStringLiteral("Download Address"));
    m_url->setToolTip(QStringLiteral("Where \"Download\" fetches the selected list from"));
    m_import = new QPushButton(QStringLiteral("Import..."), this);
    m_import->setAccessibleName(QStringLiteral("Import"));
    m_import->setToolTip(QStringLiteral("Import a downloaded file into the selected list"));
    m_download = new QPushButton(QStringLiteral("Download"), this);
    m_download->setAccessibleName(QStringLiteral("Download"));
    m_download->setToolTip(
        QStringLiteral("Download the selected list from its address and import it"));
    m_closedServices = new QCheckBox(
        QStringLiteral("Also ask the closed services (PageRank, link counts, Alexa)"), this);
    m_closedServices->setAccessibleName(QStringLiteral("Look Up Closed Services"));
    m_closedServices->setChecked(
        m_settings.GetInt(section::Settings, key::LookUpClosedServices) == 1);
    m_message = new QLabel(this);
    m_message->setAccessibleName(QStringLiteral("Message"));
    m_message->setWordWrap(true);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *address = new QFormLayout;
    address->addRow(QStringLiteral("Download address:"), m_url);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_import);
    buttons->addWidget(m_download);
    buttons->addStretch();
    auto *close = new QDialogButtonBox(QDialogButtonBox::Close, this);
    close->button(QDialogButtonBox::Close)->setAccessibleName(QStringLiteral("Close"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
    layout->addLayout(address);
    layout->addLayout(buttons);
    layout->addWidget(m_message);
    layout->addWidget(m_closedServices);
    layout->addWidget(close);

    connect(close, &QDialogButtonBox::rejected, this, &CVisibilityDataDlg::reject);
    connect(m_table, &QTableWidget::itemSelectionChanged, this,
        &CVisibilityDataDlg::OnSelectionChanged);
    connect(m_import, &QPushButton::clicked, this, &CVisibilityDataDlg::OnImportClicked);
    connect(m_download, &QPushButton::clicked, this, [this] { StartImport(QString()); });
    // The typed address is saved for the list selected when editing ends.
    connect(m_url, &QLineEdit::editingFinished, this, [this] {
        const int row = m_table->currentRow();
        if (row >= 0)
            m_settings.SetText(section::Settings, ListUrlKey(ListAt(row)), m_url->text().trimmed());
    });
    connect(m_closedServices, &QCheckBox::toggled, this, [this](bool on) {
        m_settings.SetInt(section::Settings, key::LookUpClosedServices, on ? 1 : 0);
    });

    // Refresh fills the table before row 0 is selected.
    Refresh();
    SelectList(0);
}

CVisibilityDataDlg::~CVisibilityDataDlg()
{
    // Clearing alive stops further posts to this dialog, m_cancel asks the work to stop, and join
    // waits for the thread before members are destroyed.
    m_alive->store(false);
    m_cancel = true;
    if (m_worker.joinable())
        m_worker.join();
}

void CVisibilityDataDlg::SelectList(int index)
{
    m_table->selectRow(index);
    // Sets the current cell as well as the selection, because OnSelectionChanged and the address
    // key both read currentRow.
    m_table->setCurrentCell(index, 0);
    OnSelectionChanged();
}

QString CVisibilityDataDlg::LastMessage() const
{
    return m_message->text();
}

void CVisibilityDataDlg::Refresh()
{
    CVisibilityStore store(m_folder);
    store.Refresh();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (int row = 0; row < int(kVisibilityLists.size()); ++row) {
        const VisibilityList list = ListAt(row);
        const CListFile *file = store.List(list);
        // Each call puts a fresh item in the cell, and the tooltip defaults to the text itself.
        auto set = [&](int column, const QString &text, const QString &tip = QString()) {
            auto *item = new QTableWidgetItem(text);
            item->setToolTip(tip.isEmpty() ? text : tip);
            m_table->setItem(row, column, item);
            return item;
        };
        set(kListColumn, ListTitle(list));
        // A list with no open file shows "not imported" when there is no open error. Otherwise it
        // shows "cannot be read", with the error as its tooltip.
        if (!file) {
            const QString error = store.OpenError(list);
            set(kRowsColumn, QStringLiteral("0"));
            set(kImportedColumn,
                error.isEmpty() ? QStringLiteral("not imported") : QStringLiteral("cannot be read"),
                error);
            set(kFileColumn, QString());
            continue;
        }
        const ListFileInfo &info = file->Info();
        set(kRowsColumn, QLocale().toString(qulonglong(info.rows)));
        QString imported = QLocale().toString(info.imported.toLocalTime(), QLocale::ShortFormat);
        // A list past kListOldAfterDays gets the note added and red text.
        const bool old = IsListOld(info.imported, now);
        if (old)
            imported += QStringLiteral(" (older than %1 days: download it again)")
                            .arg(kListOldAfterDays);
        QTableWidgetItem *item = set(kImportedColumn, imported);
        if (old)
            item->setForeground(Qt::red);
        set(kFileColumn, info.source);
    }
    m_table->resizeColumnsToContents();
}

void CVisibilityDataDlg::OnSelectionChanged()
{
    const int row = m_table->currentRow();
    if (row < 0)
        return;
    m_url->setText(m_settings.GetText(section::Settings, ListUrlKey(ListAt(row))));
}

void CVisibilityDataDlg::OnImportClicked()
{
    // Falls back to the first list when no row is current.
    const int row = std::max(0, m_table->currentRow());
    const QString file
        = CPrompts::OpenFile(this, QStringLiteral("Import %1").arg(ListTitle(ListAt(row))),
            QDir::homePath(), QStringLiteral("Rank lists (*.csv *.zip *.gz *.txt);;All files (*)"),
            QFileDialog::DontUseNativeDialog);
    if (!file.isEmpty())
        StartImport(file);
}

bool CVisibilityDataDlg::StartImport(const QString &file)
{
    // Returns false while work is running, leaving the running job alone.
    if (IsWorking())
        return false;
    const VisibilityList list = ListAt(std::max(0, m_table->currentRow()));
    const QString url = m_url->text().trimmed();
    // Only a download, where file is empty, saves the address, so the stored address is the one
    // actually used.
    if (file.isEmpty())
        m_settings.SetText(section::Settings, ListUrlKey(list), url);
    m_cancel = false;
    m_message->clear();
    m_import->setEnabled(false);
    m_download->setEnabled(false);

    m_progress = new CProgressDlg(this);
    m_progress->setWindowTitle(QStringLiteral("%1: %2").arg(
        ListTitle(list), file.isEmpty() ? QStringLiteral("Download") : QStringLiteral("Import")));
    m_progress->OpenProgress(this);
    m_progress->SetOperationText(
        file.isEmpty() ? QStringLiteral("Downloading %1").arg(url) : QStringLiteral("Reading"));
    // The worker cannot read the progress dialog, so this timer checks its Cancel every
    // kCancelPollMs. As a child of the dialog, the timer is deleted with it.
    auto *poll = new QTimer(m_progress);
    connect(poll, &QTimer::timeout, this, &CVisibilityDataDlg::PollCancel);
    poll->start(kCancelPollMs);

    // The lambda gets its own copies of the folder and the flag and does not read these members
    // from the worker thread.
    const QString folder = m_folder;
    const std::shared_ptr<std::atomic<bool>> alive = m_alive;
    m_worker = std::thread([this, alive, folder, list, file, url] {
        // Queues the call to run on the dialog's thread and drops it once alive is false.
        auto post = [this, alive](auto call) {
            if (alive->load())
                QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
        };
        QString source = file;
        if (source.isEmpty()) {
            QDir().mkpath(folder + QStringLiteral("downloads"));
            const QString target
                = folder + QStringLiteral("downloads/") + DownloadFileName(url, ListName(list));
            const ListDownloadResult downloaded
                = DownloadListFile(url, target, m_cancel, [&](qint64 done, qint64 total) {
                      post([this, done, total] {
                          OnProgress(QStringLiteral("Downloading"), done, total);
                      });
                  });
            // A failed download ends the job without importing anything.
            if (!downloaded.ok) {
                post([this, downloaded] { OnFinished(false, downloaded.error); });
                return;
            }
            source = downloaded.file;
        }
        CListImporter importer(folder, list);
        // The importer watches the same cancel flag as the download.
        importer.SetCancelFlag(&m_cancel);
        importer.SetProgress([&](const QString &phase, qint64 done, qint64 total) {
            post([this, phase, done, total] { OnProgress(phase, done, total); });
        });
        const ListImportResult result = importer.Import(source);
        // 1000 rows from list.csv with 3 skipped gives "<title>: 1000 entries imported from
        // list.csv (3 lines skipped)."
        const QString message = result.ok
            ? QStringLiteral("%1: %2 entries imported from %3 (%4 lines skipped).")
                  .arg(ListTitle(list))
                  .arg(result.rows)
                  .arg(result.file)
                  .arg(result.skipped)
            : result.error;
        post([this, ok = result.ok, message] { OnFinished(ok, message); });
    });
    return true;
}

void CVisibilityDataDlg::OnProgress(const QString &phase, qint64 done, qint64 total)
{
    if (!m_progress)
        return;
    m_progress->SetOperationText(phase);
    // Percent is done*100/total capped at 100: 250 of 1000 gives 25, and an unknown total of 0
    // shows 0.
    m_progress->SetProgress(total > 0 ? int(std::min<qint64>(100, done * 100 / total)) : 0);
}

void CVisibilityDataDlg::PollCancel()
{
    if (m_progress && m_progress->IsCancelled())
        m_cancel = true;
}

void CVisibilityDataDlg::OnFinished(bool ok, const QString &message)
{
    // The join returns quickly because posting OnFinished is the worker's last step.
    if (m_worker.joinable())
        m_worker.join();
    if (m_progress) {
        m_progress->CloseProgress();
        m_progress->deleteLater();
        m_progress = nullptr;
    }
    // On failure the added note says the stored list is unchanged.
    m_message->setText(ok ? message : message + QStringLiteral("\nThe list stays as it was."));
    m_import->setEnabled(true);
    m_download->setEnabled(true);
    Refresh();
}

void CVisibilityDataDlg::reject()
{
    // Closing while work runs cancels it first; the old list stays.
    if (IsWorking()) {
        // The dialog stays open, and a later Close works once OnFinished has run.
        m_cancel = true;
        return;
    }
    QDialog::reject();
}

} // namespace zv
