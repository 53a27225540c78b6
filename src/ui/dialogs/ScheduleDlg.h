#pragma once

// "Schedule...": sets, shows and removes the tracking schedule of the open project (systemd
// user units that run `zentravox-cli track run`), through the same core code as the command
// line's `schedule` commands.

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTimeEdit;

namespace zv {

class CSettingsStore;

class CScheduleDlg : public QDialog
{
    Q_OBJECT
public:
    // `cliProgram`: the zentravox-cli the units run.
    CScheduleDlg(const QString &projectName, const QString &cliProgram,
        zv::CSettingsStore &settings, QWidget *parent = nullptr);

    // The text that says the current schedule ("Tracked daily 06:30", "Not scheduled").
    QString currentText() const;

    // The buttons' work, callable without clicking (tests): true when done; the message for the
    // user (commands to run, an error) goes to `message`.
    bool setSchedule(QString *message);
    bool removeSchedule(QString *message);

    QRadioButton *dailyButton() const { return m_daily; }
    QRadioButton *weeklyButton() const { return m_weekly; }
    QComboBox *dayBox() const { return m_day; }
    QTimeEdit *timeEdit() const { return m_time; }

private:
    void refresh();
    void onSet();
    void onRemove();

    QString m_project;
    QString m_cliProgram;
    zv::CSettingsStore &m_settings;
    QLabel *m_current = nullptr;
    QRadioButton *m_daily = nullptr;
    QRadioButton *m_weekly = nullptr;
    QComboBox *m_day = nullptr;
    QTimeEdit *m_time = nullptr;
    QPushButton *m_remove = nullptr;
};

} // namespace zv
