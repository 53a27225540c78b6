#pragma once

// Large blocks of memory on transparent huge pages.
//
// On the machines this program runs on, the first write to fresh memory costs one page fault
// per 4 KB page, which dominates reading a large project (hundreds of texts of a few hundred KB)
// and decoding a large response body. glibc's allocator can back its heap and its large blocks
// with transparent huge pages (one fault per 2 MB), but only through the tunables it reads when
// a program starts (environment variable GLIBC_TUNABLES).
namespace zv {

// Called first in main(), before anything else runs: when the system offers transparent huge
// pages and the user has not tuned the allocator already, starts the program once more with the
// allocator's huge pages on and blocks up to 32 MB taken from its heap (execv of the program
// with the same arguments; it does not return then). In the program so started, it puts
// GLIBC_TUNABLES back as it was, so that the programs this one starts are not affected, and
// returns true. False when the allocator was left as it is. ZV_NO_LARGE_PAGES=1 turns it off.
bool UseLargePagesForLargeBlocks(char **argv);

} // namespace zv
