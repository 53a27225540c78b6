/*
 * Carries a project document through new, open, save and save-as, using an injectable settings
 * store and question interface. Each operation that reads or writes a project first claims its
 * folder's lock with ClaimProject and then does its file work. Only after that does AdoptClaim
 * make the claim the document's own, so a failure leaves the previous lock, name and path in
 * place. Writes go through WriteProject, which puts the data files and then the header file into
 * one CPendingFiles and commits them with CommitAll. The data-file hooks at the end succeed
 * without touching any file.
 */
#include "store/TesselDoc.h"

#include "data/ArchiveReader.h"
#include "data/ArchiveWriter.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsTable.h"
#include "store/PendingFiles.h"
#include "store/ProjectFile.h"
#include "store/ProjectLock.h"
#include "store/ProjectNames.h"
#include "store/ProjectStore.h"
#include "store/RecentFileList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zv {

CTesselDoc::CTesselDoc() = default;

CTesselDoc::~CTesselDoc() = default;

void CTesselDoc::SetSettingsStore(CSettingsStore *settings)
{
    m_settings = settings;
}

CSettingsStore &CTesselDoc::Settings() const
{
    // Without an injected store, the application settings are used. Calling SetSettingsStore first
    // redirects every later path and recent-file lookup.
    return m_settings ? *m_settings : AppSettings();
}

void CTesselDoc::SetUserQuestions(IUserQuestions *questions)
{
    m_questions = questions;
}

IUserQuestions &CTesselDoc::Questions() const
{
    if (m_questions)
        return *m_questions;
    return m_noQuestions;
}

QString CTesselDoc::GetProjectName() const
{
    return m_projectName.isEmpty() ? UntitledName() : m_projectName;
}

// A new CProjectStore is built on each call, so each call reads the data-directory setting anew.
CProjectStore CTesselDoc::Store() const
{
    return CProjectStore(Settings());
}

QString CTesselDoc::GetDataDirectory() const
{
    return Store().GetDataDirectory();
}

QString CTesselDoc::BuildProjectPath(
    const QString &name, const QString &location, bool noFolders) const
{
    return Store().BuildProjectPath(name, location, noFolders);
}

void CTesselDoc::ListProjects(QStringList &projects) const
{
    projects = Store().ListProjects(m_projectName);
}

QString CTesselDoc::CurrentProjectPath() const
{
    // Without a stored path, the path is derived from the name without creating folders. An empty
    // name fails IsSafeProjectName and gives an empty path.
    if (!m_pathName.isEmpty())
        return m_pathName;
    return BuildProjectPath(m_projectName, QString(), true);
}

void CTesselDoc::SetPathName(const QString &path)
{
    m_pathName = path;
    // Each path set here also moves to the front of the recent files.
    CRecentFileList(Settings()).Add(path);
}

bool CTesselDoc::Fail(const QString &message, const QString &detail)
{
    // The message and the detail are joined by a newline: "project P is in use" alone, or the
    // message followed by a path and its error.
    m_lastError = detail.isEmpty() ? message : message + QLatin1Char('\n') + detail;
    Questions().ShowMessage(m_lastError);
    return false;
}

void CTesselDoc::SetProjectLocking(bool on)
{
    m_locking = on;
    // Turning locking off releases a held lock at once.
    if (!on)
        ReleaseProjectLock();
}

void CTesselDoc::ReleaseProjectLock()
{
    m_lock.reset();
}

void CTesselDoc::AdoptProjectLock(std::unique_ptr<CProjectLock> lock)
{
    m_locking = true;
    m_lock = std::move(lock);
}

bool CTesselDoc::WritesReadOnlyFolder(const QString &path) const
{
    return IsReadOnly() && SameProjectFolder(ProjectFolderOf(path), m_readOnlyFolder);
}

bool CTesselDoc::ClaimProject(const QString &path, bool readOnlyAllowed,
    std::unique_ptr<CProjectLock> &claimed, bool *readOnly)
{
    claimed.reset();
    if (readOnly)
        *readOnly = false;
    // The path is made absolute first, so a relative path still yields a folder to lock.
    const QString folder = ProjectFolderOf(QFileInfo(path).absoluteFilePath());
    if (!m_locking || folder.isEmpty())
        return true;
    // The document already holds this folder's lock. claimed stays empty, and AdoptClaim then
    // keeps m_lock.
    if (m_lock && SameProjectFolder(m_lock->Folder(), folder))
        return true;
    auto lock = std::make_unique<CProjectLock>(folder);
    if (lock->TryLock()) {
        claimed = std::move(lock);
        return true;
    }
    const QString name = ProjectNameFromPath(path);
    // Read-only is offered only when the caller allows it and also gave a place to report it.
    switch (Questions().AnswerProjectInUse(name, *lock, readOnlyAllowed && readOnly)) {
    case IUserQuestions::InUseAnswer::Locked:
        // A "Locked" answer counts only if the lock is really held now, for example after the
        // question waited for it.
        if (lock->IsLocked()) {
            claimed = std::move(lock);
            return true;
        }
        break;
    case IUserQuestions::InUseAnswer::ReadOnly:
        if (readOnlyAllowed && readOnly) {
            *readOnly = true;
            return true;
        }
        break;
    case IUserQuestions::InUseAnswer::Cancel:
        break;
    }
    // Cancel, and any answer whose condition failed, ends here as a refusal.
    return Fail(CProjectLock::InUseMessage(name), QString());
}

void CTesselDoc::AdoptClaim(
    const QString &path, std::unique_ptr<CProjectLock> &claimed, bool readOnly)
{
    if (!m_locking)
        return;
    // A read-only open gives up any held lock and remembers the folder, so later saves into it are
    // refused.
    if (readOnly) {
        m_lock.reset();
        m_readOnlyFolder = ProjectFolderOf(QFileInfo(path).absoluteFilePath());
        return;
    }
    // An empty claim means the held lock already covers this folder, so it stays.
    if (claimed)
        m_lock = std::move(claimed); // the lock of the previous project goes
    m_readOnlyFolder.clear();
}

bool CTesselDoc::NewProject(const QString &typedName, const QString &location)
{
    m_lastError.clear();
    if (!IsSafeProjectName(typedName))
        return Fail(InvalidNameMessage(), typedName);
    // Replacing an existing project writes into its folder, whatever case the name was typed in.
    const QString name = Store().ExistingSpelling(typedName, location);
    if (HasProjectName()) {
        const QString newPath = BuildProjectPath(name, location);
        if (SameProjectPath(CurrentProjectPath(), newPath))
            return Fail(DifferentNameMessage(), QString());
    }
    // Unsaved changes are offered for saving whether or not the open project has a name.
    if (!SaveModified()) {
        m_lastError = QStringLiteral("Cancelled.");
        return false;
    }

    // The folder is computed without creating it, so that it can be removed after a failure only
    // if this call created it.
    const QString folder = ProjectFolderOf(BuildProjectPath(name, location, true));
    const bool folderExisted = !folder.isEmpty() && QFileInfo(folder).isDir();
    const QString path = BuildProjectPath(name, location);
    if (path.isEmpty())
        return Fail(InvalidNameMessage(), name);
    // The empty project is written before the document changes, so that a failure leaves the
    // document, its name and the recent files as they were.
    std::unique_ptr<CProjectLock> claimed;
    if (!ClaimProject(path, false, claimed)) {
        if (!folderExisted)
            QDir().rmdir(folder); // only when empty
        return false;
    }
    const QString oldName = m_projectName;
    // Set before the write because SerializeHeader writes m_projectName into the header.
    m_projectName = name; // the framework header carries it
    if (!WriteProject(path, true)) {
        m_projectName = oldName;
        claimed.reset(); // its lock file goes with it
        if (!folderExisted)
            QDir().rmdir(folder); // only when empty
        return false;
    }
    AdoptClaim(path, claimed, false);
    // Old data is cleared only after the new project exists on disk.
    ResetData();
    SetPathName(path);
    m_title = name;
    SetModifiedFlag(false);
    OnProjectSaved(path);
    OnProjectChanged();
    return true;
}

bool CTesselDoc::SaveProjectAs(const QString &typedName, const QString &location)
{
    m_lastError.clear();
    if (!IsSafeProjectName(typedName))
        return Fail(InvalidNameMessage(), typedName);
    const QString name = Store().ExistingSpelling(typedName, location);
    const QString newPath = BuildProjectPath(name, location);
    if (newPath.isEmpty())
        return Fail(InvalidNameMessage(), name);
    // An untitled document has no old path, so no data files are copied.
    const QString oldPath = HasProjectName() ? CurrentProjectPath() : QString();
    // The same project under the same path needs no save and counts as success.
    if (!oldPath.isEmpty() && SameProjectPath(oldPath, newPath))
        return true;

    const QString oldName = m_projectName;
    const QString oldPathName = m_pathName;
    const QString oldTitle = m_title;
    // The new name and path are set before the save because the header takes m_projectName.
    m_projectName = name;
    m_pathName = newPath;
    m_title = name;
    if (!OnSaveDocument(newPath)) {
        // The document stays the project it was.
        m_projectName = oldName;
        m_pathName = oldPathName;
        m_title = oldTitle;
        return false;
    }
    SetPathName(newPath);
    // Copying runs after the save, so on a copy failure the document already carries the new name
    // and path.
    if (!oldPath.isEmpty() && !CopyDataFiles(oldPath, newPath)) {
        OnProjectChanged();
        return Fail(ErrorSavingMessage(), m_saveError);
    }
    OnProjectChanged();
    return true;
}

bool CTesselDoc::OpenProject(const QString &name)
{
    m_lastError.clear();
    // noFolders keeps an open of a missing project from creating its folder.
    const QString path = BuildProjectPath(Store().ExistingSpelling(name), QString(), true);
    if (path.isEmpty())
        return Fail(InvalidNameMessage(), name);
    return OpenDocumentFile(path);
}

bool CTesselDoc::OpenDocumentFile(const QString &path)
{
    m_lastError.clear();
    // Opening the file that is already open does not reload it. A read-only document is reloaded,
    // which retries the lock. This comparison is case-sensitive, unlike SameProjectPath.
    if (!m_pathName.isEmpty() && !IsReadOnly()
        && QFileInfo(m_pathName).absoluteFilePath() == QFileInfo(path).absoluteFilePath()) {
        OnProjectChanged();
        return true;
    }
    if (!SaveModified()) {
        m_lastError = QStringLiteral("Cancelled.");
        return false;
    }
    return OnOpenDocument(path);
}

bool CTesselDoc::OnOpenDocument(const QString &path)
{
    m_lastError.clear();
    QString refused;
    if (!CheckProjectFile(path, &refused))
        return Fail(FailedToOpenMessage(), refused);
    // The lock comes first, so that what is read is what the previous writer left.
    std::unique_ptr<CProjectLock> claimed;
    bool readOnly = false;
    if (!ClaimProject(path, true, claimed, &readOnly))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Fail(FailedToOpenMessage(),
            QStringLiteral("Cannot open %1: %2").arg(path, file.errorString()));
    try {
        CArchiveReader archive(&file);
        // A read error returns before AdoptClaim. The new lock is released with `claimed`, and the
        // document keeps its state.
        SerializeHeader(archive);
    } catch (const CArchiveError &error) {
        return Fail(FailedToOpenMessage(), path + QStringLiteral(": ") + error.Message());
    }
    file.close();

    AdoptClaim(path, claimed, readOnly);
    m_loadProblems.clear();
    // m_loadProblems is cleared first, so the message below lists only this open's problems.
    LoadDataFiles(QFileInfo(path).absoluteFilePath());
    // The name comes from the file name, which replaces the name just read from the header.
    m_projectName = ProjectNameFromPath(path);
    SetPathName(QFileInfo(path).absoluteFilePath());
    m_title = m_projectName;
    Settings().SetText(section::Settings, key::CurrentProject, GetProjectName());
    SetModifiedFlag(false);
    OnProjectChanged();
    if (!m_loadProblems.isEmpty()) {
        m_lastError = m_loadProblems.join(QLatin1Char('\n'));
        Questions().ShowMessage(QStringLiteral("Some data of the project could not be read "
                                               "and is left empty:\n")
            + m_lastError);
    }
    return true;
}

bool CTesselDoc::OnSaveDocument(const QString &path)
{
    // Saving into a folder opened read-only is refused before any lock is tried.
    if (WritesReadOnlyFolder(path))
        return Fail(ReadOnlyMessage(ProjectNameFromPath(path)), QString());
    std::unique_ptr<CProjectLock> claimed;
    if (!ClaimProject(path, false, claimed))
        return false;
    if (!WriteProject(path, false))
        return false;
    AdoptClaim(path, claimed, false);
    SetModifiedFlag(false);
    return true;
}

bool CTesselDoc::WriteProject(const QString &path, bool empty)
{
    m_saveError.clear();
    CPendingFiles files;
    // A new project writes empty data files. A save writes the current data.
    const bool dataWritten = empty ? SaveEmptyDataFiles(path, files) : SaveDataFiles(path, files);
    if (!dataWritten)
        return Fail(FailedToSaveMessage(), m_saveError);
    // The project file goes last, so that it is moved into place after its data files.
    QString error;
    QIODevice *device = files.Add(path, &error);
    if (!device)
        return Fail(FailedToSaveMessage(), error);
    CArchiveWriter archive(device);
    SerializeHeader(archive);
    if (!archive.Finish())
        return Fail(FailedToSaveMessage(),
            QStringLiteral("Cannot write %1: %2").arg(path, archive.ErrorString()));
    if (!files.CommitAll(&error))
        return Fail(FailedToSaveMessage(), error);
    return true;
}

bool CTesselDoc::DoFileSave()
{
    m_lastError.clear();
    const QFileInfo info(m_pathName);
    // A missing, non-regular or unwritable file turns the save into a save-as.
    if (m_pathName.isEmpty() || !info.exists() || !info.isFile() || !info.isWritable())
        return RunSaveAs();
    return OnSaveDocument(m_pathName);
}

bool CTesselDoc::RunSaveAs()
{
    QStringList projects;
    ListProjects(projects);
    QString name = m_projectName;
    if (!Questions().AskProjectName(projects, name)) {
        m_lastError = QStringLiteral("Cancelled.");
        return false;
    }
    name = CleanProjectName(name);
    if (name.isEmpty())
        return Fail(InvalidNameMessage(), QString());
    // The same name in another case rewrites the project at its built path instead of creating a
    // new project.
    if (HasProjectName() && name.compare(m_projectName, Qt::CaseInsensitive) == 0) {
        // The project's own file is missing or read-only: write it again where it belongs.
        const QString path = BuildProjectPath(name);
        if (path.isEmpty())
            return Fail(InvalidNameMessage(), name);
        if (!OnSaveDocument(path))
            return false;
        SetPathName(path);
        OnProjectChanged();
        return true;
    }
    // Any other name becomes a save-as into the data store.
    return SaveProjectAs(name, GetDataDirectory());
}

bool CTesselDoc::SaveModified()
{
    if (!IsModified())
        return true;
    switch (Questions().AskSaveChanges(SaveChangesQuestion(GetTitle()))) {
    case IUserQuestions::Answer::Yes:
        return DoFileSave();
    case IUserQuestions::Answer::No:
        // "No" clears the modified flag, so the same changes are not offered again.
        SetModifiedFlag(false);
        return true;
    case IUserQuestions::Answer::Cancel:
        break;
    }
    return false;
}

bool CTesselDoc::OnProjectSaved(const QString &)
{
    return true;
}

bool CTesselDoc::CopyDataFiles(const QString &, const QString &)
{
    return true;
}

// By default, loading only empties the data.
bool CTesselDoc::LoadDataFiles(const QString &)
{
    return ResetData();
}

bool CTesselDoc::SaveDataFiles(const QString &, CPendingFiles &)
{
    return true;
}

bool CTesselDoc::SaveEmptyDataFiles(const QString &, CPendingFiles &)
{
    return true;
}

bool CTesselDoc::ResetData()
{
    return true;
}

void CTesselDoc::SerializeHeader(CArchiveWriter &archive)
{
    CFrameworkHeader header;
    header.dataDirectory = GetDataDirectory();
    header.projectName = m_projectName;
    header.reserved = m_reserved;
    header.Write(archive);
    // m_formatTag records the tag that was written.
    m_formatTag = header.formatTag;
}

void CTesselDoc::SerializeHeader(CArchiveReader &archive)
{
    CFrameworkHeader header;
    header.Read(archive);
    // The tag that was read is stored without being compared.
    m_formatTag = header.formatTag;
    m_projectName = header.projectName;
    m_reserved = header.reserved;
}

void CTesselDoc::OnProjectChanged() { }

} // namespace zv
