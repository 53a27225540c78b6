#pragma once

#include <QJsonDocument>
#include <QString>
#include <QStringList>
#include <QTextStream>

namespace zv {
class CSettingsStore;
}

namespace zv::cli {

// Exit statuses of the command line.
enum ExitStatus { kExitOk = 0, kExitError = 1, kExitUsage = 2 };

// What every command gets: the settings store chosen by --settings and the two output streams.
struct CliContext
{
    CSettingsStore &settings;
    QTextStream &out;
    QTextStream &err;
};

// Thrown by the argument helpers for a bad command line; main() prints the command's usage.
struct UsageError
{
    QString message;
};

// One option of a command, as the command declares it: "--region R" takes a value, "--force"
// (no value placeholder) is a flag. The usage text shows it as "[--region R]" or, when
// required, as "--keyword K".
struct CliOption
{
    const char *name; // with the leading "--"
    const char *value = nullptr; // the value's placeholder in the usage text; null for a flag
    bool required = false;

    QString Name() const { return QString::fromUtf8(name); }
    bool IsFlag() const { return value == nullptr; }
    QString Usage() const;
};

// For CliOption::required.
inline constexpr bool kRequired = true;

// The arguments of one command: positional ones in order, options by name.
class CliArgs
{
public:
    // Options not in `options` are a UsageError; a value option takes the next argument or the
    // text after "=" ("--region R", "--region=R"); "--" ends the options.
    CliArgs(const QStringList &args, const QList<CliOption> &options);

    const QStringList &Positional() const { return m_positional; }
    QString Positional(int index) const;
    // The positional argument at `index`, or a UsageError naming `what`.
    QString Required(int index, const QString &what) const;
    void ExpectPositionalCount(int min, int max) const;

    bool Has(const QString &option) const;
    QString Value(const QString &option, const QString &defaultValue = {}) const;
    QStringList Values(const QString &option) const;
    int IntValue(const QString &option, int defaultValue) const;
    // The option's value without surrounding blanks, or a UsageError when it is missing or blank.
    QString RequiredValue(const QString &option) const;

private:
    // Asking for an option the command does not declare is a programming error.
    void CheckDeclared(const QString &option) const;

    QStringList m_declared;
    QStringList m_positional;
    QMultiHash<QString, QString> m_values;
    QStringList m_flags;
};

// Prints one JSON document (UTF-8, indented) and a line end.
void PrintJson(CliContext &ctx, const QJsonDocument &document);

// Prints `message` on standard error and returns kExitError.
int Fail(CliContext &ctx, const QString &message);

} // namespace zv::cli
