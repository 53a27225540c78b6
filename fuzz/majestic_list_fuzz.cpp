// Feeds arbitrary files to the Majestic list reader: plain, gzip or zip containers and the lines
// inside them.

#include "ListFuzzInput.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    zvfuzz::ReadAsList(zv::VisibilityList::Majestic, data, size);
    return 0;
}
