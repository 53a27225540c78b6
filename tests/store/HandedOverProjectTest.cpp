// Project folders that someone else made: links and odd files in the place of project files,
// and saves that fail halfway.

#include "ProjectTestSupport.h"

#include "history/ProjectHistory.h"
#include "history/TrackedSites.h"
#include "settings/SettingsTable.h"
#include "store/DocumentFiles.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace zv;

namespace {

const QString kProject = QStringLiteral("Shared");

// Each test starts from the fixture's document m_doc. The looping tests make a new document for
// each case and remove the project folder afterwards.
class HandedOverProject : public zvtest::ProjectFixture
{
protected:
    // A saved project with one keyword and one site row; the document is then changed again,
    // so that a save has something new to write.
    void SaveProject()
    {
        ASSERT_TRUE(m_doc->NewProject(kProject));
        m_doc->StoreKeywordResult(QStringLiteral("red"), QStringLiteral("Google"), Page(1));
        m_doc->StoreAlexa(QStringLiteral("http://one.example/"), 10, 20);
        // The first save writes red and one.example. Blue and two.example are added afterwards, so
        // the document is modified and the next save has two keyword rows and two site rows to
        // write.
        ASSERT_TRUE(m_doc->DoFileSave());
        m_doc->StoreKeywordResult(QStringLiteral("blue"), QStringLiteral("Bing"), Page(2));
        m_doc->StoreAlexa(QStringLiteral("http://two.example/"), 30, 40);
        // The bytes are taken before any second save, so they hold what a failed save must leave
        // on disk.
        m_savedResults = zvtest::ReadFileBytes(Data(SearchResultsFileName()));
        m_savedSites = zvtest::ReadFileBytes(Data(SitePopFileName()));
        m_savedProject = zvtest::ReadFileBytes(ProjectFile(kProject));
        // Cleared so that the single message each test expects comes only from the step under
        // test.
        m_questions.messages.clear();
    }

    static QString Page(int n) { return QStringLiteral("<html>page %1</html>").arg(n); }
    QString Data(const QString &file) const { return DataFile(kProject, file); }
    QString Outside(const QString &file) const { return Path(file); }

    // Puts a symbolic link to `target` in the place of `path`.
    static void ReplaceByLink(const QString &path, const QString &target)
    {
        // Whatever is at the path goes first, because QFile::link fails when a file with the
        // link's name already exists.
        QFile::remove(path);
        ASSERT_TRUE(QFile::link(target, path));
    }

    // The files of the saved project are as they were before the failed save.
    void ExpectSavedFilesUnchanged()
    {
        for (const auto &[path, bytes] :
            { std::pair { Data(SearchResultsFileName()), m_savedResults },
                std::pair { Data(SitePopFileName()), m_savedSites },
                std::pair { ProjectFile(kProject), m_savedProject } }) {
            // A path that is a link is skipped, and so is a dangling link, since isFile follows
            // the link and finds nothing. Only real files that were kept are compared.
            if (QFileInfo(path).isFile() && !QFileInfo(path).isSymLink())
                EXPECT_EQ(zvtest::ReadFileBytes(path), bytes) << path.toStdString();
        }
    }

    void ExpectOneMessageContaining(const QString &text)
    {
        // Exactly one message, counted from when SaveProject cleared the list.
        ASSERT_EQ(m_questions.messages.size(), 1);
        EXPECT_TRUE(m_questions.messages.first().contains(text))
            << m_questions.messages.first().toStdString();
    }

    QByteArray m_savedResults;
    QByteArray m_savedSites;
    QByteArray m_savedProject;
};

TEST_F(HandedOverProject, SaveNeverWritesThroughALink)
{
    struct Case
    {
        const char *name;
        QString file; // replaced by a link
        bool targetExists;
    };
    // The dangling-link case checks that the save does not create the target by writing through
    // the link. The other cases check that an existing target keeps its contents.
    const Case cases[] = {
        { "site table linked to a file elsewhere", SitePopFileName(), true },
        { "keyword table linked to nothing", SearchResultsFileName(), false },
        { "project file linked to a file elsewhere", kProject + QStringLiteral(".zvx"), true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_doc = NewDocument();
        SaveProject();
        // Removed first so a file left by the previous case does not count as written by this one.
        const QString target = Outside(QStringLiteral("victim.txt"));
        QFile::remove(target);
        if (c.targetExists)
            ASSERT_TRUE(zvtest::WriteFileBytes(target, "precious"));
        // Done after SaveProject, so the link sits where a saved file was and the pending changes
        // give the save a reason to write there.
        ReplaceByLink(Data(c.file), target);

        EXPECT_FALSE(m_doc->DoFileSave());
        ExpectOneMessageContaining(QStringLiteral("symbolic link"));
        if (c.targetExists)
            EXPECT_EQ(zvtest::ReadFileBytes(target), QByteArray("precious"));
        else
            EXPECT_FALSE(QFileInfo::exists(target));
        // The link stays a link: the save neither replaced it with a real file nor removed it.
        EXPECT_TRUE(QFileInfo(Data(c.file)).isSymLink());
        ExpectSavedFilesUnchanged();
        // Still modified, since nothing was saved.
        EXPECT_TRUE(m_doc->IsModified());
        // Removing the project folder lets the next case create the project afresh.
        QDir(QFileInfo(ProjectFile(kProject)).path()).removeRecursively();
    }
}

TEST_F(HandedOverProject, AProjectFolderThatIsALinkIsNotWrittenInto)
{
    const QString elsewhere = Outside(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_TRUE(QDir().mkpath(StoreDir()));
    // The store folder exists, and the project name Linked inside it is a link to a folder
    // outside.
    ASSERT_TRUE(QFile::link(elsewhere, StoreDir() + QStringLiteral("/Linked")));
    EXPECT_FALSE(m_doc->NewProject(QStringLiteral("Linked")));
    ExpectOneMessageContaining(QStringLiteral("symbolic link"));
    // Nothing was created through the link.
    EXPECT_TRUE(QDir(elsewhere).isEmpty());
}

TEST_F(HandedOverProject, OpenReadsNoDataFileThroughALink)
{
    SaveProject();
    // A second save writes blue and two.example as well, so the keyword table holds two rows and
    // the site table is a valid table worth reading.
    ASSERT_TRUE(m_doc->DoFileSave());
    // A file elsewhere that holds a valid table: reading it would show its rows.
    const QString elsewhere = Outside(QStringLiteral("elsewhere.bin"));
    // A copy of that valid site table is placed outside, and a link to it takes the table's place.
    ASSERT_TRUE(QFile::copy(Data(SitePopFileName()), elsewhere));
    ReplaceByLink(Data(SitePopFileName()), elsewhere);

    auto reopened = NewDocument();
    ASSERT_TRUE(reopened->OnOpenDocument(ProjectFile(kProject)));
    // The site table behind the link is not read, while the real keyword table is. The open
    // succeeds with two keyword rows and no site rows, and reports the link once.
    EXPECT_EQ(reopened->SiteTable().GetRowCount(), 0);
    EXPECT_EQ(reopened->SearchResults().GetRowCount(), 2);
    ExpectOneMessageContaining(QStringLiteral("symbolic link"));
}

TEST_F(HandedOverProject, OpenRefusesAProjectFileThatIsALink)
{
    SaveProject();
    const QString link = Outside(QStringLiteral("link.zvx"));
    // The link sits outside the store and points at the genuine project file, so what it leads to
    // is valid.
    ASSERT_TRUE(QFile::link(ProjectFile(kProject), link));
    auto other = NewDocument();
    EXPECT_FALSE(other->OnOpenDocument(link));
    ExpectOneMessageContaining(QStringLiteral("symbolic link"));
    // The refused open leaves the second document without a project.
    EXPECT_FALSE(other->HasProjectName());
}

TEST_F(HandedOverProject, SaveAsCarriesNoLinkedOrganizerFileOver)
{
    SaveProject();
    const QString secret = Outside(QStringLiteral("secret.txt"));
    ASSERT_TRUE(zvtest::WriteFileBytes(secret, "secret"));
    // The project's organizer data file is a link to a file outside the project.
    ASSERT_TRUE(QFile::link(secret, Data(OrganizerFileName())));

    EXPECT_FALSE(m_doc->SaveProjectAs(QStringLiteral("Copy")));
    // Save As reports its general saving error, and the linked file's content does not reach the
    // new project's folder.
    ExpectOneMessageContaining(CTesselDoc::ErrorSavingMessage());
    const QString copied = DataFile(QStringLiteral("Copy"), OrganizerFileName());
    EXPECT_FALSE(QFileInfo::exists(copied));
}

TEST_F(HandedOverProject, SaveIsAllOrNothing)
{
    SaveProject();
    // The site table cannot be written: a folder holds its name.
    QFile::remove(Data(SitePopFileName()));
    // A folder under the table's name cannot be replaced by a file, so writing the site table
    // fails.
    ASSERT_TRUE(QDir().mkdir(Data(SitePopFileName())));

    EXPECT_FALSE(m_doc->DoFileSave());
    // The message names the file that could not be written.
    ExpectOneMessageContaining(SitePopFileName());
    EXPECT_EQ(zvtest::ReadFileBytes(Data(SearchResultsFileName())), m_savedResults)
        << "the keyword table was replaced although the save failed";
    EXPECT_EQ(zvtest::ReadFileBytes(ProjectFile(kProject)), m_savedProject);
    EXPECT_TRUE(m_doc->IsModified());
    // No temporary files are left behind.
    const QStringList left = QDir(QFileInfo(ProjectFile(kProject)).path())
                                 .entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    // (The rank history is a database of its own, open beside the project with its WAL files;
    // the tracked sites were written by the save before.)
    const QString history = CProjectHistory::FileName();
    // QDir::Files lists no folders, so the site table's folder is absent from the list. Any name
    // beyond these would be a temporary file left behind by the failed save.
    EXPECT_EQ(left,
        QStringList({ kProject + QStringLiteral(".zvx"), history, history + QStringLiteral("-shm"),
            history + QStringLiteral("-wal"), SearchResultsFileName(), CTrackedSites::FileName() }))
        << left.join(u' ').toStdString();
}

// New and Save As that cannot write their project leave the document, its name, its file and
// the recent files as they were.
TEST_F(HandedOverProject, FailedNewOrSaveAsChangesNothing)
{
    struct Case
    {
        const char *name;
        // Captureless lambdas convert to this function pointer, so both steps run through the same
        // checks.
        bool (*run)(CKovitaDoc &doc);
    };
    const Case cases[] = {
        { "New", [](CKovitaDoc &doc) { return doc.NewProject(QStringLiteral("Blocked")); } },
        { "Save As", [](CKovitaDoc &doc) { return doc.SaveProjectAs(QStringLiteral("Blocked")); } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_doc = NewDocument();
        SaveProject();
        ASSERT_TRUE(m_doc->DoFileSave());
        m_questions.messages.clear();
        m_questions.saveAnswer = IUserQuestions::Answer::No;
        const QString blockedFolder = StoreDir() + QStringLiteral("/Blocked/");
        // A folder named like the site table inside the Blocked folder makes writing the new
        // project fail.
        ASSERT_TRUE(QDir().mkpath(blockedFolder + SitePopFileName()));
        const QStringList recent = { ProjectFile(kProject) };

        EXPECT_FALSE(c.run(*m_doc));
        ExpectOneMessageContaining(CTesselDoc::FailedToSaveMessage());
        EXPECT_EQ(m_doc->GetProjectName(), kProject);
        EXPECT_EQ(m_doc->GetTitle(), kProject);
        EXPECT_EQ(m_doc->GetPathName(), ProjectFile(kProject));
        // The recent list still holds only the old project: File1 is unchanged and no File2 was
        // added.
        EXPECT_EQ(m_settings->GetText(section::RecentFileList, QStringLiteral("File1")),
            ProjectFile(kProject));
        EXPECT_TRUE(
            m_settings->GetText(section::RecentFileList, QStringLiteral("File2")).isEmpty());
        // Both rows of each table survive.
        EXPECT_EQ(m_doc->SearchResults().GetRowCount(), 2);
        EXPECT_EQ(m_doc->SiteTable().GetRowCount(), 2);
        // Neither a project file nor a keyword table was left in the blocked folder.
        EXPECT_FALSE(QFileInfo::exists(blockedFolder + QStringLiteral("Blocked.zvx")));
        EXPECT_FALSE(QFileInfo::exists(blockedFolder + SearchResultsFileName()));
        // The blocked folder, the project folder and the recent entry are cleared so that the next
        // case starts as this one did.
        QDir(blockedFolder).removeRecursively();
        QDir(QFileInfo(ProjectFile(kProject)).path()).removeRecursively();
        m_settings->SetText(section::RecentFileList, QStringLiteral("File1"), QString());
    }
}

TEST_F(HandedOverProject, NewProjectWritesNothingThroughALinkInItsFolder)
{
    // A project folder from someone else whose keyword table is a link to nowhere.
    const QString folder = StoreDir() + QStringLiteral("/Fresh/");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString nowhere = Outside(QStringLiteral("nowhere"));
    // A dangling link named like the keyword table, placed in the folder a project called Fresh
    // would use.
    ASSERT_TRUE(QFile::link(nowhere, folder + SearchResultsFileName()));
    EXPECT_FALSE(m_doc->NewProject(QStringLiteral("Fresh")));
    ExpectOneMessageContaining(QStringLiteral("symbolic link"));
    // Nothing was created at the link's target, no project was taken on and no project file was
    // written.
    EXPECT_FALSE(QFileInfo::exists(nowhere));
    EXPECT_FALSE(m_doc->HasProjectName());
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("Fresh.zvx")));
}

} // namespace
