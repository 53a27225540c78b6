// CListImporter: imports a downloaded rank list into the visibility store, streaming, in bounded
// memory, replacing the old list at once.

#pragma once

#include "visibility/VisibilityLists.h"

#include <QDateTime>
#include <QString>

#include <atomic>
#include <cstddef>
#include <functional>

namespace zv {

// What an import did.
struct ListImportResult
{
    bool ok = false;
    bool cancelled = false;
    QString error; // names the file and, where it applies, the line
    VisibilityList list = VisibilityList::Tranco;
    quint64 rows = 0; // entries stored (each host once)
    quint64 skipped = 0; // lines that could not be read
    QString file; // the source file, absolute
    QDateTime imported; // UTC
};

// Imports a downloaded list file (plain, gzip or zip, see CListInput) into `folder` as the
// list's file (ListFileName). The file is read once, line by line; its entries are sorted in
// chunks of at most `memoryBytes` that are written to scratch files beside the list and merged
// (an external sort), so memory stays bounded whatever the size of the list. The new list is
// written to a temporary file, flushed to the disk and renamed over the old one: until then the
// old list answers, and a failed, cancelled or killed import leaves it as it was.
//
// Refused, with the old list kept: a file that cannot be read or decompressed to its end, a
// first line that shows another kind of file (another header, an HTML page), a file without
// entries, and a file of which more than 1 % of the lines cannot be read. Other unreadable lines
// are skipped and counted. A host that appears again keeps its first line's figures.
class CListImporter
{
public:
    // Reports progress: a phase ("Reading", "Sorting", "Writing"), done and total of it.
    using Progress = std::function<void(const QString &phase, qint64 done, qint64 total)>;

    static constexpr std::size_t kDefaultMemoryBytes = 256 * 1024 * 1024;

    CListImporter(const QString &folder, VisibilityList list);

    void SetMemoryBytes(std::size_t bytes) { m_memoryBytes = bytes; }
    void SetProgress(Progress progress) { m_progress = std::move(progress); }
    // Checked as the import runs; when it becomes true the import stops and is cancelled.
    void SetCancelFlag(const std::atomic<bool> *cancel) { m_cancel = cancel; }

    ListImportResult Import(const QString &sourcePath);

    // Removes the scratch files of imports whose process has gone (killed half way).
    static void RemoveStaleScratchFiles(const QString &folder);

private:
    QString m_folder;
    VisibilityList m_list;
    std::size_t m_memoryBytes = kDefaultMemoryBytes;
    Progress m_progress;
    const std::atomic<bool> *m_cancel = nullptr;
};

} // namespace zv
