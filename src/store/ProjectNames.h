#pragma once

#include <QString>

namespace zv {

// The longest project name in bytes of the file system's encoding: a directory entry holds 255
// bytes, and the project file adds ".zvx".
constexpr int kMaxProjectNameBytes = 251;

// Cleans a typed project name: each of the characters . - + = * ^ : ; | \ / [ ] { } & ? ! > <
// » « , " ) ( ¯ ´ · “ ” — and every control character becomes a blank, runs of blanks become
// one blank, and blanks at both ends are removed. "My.Project: 2013" becomes "My Project 2013".
// The result can be empty.
QString CleanProjectName(const QString &typed);

// True when `name` can be used as the folder and file name of a project inside the data store:
// not empty, no blanks at either end, no path separators, no control characters, not "." or
// "..", and no longer than kMaxProjectNameBytes. Every cleaned name that is not empty and not
// too long passes; project paths are never built from a name that fails.
bool IsSafeProjectName(const QString &name);

} // namespace zv
