// CProjectStore: the data-store directory and the projects in it.

#pragma once

#include <QString>
#include <QStringList>

namespace zv {

class CSettingsStore;

// The data-store directory and the projects in it. A project named N lives in the folder
// data store + N + "/", and its project file is that folder + N + ".zvx"; the data files of the
// document lie beside it.
//
// The directory comes from "Settings", "Data Directory" and is read anew at every use, so a
// change takes effect for the next command.
class CProjectStore
{
public:
    explicit CProjectStore(CSettingsStore &settings);

    // ".zvx".
    static QString ProjectFileExtension();
    // The fixed folder under the user's documents folder used when no directory is set.
    static QString DefaultDataDirectory();

    // The data-store directory: the setting, or DefaultDataDirectory() when it is empty; as an
    // absolute path ending with "/". The directory is created when it does not exist.
    QString GetDataDirectory() const;

    // The project file of the project `name` in `location` (the data store when empty). The
    // project folder is created unless `noFolders` is set. Empty when the name is not a safe
    // project name (ProjectNames.h), so that no path can lead out of the location.
    QString BuildProjectPath(
        const QString &name, const QString &location = QString(), bool noFolders = false) const;

    // The names of the projects in the data store, sorted: every folder that holds its project
    // file (a regular file). `openProjectName` is left out (compared without regard to case).
    QStringList ListProjects(const QString &openProjectName = QString()) const;

    // True when ListProjects() would list `name` (compared without regard to case); the listed
    // spelling goes to `storedName`.
    bool ProjectExists(const QString &name, QString *storedName = nullptr) const;

    // The spelling under which a project `name` exists in `location` (the data store when empty),
    // compared without regard to case; `name` itself when there is none. Project names match
    // without regard to case, file names do not.
    QString ExistingSpelling(const QString &name, const QString &location = QString()) const;

private:
    static QStringList ProjectsIn(const QString &directory, const QString &openProjectName);

    CSettingsStore &m_settings;
};

// The folder of a project file path with a trailing "/", or an empty text when the path has no
// folder part.
QString ProjectFolderOf(const QString &projectFilePath);

// The project name that a project file path carries: its file name without ".zvx".
QString ProjectNameFromPath(const QString &projectFilePath);

// Paths compared the way the project commands compare them: without regard to case.
bool SameProjectPath(const QString &a, const QString &b);

} // namespace zv
