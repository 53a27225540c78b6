#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

namespace zv {
class CSettingsStore;
}

namespace zvtest {

// Folder of the real result pages saved by other people; read in place, never copied.
// Empty when the folder is not there (tests then skip, or fail in CI).
QString SharedFixturePath(const QString &name);
bool HaveSharedFixtures();

// What a test of the real pages does: run when the folder is there; without it, fail when the
// environment variable CI is set (there the folder is always present) and skip otherwise.
enum class SharedFixtureRule { Run, Skip, Fail };
SharedFixtureRule RuleForSharedFixtures(bool folderPresent, bool ciSet);
SharedFixtureRule RuleForSharedFixtures();
// The text of a real page of that folder, decoded as the stored pages are; a failed read is a
// test failure and gives an empty text.
QString ReadRealPage(const char *name);

// Points the hosts of every service (engines, link counts, popularity) at `host`, for instance
// a local server's "127.0.0.1:PORT" or a closed port.
void PointServicesAt(zv::CSettingsStore &settings, const QString &host);

// Folder of the built executables (zentravox-cli, zentravox-snap).
QString BinaryPath(const QString &name);

// One run of the built zentravox-cli with its own settings file.
struct CliRun
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};
CliRun RunCli(const QString &settingsPath, const QStringList &args, int timeoutMs = 60000);

// Runs the event loop until `done` holds or `timeoutMs` has passed; false on time-out.
bool WaitUntil(const std::function<bool()> &done, int timeoutMs);
// Lets queued notices arrive for `ms` milliseconds.
void SpinEvents(int ms);

QByteArray ReadFileBytes(const QString &path);
bool WriteFileBytes(const QString &path, const QByteArray &bytes);

// Whether the run leaves out the tests of the browser engine (Qt WebEngine): the run under
// AddressSanitizer does, since the engine's own code is not built for it and trips its checks.
bool WithoutBrowserEngine();

} // namespace zvtest

#define ZV_SKIP_WITHOUT_SHARED_FIXTURES()                                                          \
    do {                                                                                           \
        switch (zvtest::RuleForSharedFixtures()) {                                                 \
        case zvtest::SharedFixtureRule::Run:                                                       \
            break;                                                                                 \
        case zvtest::SharedFixtureRule::Skip:                                                      \
            GTEST_SKIP() << "shared fixture folder is not present";                                \
        case zvtest::SharedFixtureRule::Fail:                                                      \
            GTEST_FAIL() << "shared fixture folder is not present, and CI is set";                 \
        }                                                                                          \
    } while (0)
