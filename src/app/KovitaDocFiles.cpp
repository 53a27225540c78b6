// The project files of the document: the product header in the project file, and the data
// files beside it (store/DocumentFiles.h).

#include "app/KovitaDoc.h"

#include "history/LookupRecords.h"
#include "store/DocumentFiles.h"
#include "store/PendingFiles.h"
#include "store/ProjectFile.h"
#include "store/ProjectStore.h"

#include <QIODevice>

namespace zv {

namespace {

// Writes the tracked sites into the set of files of a save.
bool AddTrackedSitesFile(
    const CTrackedSites &sites, const QString &folder, CPendingFiles &files, QString *error)
{
    QIODevice *device = files.Add(folder + CTrackedSites::FileName(), error);
    if (!device)
        return false;
    const QByteArray text = sites.ToText();
    if (device->write(text) != text.size()) {
        *error = QStringLiteral("Cannot write %1: %2")
                     .arg(folder + CTrackedSites::FileName(), device->errorString());
        return false;
    }
    return true;
}

} // namespace

void CKovitaDoc::SerializeHeader(CArchiveWriter &archive)
{
    CKovitaHeader header;
    header.dataDirectory = GetDataDirectory();
    header.marketRegion = m_marketRegion;
    header.language = m_language;
    header.Write(archive);
    SetFormatTag(header.formatTag);
}

void CKovitaDoc::SerializeHeader(CArchiveReader &archive)
{
    CKovitaHeader header;
    header.Read(archive);
    SetFormatTag(header.formatTag);
    m_marketRegion = header.marketRegion;
    m_language = header.language;
}

bool CKovitaDoc::SaveDataFiles(const QString &projectFilePath, CPendingFiles &files)
{
    QString error;
    const QString folder = ProjectFolderOf(projectFilePath);
    if (!zv::SaveDataFiles(m_searchResults, m_siteTable, projectFilePath, files, &error)
        || !AddTrackedSitesFile(m_trackedSites, folder, files, &error)) {
        SetSaveError(error);
        return false;
    }
    // The rank history is a database of its own, written as lookups come: a save to another
    // folder (Save As, or the first save of an untitled project) takes it along.
    History().MoveTo(folder);
    return true;
}

bool CKovitaDoc::SaveEmptyDataFiles(const QString &projectFilePath, CPendingFiles &files)
{
    const CSearchResultTableData noResults;
    const CSitePopData noSites;
    QString error;
    if (zv::SaveDataFiles(noResults, noSites, projectFilePath, files, &error)
        && AddTrackedSitesFile(CTrackedSites(), ProjectFolderOf(projectFilePath), files, &error))
        return true;
    SetSaveError(error);
    return false;
}

bool CKovitaDoc::LoadDataFiles(const QString &projectFilePath)
{
    ResetData();
    m_linkTable.Clear(true);
    m_linkTable.SetCurrentKey(QString());
    QStringList problems;
    const bool ok = zv::LoadDataFiles(m_searchResults, m_siteTable, projectFilePath, &problems);
    const QString folder = ProjectFolderOf(projectFilePath);
    if (!folder.isEmpty()) {
        QString error;
        if (!m_trackedSites.Load(folder, &error))
            problems.append(error);
        // A project saved before it had a history gets one, seeded from its stored pages.
        CProjectHistory &history = History();
        history.TakeProblems();
        history.Open(folder, [this] { return SeedLookupRecords(m_searchResults, m_marketRegion); });
        problems += history.TakeProblems();
    }
    RebuildCurrentKeyword();
    AddLoadProblems(problems);
    return ok;
}

bool CKovitaDoc::CopyDataFiles(const QString &oldProjectFilePath, const QString &newProjectFilePath)
{
    QString error;
    if (zv::CopyDataFiles(oldProjectFilePath, newProjectFilePath, &error))
        return true;
    SetSaveError(error);
    return false;
}

bool CKovitaDoc::OnProjectSaved(const QString &projectFilePath)
{
    const QString folder = ProjectFolderOf(projectFilePath);
    return folder.isEmpty() || History().StartEmpty(folder);
}

void CKovitaDoc::OnProjectChanged()
{
    UpdateAllViews();
}

} // namespace zv
