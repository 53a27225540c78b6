/*
 * Edits the three texts of the PDF reports. The constructor fills the fields from the values
 * stored in settings. Restore Defaults only puts the default values into the fields. Accept
 * formats the three fields into one text, writes it under the Settings section and the custom PDF
 * data key, then closes. Cancel closes without writing anything.
 */
#include "ui/dialogs/CustomPdfDlg.h"

#include "reports/ReportCustomData.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsTable.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zv {

namespace {

// Builds one labelled field: accessible name, tool tip and a minimum width of 360 pixels, owned by
// the dialog.
QLineEdit *Field(const QString &name, const QString &tip, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setAccessibleName(name);
    edit->setToolTip(tip);
    edit->setMinimumWidth(360);
    return edit;
}

} // namespace

// The fields are built in the initializer list, in the order the members are declared.
CCustomPdfDlg::CCustomPdfDlg(zv::CSettingsStore &settings, QWidget *parent)
    : QDialog(parent)
    , m_settings(settings)
    , m_heading(Field(QStringLiteral("Report heading"),
          QStringLiteral("The heading over the first page of every report"), this))
    , m_footerText(Field(QStringLiteral("Footer text"),
          QStringLiteral("The text of the footer line of every page"), this))
    , m_footerLink(Field(QStringLiteral("Footer link"),
          QStringLiteral("The address the footer text links to; x: no footer line"), this))
{
    setWindowTitle(QStringLiteral("Customize PDF Reports"));
    setAccessibleName(windowTitle());
    // The fields show the values read from the settings through FromSettings.
    const zv::CReportCustomData data = zv::CReportCustomData::FromSettings(settings);
    m_heading->setText(data.heading);
    m_footerText->setText(data.footerText);
    m_footerLink->setText(data.footerLink);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Report &heading:"), m_heading);
    form->addRow(QStringLiteral("Footer &text:"), m_footerText);
    form->addRow(QStringLiteral("Footer &link:"), m_footerLink);
    auto *hint = new QLabel(
        QStringLiteral("Type x as the footer link to leave the footer line out."), this);
    hint->setWordWrap(true);
    auto *buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::RestoreDefaults, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Restore Defaults changes only the fields; nothing is stored until OK.
    connect(buttons->button(QDialogButtonBox::RestoreDefaults), &QPushButton::clicked, this,
        &CCustomPdfDlg::showDefaults);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(hint);
    layout->addWidget(buttons);
}

void CCustomPdfDlg::showDefaults()
{
    const zv::CReportCustomData data = zv::CReportCustomData::Defaults();
    m_heading->setText(data.heading);
    m_footerText->setText(data.footerText);
    m_footerLink->setText(data.footerLink);
}

void CCustomPdfDlg::accept()
{
    // Only the link is trimmed, so " x " is stored as "x"; the heading and footer text are kept as
    // typed.
    const zv::CReportCustomData data { m_heading->text(), m_footerText->text(),
        m_footerLink->text().trimmed() };
    // The three texts are stored together as one formatted setting.
    m_settings.SetText(zv::section::Settings, zv::key::CustomPdfData, data.Format());
    QDialog::accept();
}

} // namespace zv
