// The project files of the document: the product header in the project file, and the data
// files beside it (store/DocumentFiles.h).

#include "app/KovitaDoc.h"

#include "store/DocumentFiles.h"
#include "store/ProjectFile.h"

namespace zv {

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
    if (zv::SaveDataFiles(m_searchResults, m_siteTable, projectFilePath, files, &error))
        return true;
    SetSaveError(error);
    return false;
}

bool CKovitaDoc::SaveEmptyDataFiles(const QString &projectFilePath, CPendingFiles &files)
{
    const CSearchResultTableData noResults;
    const CSitePopData noSites;
    QString error;
    if (zv::SaveDataFiles(noResults, noSites, projectFilePath, files, &error))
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

void CKovitaDoc::OnProjectChanged()
{
    UpdateAllViews();
}

} // namespace zv
