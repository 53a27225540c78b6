// CTesselDoc: the project-file side of a document: new, open, save, save as, names.

#pragma once

#include "store/UserQuestions.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace zv {

class CArchiveReader;
class CProjectLock;
class CArchiveWriter;
class CPendingFiles;
class CProjectStore;
class CSettingsStore;

// The project side of a document: its project name, project file and title, and the project
// commands New, Open, Save and Save As on the data store of CProjectStore.
//
// A project file starts with a header (SerializeHeader); the document's tables go to data files
// beside it (SaveDataFiles / LoadDataFiles). A save writes every file aside and moves them into
// place together once all are complete, so a save that fails leaves the project on disk as it
// was. Project files that are symbolic links or not regular files are neither read nor written.
// Opening reads the header before anything of the open project is touched, so a file that
// cannot be read leaves the document as it was.
//
// The project name is empty until a project is created, saved under a name or opened; an
// opened project takes its name from its project file's name.
//
// With project locking on (SetProjectLocking), the document holds the lock of the project it
// writes (CProjectLock) from before it reads the project until it closes or moves on to another
// one; a project that another process holds is waited for, opened read-only or given up, as
// IUserQuestions::AnswerProjectInUse says. A project opened read-only is never written again by
// this document (Save As to another project is).
//
// Questions and messages go to IUserQuestions (by default nobody answers: changes are never
// dropped silently and messages are only kept). Main thread only.
class CTesselDoc
{
public:
    CTesselDoc();
    virtual ~CTesselDoc();

    CTesselDoc(const CTesselDoc &) = delete;
    CTesselDoc &operator=(const CTesselDoc &) = delete;

    // The settings store read for the data store, "Current project" and the recent files;
    // nullptr stands for AppSettings(). The store must outlive the document.
    void SetSettingsStore(CSettingsStore *settings);
    CSettingsStore &Settings() const;
    // Who answers the questions; nullptr stands for nobody. It must outlive the document.
    void SetUserQuestions(IUserQuestions *questions);
    IUserQuestions &Questions() const;

    // Messages of the project commands.
    static QString UntitledName() { return QStringLiteral("Untitled"); }
    static QString DifferentNameMessage()
    {
        return QStringLiteral(
            "Please specify a name that is different from the currently loaded project name.");
    }
    static QString InvalidNameMessage() { return QStringLiteral("Invalid or empty project name"); }
    static QString ErrorSavingMessage() { return QStringLiteral("Error saving file."); }
    static QString FailedToOpenMessage() { return QStringLiteral("Failed to open document."); }
    static QString FailedToSaveMessage() { return QStringLiteral("Failed to save document."); }
    static QString ReadOnlyMessage(const QString &name)
    {
        return QStringLiteral("The project %1 was opened read-only while another process was "
                              "writing it; open it again to change it, or save it under another "
                              "name.")
            .arg(name);
    }
    static QString SaveChangesQuestion(const QString &title)
    {
        return QStringLiteral("Save changes to %1?").arg(title);
    }

    // The project name, or "Untitled" when there is none.
    QString GetProjectName() const;
    bool HasProjectName() const { return !m_projectName.isEmpty(); }
    // The project file the document was read from or last saved to; empty when none.
    const QString &GetPathName() const { return m_pathName; }
    const QString &GetTitle() const { return m_title; }
    // The format tag read from the last project file or just written.
    const QString &GetFormatTag() const { return m_formatTag; }

    // The data store (CProjectStore) with this document's settings.
    QString GetDataDirectory() const;
    QString BuildProjectPath(
        const QString &name, const QString &location = QString(), bool noFolders = false) const;
    // The existing projects other than the open one.
    void ListProjects(QStringList &projects) const;

    // New project: after the save question for the open project's changes, writes an empty
    // project `name` in `location` (the data store when empty), then empties the document and
    // makes it that project. False, with a message, for an unusable name, for the open project's
    // own name, or when the project cannot be written (the document, its name and the recent
    // files are then as they were); false without one when the user cancels. Names match
    // existing projects without regard to case: a project is replaced in its own folder.
    bool NewProject(const QString &name, const QString &location = QString());
    // Save As: writes the document as the project `name` and carries the old project's other
    // files over (CopyDataFiles). Nothing happens for the open project's own name. False, with
    // a message, when the name is unusable or something cannot be written; when the project
    // itself cannot be written, the document keeps its name, path and place in the recent files.
    bool SaveProjectAs(const QString &name, const QString &location = QString());
    // Open project: the project `name` of the data store, after the save question.
    bool OpenProject(const QString &name);
    // Opens a project file after the save question; the open project's own file is not read
    // again unless it was opened read-only.
    bool OpenDocumentFile(const QString &path);
    // Reads a project file into the document (no question). False, with a message, when the
    // file or its header cannot be read; the document is then unchanged.
    bool OnOpenDocument(const QString &path);
    // Writes the project file and the data files to `path` and marks the document unmodified.
    // False, with a message, when something cannot be written.
    bool OnSaveDocument(const QString &path);
    // Save: to the project file, or through Save As when there is none (or it is missing or
    // read-only).
    bool DoFileSave();
    // The save-modified question: Yes saves, No drops the changes (the document then counts as
    // unmodified), Cancel gives false.
    bool SaveModified();

    // Whether the document takes the lock of every project it reads or writes (off by default:
    // documents of one process that only look at projects need none).
    void SetProjectLocking(bool on);
    bool ProjectLocking() const { return m_locking; }
    // The project was opened without its lock: nothing is written to its folder.
    bool IsReadOnly() const { return !m_readOnlyFolder.isEmpty(); }
    // The lock this document holds, or nullptr.
    const CProjectLock *ProjectLock() const { return m_lock.get(); }
    // Gives the project's lock up (the document must not write the project afterwards).
    void ReleaseProjectLock();
    // Takes over a lock taken beforehand (a writer that must hold the project's folder before
    // it knows whether to open or create the project); turns locking on.
    void AdoptProjectLock(std::unique_ptr<CProjectLock> lock);

    // The detail of the last failed command, for the command line.
    const QString &LastError() const { return m_lastError; }

    // Overridables.
    // After a new project was written.
    virtual bool OnProjectSaved(const QString &projectFilePath);
    // Save As: carries data files over from the old project's folder to the new one.
    virtual bool CopyDataFiles(
        const QString &oldProjectFilePath, const QString &newProjectFilePath);
    // After the header was read: empties the document and reads its data files.
    virtual bool LoadDataFiles(const QString &projectFilePath);
    // Writes the data files aside into `files` (committed with the project file). False, with
    // SetSaveError, when a data file is refused or cannot be written.
    virtual bool SaveDataFiles(const QString &projectFilePath, CPendingFiles &files);
    // The same for an empty project (what ResetData leaves), for New project.
    virtual bool SaveEmptyDataFiles(const QString &projectFilePath, CPendingFiles &files);
    // Empties all project data.
    virtual bool ResetData();
    // The first part of every project file. Reading reads everything before it changes the
    // document, and throws CArchiveError for a header that cannot be read.
    virtual void SerializeHeader(CArchiveWriter &archive);
    virtual void SerializeHeader(CArchiveReader &archive);
    virtual bool IsModified() const = 0;
    virtual void SetModifiedFlag(bool modified = true) = 0;
    // The project, its name or its contents changed as a whole: tell the views.
    virtual void OnProjectChanged();

protected:
    void SetFormatTag(const QString &tag) { m_formatTag = tag; }
    void SetProjectName(const QString &name) { m_projectName = name; }
    // Problems met while reading data files; the open reports them.
    void AddLoadProblems(const QStringList &problems) { m_loadProblems += problems; }
    // The error of a failed SaveDataFiles.
    void SetSaveError(const QString &error) { m_saveError = error; }

private:
    CProjectStore Store() const;
    QString CurrentProjectPath() const;
    void SetPathName(const QString &path);
    // The project file and the data files (those of an empty project with `empty`), written
    // aside and moved into place together. False, with a message, when anything fails.
    bool WriteProject(const QString &path, bool empty);
    bool RunSaveAs();
    bool Fail(const QString &message, const QString &detail);
    // For writing or reading the project file `path`: true when locking is off or the document
    // holds the folder's lock already; otherwise the lock is taken into `claimed` (false, with
    // the in-use message, when the holder keeps it), or, when `readOnlyAllowed` and the user
    // chooses so, `readOnly` is set and no lock is taken.
    bool ClaimProject(const QString &path, bool readOnlyAllowed,
        std::unique_ptr<CProjectLock> &claimed, bool *readOnly = nullptr);
    // Makes `claimed` (when set) the document's lock for `path`'s project.
    void AdoptClaim(const QString &path, std::unique_ptr<CProjectLock> &claimed, bool readOnly);
    bool WritesReadOnlyFolder(const QString &path) const;

    CSettingsStore *m_settings = nullptr;
    IUserQuestions *m_questions = nullptr;
    mutable CNoUserQuestions m_noQuestions;
    QString m_projectName;
    QString m_reserved;
    QString m_formatTag;
    QString m_pathName;
    QString m_title = UntitledName();
    QString m_lastError;
    QString m_saveError;
    QStringList m_loadProblems;
    bool m_locking = false;
    std::unique_ptr<CProjectLock> m_lock;
    QString m_readOnlyFolder;
};

} // namespace zv
