/*
 * Sets, shows and removes the tracking schedule of one project. The constructor lays out the daily
 * or weekly choice, the weekday and the time. refresh then reads the stored entry from
 * CTrackSchedule into the label, the Remove button and those controls. setSchedule and
 * removeSchedule do the buttons' work through SetTrackSchedule and RemoveTrackSchedule, refresh
 * afterwards, and hand back a message for the user; onSet and onRemove only show that message. The
 * settings store is used only to decide whether a non-default settings file path goes into the
 * schedule.
 */
#include "ui/dialogs/ScheduleDlg.h"

#include "app/TrackSchedule.h"
#include "settings/SettingsStore.h"
#include "ui/platform/Prompts.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace zv {

namespace {

// Builds the text shown when a schedule call succeeds but lists commands the user must run by
// hand, one command per line.
QString ManualText(const QStringList &manual)
{
    return QStringLiteral("systemctl --user does not answer here; run these commands to start "
                          "the timer:\n\n")
        + manual.join(QLatin1Char('\n'));
}

} // namespace

CScheduleDlg::CScheduleDlg(const QString &projectName, const QString &cliProgram,
    zv::CSettingsStore &settings, QWidget *parent)
    : QDialog(parent)
    , m_project(projectName)
    , m_cliProgram(cliProgram)
    , m_settings(settings)
{
    setWindowTitle(QStringLiteral("Schedule Tracking"));
    setAccessibleName(QStringLiteral("Schedule Tracking"));
    auto *layout = new QVBoxLayout(this);
    auto *project = new QLabel(QStringLiteral("Project: %1").arg(projectName), this);
    project->setAccessibleName(QStringLiteral("Project"));
    layout->addWidget(project);
    m_current = new QLabel(this);
    m_current->setAccessibleName(QStringLiteral("Current schedule"));
    layout->addWidget(m_current);

    auto *grid = new QGridLayout;
    m_daily = new QRadioButton(QStringLiteral("Every &day"), this);
    m_weekly = new QRadioButton(QStringLiteral("Every &week on"), this);
    m_daily->setChecked(true);
    m_day = new QComboBox(this);
    m_day->setAccessibleName(QStringLiteral("Day of the week"));
    // Item order matters: setSchedule stores index + 1, so Monday is day 1 and Sunday day 7, and
    // refresh maps back with day - 1.
    for (const char *day :
        { "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday" })
        m_day->addItem(QString::fromUtf8(day));
    // 06:00 is shown when no schedule is stored.
    m_time = new QTimeEdit(QTime(6, 0), this);
    m_time->setDisplayFormat(QStringLiteral("HH:mm"));
    m_time->setAccessibleName(QStringLiteral("Time of day"));
    auto *at = new QLabel(QStringLiteral("&at"), this);
    at->setBuddy(m_time);
    grid->addWidget(m_daily, 0, 0);
    grid->addWidget(m_weekly, 1, 0);
    grid->addWidget(m_day, 1, 1);
    grid->addWidget(at, 2, 0);
    grid->addWidget(m_time, 2, 1);
    layout->addLayout(grid);
    // The weekday box follows the weekly button. It is disabled by hand because daily starts
    // checked and no toggle has fired yet.
    connect(m_weekly, &QRadioButton::toggled, m_day, &QWidget::setEnabled);
    m_day->setEnabled(false);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *set
        = buttons->addButton(QStringLiteral("&Set Schedule"), QDialogButtonBox::ActionRole);
    m_remove = buttons->addButton(QStringLiteral("&Remove Schedule"), QDialogButtonBox::ActionRole);
    buttons->addButton(QDialogButtonBox::Close);
    connect(set, &QPushButton::clicked, this, &CScheduleDlg::onSet);
    connect(m_remove, &QPushButton::clicked, this, &CScheduleDlg::onRemove);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Runs only after m_remove exists, since refresh enables or disables it.
    refresh();
}

QString CScheduleDlg::currentText() const
{
    return m_current->text();
}

void CScheduleDlg::refresh()
{
    zv::TrackScheduleEntry entry;
    // Find reports whether the project has a schedule; entry is read only in that case.
    const bool scheduled = zv::CTrackSchedule().Find(m_project, &entry);
    m_current->setText(
        scheduled ? QStringLiteral("Tracked %1").arg(entry.when) : QStringLiteral("Not scheduled"));
    m_remove->setEnabled(scheduled);
    zv::TrackWhen when;
    if (scheduled) {
        zv::TrackWhen parsed;
        const QString calendar = entry.when;
        // The stored text is split on spaces: the last word is the time, and a first word "weekly"
        // makes the second word the day. For "daily 06:30" the time becomes 06:30 and daily is
        // checked.
        const QStringList words = calendar.split(QLatin1Char(' '));
        // value() returns an empty string for an index out of range, so an empty entry cannot
        // index past the list. A time that does not parse leaves the time edit unchanged.
        if (zv::TrackWhen::ParseTime(words.value(words.size() - 1), &parsed))
            m_time->setTime(QTime(parsed.hour, parsed.minute));
        if (words.value(0) == QLatin1String("weekly")) {
            m_weekly->setChecked(true);
            const int day = zv::TrackWhen::ParseDay(words.value(1));
            // A parsed day of 0 or less counts as unknown and leaves the day box as it was.
            if (day > 0)
                m_day->setCurrentIndex(day - 1);
        } else {
            m_daily->setChecked(true);
        }
    }
}

bool CScheduleDlg::setSchedule(QString *message)
{
    message->clear();
    // Nothing is scheduled unless the command-line program exists and is executable.
    if (!QFileInfo(m_cliProgram).isExecutable()) {
        *message = QStringLiteral("%1 is not there; schedules need the command-line program "
                                  "beside the desktop program.")
                       .arg(m_cliProgram);
        return false;
    }
    // Only the weekly choice sets kind and day; otherwise TrackWhen's own defaults stand.
    zv::TrackWhen when;
    when.hour = m_time->time().hour();
    when.minute = m_time->time().minute();
    if (m_weekly->isChecked()) {
        when.kind = zv::TrackWhen::Kind::Weekly;
        // Combo index 0..6 becomes day 1..7.
        when.day = m_day->currentIndex() + 1;
    }
    // Both paths are compared as absolute paths, so relative and absolute spellings of the same
    // file match. The default file gives an empty path, so the schedule only carries a settings
    // file when a non-default one is in use.
    const QString settingsFile = QFileInfo(m_settings.FilePath()).absoluteFilePath()
            == QFileInfo(zv::CSettingsStore::DefaultPath()).absoluteFilePath()
        ? QString()
        : m_settings.FilePath();
    const zv::TrackScheduleOutcome outcome = zv::SetTrackSchedule(
        zv::CTrackSchedule(), zv::CSystemctl(), m_project, when, m_cliProgram, settingsFile);
    // The view is refreshed whatever the outcome, so the label and the Remove button follow what
    // is stored now.
    refresh();
    // An error takes precedence. A success that comes with manual commands still returns true but
    // passes the commands on to the user.
    if (!outcome.ok)
        *message = outcome.error;
    else if (!outcome.manual.isEmpty())
        *message = ManualText(outcome.manual);
    return outcome.ok;
}

bool CScheduleDlg::removeSchedule(QString *message)
{
    message->clear();
    // Handles the outcome the same way as setSchedule.
    const zv::TrackScheduleOutcome outcome
        = zv::RemoveTrackSchedule(zv::CTrackSchedule(), zv::CSystemctl(), m_project);
    refresh();
    if (!outcome.ok)
        *message = outcome.error;
    else if (!outcome.manual.isEmpty())
        *message = ManualText(outcome.manual);
    return outcome.ok;
}

void CScheduleDlg::onSet()
{
    QString message;
    // The return value is not needed here, since any message, error or commands, is shown as
    // information.
    setSchedule(&message);
    if (!message.isEmpty())
        CPrompts::Show(this, message, QMessageBox::Information);
}

void CScheduleDlg::onRemove()
{
    QString message;
    removeSchedule(&message);
    if (!message.isEmpty())
        CPrompts::Show(this, message, QMessageBox::Information);
}

} // namespace zv
