// Feeds arbitrary files to the Tranco list reader: plain, gzip or zip containers and the lines
// inside them.

#include "ListFuzzInput.h"

#include "visibility/ListFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    zvfuzz::ReadAsList(zv::VisibilityList::Tranco, data, size);
    // The same bytes as a list file of the store: refused or looked up, never read outside.
    zv::CListFile file;
    if (file.Open(zvfuzz::ScratchPath())) {
        zv::ListFigures figures;
        (void)file.Find("example.com", figures);
        (void)file.Find(std::string_view(reinterpret_cast<const char *>(data), size % 64), figures);
    }
    return 0;
}
