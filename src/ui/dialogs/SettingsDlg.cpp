/*
 * Shows application settings in a property grid whose rows come from the virtual GetSettingsTable.
 * The base constructor builds the window and restores its placement; a derived constructor must
 * then call buildGrid. buildGrid turns the table into grid items, fills them with current values
 * from the settings store and keeps the items. Each edit is then written back from the caption and
 * value the grid reports. Placement and the name column width are saved when the dialog is
 * destroyed.
 */
#include "ui/dialogs/SettingsDlg.h"

#include "settings/SettingsStore.h"
#include "ui/dialogs/DialogPlacement.h"
#include "ui/widgets/PropertyGrid.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zv {

namespace {
const QString kPlacementName = QStringLiteral("Generic Setup Dialog");
const QString kNameWidth = QStringLiteral("Name Column Width");
} // namespace

CAppGenericSetupDlg::CAppGenericSetupDlg(zv::CSettingsStore &settings, QWidget *parent)
    : QDialog(parent)
    , m_settings(settings)
    , m_grid(new CPropertyGrid(this))
{
    setWindowTitle(QStringLiteral("Generic Application Settings"));
    setAccessibleName(windowTitle());
    setSizeGripEnabled(true);
    auto *buttons = new QDialogButtonBox(this);
    // Close has the accept role, but nothing is gathered on closing because edits are already
    // written as they happen.
    QPushButton *close = buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::AcceptRole);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addWidget(buttons);
    resize(560, 460);
    RestoreDialogPlacement(this, settings, kPlacementName);
    // buildGrid blocks the grid's signals while filling it, so loading values never writes them
    // back through this connection.
    connect(m_grid, &CPropertyGrid::valueChanged, this, &CAppGenericSetupDlg::OnItemValueChanged);
}

CAppGenericSetupDlg::~CAppGenericSetupDlg()
{
    SaveDialogPlacement(this, m_settings, kPlacementName);
    // A width of zero or less leaves the stored width as it was.
    if (m_grid->chosenNameColumnWidth() > 0)
        m_settings.SetInt(kPlacementName, kNameWidth, m_grid->chosenNameColumnWidth());
}

void CAppGenericSetupDlg::buildGrid(double divider)
{
    // The virtual call reaches the derived table because buildGrid runs from the derived
    // constructor; called from the base constructor it would get the base's empty table.
    m_items = zv::BuildSettingsGrid(GetSettingsTable());
    // Any rows that come before the first Category item are added under a null category.
    QTreeWidgetItem *category = nullptr;
    const QSignalBlocker blocker(m_grid);
    for (const zv::SettingsGridItem &item : m_items) {
        using Kind = zv::SettingsGridItem::Kind;
        switch (item.kind) {
        case Kind::Category:
            category = m_grid->addCategory(item.caption, item.description);
            break;
        case Kind::Bool:
            m_grid->addBool(category, item.caption, item.description,
                m_settings.GetInt(item.section, item.key, item.defaultNumber) != 0);
            break;
        case Kind::Number:
            m_grid->addNumber(category, item.caption, item.description,
                m_settings.GetInt(item.section, item.key, item.defaultNumber), item.minimum,
                item.maximum);
            break;
        case Kind::Text:
            m_grid->addText(category, item.caption, item.description,
                m_settings.GetText(item.section, item.key, item.defaultText));
            break;
        }
    }
    m_grid->tree()->expandAll();
    m_grid->setDividerPosition(divider);
    // Reads 0 when no width has been saved.
    m_grid->setNameColumnWidth(m_settings.GetInt(kPlacementName, kNameWidth, 0));
}

void CAppGenericSetupDlg::OnItemValueChanged(const QString &caption, const QVariant &value)
{
    // The grid reports only a caption and a value; the kept items let WriteSettingsGridValue map
    // that back to a setting.
    zv::WriteSettingsGridValue(m_settings, m_items, caption, value);
}

CSettingsDlg::CSettingsDlg(zv::CSettingsStore &settings, QWidget *parent)
    : CAppGenericSetupDlg(settings, parent)
{
    // Built here rather than in the base, so that GetSettingsTable dispatches to this class.
    buildGrid(0.5);
}

QList<zv::SettingsDialogRow> CSettingsDlg::GetSettingsTable() const
{
    return zv::SettingsDialogRows();
}

} // namespace zv
