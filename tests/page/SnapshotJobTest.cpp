/*
 * Tests the snapshot pipeline. File names count seconds from a base moment, and paths are built
 * under an app data folder. Thumbnail heights are worked out for a 180-pixel width. RunSnapshotJob
 * runs a helper program's capture and scale commands for one CHtmlSnapData and fills in its size,
 * stamp, links and status. CSnapshotFacility runs one such job at a time in the background,
 * signals a CSnapshotNotifyTarget when it ends, and gives the job back through TakeJob. The helper
 * is a shell script written into a temporary folder, so each test controls the JSON and exit code
 * of capture, and a fixed clock makes names and stamps predictable.
 */
#include "page/SnapshotJob.h"
#include "data/GenericData.h"
#include "page/SnapHelper.h"
#include "page/SnapshotFacility.h"
#include "page/SnapshotPaths.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

using namespace zv;

namespace {

// Expected names are worked out from local-time moments, so these tests build every moment in
// local time.
QDateTime Local(int y, int mo, int d, int h, int mi, int s)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::LocalTime);
}

// A stand-in for zentravox-snap: a shell script whose "capture" prints `captureJson` (and
// writes the image file) and whose "scale" writes the target and reports the size.
QString WriteFakeHelper(const QTemporaryDir &dir, const QByteArray &captureBody)
{
    // --version prints a fixed line, and capture runs the given body, with $3 as the image path.
    // scale writes its source, width and height ($2, $4, $5) into the target $3 and prints JSON
    // with that size, so tests can read back what the scale step was asked for.
    const QString path = dir.filePath(QStringLiteral("fake-snap"));
    const QByteArray script = "#!/bin/sh\n"
                              "case \"$1\" in\n"
                              "--version) echo 'zentravox-snap test' ;;\n"
                              "capture)\n"
        + captureBody
        + "\n ;;\n"
          "scale) echo \"$2 $4 $5\" > \"$3\"; "
          "echo \"{\\\"width\\\":$4,\\\"height\\\":$5,\\\"links\\\":[],"
          "\\\"status\\\":\\\"ok\\\"}\" ;;\n"
          "esac\n";
    EXPECT_TRUE(zvtest::WriteFileBytes(path, script));
    // The owner must be able to execute the script, or it cannot be started as a program.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
    return path;
}

} // namespace

// Names are the seconds since 2006-01-01 01:01:01 local time, in twelve characters. A negative
// value gives its sign one of those places, so one second earlier is -00000000001. The 2099 case
// comes out as 2147483647, the largest 32-bit value.
TEST(SnapshotFileNameTest, SecondsSinceTheBaseMoment)
{
    EXPECT_EQ(SnapshotFileName(Local(2013, 2, 1, 12, 0, 0)), QStringLiteral("000223642739.jpg"));
    EXPECT_EQ(SnapshotFileName(Local(2006, 1, 1, 1, 1, 0)), QStringLiteral("-00000000001.jpg"));
    EXPECT_EQ(SnapshotFileName(Local(2006, 1, 1, 1, 1, 1)), QStringLiteral("000000000000.jpg"));
    // Rounded to the nearest second.
    EXPECT_EQ(SnapshotFileName(Local(2006, 1, 1, 1, 1, 2).addMSecs(600)),
        QStringLiteral("000000000002.jpg"));
    // Far beyond the 32-bit range: clamped, never wrapped.
    EXPECT_EQ(SnapshotFileName(Local(2099, 1, 1, 0, 0, 0)), QStringLiteral("002147483647.jpg"));
}

// The snapshot goes under screen and the thumbnail under screen/thumbs, both with the same name,
// and both folders are created. An empty URL, an empty app data folder or a file standing where a
// folder must go each give false.
TEST(SnapshotPathsTest, FoldersAreMadeAndBothFilesShareTheName)
{
    QTemporaryDir dir;
    const QString appData = dir.filePath(QStringLiteral("Zentravox/ZENTRAVOX"));
    QString snapshot;
    QString thumbnail;
    ASSERT_TRUE(MakeSnapshotPaths(QStringLiteral("http://a.com/"), appData,
        Local(2013, 2, 1, 12, 0, 0), snapshot, thumbnail));
    EXPECT_EQ(snapshot, appData + QStringLiteral("/screen/000223642739.jpg"));
    EXPECT_EQ(thumbnail, appData + QStringLiteral("/screen/thumbs/000223642739.jpg"));
    EXPECT_TRUE(QFileInfo(appData + QStringLiteral("/screen/thumbs")).isDir());

    EXPECT_FALSE(
        MakeSnapshotPaths(QString(), appData, QDateTime::currentDateTime(), snapshot, thumbnail));
    EXPECT_FALSE(MakeSnapshotPaths(QStringLiteral("http://a.com/"), QString(),
        QDateTime::currentDateTime(), snapshot, thumbnail));
    // A file where the folder should be.
    const QString blocked = dir.filePath(QStringLiteral("file"));
    ASSERT_TRUE(zvtest::WriteFileBytes(blocked, "x"));
    EXPECT_FALSE(MakeSnapshotPaths(QStringLiteral("http://a.com/"), blocked,
        QDateTime::currentDateTime(), snapshot, thumbnail));
}

// The height is scaled to a width of 180 and truncated. 800x600 gives 600*180/800 = 135, and
// 1000x333 gives 59.94, cut to 59. A very wide page still gets one row, and a zero side gives 0.
TEST(ThumbnailHeightTest, OneHundredEightyPixelsWide)
{
    EXPECT_EQ(ThumbnailHeight(1024, 3000), 527);
    EXPECT_EQ(ThumbnailHeight(800, 600), 135);
    EXPECT_EQ(ThumbnailHeight(1000, 333), 59);
    EXPECT_EQ(ThumbnailHeight(30000, 10), 1); // never an image without rows
    EXPECT_EQ(ThumbnailHeight(0, 600), 0);
    EXPECT_EQ(ThumbnailHeight(800, 0), 0);
}

class SnapshotJobTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // The fake helpers never use the URL. Only the two output paths and the time limit matter
    // here.
    CHtmlSnapData NewJob(int limitMs = 5000)
    {
        return CHtmlSnapData(QStringLiteral("http://127.0.0.1:1/"),
            m_dir.filePath(QStringLiteral("snap.jpg")), m_dir.filePath(QStringLiteral("thumb.jpg")),
            limitMs);
    }

    QTemporaryDir m_dir;
    const QDateTime m_now = Local(2013, 2, 1, 12, 0, 0);
    // Every call returns the same moment, which fixes both the stamp and the file name derived
    // from it.
    std::function<QDateTime()> m_clock = [this] { return m_now; };
};

// Capture prints a non-JSON line before its JSON. The links lose the empty entry and the
// duplicates, and the two spellings of a.com count as one. Only the lower-cased form of the first
// entry is checked, because which spelling is kept does not matter here.
TEST_F(SnapshotJobTest, CaptureFillsSizeStampThumbnailAndSortedUniqueLinks)
{
    const QString helper = WriteFakeHelper(m_dir,
        "echo image > \"$3\"; echo 'chatter'; "
        "echo '{\"width\":800,\"height\":600,\"status\":\"ok\",\"links\":"
        "[\"http://b.com/\",\"\",\"http://A.com/\",\"http://a.com/\",\"http://b.com/\"]}'");
    // Old files of the same names go first.
    ASSERT_TRUE(zvtest::WriteFileBytes(m_dir.filePath(QStringLiteral("thumb.jpg")), "old"));
    CHtmlSnapData job = NewJob();
    RunSnapshotJob(job, CSnapHelper(helper), m_clock);

    EXPECT_EQ(job.m_nStatus, kSnapshotOk);
    EXPECT_EQ(job.m_nPageWidth, 800);
    EXPECT_EQ(job.m_nPageHeight, 600);
    EXPECT_DOUBLE_EQ(job.m_dTimeStamp, DateTimeToDays(m_now));
    ASSERT_EQ(job.m_links.size(), 2);
    EXPECT_EQ(job.m_links.at(0).toLower(), QStringLiteral("http://a.com/"));
    EXPECT_EQ(job.m_links.at(1), QStringLiteral("http://b.com/"));
    // The fake scale writes "SRC WIDTH HEIGHT" into the target.
    EXPECT_EQ(zvtest::ReadFileBytes(job.m_strThumbnailPath).trimmed(),
        (job.m_strSnapshotPath + QStringLiteral(" 180 135")).toUtf8());
}

// With a timeout status and zero size, width, height, stamp and links stay empty even though the
// JSON lists a link. The old snapshot file is removed, not kept.
TEST_F(SnapshotJobTest, PageWithoutSizeGetsNoThumbnailStampOrLinks)
{
    const QString helper = WriteFakeHelper(m_dir,
        "echo '{\"width\":0,\"height\":0,\"status\":\"timeout\",\"links\":[\"x\"]}'; exit 1");
    ASSERT_TRUE(zvtest::WriteFileBytes(m_dir.filePath(QStringLiteral("snap.jpg")), "old"));
    CHtmlSnapData job = NewJob();
    RunSnapshotJob(job, CSnapHelper(helper), m_clock);
    EXPECT_EQ(job.m_nStatus, kSnapshotTimedOut);
    EXPECT_EQ(job.m_nPageWidth, 0);
    EXPECT_EQ(job.m_nPageHeight, 0);
    EXPECT_EQ(job.m_dTimeStamp, 0);
    EXPECT_TRUE(job.m_links.isEmpty());
    EXPECT_FALSE(QFile::exists(job.m_strSnapshotPath));
    EXPECT_FALSE(QFile::exists(job.m_strThumbnailPath));
}

// Non-JSON output and a crash both give kSnapshotFailed. JSON with a negative width and an
// oversized height gives kSnapshotLoadFailed. None of them records a size or a stamp, and a helper
// path with no file gives kSnapshotNoHelper.
TEST_F(SnapshotJobTest, HelperFailuresLeaveTheSizeZero)
{
    struct Case
    {
        const char *name;
        QByteArray body;
        int status;
    };
    const Case cases[] = {
        { "no JSON", "echo nonsense", kSnapshotFailed },
        { "crash", "kill -SEGV $$", kSnapshotFailed },
        { "hostile size", "echo '{\"width\":-5,\"height\":99999999999,\"status\":\"ok\"}'",
            kSnapshotLoadFailed },
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        CHtmlSnapData job = NewJob();
        RunSnapshotJob(job, CSnapHelper(WriteFakeHelper(dir, c.body)), m_clock);
        EXPECT_EQ(job.m_nStatus, c.status) << c.name;
        EXPECT_EQ(job.m_nPageWidth, 0) << c.name;
        EXPECT_EQ(job.m_dTimeStamp, 0) << c.name;
    }
    CHtmlSnapData job = NewJob();
    RunSnapshotJob(job, CSnapHelper(m_dir.filePath(QStringLiteral("missing"))), m_clock);
    EXPECT_EQ(job.m_nStatus, kSnapshotNoHelper);
}

TEST_F(SnapshotJobTest, HangingHelperIsKilledAfterLimitAndAllowance)
{
    // exec makes sleep replace the shell, so killing the helper process ends the sleep itself.
    CSnapHelper helper(WriteFakeHelper(m_dir, "exec sleep 600"));
    helper.SetCaptureAllowanceMs(300);
    // A 200 ms limit plus the 300 ms allowance should end the job long before the 20-second check,
    // which still fails if the kill never happens.
    CHtmlSnapData job = NewJob(200);
    QElapsedTimer timer;
    timer.start();
    RunSnapshotJob(job, helper, m_clock);
    EXPECT_LT(timer.elapsed(), 20000);
    EXPECT_EQ(job.m_nStatus, kSnapshotFailed);
    EXPECT_EQ(job.m_nPageWidth, 0);
}

class SnapshotFacilityTest : public SnapshotJobTest
{
protected:
    // Points the facility at the script, at an appdata folder inside the test's temporary folder,
    // at the fixed clock and at a 300 ms capture allowance.
    SnapshotOptions Options(const QString &helper)
    {
        SnapshotOptions options;
        options.helperProgram = helper;
        options.appDataFolder = m_dir.filePath(QStringLiteral("appdata"));
        options.clock = m_clock;
        options.captureAllowanceMs = 300;
        return options;
    }

    // Waits for the notice of a job; null when none came in time.
    CHtmlSnapData *WaitForNotice(CSnapshotNotifyTarget &target, int *status = nullptr)
    {
        CHtmlSnapData *done = nullptr;
        QEventLoop loop;
        // With loop as the context object, the lambda is disconnected when loop is destroyed, so a
        // later signal cannot write to these local variables.
        QObject::connect(&target, &CSnapshotNotifyTarget::SnapshotDone, &loop,
            [&](int value, CHtmlSnapData *job) {
                done = job;
                if (status)
                    *status = value;
                loop.quit();
            });
        // Ends the loop after 30 seconds, with done still null, if no notice arrives.
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        loop.exec();
        return done;
    }
};

// While one job runs, a second start is refused and RunningJobs still lists one job. The notice
// hands over the listed pointer, and TakeJob removes it, so the facility stops reporting a running
// job.
TEST_F(SnapshotFacilityTest, OneJobAtATimeAndItsNoticeHandsItBack)
{
    const QString helper = WriteFakeHelper(
        m_dir, "sleep 0.3; echo '{\"width\":1024,\"height\":3000,\"status\":\"ok\",\"links\":[]}'");
    CSnapshotNotifyTarget target;
    CSnapshotFacility facility(&target, Options(helper));
    EXPECT_TRUE(facility.IsSnapshotAvailable());
    EXPECT_FALSE(facility.IsSnapshotRunning());

    ASSERT_TRUE(facility.StartSnapshotJob(QStringLiteral("http://a.com/"), 1000));
    EXPECT_TRUE(facility.IsSnapshotRunning());
    ASSERT_EQ(facility.RunningJobs().size(), 1);
    EXPECT_FALSE(facility.StartSnapshotJob(QStringLiteral("http://b.com/"), 1000));
    EXPECT_EQ(facility.RunningJobs().size(), 1);

    int status = -1;
    CHtmlSnapData *job = WaitForNotice(target, &status);
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(status, kSnapshotOk);
    EXPECT_EQ(job, facility.RunningJobs().value(0));
    const auto taken = facility.TakeJob(job);
    ASSERT_TRUE(taken);
    EXPECT_FALSE(facility.IsSnapshotRunning());
    EXPECT_EQ(taken->m_strUrl, QStringLiteral("http://a.com/"));
    EXPECT_EQ(taken->m_nPageHeight, 3000);
    EXPECT_TRUE(taken->m_strSnapshotPath.endsWith(QStringLiteral("/screen/000223642739.jpg")));
    EXPECT_TRUE(
        taken->m_strThumbnailPath.endsWith(QStringLiteral("/screen/thumbs/000223642739.jpg")));
    // A 1024x3000 page gives 3000*180/1024 = 527.3, so the scale step is asked for 180 by 527.
    EXPECT_EQ(zvtest::ReadFileBytes(taken->m_strThumbnailPath).trimmed().split(' ').mid(1),
        (QList<QByteArray> { "180", "527" }));
}

// Leaving the block destroys the facility while the helper sleeps and the job limit is 600000 ms.
// Returning within 20 seconds shows the helper is killed rather than waited for.
TEST_F(SnapshotFacilityTest, FacilityGoneWhileAJobRunsKillsTheHelper)
{
    CSnapshotNotifyTarget target;
    QElapsedTimer timer;
    timer.start();
    {
        CSnapshotFacility facility(&target, Options(WriteFakeHelper(m_dir, "exec sleep 600")));
        ASSERT_TRUE(facility.StartSnapshotJob(QStringLiteral("http://a.com/"), 600000));
    }
    EXPECT_LT(timer.elapsed(), 20000);
}

// With no helper file, snapshots are unavailable and export fails.
TEST_F(SnapshotFacilityTest, MissingHelperIsNotAvailable)
{
    CSnapshotNotifyTarget target;
    CSnapshotFacility facility(&target, Options(m_dir.filePath(QStringLiteral("missing"))));
    EXPECT_FALSE(facility.IsSnapshotAvailable());
    EXPECT_FALSE(facility.ExportActualSizeImage(
        QStringLiteral("a.jpg"), 10, 10, m_dir.filePath(QStringLiteral("out.png"))));
}

// Export refuses a zero width or height and creates no file. Otherwise it passes source, width and
// height to the helper's scale command, and the fake script writes them into the output.
TEST_F(SnapshotFacilityTest, ExportWritesNothingForAPageWithoutSize)
{
    CSnapshotNotifyTarget target;
    CSnapshotFacility facility(&target, Options(WriteFakeHelper(m_dir, "exit 1")));
    const QString out = m_dir.filePath(QStringLiteral("out.bmp"));
    EXPECT_FALSE(facility.ExportActualSizeImage(QStringLiteral("a.jpg"), 0, 600, out));
    EXPECT_FALSE(facility.ExportActualSizeImage(QStringLiteral("a.jpg"), 800, 0, out));
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_TRUE(facility.ExportActualSizeImage(QStringLiteral("a.jpg"), 800, 600, out));
    EXPECT_EQ(zvtest::ReadFileBytes(out).trimmed(), QByteArray("a.jpg 800 600"));
}
