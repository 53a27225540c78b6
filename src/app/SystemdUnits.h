// SystemdUnits: the escaping and quoting rules of systemd unit files that the schedules need.

#pragma once

#include <QString>

namespace zv {

// A text escaped for a unit name as `systemd-escape` does it: "/" becomes "-"; letters, digits,
// ":", "_" and "." stay (a leading "." does not); every other byte of the UTF-8 text, "-" and
// "\" included, becomes "\xNN" with two lower-case hex digits.
QString SystemdEscape(const QString &text);
// The reverse of SystemdEscape; false when `escaped` is not such a text.
bool SystemdUnescape(const QString &escaped, QString *text);

// One word of an ExecStart= command line, quoted so that systemd hands it to the program as
// one argument exactly as given: in double quotes, with "\" and the double quote escaped by a
// backslash, control characters as "\xNN", and "%" and "$" doubled so that neither specifiers
// nor environment variables are expanded. Nothing goes through a shell.
QString SystemdQuoteWord(const QString &word);

// A text for a value such as Description=: "%" doubled and line ends replaced by blanks.
QString SystemdValueText(const QString &text);

// A unit name as a shell takes it when the user types a command that names it: in single
// quotes when it holds anything but letters, digits and "-_.:@".
QString ShellQuoteForDisplay(const QString &word);

} // namespace zv
