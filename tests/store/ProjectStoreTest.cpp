/*
 * Checks how the project store names and finds projects. A typed name is cleaned into one the
 * store accepts, and a safe name maps to a folder with a same-named .zvx file under the data
 * directory. Listing counts only folders that hold that file. Every CProjectStore built by Store()
 * reads the fixture's settings, whose data directory lies in a temporary folder. MakeProject lays
 * projects out by hand, so listing is tested without saving any document. The last test checks the
 * recent-file list and its entries in the settings.
 */
#include "ProjectTestSupport.h"

#include "store/ProjectNames.h"
#include "store/ProjectStore.h"
#include "store/RecentFileList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

using namespace zv;

namespace {

// One parameter row: the text as typed and the name CleanProjectName is expected to make of it.
struct NameCase
{
    const char *typed;
    const char *cleaned;
};

class ProjectNameRules : public ::testing::TestWithParam<NameCase>
{
};

// For every row the cleaned name must match, and it must pass IsSafeProjectName exactly when it is
// not empty, so an empty result is the only unusable outcome.
TEST_P(ProjectNameRules, CleanedNameIsSafeWheneverItIsNotEmpty)
{
    const QString typed = QString::fromUtf8(GetParam().typed);
    const QString cleaned = CleanProjectName(typed);
    EXPECT_EQ(cleaned, QString::fromUtf8(GetParam().cleaned)) << GetParam().typed;
    EXPECT_EQ(IsSafeProjectName(cleaned), !cleaned.isEmpty()) << GetParam().typed;
}

// Worked cases: "My.Project: 2013" loses its dot and colon to give "My Project 2013". Path
// separators turn into word breaks and upward steps vanish, so "../../etc" gives "etc". ".." and a
// run of punctuation both clean to empty, and letters such as "Ümlaut Café" stay as typed.
INSTANTIATE_TEST_SUITE_P(Cases, ProjectNameRules,
    ::testing::Values(NameCase { "My.Project: 2013", "My Project 2013" },
        NameCase { "  plain name  ", "plain name" }, NameCase { "a - b + c = d", "a b c d" },
        NameCase { "[x]{y}(z)<w>", "x y z w" },
        NameCase { "\u00ABquoted\u00BB \u201Cmore\u201D\u2014end\u00B7", "quoted more end" },
        NameCase { "tab\there\nand\rbreak", "tab here and break" }, NameCase { "..", "" },
        NameCase { "../../etc", "etc" }, NameCase { "/absolute/path", "absolute path" },
        NameCase { "C:\\Windows\\x", "C Windows x" }, NameCase { "?!*^|;&,\"", "" },
        NameCase { "<clear>", "clear" }, NameCase { "Ümlaut Café", "Ümlaut Café" }));

TEST(ProjectNameSafety, NamesThatCouldLeaveTheStoreAreRefused)
{
    // Each is refused: empty and dot-only names, either separator, a leading or trailing space, a
    // control character and a lone slash.
    for (const char *name : { "", ".", "..", "a/b", "a\\b", " lead", "trail ", "nul\x01", "/" })
        EXPECT_FALSE(IsSafeProjectName(QString::fromUtf8(name))) << name;
    // The length limit sits exactly at kMaxProjectNameBytes: one over is refused, the limit itself
    // accepted; ASCII 'x' makes characters and bytes count the same.
    EXPECT_FALSE(IsSafeProjectName(QString(kMaxProjectNameBytes + 1, QLatin1Char('x'))));
    EXPECT_TRUE(IsSafeProjectName(QString(kMaxProjectNameBytes, QLatin1Char('x'))));
    EXPECT_TRUE(IsSafeProjectName(QStringLiteral("...a"))); // a name, not a step upwards
}

class ProjectStoreTest : public zvtest::ProjectFixture
{
protected:
    // Each call builds a new store over the same settings, so a setting changed in a test is seen
    // by the next Store() call.
    CProjectStore Store() { return CProjectStore(*m_settings); }

    // Creates the folder and an empty name/name.zvx inside it, the layout that counts as a
    // project; a failed ASSERT here only leaves the helper, not the test.
    void MakeProject(const QString &name)
    {
        ASSERT_TRUE(QDir().mkpath(StoreDir() + QLatin1Char('/') + name));
        QFile file(ProjectFile(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
};

TEST_F(ProjectStoreTest, DataDirectoryGetsItsSlashAndIsCreated)
{
    // The store folder must not exist beforehand, so the checks below show that GetDataDirectory
    // creates it and appends the slash.
    ASSERT_FALSE(QFileInfo::exists(StoreDir()));
    const QString directory = Store().GetDataDirectory();
    EXPECT_EQ(directory, StoreDir() + QLatin1Char('/'));
    EXPECT_TRUE(QFileInfo(StoreDir()).isDir());

    // A setting that already ends in a slash must give the same directory, with no doubled slash.
    m_settings->SetText(section::Settings, key::DataDirectory, StoreDir() + QLatin1Char('/'));
    EXPECT_EQ(Store().GetDataDirectory(), directory);
}

TEST_F(ProjectStoreTest, EmptySettingMeansTheFolderInTheDocuments)
{
    m_settings->SetText(section::Settings, key::DataDirectory, QString());
    const QString expected = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
        + QStringLiteral("/ZENTRAVOX Projects/");
    EXPECT_EQ(CProjectStore::DefaultDataDirectory(), expected);
}

TEST_F(ProjectStoreTest, ProjectPathIsFolderAndFileOfTheName)
{
    const QString path
        = Store().BuildProjectPath(CleanProjectName(QStringLiteral("My.Project: 2013")));
    EXPECT_EQ(path, ProjectFile(QStringLiteral("My Project 2013")));
    EXPECT_TRUE(QFileInfo(StoreDir() + QStringLiteral("/My Project 2013")).isDir());

    // With true as third argument the path is built but no folder is created; an empty second
    // argument keeps the data directory.
    const QString noFolder = Store().BuildProjectPath(QStringLiteral("Later"), QString(), true);
    EXPECT_EQ(noFolder, ProjectFile(QStringLiteral("Later")));
    EXPECT_FALSE(QFileInfo::exists(StoreDir() + QStringLiteral("/Later")));

    // A second argument gives another base folder; the name/name.zvx layout inside it stays the
    // same.
    const QString elsewhere = Path(QStringLiteral("other"));
    EXPECT_EQ(Store().BuildProjectPath(QStringLiteral("P"), elsewhere),
        elsewhere + QStringLiteral("/P/P.zvx"));
}

TEST_F(ProjectStoreTest, NoPathIsBuiltFromAnUnsafeName)
{
    // Each unsafe name yields an empty path and no folder; the check after the loop looks for the
    // "escape" folder that "../escape" would have made beside the store.
    for (const char *name : { "..", "../escape", "/tmp/abs", "", " x" }) {
        EXPECT_TRUE(Store().BuildProjectPath(QString::fromUtf8(name)).isEmpty()) << name;
    }
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("escape"))));
}

TEST_F(ProjectStoreTest, ListsFoldersWithTheirProjectFileOnly)
{
    MakeProject(QStringLiteral("beta"));
    MakeProject(QStringLiteral("Alpha"));
    MakeProject(QStringLiteral("Open One"));
    // A folder without its project file, one with another project's file, and one whose
    // project "file" is a folder.
    ASSERT_TRUE(QDir().mkpath(StoreDir() + QStringLiteral("/empty")));
    // A folder holding only another name's .zvx is not a project, since the file must carry the
    // folder's own name.
    ASSERT_TRUE(QDir().mkpath(StoreDir() + QStringLiteral("/wrong")));
    QFile stray(StoreDir() + QStringLiteral("/wrong/other.zvx"));
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    ASSERT_TRUE(QDir().mkpath(ProjectFile(QStringLiteral("dir"))));
    // A loose file in the store.
    QFile loose(StoreDir() + QStringLiteral("/loose.zvx"));
    ASSERT_TRUE(loose.open(QIODevice::WriteOnly));

    // Expected order ignores case (Alpha, beta, Open One); the argument of the second call is left
    // out of the list, matched without regard to case.
    EXPECT_EQ(Store().ListProjects(),
        (QStringList {
            QStringLiteral("Alpha"), QStringLiteral("beta"), QStringLiteral("Open One") }));
    EXPECT_EQ(Store().ListProjects(QStringLiteral("open one")),
        (QStringList { QStringLiteral("Alpha"), QStringLiteral("beta") }));
    QString stored;
    // ProjectExists matches without regard to case and reports the name as it is spelled on disk.
    EXPECT_TRUE(Store().ProjectExists(QStringLiteral("ALPHA"), &stored));
    EXPECT_EQ(stored, QStringLiteral("Alpha"));
    EXPECT_FALSE(Store().ProjectExists(QStringLiteral("empty")));
}

TEST_F(ProjectStoreTest, TheOpenProjectIsNotListed)
{
    MakeProject(QStringLiteral("Other"));
    // Once the document has made its own project, its list leaves that project out.
    ASSERT_TRUE(m_doc->NewProject(QStringLiteral("Mine")));
    QStringList projects;
    m_doc->ListProjects(projects);
    EXPECT_EQ(projects, QStringList { QStringLiteral("Other") });

    // An untitled document hides nothing, not even a project called "Untitled".
    MakeProject(QStringLiteral("Untitled"));
    auto untitled = NewDocument();
    untitled->ListProjects(projects);
    EXPECT_EQ(projects,
        (QStringList {
            QStringLiteral("Mine"), QStringLiteral("Other"), QStringLiteral("Untitled") }));
}

// Six adds of five distinct files: "/p/b.zvx" added again moves to the front instead of appearing
// twice, and only the four latest remain (e, b, d, c), so "a" drops out.
TEST_F(ProjectStoreTest, RecentFilesKeepFourMostRecentFirst)
{
    CRecentFileList recent(*m_settings);
    for (const char *name :
        { "/p/a.zvx", "/p/b.zvx", "/p/c.zvx", "/p/d.zvx", "/p/b.zvx", "/p/e.zvx" })
        recent.Add(QString::fromUtf8(name));
    EXPECT_EQ(recent.Entries(),
        (QStringList { QStringLiteral("/p/e.zvx"), QStringLiteral("/p/b.zvx"),
            QStringLiteral("/p/d.zvx"), QStringLiteral("/p/c.zvx") }));
    // The newest entry is written to the settings under the key File1.
    EXPECT_EQ(m_settings->GetText(section::RecentFileList, QStringLiteral("File1")),
        QStringLiteral("/p/e.zvx"));
}

} // namespace
