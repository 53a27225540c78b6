// Started by the large-pages tests: switches the allocator's huge pages on as the programs do,
// then prints what the tests check, one "name=value" line each: whether the program runs with
// them, whether a 40 MB block is advised for huge pages and an 8 MB block comes from the heap,
// GLIBC_TUNABLES as programs started from here see it, the process name and the arguments.

#include "data/LargePages.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#define ZV_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZV_OWN_ALLOCATOR 1
#endif
#endif

namespace {

struct Mapping
{
    std::string name; // "[heap]", a file, or empty
    bool hugePagesAdvised = false; // "hg" among its flags
};

// The mapping that holds `address`, from /proc/self/smaps.
Mapping MappingOf(const void *address)
{
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream file("/proc/self/smaps");
    std::string line;
    bool inside = false;
    Mapping mapping;
    while (std::getline(file, line)) {
        std::uintptr_t begin = 0;
        std::uintptr_t end = 0;
        // A mapping's first line starts "begin-end "; its fields start with a name and ":".
        if (std::sscanf(line.c_str(), "%" SCNxPTR "-%" SCNxPTR, &begin, &end) == 2) {
            if (inside)
                break;
            inside = begin <= at && at < end;
            if (inside) {
                const std::size_t slash = line.find_first_of("/[");
                mapping.name = slash == std::string::npos ? std::string() : line.substr(slash);
            }
        } else if (inside && line.rfind("VmFlags:", 0) == 0) {
            mapping.hugePagesAdvised = line.find(" hg") != std::string::npos;
        }
    }
    return mapping;
}

std::string ProcessName()
{
    std::ifstream file("/proc/self/comm");
    std::string name;
    std::getline(file, name);
    return name;
}

} // namespace

int main(int argc, char **argv)
{
    const bool large = zv::UseLargePagesForLargeBlocks(argv);
    const char *now = std::getenv("GLIBC_TUNABLES");
    void *big = std::malloc(40 << 20);
    void *middle = std::malloc(8 << 20);
    std::printf("large=%d\n", large ? 1 : 0);
#if defined(ZV_OWN_ALLOCATOR)
    std::printf("allocator=sanitizer\n"); // glibc's allocator and its tunables are not in use
#endif
    std::printf("big_advised=%d\n", MappingOf(big).hugePagesAdvised ? 1 : 0);
    std::printf("middle_on_heap=%d\n", MappingOf(middle).name == "[heap]" ? 1 : 0);
    std::free(middle);
    std::free(big);
    std::printf("children=%s\n", now ? now : "<unset>");
    std::printf("name=%s\n", ProcessName().c_str());
    for (int i = 1; i < argc; ++i)
        std::printf("arg=[%s]\n", argv[i]);
    return 0;
}
