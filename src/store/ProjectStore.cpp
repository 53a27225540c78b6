/*
 * Maps project names to folders and files under the data-store directory, which is read from the
 * settings on each call. BuildProjectPath composes paths from names only after IsSafeProjectName
 * accepts them. ListProjects, ProjectExists and ExistingSpelling all rest on ProjectsIn, which
 * counts a folder as a project when it has a safe name and holds a regular file named after it
 * with ".zvx". The free functions split project file paths and compare them for the document.
 */
#include "store/ProjectStore.h"

#include "settings/SettingsStore.h"
#include "settings/SettingsTable.h"
#include "store/ProjectNames.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace zv {

namespace {

QString WithTrailingSlash(const QString &path)
{
    if (path.endsWith(QLatin1Char('/')))
        return path;
    return path + QLatin1Char('/');
}

QString ExpandHome(const QString &path)
{
    if (path == QLatin1String("~"))
        return QDir::homePath();
    // Only "~" alone or a leading "~/" is expanded. "~user/x" stays as it is and is later resolved
    // against the current working directory.
    if (path.startsWith(QLatin1String("~/")))
        return QDir::homePath() + path.mid(1);
    return path;
}

} // namespace

CProjectStore::CProjectStore(CSettingsStore &settings)
    : m_settings(settings)
{ }

QString CProjectStore::ProjectFileExtension()
{
    return QStringLiteral(".zvx");
}

QString CProjectStore::DefaultDataDirectory()
{
    // writableLocation returns an empty text when the platform has no documents folder, so the
    // home folder is used instead.
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        documents = QDir::homePath();
    return WithTrailingSlash(documents) + QStringLiteral("ZENTRAVOX Projects/");
}

QString CProjectStore::GetDataDirectory() const
{
    QString directory = m_settings.GetText(section::Settings, key::DataDirectory).trimmed();
    if (directory.isEmpty())
        directory = DefaultDataDirectory();
    // A relative setting resolves against the current working directory. For example, "~/Projects"
    // becomes the home path + "/Projects", and the return line then adds the trailing "/".
    directory = QDir::cleanPath(QDir(ExpandHome(directory)).absolutePath());
    QDir().mkpath(directory);
    return WithTrailingSlash(directory);
}

QString CProjectStore::BuildProjectPath(
    const QString &name, const QString &location, bool noFolders) const
{
    if (!IsSafeProjectName(name))
        return QString();
    const QString base = WithTrailingSlash(location.isEmpty() ? GetDataDirectory() : location);
    // For base "/d/" and name "x", the folder is "/d/x/". Its cleaned form "/d/x" has the parent
    // "/d", which equals the cleaned base, so the check passes.
    const QString folder = base + name + QLatin1Char('/');
    // The name rules keep the folder inside the location; make sure of it all the same.
    if (QFileInfo(QDir::cleanPath(folder)).dir().path() != QDir::cleanPath(base))
        return QString();
    // With noFolders set, callers such as an open or a lookup get the path without creating a
    // folder.
    if (!noFolders)
        QDir().mkpath(folder);
    return folder + name + ProjectFileExtension();
}

QStringList CProjectStore::ListProjects(const QString &openProjectName) const
{
    return ProjectsIn(GetDataDirectory(), openProjectName);
}

QString CProjectStore::ExistingSpelling(const QString &name, const QString &location) const
{
    if (!IsSafeProjectName(name))
        return name;
    // The exact spelling is tried first, so a direct hit skips listing the directory. Otherwise
    // the first listed project that matches without regard to case wins.
    const QString directory = location.isEmpty() ? GetDataDirectory() : WithTrailingSlash(location);
    if (QFileInfo(directory + name + QLatin1Char('/') + name + ProjectFileExtension()).isFile())
        return name;
    const QStringList projects = ProjectsIn(directory, QString());
    for (const QString &project : projects) {
        if (project.compare(name, Qt::CaseInsensitive) == 0)
            return project;
    }
    return name;
}

QStringList CProjectStore::ProjectsIn(const QString &directory, const QString &openProjectName)
{
    QDir store(directory);
    if (!store.exists())
        return {};
    // Hidden folders are listed too. Sorting ignores case, so "alpha" comes before "Beta".
    QStringList names = store.entryList(
        QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    QStringList projects;
    for (const QString &name : std::as_const(names)) {
        // An empty openProjectName leaves nothing out.
        if (!openProjectName.isEmpty() && name.compare(openProjectName, Qt::CaseInsensitive) == 0)
            continue;
        if (!IsSafeProjectName(name))
            continue;
        const QFileInfo projectFile(
            directory + name + QLatin1Char('/') + name + ProjectFileExtension());
        // exists() together with isFile() skips a folder that only holds a subfolder named like
        // the project file.
        if (projectFile.exists() && projectFile.isFile())
            projects.append(name);
    }
    return projects;
}

bool CProjectStore::ProjectExists(const QString &name, QString *storedName) const
{
    // Goes through ListProjects, so the lookup always searches the data store and reads the
    // directory anew on each call.
    const QStringList projects = ListProjects();
    for (const QString &project : projects) {
        if (project.compare(name, Qt::CaseInsensitive) == 0) {
            if (storedName)
                *storedName = project;
            return true;
        }
    }
    return false;
}

QString ProjectFolderOf(const QString &projectFilePath)
{
    // Splits at the last "/": "/d/p/p.zvx" gives "/d/p/", and "p.zvx" gives an empty text.
    const qsizetype slash = projectFilePath.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QString();
    return projectFilePath.left(slash + 1);
}

QString ProjectNameFromPath(const QString &projectFilePath)
{
    QString name = QFileInfo(projectFilePath).fileName();
    const QString extension = CProjectStore::ProjectFileExtension();
    // The extension is removed without regard to case, so "A.ZVX" gives "A". A name without the
    // extension comes back unchanged.
    if (name.endsWith(extension, Qt::CaseInsensitive))
        name.chop(extension.size());
    return name;
}

bool SameProjectPath(const QString &a, const QString &b)
{
    // Case is ignored even on case-sensitive file systems, so "/d/A/A.zvx" and "/d/a/a.zvx" count
    // as the same project. This fits the case folding of ExistingSpelling.
    return QDir::cleanPath(a).compare(QDir::cleanPath(b), Qt::CaseInsensitive) == 0;
}

} // namespace zv
