/*
 * A setup dialog that shows the items of a CColumnSetup as a checkable list. The width and freeze
 * fields hold one row at a time. Changing the current row writes the fields back to the row shown
 * before, then loads the new row. Ticking a box goes straight to the setup, and the move buttons
 * reorder the setup before the list is rebuilt. SetCopyMode must come before SetSpecs, which has
 * to run before any list row exists.
 */
#include "ui/lists/ListColSetupDlg.h"

#include "settings/SettingsStore.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace zv {

namespace {
// The window placement is read in the constructor and written in done, so it is kept whether the
// dialog closes by OK or by Cancel.
const QString kPlacementSection = QStringLiteral("ListColumnSetupDlg");
const QString kPlacementKey = QStringLiteral("Window Placement");
constexpr int kMaxWidth = 16000;
} // namespace

CListColSetupDlg::CListColSetupDlg(QWidget *parent)
    : QDialog(parent)
    , m_list(new QListWidget(this))
    , m_prompt(new QLabel(tr("Please select the columns you want to display."), this))
    , m_widthLabel(new QLabel(tr("Width in Pixels"), this))
    , m_width(new QSpinBox(this))
    , m_freeze(new QCheckBox(tr("Freeze Width"), this))
    , m_up(new QPushButton(tr("Move &Up"), this))
    , m_down(new QPushButton(tr("Move &Dn"), this))
{
    m_title = tr("Setup Columns");
    setWindowTitle(m_title);
    setSizeGripEnabled(true);
    m_list->setAccessibleName(tr("Columns"));
    m_width->setRange(0, kMaxWidth);
    m_width->setAccessibleName(tr("Width in Pixels"));
    m_widthLabel->setBuddy(m_width);
    m_prompt->setWordWrap(true);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *side = new QVBoxLayout;
    side->addWidget(m_up);
    side->addWidget(m_down);
    side->addSpacing(12);
    side->addWidget(m_widthLabel);
    side->addWidget(m_width);
    side->addWidget(m_freeze);
    side->addStretch();
    auto *grid = new QGridLayout(this);
    grid->addWidget(m_prompt, 0, 0, 1, 2);
    grid->addWidget(m_list, 1, 0);
    grid->addLayout(side, 1, 1);
    grid->addWidget(buttons, 2, 0, 1, 2);
    grid->setRowStretch(1, 1);

    // Fill clears and rebuilds the list, which fires currentRowChanged and itemChanged; the
    // m_filling guard stops those signals from storing stale field values into the setup.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (m_filling)
            return;
        // The old row is stored before the new one is shown, so width edits survive a change of
        // row.
        StoreItem(m_shownItem);
        ShowItem(row);
    });
    connect(m_list, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        if (!m_filling && m_setup)
            m_setup->SetChecked(m_list->row(item), item->checkState() == Qt::Checked);
    });
    connect(m_up, &QPushButton::clicked, this, [this] { Move(-1); });
    connect(m_down, &QPushButton::clicked, this, [this] { Move(1); });

    const QByteArray placement = AppSettings().GetBytes(kPlacementSection, kPlacementKey);
    if (!placement.isEmpty())
        restoreGeometry(placement);
    else
        resize(380, 360);
}

CListColSetupDlg::~CListColSetupDlg() = default;

void CListColSetupDlg::SetCopyMode(const QString &title, const QString &prompt)
{
    m_copyMode = true;
    if (!title.isEmpty())
        m_title = title;
    if (!prompt.isEmpty())
        m_prompt->setText(prompt);
    m_widthLabel->hide();
    m_width->hide();
    m_freeze->hide();
}

void CListColSetupDlg::SetSpecs(
    const QString &section, const QString &currentSpec, const QString &availableSpec)
{
    setWindowTitle(section.isEmpty() ? m_title : QStringLiteral("%1 [%2]").arg(m_title, section));
    m_setup = std::make_unique<CColumnSetup>(currentSpec, availableSpec);
    // With no row shown, the first row change stores nothing and only loads row 0.
    m_shownItem = -1;
    Fill();
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
}

void CListColSetupDlg::Fill()
{
    m_filling = true;
    m_list->clear();
    for (const CColumnSetupItem &entry : m_setup->Items()) {
        auto *item = new QListWidgetItem(entry.name, m_list);
        Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
        // An entry that is not enabled can still be selected but not toggled by the user.
        if (entry.enabled)
            flags |= Qt::ItemIsEnabled;
        item->setFlags(flags);
        item->setCheckState(entry.checked ? Qt::Checked : Qt::Unchecked);
    }
    m_filling = false;
}

void CListColSetupDlg::ShowItem(int item)
{
    m_shownItem = item;
    if (!m_setup || item < 0)
        return;
    m_width->setValue(m_setup->ShownWidth(item));
    m_freeze->setChecked(m_setup->ShownFixed(item));
}

void CListColSetupDlg::StoreItem(int item)
{
    // In copy mode the width fields are hidden, so their values are never written into the setup.
    if (m_copyMode || !m_setup || item < 0 || item >= m_setup->Items().size())
        return;
    m_setup->SetWidth(item, m_width->value(), m_freeze->isChecked());
}

void CListColSetupDlg::Move(int step)
{
    const int row = m_list->currentRow();
    if (!m_setup || row < 0)
        return;
    // The fields are stored while `row` still indexes the moved item, because the move changes its
    // index.
    StoreItem(row);
    const bool moved = step < 0 ? m_setup->MoveUp(row) : m_setup->MoveDown(row);
    if (!moved)
        return;
    Fill();
    // Fill ran under m_filling, so the next row change must not store. For example, Move(-1) on
    // row 2 refills the list and then selects row 1, where the moved item now sits.
    m_shownItem = -1;
    m_list->setCurrentRow(row + step);
}

QString CListColSetupDlg::Result() const
{
    return m_setup ? m_setup->Result() : QString();
}

void CListColSetupDlg::accept()
{
    // Field edits reach the setup only when the row changes, so OK stores the current row first.
    StoreItem(m_list->currentRow());
    QDialog::accept();
}

void CListColSetupDlg::done(int result)
{
    AppSettings().SetBytes(kPlacementSection, kPlacementKey, saveGeometry());
    QDialog::done(result);
}

} // namespace zv
