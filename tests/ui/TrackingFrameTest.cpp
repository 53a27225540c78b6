// The window and tracking: the status text names the last tracking run, "Open Change Report"
// opens the newest report, "Schedule..." writes and removes the units, and a project that
// another writer holds is refused or opened read-only.

#include "support/GuiTestBrowser.h"
#include "support/TempSettingsTest.h"
#include "support/TestSupport.h"

#include "app/KovitaDoc.h"
#include "app/LookupControl.h"
#include "app/TrackRun.h"
#include "page/BrowserLauncher.h"
#include "settings/SettingsTable.h"
#include "store/ProjectLock.h"
#include "store/ProjectStore.h"
#include "ui/app/MainFrame.h"
#include "ui/app/TrackingCommands.h"
#include "ui/dialogs/ScheduleDlg.h"
#include "ui/platform/Prompts.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTimeEdit>
#include <QUrl>

using namespace zv;
using namespace Qt::StringLiterals;

namespace {

// Fixture: a temporary settings store with its data folder inside the test folder, a project named
// Shop saved by a separate document, and a main window built over the same store after that.
class TrackingFrame : public zvtest::TempSettingsTest
{
protected:
    void SetUp() override
    {
        zvtest::TempSettingsTest::SetUp();
        m_store->SetText(section::Settings, key::DataDirectory, m_dir.filePath(u"store"_s));
        m_store->SetInt(section::Settings, key::ShowWebScreenSnaps, 0);
        // Any prompt without a scripted answer returns Cancel.
        m_prompts.otherwise = QMessageBox::Cancel;
        BrowserHooks hooks;
        // Opening with the default handler only records the URL, so tests can check which report
        // would have been opened.
        hooks.openWithDefaultHandler = [this](const QString &url) {
            m_opened << url;
            return true;
        };
        InstallBrowserHooks(hooks);
        // A project written by another document, as a tracking run leaves it.
        CKovitaDoc other;
        // The other document writes through the same store and is detached from it once saved,
        // leaving only the project files behind.
        other.SetSettingsStore(m_store.get());
        ASSERT_TRUE(other.NewProject(u"Shop"_s));
        other.SearchResults().FindOrAddKeywordRow(u"red shoes"_s);
        ASSERT_TRUE(other.OnSaveDocument(other.GetPathName()));
        m_projectFile = other.GetPathName();
        // The run record, the change reports and the lock file all sit in this project folder.
        m_folder = ProjectFolderOf(m_projectFile);
        other.SetSettingsStore(nullptr);

        m_frame = std::make_unique<CMainFrame>(*m_store);
        // Stops the lookup timer so the window starts no lookups while a test runs.
        m_frame->lookups().StopTimer();
    }
    void TearDown() override
    {
        // The window is destroyed before the recording browser is installed again; the hook
        // installed in SetUp captures this fixture and must not outlive it.
        m_frame.reset();
        zvtest::InstallRecordingBrowser();
    }

    bool Enabled(int id)
    {
        // updateAll runs first so the action reflects the current document, not an earlier state.
        m_frame->commands().updateAll();
        return m_frame->commands().action(id)->isEnabled();
    }

    std::unique_ptr<CMainFrame> m_frame;
    QString m_projectFile;
    QString m_folder;
    CScriptedPrompts m_prompts;
    QStringList m_opened;
};

TEST_F(TrackingFrame, OpeningAProjectNamesItsLastTrackingRun)
{
    TrackRunRecord record;
    record.time = QDateTime(QDate(2026, 12, 14), QTime(6, 31));
    record.changes = 4;
    record.report = u"changes-20261214-0631.html"_s;
    // Saves a record with 4 changes that names the newer report. It then writes an older report
    // with its modified time set back a day, so both the record and the file times point at the
    // newer one.
    ASSERT_TRUE(record.Save(m_folder));
    ASSERT_TRUE(zvtest::WriteFileBytes(m_folder + u"changes-20261213-0630.html"_s, "<html>old"));
    ASSERT_TRUE(zvtest::WriteFileBytes(m_folder + record.report, "<html>new"));
    QFile old(m_folder + u"changes-20261213-0630.html"_s);
    ASSERT_TRUE(old.open(QIODevice::ReadWrite));
    ASSERT_TRUE(old.setFileTime(
        QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
    old.close();

    // With no project open, Open Change Report is disabled.
    EXPECT_FALSE(Enabled(trackcmd::OpenChangeReport));
    ASSERT_TRUE(m_frame->openProjectFile(m_projectFile));
    // The status text is built from the record's time and change count.
    EXPECT_EQ(m_frame->statusPane()->text(), u"Last tracked 2026-12-14 06:31: 4 changes"_s);
    EXPECT_TRUE(Enabled(trackcmd::Schedule));
    ASSERT_TRUE(Enabled(trackcmd::OpenChangeReport));
    m_frame->commands().execute(trackcmd::OpenChangeReport);
    // The report is opened as a file URL through the hook installed in SetUp.
    EXPECT_EQ(m_opened, QStringList { QUrl::fromLocalFile(m_folder + record.report).toString() });
    // The window holds the project while it is open.
    EXPECT_TRUE(QFileInfo::exists(m_folder + CProjectLock::LockFileName()));
}

TEST_F(TrackingFrame, ProjectThatARunHoldsIsRefusedOrOpenedReadOnly)
{
    // A lock held by a separate CProjectLock stands in the test for a tracking run.
    CProjectLock run(m_folder);
    ASSERT_TRUE(run.TryLock());

    m_prompts.otherwise = QMessageBox::Cancel;
    // Cancel refuses the open: the prompt names the project, and the document keeps its earlier
    // path.
    EXPECT_FALSE(m_frame->openProjectFile(m_projectFile));
    EXPECT_TRUE(m_prompts.Texts().contains(u"project Shop is in use"_s))
        << m_prompts.Texts().join(u" | "_s).toStdString();
    EXPECT_NE(m_frame->document().GetPathName(), m_projectFile);

    m_prompts.otherwise = QMessageBox::No; // open read-only
    ASSERT_TRUE(m_frame->openProjectFile(m_projectFile));
    EXPECT_TRUE(m_frame->document().IsReadOnly());
    EXPECT_TRUE(m_frame->windowTitle().contains(u"(read-only)"_s))
        << m_frame->windowTitle().toStdString();
    EXPECT_TRUE(m_frame->statusPane()->text().startsWith(u"Opened read-only"_s));
    EXPECT_EQ(m_frame->document().SearchResults().GetRowCount(), 1);
    m_frame->document().SearchResults().FindOrAddKeywordRow(u"blue shoes"_s);
    // Saving a read-only document fails even after a row has been added.
    EXPECT_FALSE(m_frame->document().DoFileSave());

    // Once the run is done the project opens for writing again.
    run.Unlock();
    m_prompts.otherwise = QMessageBox::No; // the changes are dropped
    ASSERT_TRUE(m_frame->openProjectFile(m_projectFile));
    EXPECT_FALSE(m_frame->document().IsReadOnly());
    // After Unlock the same file opens for writing, and the unsaved row added above is gone, so
    // the count is back to 1.
    EXPECT_EQ(m_frame->document().SearchResults().GetRowCount(), 1);
}

// Points the user config folder into the test directory and the systemctl command at the true
// program, keeping both old values to put back in TearDown.
class ScheduleDialog : public zvtest::TempSettingsTest
{
protected:
    void SetUp() override
    {
        zvtest::TempSettingsTest::SetUp();
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        m_oldSystemctl = qgetenv("ZENTRAVOX_SYSTEMCTL");
        qputenv("XDG_CONFIG_HOME", m_dir.filePath(u"config"_s).toLocal8Bit());
        // A systemctl that answers and does nothing: the user's timers are never touched.
        qputenv("ZENTRAVOX_SYSTEMCTL", QStandardPaths::findExecutable(u"true"_s).toLocal8Bit());
    }
    void TearDown() override
    {
        Restore("XDG_CONFIG_HOME", m_oldConfig);
        Restore("ZENTRAVOX_SYSTEMCTL", m_oldSystemctl);
    }
    static void Restore(const char *name, const QByteArray &value)
    {
        // A null value means the variable was unset before, so it is removed instead of being set
        // to an empty string.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    // The folder where systemd user units are expected, under the redirected config folder.
    QString UnitFolder() const { return m_dir.filePath(u"config/systemd/user"_s); }

    QByteArray m_oldConfig;
    QByteArray m_oldSystemctl;
};

TEST_F(ScheduleDialog, SetsShowsAndRemovesTheSchedule)
{
    const QString program = QStandardPaths::findExecutable(u"true"_s);
    {
        CScheduleDlg dialog(u"red shoes"_s, program, *m_store);
        EXPECT_EQ(dialog.currentText(), u"Not scheduled"_s);
        dialog.weeklyButton()->setChecked(true);
        dialog.dayBox()->setCurrentIndex(1);
        // Weekly, day index 1 and 05:45 make the current text "Tracked weekly tue 05:45", so index
        // 1 shows as tue.
        dialog.timeEdit()->setTime(QTime(5, 45));
        QString message;
        ASSERT_TRUE(dialog.setSchedule(&message)) << message.toStdString();
        EXPECT_TRUE(message.isEmpty()) << message.toStdString();
        EXPECT_EQ(dialog.currentText(), u"Tracked weekly tue 05:45"_s);
    }
    // Leaving the block destroyed the dialog, but a service and a timer remain; the space in the
    // keyword is escaped in both file names.
    EXPECT_EQ(QDir(UnitFolder()).entryList(QDir::Files),
        (QStringList { u"zentravox-track-red\\x20shoes.service"_s,
            u"zentravox-track-red\\x20shoes.timer"_s }));
    const QString service = QString::fromUtf8(
        zvtest::ReadFileBytes(UnitFolder() + u"/zentravox-track-red\\x20shoes.service"_s));
    // The service runs the program with the absolute path of this settings store.
    EXPECT_TRUE(
        service.contains(u" --settings \""_s + QFileInfo(m_store->FilePath()).absoluteFilePath()))
        << service.toStdString();

    // A new dialog reads the saved schedule back into its controls.
    CScheduleDlg again(u"red shoes"_s, program, *m_store);
    EXPECT_TRUE(again.weeklyButton()->isChecked());
    EXPECT_EQ(again.dayBox()->currentIndex(), 1);
    EXPECT_EQ(again.timeEdit()->time(), QTime(5, 45));
    QString message;
    // Removing the schedule deletes both unit files.
    ASSERT_TRUE(again.removeSchedule(&message)) << message.toStdString();
    EXPECT_EQ(again.currentText(), u"Not scheduled"_s);
    EXPECT_TRUE(QDir(UnitFolder()).entryList(QDir::Files).isEmpty());

    // Without the command-line program nothing is written.
    CScheduleDlg missing(u"red shoes"_s, m_dir.filePath(u"no-cli"_s), *m_store);
    EXPECT_FALSE(missing.setSchedule(&message));
    EXPECT_TRUE(message.contains(u"no-cli"_s));
    EXPECT_TRUE(QDir(UnitFolder()).entryList(QDir::Files).isEmpty());
}

} // namespace
