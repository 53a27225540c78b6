/*
 * Keeps one process-wide clipboard writer in a function-local static; InstallClipboardWriter
 * replaces it and PutTextOnClipboard calls it when one is set.
 */
#include "data/ClipboardText.h"

namespace zv {

namespace {
ClipboardWriter &InstalledWriter()
{
    static ClipboardWriter writer;
    return writer;
}
} // namespace

void InstallClipboardWriter(ClipboardWriter writer)
{
    InstalledWriter() = std::move(writer);
}

bool PutTextOnClipboard(const QString &text)
{
    const ClipboardWriter &writer = InstalledWriter();
    if (!writer)
        return false;
    writer(text);
    return true;
}

} // namespace zv
