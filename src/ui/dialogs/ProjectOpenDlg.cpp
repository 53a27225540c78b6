/*
 * Lists the data store's projects to open, or lets the user pick a project file anywhere with
 * "Browse...". OK stores the selected row's text in m_selected. Browsing stores the chosen path in
 * m_browsed and closes the dialog through reject, so callers check browsedFile() after a rejected
 * exec. Window placement is restored in the constructor and saved in the destructor under one
 * settings name.
 */
#include "ui/dialogs/ProjectOpenDlg.h"

#include "store/ProjectStore.h"
#include "ui/dialogs/DialogPlacement.h"
#include "ui/platform/Prompts.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace zv {

namespace {
const QString kPlacementName = QStringLiteral("Project Open Dialog");
}

CProjectOpenDlg::CProjectOpenDlg(
    zv::CSettingsStore &settings, const QStringList &projects, QWidget *parent)
    : QDialog(parent)
    , m_settings(settings)
    , m_list(new QListWidget(this))
{
    setWindowTitle(QStringLiteral("Open Project"));
    setAccessibleName(windowTitle());
    setSizeGripEnabled(true);
    auto *label = new QLabel(QStringLiteral("&Projects (in data store directory):"), this);
    label->setBuddy(m_list);
    m_list->setAccessibleName(QStringLiteral("Projects"));
    m_list->addItems(projects);
    // Preselecting the first row lets OK work at once; with an empty list there is no current item
    // and accept does nothing.
    if (!projects.isEmpty())
        m_list->setCurrentRow(0);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton *browse
        = buttons->addButton(QStringLiteral("&Browse..."), QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(browse, &QPushButton::clicked, this, &CProjectOpenDlg::browse);
    // Double-click goes through the overridden accept, so the same selection check applies.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { accept(); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_list, 1);
    layout->addWidget(buttons);
    resize(380, 340);
    RestoreDialogPlacement(this, settings, kPlacementName);
}

CProjectOpenDlg::~CProjectOpenDlg()
{
    SaveDialogPlacement(this, m_settings, kPlacementName);
}

void CProjectOpenDlg::accept()
{
    QListWidgetItem *item = m_list->currentItem();
    // OK with no current item, or with an unselected one, keeps the dialog open instead of
    // accepting an empty name.
    if (!item || !item->isSelected())
        return;
    m_selected = item->text();
    QDialog::accept();
}

void CProjectOpenDlg::browse()
{
    const QString path = CPrompts::OpenFile(this, QStringLiteral("Open"),
        zv::CProjectStore(m_settings).GetDataDirectory(), QStringLiteral("ZENTRAVOX Files (*.zvx)"),
        QFileDialog::DontUseNativeDialog | QFileDialog::ReadOnly);
    // An empty path means the file dialog was cancelled, and the Open dialog then stays up.
    if (path.isEmpty())
        return;
    m_browsed = path;
    // The dialog ends rejected with m_selected left empty, so browsedFile() is how callers learn
    // that a file was picked.
    reject();
}

} // namespace zv
