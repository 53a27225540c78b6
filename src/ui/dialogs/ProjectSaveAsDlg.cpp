/*
 * Asks for the name to save a project under, using a combo box with typed history and a list of
 * existing projects. Selecting a list row copies its text into the name box, and double-clicking
 * also accepts. accept cleans the typed text and rejects empty or unsafe results with a warning.
 * It also asks before overwriting a name that matches an existing project without regard to case.
 * Only after these checks is the cleaned name stored in m_name and the dialog accepted.
 */
#include "ui/dialogs/ProjectSaveAsDlg.h"

#include "settings/SettingsTable.h"
#include "store/ProjectNames.h"
#include "store/TesselDoc.h"
#include "ui/dialogs/DialogPlacement.h"
#include "ui/platform/Prompts.h"
#include "ui/widgets/PersistentComboBox.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace zv {

namespace {
const QString kPlacementName = QStringLiteral("Project Save As Dialog");
}

CProjectSaveAsDlg::CProjectSaveAsDlg(
    zv::CSettingsStore &settings, const QStringList &existingProjects, QWidget *parent)
    : QDialog(parent)
    , m_settings(settings)
    , m_existing(existingProjects)
    , m_nameBox(new CPersistentComboBox(this))
    , m_list(new QListWidget(this))
    , m_listLabel(
          new QLabel(QStringLiteral("Existing projects (in data store directory)..."), this))
{
    setWindowTitle(QStringLiteral("Save Project As"));
    setAccessibleName(windowTitle());
    setSizeGripEnabled(true);

    auto *nameLabel = new QLabel(QStringLiteral("Project &name:"), this);
    nameLabel->setBuddy(m_nameBox);
    m_nameBox->setAccessibleName(QStringLiteral("Project Name"));
    m_nameBox->setUp(settings, zv::section::ProjectNames, 20, true);
    m_nameBox->setEditText(QString());
    m_listLabel->setBuddy(m_list);
    m_list->setAccessibleName(QStringLiteral("Existing Projects"));
    m_list->addItems(existingProjects);
    // With no existing projects the list and its label are disabled, so nothing can be picked from
    // them.
    m_list->setEnabled(!existingProjects.isEmpty());
    m_listLabel->setEnabled(!existingProjects.isEmpty());

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Follows the current row: selecting "Alpha" puts "Alpha" in the name box, where it can still
    // be edited before OK.
    connect(m_list, &QListWidget::currentTextChanged, this,
        [this](const QString &text) { m_nameBox->setEditText(text); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        m_nameBox->setEditText(item->text());
        accept();
    });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(nameLabel);
    layout->addWidget(m_nameBox);
    layout->addWidget(m_listLabel);
    layout->addWidget(m_list, 1);
    layout->addWidget(buttons);
    resize(420, 360);
    RestoreDialogPlacement(this, settings, kPlacementName);
}

CProjectSaveAsDlg::~CProjectSaveAsDlg()
{
    SaveDialogPlacement(this, m_settings, kPlacementName);
}

void CProjectSaveAsDlg::accept()
{
    const QString typed = m_nameBox->currentText();
    // The raw text is committed before it is cleaned or checked, so a name that is then refused
    // still goes to the history.
    m_nameBox->commitText(typed); // keeps the history; its answer is not needed here
    const QString name = zv::CleanProjectName(typed);
    if (name.isEmpty() || !zv::IsSafeProjectName(name)) {
        CPrompts::Show(this, zv::CTesselDoc::InvalidNameMessage(), QMessageBox::Warning);
        // Puts the user's raw text back in the box so it can be corrected.
        m_nameBox->setEditText(typed);
        return;
    }
    for (const QString &existing : m_existing) {
        // The comparison ignores case: typing "alpha" when "Alpha" exists still asks about
        // overwriting.
        if (existing.compare(name, Qt::CaseInsensitive) == 0) {
            // Only Yes goes on; No, Cancel or closing the question keeps the dialog open.
            if (CPrompts::Ask(this, QStringLiteral("Overwrite \"") + name + QStringLiteral("\"?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::No)
                != QMessageBox::Yes)
                return;
            // One match is enough, so the search stops at the first.
            break;
        }
    }
    m_name = name;
    QDialog::accept();
}

} // namespace zv
