// CListFile: one imported list of the visibility store, memory-mapped and looked up by host;
// CListFileWriter writes one.

#pragma once

#include "visibility/VisibilityLists.h"

#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <array>
#include <cstdio>
#include <string_view>

namespace zv {

// The 64-bit hash that orders a list file's entries.
quint64 ListHostHash(std::string_view host);

// What a list file says about itself.
struct ListFileInfo
{
    VisibilityList list = VisibilityList::Tranco;
    quint64 rows = 0; // entries (each host once)
    quint64 skipped = 0; // lines of the source that could not be read
    QDateTime imported; // UTC
    QString source; // the file it was imported from
};

using ListFigures = std::array<quint32, kMaxListFigures>;

// One list file of the visibility store (the format is described in docs/visibility-store.md),
// mapped into memory: opening reads and checks its header only, so that it costs the same
// whatever the size of the list, and a lookup is a binary search over the mapped entries. The
// file is checked as hostile input: every offset and size against the file's size, every name
// reference against the names block.
class CListFile
{
public:
    CListFile() = default;
    ~CListFile();
    CListFile(const CListFile &) = delete;
    CListFile &operator=(const CListFile &) = delete;

    // Maps the file; false with `error` set when it is missing, not a list file or damaged.
    bool Open(const QString &path, QString *error = nullptr);
    bool IsOpen() const { return m_data != nullptr; }
    const ListFileInfo &Info() const { return m_info; }
    // The figures of `host` (a name as ListEntry holds it); false when the list has none.
    bool Find(std::string_view host, ListFigures &figures) const;
    // The file's identity when it was opened (device, inode, change time): a replaced list is a
    // different file.
    QString Identity() const { return m_identity; }

private:
    void Close();

    const unsigned char *m_data = nullptr;
    std::size_t m_size = 0;
    const unsigned char *m_records = nullptr;
    std::size_t m_recordSize = 0;
    int m_figureCount = 0;
    const unsigned char *m_names = nullptr;
    quint64 m_namesSize = 0;
    ListFileInfo m_info;
    QString m_identity;
};

// Writes a list file: Begin, then the entries in ascending (hash, host) order, then Finish,
// which writes the names and the header and flushes the file to the disk (fsync). The file is
// a temporary one that the caller renames into place.
class CListFileWriter
{
public:
    CListFileWriter() = default;
    ~CListFileWriter();
    CListFileWriter(const CListFileWriter &) = delete;
    CListFileWriter &operator=(const CListFileWriter &) = delete;

    // `path` is the file to write, `namesPath` a scratch file for the names.
    bool Begin(const QString &path, const QString &namesPath, VisibilityList list,
        const QString &source, QString *error);
    bool Add(quint64 hash, std::string_view host, const quint32 *figures);
    bool Finish(quint64 skipped, const QDateTime &imported, QString *error);
    quint64 Rows() const { return m_rows; }

private:
    bool Fail(QString *error, const QString &message);

    std::FILE *m_file = nullptr;
    std::FILE *m_names = nullptr;
    QString m_path;
    QString m_namesPath;
    VisibilityList m_list = VisibilityList::Tranco;
    QByteArray m_source;
    quint64 m_recordsOffset = 0;
    std::size_t m_recordSize = 0;
    int m_figureCount = 0;
    quint64 m_rows = 0;
    quint64 m_namesSize = 0;
    bool m_failed = false;
};

} // namespace zv
