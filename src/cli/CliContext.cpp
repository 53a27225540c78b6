/*
 * Implements the argument parsing and output helpers that every command shares. A CliArgs is built
 * once from a command's arguments and its declared CliOption list, and it sorts each argument into
 * positional arguments, value options or flags. The accessors then read those collections and stop
 * the process with qFatal when asked for an option the command did not declare. Bad user input
 * surfaces as UsageError.
 */
#include "cli/CliContext.h"

namespace zv::cli {

QString CliOption::Usage() const
{
    QString text = Name();
    if (!IsFlag())
        text += QLatin1Char(' ') + QString::fromUtf8(value);
    // Example: {"--region", "R"} gives "[--region R]", the same option with required set gives
    // "--region R", and a flag gives "[--force]".
    return required ? text : QLatin1Char('[') + text + QLatin1Char(']');
}

CliArgs::CliArgs(const QStringList &args, const QList<CliOption> &options)
{
    QStringList valueOptions;
    QStringList flags;
    for (const CliOption &option : options) {
        m_declared.append(option.Name());
        (option.IsFlag() ? flags : valueOptions).append(option.Name());
    }
    // Once a bare "--" has been seen, every later argument is positional, including further "--"
    // and words that start with "--".
    bool onlyPositional = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        // A bare "--" has size 2 and so enters this branch; the first one switches modes and is
        // not stored.
        if (onlyPositional || !arg.startsWith(QStringLiteral("--")) || arg.size() == 2) {
            if (arg == QStringLiteral("--") && !onlyPositional) {
                onlyPositional = true;
                continue;
            }
            m_positional.append(arg);
            continue;
        }
        QString name = arg;
        QString inlineValue;
        bool hasInline = false;
        const qsizetype eq = arg.indexOf(QLatin1Char('='));
        // eq > 0 splits "--region=R" into name "--region" and value "R"; "--region=" gives an
        // empty inline value.
        if (eq > 0) {
            name = arg.left(eq);
            inlineValue = arg.mid(eq + 1);
            hasInline = true;
        }
        if (valueOptions.contains(name)) {
            if (hasInline) {
                m_values.insert(name, inlineValue);
            } else {
                if (i + 1 >= args.size())
                    throw UsageError { QStringLiteral("option %1 needs a value").arg(name) };
                m_values.insert(name, args.at(++i));
            }
        } else if (flags.contains(name) && !hasInline) {
            m_flags.append(name);
        } else {
            // A flag given with "=", such as "--force=1", also ends up here.
            throw UsageError { QStringLiteral("unknown option %1").arg(arg) };
        }
    }
}

QString CliArgs::Positional(int index) const
{
    return m_positional.value(index);
}

QString CliArgs::Required(int index, const QString &what) const
{
    if (index >= m_positional.size())
        throw UsageError { QStringLiteral("missing %1").arg(what) };
    return m_positional.at(index);
}

void CliArgs::ExpectPositionalCount(int min, int max) const
{
    if (m_positional.size() < min)
        throw UsageError { QStringLiteral("too few arguments") };
    // A negative max means no upper limit.
    if (max >= 0 && m_positional.size() > max)
        throw UsageError { QStringLiteral("too many arguments") };
}

void CliArgs::CheckDeclared(const QString &option) const
{
    if (!m_declared.contains(option))
        qFatal("zentravox-cli: the command asks for the undeclared option %s", qPrintable(option));
}

bool CliArgs::Has(const QString &option) const
{
    CheckDeclared(option);
    // A value option counts as present even when its value is empty, as in "--region=".
    return m_flags.contains(option) || m_values.contains(option);
}

QString CliArgs::Value(const QString &option, const QString &defaultValue) const
{
    const QStringList all = Values(option);
    // The last occurrence wins: "--region a --region b" gives "b".
    return all.isEmpty() ? defaultValue : all.last();
}

QStringList CliArgs::Values(const QString &option) const
{
    CheckDeclared(option);
    QStringList values = m_values.values(option);
    std::reverse(values.begin(), values.end()); // QMultiHash returns the newest first
    return values;
}

int CliArgs::IntValue(const QString &option, int defaultValue) const
{
    CheckDeclared(option);
    if (!m_values.contains(option))
        return defaultValue;
    bool ok = false;
    // Uses the last occurrence; "12x" or a blank value fails toInt and becomes a UsageError.
    const int value = Value(option).toInt(&ok);
    if (!ok)
        throw UsageError { QStringLiteral("option %1 needs a whole number").arg(option) };
    return value;
}

QString CliArgs::RequiredValue(const QString &option) const
{
    const QString value = Value(option).trimmed();
    if (value.isEmpty())
        throw UsageError { QStringLiteral("%1 is required").arg(option) };
    return value;
}

void PrintJson(CliContext &ctx, const QJsonDocument &document)
{
    ctx.out << QString::fromUtf8(document.toJson(QJsonDocument::Indented));
    ctx.out.flush();
}

int Fail(CliContext &ctx, const QString &message)
{
    ctx.err << "zentravox-cli: " << message << Qt::endl;
    return kExitError;
}

} // namespace zv::cli
