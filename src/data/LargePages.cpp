#include "data/LargePages.h"

#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#if defined(Q_OS_LINUX) && defined(__GLIBC__)
#include <unistd.h>
#define ZV_HAVE_GLIBC_TUNABLES 1
#endif

namespace zv {

#if defined(ZV_HAVE_GLIBC_TUNABLES)

namespace {

constexpr const char *kTunables = "GLIBC_TUNABLES";
// Set for the started program: GLIBC_TUNABLES is to be put back as it was.
constexpr const char *kStartedMarker = "ZV_LARGE_PAGES_STARTED";
constexpr const char *kSavedTunables = "ZV_LARGE_PAGES_SAVED_TUNABLES";
constexpr const char *kOptOut = "ZV_NO_LARGE_PAGES";
// Huge pages for the heap and the large blocks; blocks up to 32 MB (the largest the allocator
// would otherwise take from its heap) come from the heap, where huge pages back them too.
constexpr const char *kLargePageTunables
    = "glibc.malloc.hugetlb=1:glibc.malloc.mmap_threshold=33554432";

// True when the kernel hands out transparent huge pages on request ("always" or "madvise").
bool SystemOffersHugePages()
{
    std::FILE *file = std::fopen("/sys/kernel/mm/transparent_hugepage/enabled", "r");
    if (!file)
        return false;
    char mode[128] = {};
    const bool read = std::fgets(mode, sizeof mode, file) != nullptr;
    std::fclose(file);
    return read && !std::strstr(mode, "[never]");
}

void RestoreTunables()
{
    const char *saved = std::getenv(kSavedTunables);
    if (saved)
        ::setenv(kTunables, saved, 1);
    else
        ::unsetenv(kTunables);
    ::unsetenv(kSavedTunables);
    ::unsetenv(kStartedMarker);
}

} // namespace

bool UseLargePagesForLargeBlocks(char **argv)
{
    if (std::getenv(kStartedMarker)) {
        RestoreTunables();
        return true;
    }
    const char *optOut = std::getenv(kOptOut);
    if ((optOut && std::strcmp(optOut, "0") != 0) || !argv || !argv[0] || !SystemOffersHugePages())
        return false;
    const char *existing = std::getenv(kTunables);
    if (existing && std::strstr(existing, "glibc.malloc."))
        return false; // the user tunes the allocator

    std::string tunables = kLargePageTunables;
    if (existing && *existing) {
        ::setenv(kSavedTunables, existing, 1);
        tunables = std::string(existing) + ':' + tunables;
    }
    // The program's own file, not "/proc/self/exe": the process is named after the file it runs.
    char self[4096];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0 || length >= ssize_t(sizeof self - 1))
        return false;
    self[length] = '\0';

    ::setenv(kTunables, tunables.c_str(), 1);
    ::setenv(kStartedMarker, "1", 1);
    ::execv(self, argv);
    // Not started again (no /proc, for instance): go on as we are.
    RestoreTunables();
    return false;
}

#else

bool UseLargePagesForLargeBlocks(char **argv)
{
    Q_UNUSED(argv);
    return false;
}

#endif

} // namespace zv
