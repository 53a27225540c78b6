// The programs start themselves once more with the allocator's huge pages on; the programs they
// start in turn, and the user's own allocator settings, are left alone.

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

namespace {

struct ProbeRun
{
    QMap<QString, QString> values;
    QStringList args;
};

ProbeRun RunProbe(const QMap<QString, QString> &environment, const QStringList &args = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("GLIBC_TUNABLES"));
    env.remove(QStringLiteral("ZV_NO_LARGE_PAGES"));
    for (auto it = environment.cbegin(); it != environment.cend(); ++it)
        env.insert(it.key(), it.value());
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(zvtest::BinaryPath(QStringLiteral("zv_large_pages_probe")), args);
    EXPECT_TRUE(process.waitForFinished(20000));
    ProbeRun run;
    const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n');
    for (const QString &line : lines) {
        const qsizetype eq = line.indexOf(u'=');
        if (line.startsWith(QStringLiteral("arg=")))
            run.args << line.mid(5, line.size() - 6);
        else if (eq > 0)
            run.values.insert(line.left(eq), line.mid(eq + 1));
    }
    return run;
}

bool SystemOffersHugePages()
{
    QFile file(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
    return file.open(QIODevice::ReadOnly) && !file.readAll().contains("[never]");
}

} // namespace

TEST(LargePages, StartsOnceMoreWithHugePagesAndHandsChildrenTheEnvironmentAsItWas)
{
    if (!SystemOffersHugePages())
        GTEST_SKIP() << "the system offers no transparent huge pages";
    // Unset, or a tunable that is not the allocator's.
    const char *userTunables[] = { nullptr, "glibc.rtld.optional_static_tls=4096" };
    for (const char *user : userTunables) {
        SCOPED_TRACE(user ? user : "unset");
        QMap<QString, QString> env;
        if (user)
            env.insert(QStringLiteral("GLIBC_TUNABLES"), QString::fromUtf8(user));
        const QStringList args { QStringLiteral("a b"), QString(), QStringLiteral("-x"),
            QStringLiteral("ü") };
        const ProbeRun run = RunProbe(env, args);
        EXPECT_EQ(run.values.value(QStringLiteral("large")), QStringLiteral("1"));
        // Large blocks on huge pages, blocks up to 32 MB from the heap (not so under a
        // sanitizer's allocator, which the tunables do not reach).
        if (!run.values.contains(QStringLiteral("allocator"))) {
            EXPECT_EQ(run.values.value(QStringLiteral("big_advised")), QStringLiteral("1"));
            EXPECT_EQ(run.values.value(QStringLiteral("middle_on_heap")), QStringLiteral("1"));
        }
        EXPECT_EQ(run.values.value(QStringLiteral("children")),
            user ? QString::fromUtf8(user) : QStringLiteral("<unset>"));
        // Named after its own file (the kernel keeps 15 characters), not "exe".
        EXPECT_EQ(run.values.value(QStringLiteral("name")),
            QStringLiteral("zv_large_pages_probe").left(15));
        EXPECT_EQ(run.args, args);
    }
}

TEST(LargePages, LeftAloneWhenTurnedOffOrTheUserTunesTheAllocator)
{
    const QMap<QString, QString> cases[] = {
        { { QStringLiteral("ZV_NO_LARGE_PAGES"), QStringLiteral("1") } },
        { { QStringLiteral("GLIBC_TUNABLES"), QStringLiteral("glibc.malloc.arena_max=2") } },
    };
    for (const auto &env : cases) {
        SCOPED_TRACE(env.firstKey().toStdString());
        const ProbeRun run = RunProbe(env);
        EXPECT_EQ(run.values.value(QStringLiteral("large")), QStringLiteral("0"));
        if (!run.values.contains(QStringLiteral("allocator"))) {
            EXPECT_EQ(run.values.value(QStringLiteral("big_advised")), QStringLiteral("0"));
            EXPECT_EQ(run.values.value(QStringLiteral("middle_on_heap")), QStringLiteral("0"));
        }
        EXPECT_EQ(run.values.value(QStringLiteral("children")),
            env.value(QStringLiteral("GLIBC_TUNABLES"), QStringLiteral("<unset>")));
    }
}
