// The shared body of the rank-list fuzz targets: the input as a downloaded list file, read line
// by line through the list's reader, with the readers' promises checked.

#pragma once

#include "visibility/ListInput.h"
#include "visibility/ListLineReaders.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <unistd.h>

namespace zvfuzz {

// The scratch file that holds the current input.
inline const QString &ScratchPath()
{
    static const QString path
        = QStringLiteral("/tmp/zv_list_fuzz_%1.input").arg(static_cast<qint64>(::getpid()));
    return path;
}

// Writes the input to a scratch file (the reader reads files: plain, gzip or zip) and reads it
// as `list`. An entry must carry a host name as the store keeps it and positive ranks.
inline void ReadAsList(zv::VisibilityList list, const uint8_t *data, size_t size)
{
    const QString &path = ScratchPath();
    std::FILE *file = std::fopen(path.toLocal8Bit().constData(), "wb");
    if (!file)
        return;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    zv::CListInput input;
    if (!input.Open(path))
        return;
    std::string_view line;
    qint64 number = 0;
    zv::ListEntry entry;
    while (input.NextLine(line)) {
        if (line.size() > zv::CListInput::kMaxLineBytes)
            __builtin_trap();
        const zv::ListLineResult result = zv::ReadListLine(list, line, ++number, entry);
        if (result.kind != zv::ListLineKind::Entry)
            continue;
        std::string normalised;
        if (!zv::NormalizeListHost(entry.host, normalised) || normalised != entry.host
            || entry.host.size() > zv::kMaxListHostLength)
            __builtin_trap();
        if (entry.figures[0] == 0)
            __builtin_trap();
    }
}

} // namespace zvfuzz
