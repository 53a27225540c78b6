// Feeds arbitrary files to the WebGraph list reader: plain, gzip or zip containers and the lines
// inside them.

#include "ListFuzzInput.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    zvfuzz::ReadAsList(zv::VisibilityList::WebGraph, data, size);
    return 0;
}
