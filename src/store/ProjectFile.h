// CKovitaHeader: the header of a competition project file.
// CFrameworkHeader: the header the plain project document writes (one without tables of its own).

#pragma once

#include <QString>

namespace zv {

class CArchiveReader;
class CArchiveWriter;

// The header of a project file written by the framework document: four archive strings.
struct CFrameworkHeader
{
    static QString FormatTag() { return QStringLiteral("TSPF.V.FF.01"); }

    QString formatTag = FormatTag();
    QString dataDirectory; // the data store at the time of saving; ignored on reading
    QString projectName;
    QString reserved;

    void Write(CArchiveWriter &archive) const;
    // Throws CArchiveError when a string cannot be read.
    void Read(CArchiveReader &archive);
};

// The header of a project file of the product document: six archive strings and nothing else
// in the file. The format tag is stored but never compared, so any file whose six strings read
// is accepted.
struct CKovitaHeader
{
    static QString FormatTag() { return QStringLiteral("KOVITA.V.FF.01"); }

    QString formatTag = FormatTag();
    QString dataDirectory; // the data store at the time of saving; ignored on reading
    QString reserved1;
    QString reserved2;
    QString marketRegion;
    QString language;

    void Write(CArchiveWriter &archive) const;
    // Throws CArchiveError when a string cannot be read.
    void Read(CArchiveReader &archive);
};

} // namespace zv
