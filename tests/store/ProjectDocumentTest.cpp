/*
 * Tests how CKovitaDoc handles projects inside the store folder that ProjectFixture provides:
 * creating, saving, reopening, Save As, the exact header bytes, name checks, and the questions
 * asked before unsaved changes are dropped. Fill loads a known set of keyword results, site rows,
 * region, language and a link row into a document. Most tests save that data and reopen it through
 * a second document from NewDocument to compare. Messages and questions are recorded in
 * m_questions, whose scripted answers drive the Yes/No/Cancel choices. The InterruptedSave tests
 * run the save in a forked child and check that a failed or killed save leaves the previous files
 * readable.
 */
#include "ProjectTestSupport.h"

#include "data/ArchiveWriter.h"
#include "data/EngineNames.h"
#include "store/DocumentFiles.h"
#include "store/ProjectFile.h"
#include "store/ProjectNames.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace zv;

namespace {

const QString kKeyword = QStringLiteral("blue shoes");

// Builds an HTML results page with three hits. Each hit is a heading link to pageN.html on the
// given host, followed by a snippet naming blue shoes. Every engine gets its own host, derived
// from the engine's name.
QString GooglePage(const QString &host)
{
    QString page = QStringLiteral("<html><body><div id=\"ires\">");
    for (int i = 1; i <= 3; ++i) {
        page += QStringLiteral("<h3 class=\"r\"><a href=\"http://%1/page%2.html\">Page %2 title"
                               "</a></h3><div class=\"s\"><span class=\"st\">About blue shoes "
                               "%2</span></div>")
                    .arg(host)
                    .arg(i);
    }
    return page + QStringLiteral("</div></body></html>");
}

class ProjectDocumentTest : public zvtest::ProjectFixture
{
protected:
    // Two keywords with three pages each, two site rows, a region, a language and a link row.
    void Fill(CKovitaDoc &doc)
    {
        // Two keywords give the two search-result rows that later tests count, each with a page
        // stored for every engine.
        for (const QString &keyword : { kKeyword, QStringLiteral("red hats") }) {
            for (const QString &engine : EngineNames()) {
                doc.StoreKeywordResult(
                    keyword, engine, GooglePage(engine.toLower() + QStringLiteral(".example")));
            }
        }
        // Makes kKeyword the current key, which reopening must restore together with its rebuilt
        // URL and site tables.
        doc.SelectKeyword(kKeyword);
        doc.StorePage(QStringLiteral("http://site.example/"), QStringLiteral("<html>x</html>"),
            QStringLiteral("HTTP/1.1 200 OK"));
        // A page and a rank stored for two different URLs make two site rows: row 0 holds the HTML
        // and row 1 the rank.
        doc.StoreAlexa(QStringLiteral("http://other.example/"), 1234, 56);
        doc.SetMarketRegion(QStringLiteral("uk:United Kingdom"));
        doc.SetLanguage(QStringLiteral("de"));
        doc.LinkTable().SetText(0, QStringLiteral("URL"), QStringLiteral("http://link/"));
    }

    // Writes a project file with the given header strings by hand.
    void WriteHeader(const QString &path, const QStringList &strings)
    {
        // The project's folder may not exist yet, so it is created before the file is opened.
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        CArchiveWriter archive(&file);
        for (const QString &text : strings)
            archive.WriteString(text);
        ASSERT_TRUE(archive.Finish());
    }
};

TEST_F(ProjectDocumentTest, SaveAndReopenRestoreTheProject)
{
    ASSERT_TRUE(m_doc->NewProject(QStringLiteral("Shoes")));
    Fill(*m_doc);
    EXPECT_TRUE(m_doc->IsModified());
    // Saving clears the modified flag and writes the data files into the project's folder as well
    // as the header file.
    ASSERT_TRUE(m_doc->DoFileSave());
    EXPECT_FALSE(m_doc->IsModified());
    EXPECT_EQ(m_doc->GetFormatTag(), QStringLiteral("KOVITA.V.FF.01"));
    EXPECT_TRUE(QFileInfo(DataFile(QStringLiteral("Shoes"), SearchResultsFileName())).isFile());
    EXPECT_TRUE(QFileInfo(DataFile(QStringLiteral("Shoes"), SitePopFileName())).isFile());

    auto reopened = NewDocument();
    ASSERT_TRUE(reopened->OnOpenDocument(ProjectFile(QStringLiteral("Shoes"))));
    EXPECT_FALSE(reopened->IsModified());
    EXPECT_EQ(reopened->GetMarketRegion(), QStringLiteral("uk:United Kingdom"));
    EXPECT_EQ(reopened->GetLanguage(), QStringLiteral("de"));
    EXPECT_EQ(reopened->GetProjectName(), QStringLiteral("Shoes"));
    EXPECT_EQ(reopened->GetTitle(), QStringLiteral("Shoes"));
    EXPECT_EQ(m_settings->GetText(section::Settings, key::CurrentProject), QStringLiteral("Shoes"));
    // Opening records the project as current in the settings and puts its file first in the recent
    // file list.
    EXPECT_EQ(m_settings->GetText(section::RecentFileList, QStringLiteral("File1")),
        ProjectFile(QStringLiteral("Shoes")));

    const CSearchResultTableData &before = m_doc->SearchResults();
    const CSearchResultTableData &after = reopened->SearchResults();
    EXPECT_EQ(after.GetCurrentKey(), kKeyword);
    ASSERT_EQ(after.GetRowCount(), before.GetRowCount());
    for (int row = 0; row < before.GetRowCount(); ++row) {
        for (const QString &engine : EngineNames()) {
            EXPECT_EQ(
                after.GetText(row, DataColumn(engine)), before.GetText(row, DataColumn(engine)));
            // The lookup time stamps must come back with the same numeric value, not merely be
            // present.
            const CGenericData stamp = after.GetValue(row, LookupAtColumn(engine));
            EXPECT_FALSE(stamp.IsEmpty());
            EXPECT_EQ(stamp.ToDouble(), before.GetValue(row, LookupAtColumn(engine)).ToDouble());
        }
    }
    // The competition tables of the current keyword are rebuilt from the stored pages.
    EXPECT_EQ(after.UrlTable().GetRowCount(), before.UrlTable().GetRowCount());
    EXPECT_GT(after.UrlTable().GetRowCount(), 0);
    EXPECT_EQ(after.SiteTable().GetRowCount(), before.SiteTable().GetRowCount());

    // The site rows survive the round trip, but the link row set in Fill does not: the reopened
    // link table is empty.
    ASSERT_EQ(reopened->SiteTable().GetRowCount(), 2);
    EXPECT_EQ(reopened->SiteTable().GetText(0, QStringLiteral("URL")),
        QStringLiteral("http://site.example/"));
    EXPECT_EQ(
        reopened->SiteTable().GetText(0, QStringLiteral("HTML")), QStringLiteral("<html>x</html>"));
    EXPECT_EQ(reopened->SiteTable().GetValue(1, QStringLiteral("Alexa Rank")).ToInt64(), 1234);
    EXPECT_EQ(reopened->LinkTable().GetRowCount(), 0);

    // Opening into a document that analysed a page empties its link table too.
    m_doc->SetModifiedFlag(false);
    ASSERT_TRUE(m_doc->OnOpenDocument(ProjectFile(QStringLiteral("Shoes"))));
    EXPECT_EQ(m_doc->LinkTable().GetRowCount(), 0);
}

TEST_F(ProjectDocumentTest, MissingSitePopOpensWithEmptySiteAnalyzer)
{
    ASSERT_TRUE(m_doc->NewProject(QStringLiteral("P")));
    Fill(*m_doc);
    ASSERT_TRUE(m_doc->DoFileSave());
    // Only the site data file is removed. The search results still load and no message is shown.
    ASSERT_TRUE(QFile::remove(DataFile(QStringLiteral("P"), SitePopFileName())));

    auto reopened = NewDocument();
    ASSERT_TRUE(reopened->OnOpenDocument(ProjectFile(QStringLiteral("P"))));
    EXPECT_EQ(reopened->SiteTable().GetRowCount(), 0);
    EXPECT_EQ(reopened->SearchResults().GetRowCount(), 2);
    EXPECT_TRUE(m_questions.messages.isEmpty()) << m_questions.messages.join(u'\n').toStdString();
}

TEST_F(ProjectDocumentTest, DamagedDataFileOpensEmptyAndIsReported)
{
    ASSERT_TRUE(m_doc->NewProject(QStringLiteral("P")));
    Fill(*m_doc);
    ASSERT_TRUE(m_doc->DoFileSave());
    const QString results = DataFile(QStringLiteral("P"), SearchResultsFileName());
    const QByteArray bytes = zvtest::ReadFileBytes(results);
    // Halving the results file leaves it unreadable to the end. The open still succeeds, with
    // empty search results, the site table intact and exactly one message naming the damaged file.
    ASSERT_TRUE(zvtest::WriteFileBytes(results, bytes.left(bytes.size() / 2)));

    auto reopened = NewDocument();
    ASSERT_TRUE(reopened->OnOpenDocument(ProjectFile(QStringLiteral("P"))));
    EXPECT_EQ(reopened->SearchResults().GetRowCount(), 0);
    EXPECT_TRUE(reopened->SearchResults().GetCurrentKey().isEmpty());
    EXPECT_EQ(reopened->SiteTable().GetRowCount(), 2);
    ASSERT_EQ(m_questions.messages.size(), 1);
    EXPECT_TRUE(m_questions.messages.first().contains(SearchResultsFileName()));
}

TEST_F(ProjectDocumentTest, HeaderWithAnotherFormatTagOpensAndStoreFieldIsIgnored)
{
    const QString path = ProjectFile(QStringLiteral("Foreign"));
    // The six header strings are format tag, store folder, two empty fields, market region and
    // language. Here the tag is not the product's and the store path points elsewhere, yet the
    // document opens, keeps the tag and takes its name from the file.
    WriteHeader(path,
        { QStringLiteral("OTHER.TAG.99"), QStringLiteral("D:\\moved\\store\\"), QString(),
            QString(), QStringLiteral("fr:France"), QStringLiteral("fr") });
    ASSERT_TRUE(m_doc->OnOpenDocument(path));
    EXPECT_EQ(m_doc->GetFormatTag(), QStringLiteral("OTHER.TAG.99"));
    EXPECT_EQ(m_doc->GetMarketRegion(), QStringLiteral("fr:France"));
    EXPECT_EQ(m_doc->GetLanguage(), QStringLiteral("fr"));
    EXPECT_EQ(m_doc->GetProjectName(), QStringLiteral("Foreign"));
    EXPECT_EQ(m_doc->SearchResults().GetRowCount(), 0);
}

TEST_F(ProjectDocumentTest, UnreadableHeaderFailsAndLeavesTheDocumentAsItWas)
{
    ASSERT_TRUE(m_doc->NewProject(QStringLiteral("Kept")));
    Fill(*m_doc);
    const QString path = ProjectFile(QStringLiteral("Broken"));
    // Five strings only, then a length that runs past the end.
    WriteHeader(path,
        { QStringLiteral("KOVITA.V.FF.01"), QString(), QString(), QString(),
            QStringLiteral("us:United States") });
    // Bytes appended after the five valid strings make the read of the sixth string fail.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("\xFF\xFE\xFF\x7F", 4);
    file.close();

    // A failed open reports once and leaves the name, region and both tables of the filled
    // document untouched. A file that does not exist fails as well.
    EXPECT_FALSE(m_doc->OnOpenDocument(path));
    ASSERT_EQ(m_questions.messages.size(), 1);
    EXPECT_TRUE(m_questions.messages.first().startsWith(CTesselDoc::FailedToOpenMessage()));
    EXPECT_EQ(m_doc->GetProjectName(), QStringLiteral("Kept"));
    EXPECT_EQ(m_doc->GetMarketRegion(), QStringLiteral("uk:United Kingdom"));
    EXPECT_EQ(m_doc->SearchResults().GetRowCount(), 2);
    EXPECT_EQ(m_doc->SiteTable().GetRowCount(), 2);

    EXPECT_FALSE(m_doc->OnOpenDocument(Path(QStringLiteral("missing.zvx"))));
}

TEST_F(ProjectDocumentTest, ProductHeaderIsSixStringsAndNothingElse)
{
    ASSERT_TRUE(m_doc->NewProject(QStringLiteral("H")));
    m_doc->SetMarketRegion(QStringLiteral("ca:Canada"));
    ASSERT_TRUE(m_doc->DoFileSave());
    QByteArray expected;
    {
        CArchiveWriter archive(&expected);
        // The expected header is exactly these six strings: the store folder ends in a slash, the
        // language is "en" because none was set, and nothing follows the strings.
        const QStringList strings { QStringLiteral("KOVITA.V.FF.01"), StoreDir() + QLatin1Char('/'),
            QString(), QString(), QStringLiteral("ca:Canada"), QStringLiteral("en") };
        for (const QString &text : strings)
            archive.WriteString(text);
        archive.Finish();
    }
    EXPECT_EQ(zvtest::ReadFileBytes(ProjectFile(QStringLiteral("H"))), expected);
}

// The framework document alone writes and reads the four-string header with the name.
class PlainDoc : public CTesselDoc
{
public:
    // Supplies only the modified flag, so that CTesselDoc's own header reading and writing run
    // unchanged.
    bool IsModified() const override { return modified; }
    void SetModifiedFlag(bool value) override { modified = value; }
    bool modified = false;
};

TEST_F(ProjectDocumentTest, FrameworkHeaderCarriesTheProjectName)
{
    PlainDoc doc;
    doc.SetSettingsStore(m_settings.get());
    ASSERT_TRUE(doc.NewProject(QStringLiteral("Frame")));
    QByteArray expected;
    {
        CArchiveWriter archive(&expected);
        // The framework header is four strings: its own tag, the store folder with a slash, the
        // project name and an empty field.
        for (const QString &text : QStringList { QStringLiteral("TSPF.V.FF.01"),
                 StoreDir() + QLatin1Char('/'), QStringLiteral("Frame"), QString() })
            archive.WriteString(text);
        archive.Finish();
    }
    EXPECT_EQ(zvtest::ReadFileBytes(ProjectFile(QStringLiteral("Frame"))), expected);
    // No data files from the framework document.
    EXPECT_FALSE(QFileInfo::exists(DataFile(QStringLiteral("Frame"), SearchResultsFileName())));

    PlainDoc reader;
    reader.SetSettingsStore(m_settings.get());
    ASSERT_TRUE(reader.OnOpenDocument(ProjectFile(QStringLiteral("Frame"))));
    EXPECT_EQ(reader.GetProjectName(), QStringLiteral("Frame"));
    EXPECT_EQ(reader.GetFormatTag(), QStringLiteral("TSPF.V.FF.01"));
}

TEST_F(ProjectDocumentTest, TypedNameWithStopAndColonMakesItsFolderAndFile)
{
    // CleanProjectName turns "My.Project: 2013" into "My Project 2013", and that name is used for
    // both the folder and the file.
    ASSERT_TRUE(m_doc->NewProject(CleanProjectName(QStringLiteral("My.Project: 2013"))));
    EXPECT_EQ(m_doc->GetPathName(), ProjectFile(QStringLiteral("My Project 2013")));
    EXPECT_TRUE(QFileInfo(ProjectFile(QStringLiteral("My Project 2013"))).isFile());
}

TEST_F(ProjectDocumentTest, UnsafeNamesAreRefusedByTheCommandsToo)
{
    // A parent reference, a relative escape, an absolute path and an empty name are each refused
    // by both commands, and nothing is created outside the store.
    for (const char *name : { "..", "../outside", "/tmp/x", "" }) {
        m_questions.messages.clear();
        EXPECT_FALSE(m_doc->NewProject(QString::fromUtf8(name))) << name;
        EXPECT_FALSE(m_doc->SaveProjectAs(QString::fromUtf8(name))) << name;
        // Each name yields two messages, one per command, and the first is the invalid-name
        // message.
        ASSERT_EQ(m_questions.messages.size(), 2);
        EXPECT_TRUE(m_questions.messages.first().startsWith(CTesselDoc::InvalidNameMessage()));
    }
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("outside"))));
    EXPECT_FALSE(m_doc->HasProjectName());
}

TEST_F(ProjectDocumentTest, NamesMatchExistingProjectsWithoutRegardToCase)
{
    ASSERT_TRUE(m_doc->NewProject(QStringLiteral("Mixed Case")));
    Fill(*m_doc);
    ASSERT_TRUE(m_doc->DoFileSave());

    auto other = NewDocument();
    // Opening under a different case finds the saved folder and keeps its original spelling as the
    // project name.
    ASSERT_TRUE(other->OpenProject(QStringLiteral("mixed CASE")));
    EXPECT_EQ(other->GetProjectName(), QStringLiteral("Mixed Case"));
    EXPECT_EQ(other->SearchResults().GetRowCount(), 2);

    auto replacing = NewDocument();
    // A new project under another case reuses the existing folder instead of adding a second one.
    ASSERT_TRUE(replacing->NewProject(QStringLiteral("MIXED case")));
    EXPECT_EQ(replacing->GetPathName(), ProjectFile(QStringLiteral("Mixed Case")));
    EXPECT_EQ(QDir(StoreDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
        QStringList { QStringLiteral("Mixed Case") });
}

TEST_F(ProjectDocumentTest, NewProjectWithTheOpenNameShowsMessage1701)
{
    ASSERT_TRUE(m_doc->NewProject(QStringLiteral("Same")));
    Fill(*m_doc);
    // A new project under the open name, in any case, is refused with a single message and no save
    // question, and the filled data stays.
    EXPECT_FALSE(m_doc->NewProject(QStringLiteral("SAME")));
    EXPECT_EQ(m_questions.messages, QStringList { CTesselDoc::DifferentNameMessage() });
    EXPECT_EQ(m_doc->SearchResults().GetRowCount(), 2);
    EXPECT_TRUE(m_questions.questions.isEmpty());
}

TEST_F(ProjectDocumentTest, NewProjectAsksAboutChangesAndCancelKeepsThem)
{
    ASSERT_TRUE(m_doc->NewProject(QStringLiteral("First")));
    Fill(*m_doc);

    // With Cancel, no new project is made and the data stays. With Yes, First is saved before
    // Second starts with empty results but keeps the region set earlier.
    m_questions.saveAnswer = IUserQuestions::Answer::Cancel;
    EXPECT_FALSE(m_doc->NewProject(QStringLiteral("Second")));
    EXPECT_EQ(m_questions.questions, QStringList { QStringLiteral("Save changes to First?") });
    EXPECT_EQ(m_doc->GetProjectName(), QStringLiteral("First"));
    EXPECT_EQ(m_doc->SearchResults().GetRowCount(), 2);

    m_questions.saveAnswer = IUserQuestions::Answer::Yes;
    ASSERT_TRUE(m_doc->NewProject(QStringLiteral("Second")));
    EXPECT_EQ(m_doc->GetProjectName(), QStringLiteral("Second"));
    EXPECT_EQ(m_doc->SearchResults().GetRowCount(), 0);
    EXPECT_EQ(m_doc->GetMarketRegion(), QStringLiteral("uk:United Kingdom")); // kept
    EXPECT_TRUE(QFileInfo(ProjectFile(QStringLiteral("Second"))).isFile());

    auto first = NewDocument();
    ASSERT_TRUE(first->OnOpenDocument(ProjectFile(QStringLiteral("First"))));
    EXPECT_EQ(first->SearchResults().GetRowCount(), 2);
}

TEST_F(ProjectDocumentTest, UntitledChangesAreOfferedBeforeANewProject)
{
    Fill(*m_doc);
    // An untitled document is asked about under the name Untitled, and Yes saves it under the name
    // the scripted dialog supplies.
    m_questions.saveAnswer = IUserQuestions::Answer::Yes;
    m_questions.projectName = QStringLiteral("Rescued");
    ASSERT_TRUE(m_doc->NewProject(QStringLiteral("Fresh")));
    EXPECT_EQ(m_questions.questions, QStringList { QStringLiteral("Save changes to Untitled?") });
    auto rescued = NewDocument();
    ASSERT_TRUE(rescued->OnOpenDocument(ProjectFile(QStringLiteral("Rescued"))));
    EXPECT_EQ(rescued->SearchResults().GetRowCount(), 2);
}

TEST_F(ProjectDocumentTest, SaveAsToTheOpenProjectsNameDoesNothing)
{
    ASSERT_TRUE(m_doc->NewProject(QStringLiteral("Here")));
    const QByteArray written = zvtest::ReadFileBytes(ProjectFile(QStringLiteral("Here")));
    Fill(*m_doc);
    // Save As to the open name in another case returns true without writing. The file keeps the
    // bytes of the empty project and the document stays modified.
    EXPECT_TRUE(m_doc->SaveProjectAs(QStringLiteral("here")));
    EXPECT_TRUE(m_doc->IsModified());
    EXPECT_EQ(zvtest::ReadFileBytes(ProjectFile(QStringLiteral("Here"))), written);
    EXPECT_TRUE(m_questions.messages.isEmpty());
    EXPECT_EQ(m_doc->GetProjectName(), QStringLiteral("Here"));
}

TEST_F(ProjectDocumentTest, SaveAsKeepsMemoryDataAndCarriesOrganizerOver)
{
    ASSERT_TRUE(m_doc->NewProject(QStringLiteral("Old")));
    // The old project's saved state is empty; the organizer file belongs to another component.
    ASSERT_TRUE(zvtest::WriteFileBytes(
        DataFile(QStringLiteral("Old"), OrganizerFileName()), QByteArray("organizer data")));
    Fill(*m_doc);

    // Save As writes the data in memory under the new name, switches the document to it and clears
    // the modified flag.
    ASSERT_TRUE(m_doc->SaveProjectAs(QStringLiteral("New")));
    EXPECT_TRUE(m_questions.messages.isEmpty());
    EXPECT_EQ(m_doc->GetProjectName(), QStringLiteral("New"));
    EXPECT_EQ(m_doc->GetPathName(), ProjectFile(QStringLiteral("New")));
    EXPECT_FALSE(m_doc->IsModified());
    EXPECT_EQ(zvtest::ReadFileBytes(DataFile(QStringLiteral("New"), OrganizerFileName())),
        QByteArray("organizer data"));

    auto copy = NewDocument();
    ASSERT_TRUE(copy->OnOpenDocument(ProjectFile(QStringLiteral("New"))));
    EXPECT_EQ(copy->SearchResults().GetRowCount(), 2);
    EXPECT_EQ(copy->SiteTable().GetRowCount(), 2);

    // Without an organizer file in the old folder Save As succeeds all the same.
    ASSERT_TRUE(m_doc->SaveProjectAs(QStringLiteral("Newer")));
    ASSERT_TRUE(QFile::remove(DataFile(QStringLiteral("New"), OrganizerFileName())));
    ASSERT_TRUE(m_doc->OpenProject(QStringLiteral("New")));
    ASSERT_TRUE(m_doc->SaveProjectAs(QStringLiteral("Newest")));
    EXPECT_TRUE(m_questions.messages.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(DataFile(QStringLiteral("Newest"), OrganizerFileName())));
}

TEST_F(ProjectDocumentTest, SaveOnAnUntitledProjectAsksForAName)
{
    Fill(*m_doc);
    m_questions.projectName = QString();
    // An empty name from the dialog cancels the save and leaves the document modified. A name with
    // a colon is cleaned before it is used.
    EXPECT_FALSE(m_doc->DoFileSave());
    EXPECT_EQ(m_questions.nameRequests, 1);
    EXPECT_TRUE(m_doc->IsModified());

    m_questions.projectName = QStringLiteral("Named: now");
    ASSERT_TRUE(m_doc->DoFileSave());
    EXPECT_EQ(m_doc->GetProjectName(), QStringLiteral("Named now"));
    EXPECT_TRUE(QFileInfo(ProjectFile(QStringLiteral("Named now"))).isFile());
}

TEST_F(ProjectDocumentTest, SaveRewritesAMissingProjectUnderItsOwnName)
{
    ASSERT_TRUE(m_doc->NewProject(QStringLiteral("Gone")));
    Fill(*m_doc);
    // The project's folder is deleted while the project is open. If the dialog is asked, it
    // answers with the same name, and the save rewrites the whole project.
    ASSERT_TRUE(QDir(StoreDir() + QStringLiteral("/Gone")).removeRecursively());
    m_questions.projectName = QStringLiteral("Gone");
    ASSERT_TRUE(m_doc->DoFileSave());
    auto reopened = NewDocument();
    ASSERT_TRUE(reopened->OnOpenDocument(ProjectFile(QStringLiteral("Gone"))));
    EXPECT_EQ(reopened->SearchResults().GetRowCount(), 2);
}

TEST_F(ProjectDocumentTest, NoAnswerDropsTheChangesOnlyWhenTold)
{
    ASSERT_TRUE(m_doc->NewProject(QStringLiteral("A")));
    ASSERT_TRUE(m_doc->NewProject(QStringLiteral("B")));
    Fill(*m_doc);
    // The answer No drops B's unsaved changes and opens A, so B's file keeps the empty state it
    // had when it was created.
    m_questions.saveAnswer = IUserQuestions::Answer::No;
    ASSERT_TRUE(m_doc->OpenProject(QStringLiteral("A")));
    EXPECT_EQ(m_doc->GetProjectName(), QStringLiteral("A"));
    auto b = NewDocument();
    ASSERT_TRUE(b->OnOpenDocument(ProjectFile(QStringLiteral("B"))));
    EXPECT_EQ(b->SearchResults().GetRowCount(), 0);

    // Nobody to ask: nothing is dropped.
    auto silent = NewDocument();
    // Without a question object the changes cannot be confirmed, so the open is refused and the
    // data stays in memory.
    silent->SetUserQuestions(nullptr);
    Fill(*silent);
    EXPECT_FALSE(silent->OpenProject(QStringLiteral("A")));
    EXPECT_EQ(silent->SearchResults().GetRowCount(), 2);
}

// A large project, so that a save takes long enough to be interrupted.
void FillLarge(CKovitaDoc &doc, const QString &marker)
{
    // Each page is 200000 characters plus the marker, and 100 rows give about 20 million
    // characters, enough for a save to be interrupted partway.
    const QString page = QString(200000, QLatin1Char('x')) + marker;
    for (int i = 0; i < 100; ++i)
        doc.SearchResults().StoreEngineResult(
            QStringLiteral("keyword %1").arg(i), EngineName(i % 3), page);
}

class InterruptedSave : public ProjectDocumentTest
{
protected:
    // Saves a small project, keeps the bytes of its results file, then loads the large data into
    // memory without saving it.
    void SaveOldProject()
    {
        ASSERT_TRUE(m_doc->NewProject(QStringLiteral("Safe")));
        Fill(*m_doc);
        ASSERT_TRUE(m_doc->DoFileSave());
        m_old = zvtest::ReadFileBytes(DataFile(QStringLiteral("Safe"), SearchResultsFileName()));
        FillLarge(*m_doc, QStringLiteral("new"));
    }

    // The old results file must be unchanged byte for byte and must still open with both tables
    // full and no message.
    void ExpectOldProject()
    {
        EXPECT_EQ(zvtest::ReadFileBytes(DataFile(QStringLiteral("Safe"), SearchResultsFileName())),
            m_old);
        auto reopened = NewDocument();
        ASSERT_TRUE(reopened->OnOpenDocument(ProjectFile(QStringLiteral("Safe"))));
        EXPECT_EQ(reopened->SearchResults().GetRowCount(), 2);
        EXPECT_EQ(reopened->SiteTable().GetRowCount(), 2);
        EXPECT_TRUE(m_questions.messages.isEmpty())
            << m_questions.messages.join(u'\n').toStdString();
    }

    QByteArray m_old;
};

TEST_F(InterruptedSave, WriteFailingHalfwayKeepsThePreviousProjectAndReportsIt)
{
    SaveOldProject();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Files may grow to 10 MB only: the new keyword file (about 40 MB) fails halfway.
        std::signal(SIGXFSZ, SIG_IGN);
        // 10 << 20 bytes is 10 MB, used as both the soft and the hard limit.
        const rlimit limit { 10 << 20, 10 << 20 };
        setrlimit(RLIMIT_FSIZE, &limit);
        // _exit ends the child without running the test framework's teardown, and exit code 3
        // marks a save that reported failure.
        _exit(m_doc->DoFileSave() ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3) << "the failed save was reported as success";
    ExpectOldProject();
}

TEST_F(InterruptedSave, KilledWhileWritingKeepsThePreviousProject)
{
    SaveOldProject();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        _exit(m_doc->DoFileSave() ? 0 : 3);

    // Kill the child once it has written half of the new keyword file (the file is written
    // aside, possibly without a name, so count the child's written bytes).
    const QString io = QStringLiteral("/proc/%1/io").arg(child);
    bool killed = false;
    // Polls up to 20000 times with pauses of 500 microseconds, roughly ten seconds plus the time
    // spent reading.
    for (int i = 0; i < 20000 && !killed; ++i) {
        QFile stats(io);
        if (stats.open(QIODevice::ReadOnly)) {
            for (const QByteArray &line : stats.readAll().split('\n')) {
                // The wchar field of /proc/<pid>/io counts the bytes the process has written. 20
                // << 20 is 20 MB, about half of the new file.
                if (line.startsWith("wchar:") && line.mid(6).trimmed().toLongLong() > (20 << 20)) {
                    kill(child, SIGKILL);
                    killed = true;
                }
            }
        }
        if (!killed)
            usleep(500);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // If the child finished before it could be killed, the test is skipped rather than failed.
    if (!killed)
        GTEST_SKIP() << "the save ended before it could be interrupted";
    ASSERT_TRUE(WIFSIGNALED(status));
    ExpectOldProject();
}

} // namespace
