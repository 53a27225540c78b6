/*
 * Writes and reads the two project-file headers as plain sequences of archive strings. Each Read
 * takes the fields back in exactly the order its Write put them down. The archive holds no field
 * names, so reordering, adding or dropping a string in one method but not in its partner shifts
 * every later field.
 */
#include "store/ProjectFile.h"

#include "data/ArchiveReader.h"
#include "data/ArchiveWriter.h"

namespace zv {

void CFrameworkHeader::Write(CArchiveWriter &archive) const
{
    archive.WriteString(formatTag);
    archive.WriteString(dataDirectory);
    archive.WriteString(projectName);
    archive.WriteString(reserved);
}

void CFrameworkHeader::Read(CArchiveReader &archive)
{
    formatTag = archive.ReadString();
    dataDirectory = archive.ReadString();
    projectName = archive.ReadString();
    reserved = archive.ReadString();
}

void CKovitaHeader::Write(CArchiveWriter &archive) const
{
    archive.WriteString(formatTag);
    archive.WriteString(dataDirectory);
    archive.WriteString(reserved1);
    archive.WriteString(reserved2);
    archive.WriteString(marketRegion);
    archive.WriteString(language);
}

void CKovitaHeader::Read(CArchiveReader &archive)
{
    formatTag = archive.ReadString();
    dataDirectory = archive.ReadString();
    reserved1 = archive.ReadString();
    reserved2 = archive.ReadString();
    marketRegion = archive.ReadString();
    language = archive.ReadString();
}

} // namespace zv
