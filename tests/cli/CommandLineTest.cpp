// The command declarations: argument parsing, the usage text generated from them, --help, and the
// README's table of commands.

#include "support/TestSupport.h"

#include "cli/Commands.h"

#include <gtest/gtest.h>

#include <vector>

#include <QFile>
#include <QRegularExpression>
#include <QSet>

using namespace zv::cli;

namespace {

// Joins the usage lines of every declared command in AllCommands() order. The help test compares
// the printed help against this list line by line, so this order is also the order the help text
// must have.
QStringList AllUsageLines()
{
    QStringList lines;
    for (const Command *command : AllCommands())
        lines += command->UsageLines();
    return lines;
}

// The first cell of every row of the README's table under "## Command line", with "\|" read as
// "|".
QStringList ReadmeCommandLines()
{
    // ZV_SOURCE_DIR must expand to a string literal, because it is joined to "/README.md" by
    // literal concatenation. The README is read from the source tree. A missing or unreadable file
    // gives an empty list, which the README test reports as a failed assertion.
    QFile file(QStringLiteral(ZV_SOURCE_DIR "/README.md"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QStringList readme = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // The heading must be a whole line exactly equal to "## Command line". Trailing spaces or
    // other capitals give -1 and an empty list.
    const qsizetype start = readme.indexOf(QStringLiteral("## Command line"));
    if (start < 0)
        return {};
    // The lazy capture stops at the first backtick followed by " |". For example, "| `show --x` |
    // text |" yields "show --x". Rows whose first cell is not backticked, such as a separator row,
    // do not match.
    static const QRegularExpression row(QStringLiteral("^\\| `(.+?)` \\|"));
    QStringList lines;
    // Scans from the line after the heading up to the next second-level heading or the end of the
    // file. Rows of any later section are never read.
    for (qsizetype i = start + 1; i < readme.size() && !readme.at(i).startsWith(u"## "); ++i) {
        const QRegularExpressionMatch match = row.match(readme.at(i));
        // Markdown needs "|" inside a table cell escaped as "\|", so the escape is undone before
        // comparing with the declared usage.
        if (match.hasMatch())
            lines.append(match.captured(1).replace(QStringLiteral("\\|"), QStringLiteral("|")));
    }
    return lines;
}

// Checks four rules: command names are unique across AllCommands(), every option starts with "--",
// option names are unique within their command, and each option's Usage() text occurs in the
// command's joined usage. Messages print the raw name fields, while the comparisons use Name().
TEST(CommandDeclarations, EveryOptionIsShownInTheUsageOnce)
{
    QSet<QString> names;
    for (const Command *command : AllCommands()) {
        EXPECT_FALSE(names.contains(command->Name())) << command->name;
        names.insert(command->Name());
        const QString usage = command->UsageLines().join(QLatin1Char('\n'));
        QSet<QString> options;
        for (const CliOption &option : command->options) {
            EXPECT_TRUE(option.Name().startsWith(QStringLiteral("--"))) << option.name;
            EXPECT_FALSE(options.contains(option.Name())) << command->name << ' ' << option.name;
            options.insert(option.Name());
            // This is only a substring test. An option's usage such as "--region R" also passes
            // when it appears inside "[--region R]".
            EXPECT_TRUE(usage.contains(option.Usage()))
                << command->name << " does not show " << option.name;
        }
    }
}

TEST(CommandDeclarations, UsageSpellsOptionsOutAsDeclared)
{
    // --keyword has value name K and is kRequired, --region has value name R, and --force takes no
    // value. In the patterns, option names are replaced by their spelled-out usage and other words
    // are kept.
    static const Command command { "demo",
        { { "--keyword", "K", kRequired }, { "--region", "R" }, { "--force" } },
        { "run --keyword --region --force WORD...", "list" }, nullptr };
    // Traced: the required option is shown bare with its value ("--keyword K"), the optional one
    // bracketed with its value ("[--region R]"), and the flag bracketed alone. "WORD..." and
    // "list" pass through unchanged, and every line is prefixed with the command name.
    EXPECT_EQ(command.UsageLines(),
        (QStringList { QStringLiteral("demo run --keyword K [--region R] [--force] WORD..."),
            QStringLiteral("demo list") }));
}

TEST(CommandLineArguments, ParsesPositionalsValuesAndFlags)
{
    // --region takes a value and --force is a flag. The same pair is used in the error test below.
    const QList<CliOption> options { { "--region", "R" }, { "--force" } };
    struct Case
    {
        QStringList args;
        QStringList positional;
        QString region;
        bool force;
    };
    // The cases cover both value forms ("--region de" and "--region=uk"). In the "--" case, the
    // first "--" makes "--force" and the second "--" plain positionals. A single-dash word such as
    // "-x" is never taken as an option.
    const Case cases[] = {
        { { QStringLiteral("a"), QStringLiteral("b") },
            { QStringLiteral("a"), QStringLiteral("b") }, {}, false },
        { { QStringLiteral("--region"), QStringLiteral("de"), QStringLiteral("a") },
            { QStringLiteral("a") }, QStringLiteral("de"), false },
        { { QStringLiteral("--region=uk"), QStringLiteral("--force") }, {}, QStringLiteral("uk"),
            true },
        // The last value of an option given twice counts.
        { { QStringLiteral("--region=uk"), QStringLiteral("--region"), QStringLiteral("fr") }, {},
            QStringLiteral("fr"), false },
        // "--" ends the options; a lone "--" before it is no option either.
        { { QStringLiteral("--"), QStringLiteral("--force"), QStringLiteral("--") },
            { QStringLiteral("--force"), QStringLiteral("--") }, {}, false },
        { { QStringLiteral("-x") }, { QStringLiteral("-x") }, {}, false },
    };
    // A fresh CliArgs is built for each case. An absent option gives an empty Value() and a false
    // Has(), as the first case shows.
    for (const Case &c : cases) {
        const CliArgs args(c.args, options);
        EXPECT_EQ(args.Positional(), c.positional) << c.args.join(u' ').toStdString();
        EXPECT_EQ(args.Value(QStringLiteral("--region")), c.region);
        EXPECT_EQ(args.Has(QStringLiteral("--force")), c.force);
    }
}

TEST(CommandLineArguments, BadArgumentsAreUsageErrors)
{
    const QList<CliOption> options { { "--region", "R" }, { "--force" } };
    struct Case
    {
        QStringList args;
        QString message;
    };
    // A flag given "=yes" is reported as an unknown option with the whole argument. A value option
    // as the last argument fails with "needs a value", even when a positional comes before it.
    const Case cases[] = {
        { { QStringLiteral("--colour") }, QStringLiteral("unknown option --colour") },
        { { QStringLiteral("--force=yes") }, QStringLiteral("unknown option --force=yes") },
        { { QStringLiteral("a"), QStringLiteral("--region") },
            QStringLiteral("option --region needs a value") },
    };
    for (const Case &c : cases) {
        // If the constructor returns normally, ADD_FAILURE records the case and the loop goes on.
        // An exception other than UsageError is not caught here and fails the test.
        try {
            const CliArgs args(c.args, options);
            ADD_FAILURE() << "no usage error for " << c.args.join(u' ').toStdString();
        } catch (const UsageError &error) {
            EXPECT_EQ(error.message, c.message);
        }
    }
}

// The command is found before the application starts, to decide whether it is worth starting
// once more on huge pages.
TEST(CommandLineArguments, CommandFoundAmongTheProgramsOwnOptions)
{
    struct Case
    {
        std::vector<const char *> argv;
        const char *command; // nullptr: none
        bool largeData;
    };
    // The program's own --settings takes a value, so in the second case "lookup" is consumed as
    // the settings file and "checksum" is the command. The "nosuch" case shows that only the first
    // non-option word is tried: "table" after it is not found. A trailing "--settings" without a
    // value finds nothing.
    const Case cases[] = {
        { { "zentravox-cli", "table", "dump", "f.bin" }, "table", true },
        { { "zentravox-cli", "--settings", "lookup", "checksum", "abc" }, "checksum", false },
        { { "zentravox-cli", "--settings=s.ini", "show", "--project", "p" }, "show", true },
        { { "zentravox-cli", "--help" }, nullptr, false },
        { { "zentravox-cli", "nosuch", "table" }, nullptr, false },
        { { "zentravox-cli", "--settings" }, nullptr, false },
        { { "zentravox-cli", "url", "google", "x" }, "url", false },
    };
    for (const Case &c : cases) {
        // FindCommandInArguments takes a mutable argv like main's. The cast only adapts the type;
        // the string literals must not be written through it.
        std::vector<char *> argv;
        for (const char *arg : c.argv)
            argv.push_back(const_cast<char *>(arg));
        const Command *command = FindCommandInArguments(int(argv.size()), argv.data());
        SCOPED_TRACE(c.argv.size() > 1 ? c.argv[1] : "");
        // This is an ASSERT so that a mismatch in whether a command was found stops the test
        // before command->name would be read through a null pointer.
        ASSERT_EQ(command != nullptr, c.command != nullptr);
        if (command) {
            EXPECT_STREQ(command->name, c.command);
            EXPECT_EQ(command->largeData, c.largeData);
        }
    }
}

// Compares in both directions. A declared usage line missing from the README and a README row that
// no command declares both fail. Lines must match exactly, after unescaping "\|".
TEST(CommandLineReadme, ListsEveryCommandWithItsOptions)
{
    const QStringList readme = ReadmeCommandLines();
    ASSERT_FALSE(readme.isEmpty()) << "README.md has no table under \"## Command line\"";
    const QStringList usage = AllUsageLines();
    for (const QString &line : usage)
        EXPECT_TRUE(readme.contains(line)) << "README.md lacks `" << line.toStdString() << '`';
    for (const QString &line : readme)
        EXPECT_TRUE(usage.contains(line))
            << "README.md lists `" << line.toStdString() << "`, which no command declares";
}

// Each test gets its own fixture and so a fresh temporary directory. The settings file one test's
// run writes is never seen by another test.
class CommandLineHelp : public ::testing::Test
{
protected:
    zvtest::CliRun Run(const QStringList &args)
    {
        return zvtest::RunCli(m_dir.filePath(QStringLiteral("settings.ini")), args);
    }

    QTemporaryDir m_dir;
};

TEST_F(CommandLineHelp, ListsTheUsageOfEveryCommand)
{
    // The help text is pinned twice. Standard output must equal UsageText(), and UsageText() must
    // be the heading line followed by every usage line indented with "  zentravox-cli ", each
    // ending in a newline.
    const zvtest::CliRun run = Run({ QStringLiteral("--help") });
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(QString::fromUtf8(run.out), UsageText());
    QStringList expected { QStringLiteral("usage: zentravox-cli [--settings FILE] COMMAND ...") };
    for (const QString &line : AllUsageLines())
        expected.append(QStringLiteral("  zentravox-cli ") + line);
    EXPECT_EQ(UsageText(), expected.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

TEST_F(CommandLineHelp, CommandHelpShowsThatCommandOnly)
{
    // --help after a command and an option prints only that command's usage, exits with 0 and
    // leaves standard error empty. The option given before it is not treated as an error.
    const zvtest::CliRun run
        = Run({ QStringLiteral("show"), QStringLiteral("--keyword=k"), QStringLiteral("--help") });
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(QString::fromUtf8(run.out), UsageText(FindCommand(QStringLiteral("show"))));
    EXPECT_TRUE(run.err.isEmpty());
}

TEST_F(CommandLineHelp, BadCommandLinesPrintTheCommandUsage)
{
    struct Case
    {
        QStringList args;
        QString message;
        QString usageOf; // empty: every command
    };
    // Every case exits with 2 and prints only to standard error. A message line prefixed with
    // "zentravox-cli: " comes first, then the usage of the named command. An unknown command gets
    // every command's usage. An empty argument list prints the full usage with no message line at
    // all.
    const Case cases[] = {
        { { QStringLiteral("show"), QStringLiteral("--colour") },
            QStringLiteral("unknown option --colour"), QStringLiteral("show") },
        { { QStringLiteral("url"), QStringLiteral("google"), QStringLiteral("--count") },
            QStringLiteral("option --count needs a value"), QStringLiteral("url") },
        { { QStringLiteral("frobnicate") }, QStringLiteral("unknown command frobnicate"), {} },
        { {}, {}, {} },
    };
    for (const Case &c : cases) {
        const zvtest::CliRun run = Run(c.args);
        EXPECT_EQ(run.exitCode, 2);
        const QString expected
            = (c.message.isEmpty() ? QString()
                                   : QStringLiteral("zentravox-cli: ") + c.message + u'\n')
            + UsageText(c.usageOf.isEmpty() ? nullptr : FindCommand(c.usageOf));
        EXPECT_EQ(QString::fromUtf8(run.err), expected) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
}

} // namespace
