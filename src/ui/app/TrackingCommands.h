#pragma once

// The tracking commands of the main window: "Schedule..." (the project's tracking schedule) and
// "Open Change Report" (the latest report of a tracking run), and the status text that names
// the last tracking run when a project is opened.

#include <QObject>
#include <QString>

class QWidget;

namespace zv {

class CCommandRegistry;
class CKovitaDoc;
class CSettingsStore;

namespace trackcmd {
constexpr int Schedule = 32950;
constexpr int OpenChangeReport = 32951;
} // namespace trackcmd

void RegisterTrackingCommands(CCommandRegistry &registry);

class CTrackingCommands : public QObject
{
    Q_OBJECT
public:
    CTrackingCommands(QWidget *window, zv::CKovitaDoc &document, zv::CSettingsStore &settings);

    // The project has a folder (schedules and reports belong to saved projects).
    bool hasProject() const;
    bool hasChangeReport() const;
    void schedule();
    void openChangeReport();

    // When the open project is another one than at the last call: the text for the status bar
    // (projectStatusText()); otherwise empty and false.
    bool projectChanged(QString *statusText);
    // What the status bar says of the open project: that it was opened read-only and "Last
    // tracked ...: N changes", or empty when neither applies.
    QString projectStatusText() const;

    // zentravox-cli beside the program.
    static QString CliProgram();

private:
    QString projectFolder() const;

    QWidget *m_window;
    zv::CKovitaDoc &m_document;
    zv::CSettingsStore &m_settings;
    QString m_lastPath;
};

} // namespace zv
