/*
 * Two functions guard project names. CleanProjectName turns what a user typed into a candidate
 * name. IsSafeProjectName is the test that path builders apply before joining a name onto a
 * folder.
 */
#include "store/ProjectNames.h"

#include <QFile>

namespace zv {

namespace {

bool IsReplacedCharacter(QChar c)
{
    static const QString replaced = QString::fromUtf8(
        ".-+=*^:;|\\/[]{}&?!><\u00BB\u00AB,\")(\u00AF\u00B4\u00B7\u201C\u201D\u2014");
    return c.category() == QChar::Other_Control || replaced.contains(c);
}

} // namespace

QString CleanProjectName(const QString &typed)
{
    QString cleaned;
    cleaned.reserve(typed.size());
    bool lastWasBlank = false;
    for (const QChar c : typed) {
        // Replaced characters count as blanks and join a run with spaces. For "a - b", the first
        // space is kept, and the dash and the second space are skipped, which gives "a b".
        const bool blank = c == QLatin1Char(' ') || IsReplacedCharacter(c);
        if (blank && lastWasBlank)
            continue;
        cleaned.append(blank ? QLatin1Char(' ') : c);
        lastWasBlank = blank;
    }
    return cleaned.trimmed();
}

bool IsSafeProjectName(const QString &name)
{
    if (name.isEmpty() || name.front().isSpace() || name.back().isSpace())
        return false;
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        // Only separators and control characters are refused here. Punctuation that cleaning would
        // strip is allowed, so a name passes without being cleaned first.
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            return false;
    }
    // The project file's name (name + ".zvx") must fit into one directory entry.
    return QFile::encodeName(name).size() <= kMaxProjectNameBytes;
}

} // namespace zv
