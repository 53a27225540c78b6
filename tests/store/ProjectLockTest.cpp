// Documents that lock their project: a second writer is kept out, waits, or reads only.

#include "ProjectTestSupport.h"

#include "data/ColumnNames.h"
#include "store/ProjectLock.h"

#include <QFileInfo>

using namespace zv;
using zvtest::ScriptedQuestions;

namespace {

class ProjectLockTest : public zvtest::ProjectFixture
{
protected:
    // Each locking document gets its own questions object, so a test can script its answer and see
    // which document was asked about a project in use.
    std::unique_ptr<CKovitaDoc> LockingDocument(ScriptedQuestions &questions)
    {
        auto doc = NewDocument();
        doc->SetUserQuestions(&questions);
        doc->SetProjectLocking(true);
        return doc;
    }
    QString LockFile(const QString &project) const
    {
        // The lock file sits in the project's data folder under the fixed name CProjectLock gives
        // it.
        return DataFile(project, CProjectLock::LockFileName());
    }
};

TEST_F(ProjectLockTest, SecondWriterIsRefusedWhileTheFirstHoldsTheProject)
{
    ScriptedQuestions first;
    auto writer = LockingDocument(first);
    ASSERT_TRUE(writer->NewProject(QStringLiteral("Shop")));
    EXPECT_TRUE(QFileInfo::exists(LockFile(QStringLiteral("Shop"))));

    ScriptedQuestions second;
    auto other = LockingDocument(second);
    // While the first writer holds the lock, the open fails with an in-use error, and only the
    // second document's questions object was asked about Shop.
    EXPECT_FALSE(other->OnOpenDocument(ProjectFile(QStringLiteral("Shop"))));
    EXPECT_EQ(other->LastError(), QStringLiteral("project Shop is in use"));
    EXPECT_EQ(second.inUseProjects, QStringList { QStringLiteral("Shop") });
    EXPECT_FALSE(other->HasProjectName()); // the document is as it was
    // Replacing the project with an empty one is refused as well.
    EXPECT_FALSE(other->NewProject(QStringLiteral("Shop")));
    EXPECT_TRUE(QFileInfo::exists(ProjectFile(QStringLiteral("Shop"))));

    // Once the first writer is done, the project is free.
    writer.reset();
    EXPECT_FALSE(QFileInfo::exists(LockFile(QStringLiteral("Shop"))));
    EXPECT_TRUE(other->OnOpenDocument(ProjectFile(QStringLiteral("Shop"))));
    EXPECT_FALSE(other->IsReadOnly());
    ASSERT_NE(other->ProjectLock(), nullptr);
    EXPECT_TRUE(other->ProjectLock()->IsLocked());
}

TEST_F(ProjectLockTest, ReadOnlyCopyIsNeverWrittenBackButCanBeSavedAsAnother)
{
    ScriptedQuestions first;
    auto writer = LockingDocument(first);
    ASSERT_TRUE(writer->NewProject(QStringLiteral("Shop")));
    writer->SearchResults().FindOrAddKeywordRow(QStringLiteral("red shoes"));
    ASSERT_TRUE(writer->OnSaveDocument(writer->GetPathName()));

    ScriptedQuestions second;
    // Answering ReadOnly to the in-use question lets the project open while the writer still holds
    // it, and the document is marked read-only.
    second.inUseAnswer = IUserQuestions::InUseAnswer::ReadOnly;
    auto reader = LockingDocument(second);
    ASSERT_TRUE(reader->OnOpenDocument(ProjectFile(QStringLiteral("Shop"))));
    EXPECT_TRUE(reader->IsReadOnly());
    EXPECT_EQ(reader->SearchResults().GetRowCount(), 1);

    // The first writer goes on; the read-only copy must not overwrite what it wrote.
    writer->SearchResults().FindOrAddKeywordRow(QStringLiteral("blue shoes"));
    ASSERT_TRUE(writer->OnSaveDocument(writer->GetPathName()));
    writer.reset();
    reader->SearchResults().FindOrAddKeywordRow(QStringLiteral("green shoes"));
    // Both the direct save and DoFileSave fail, so the file still holds the writer's two keywords,
    // as a third document confirms.
    EXPECT_FALSE(reader->OnSaveDocument(reader->GetPathName()));
    EXPECT_EQ(reader->LastError(), CTesselDoc::ReadOnlyMessage(QStringLiteral("Shop")));
    EXPECT_FALSE(reader->DoFileSave());

    ScriptedQuestions third;
    auto check = LockingDocument(third);
    ASSERT_TRUE(check->OnOpenDocument(ProjectFile(QStringLiteral("Shop"))));
    EXPECT_EQ(check->SearchResults().GetRowCount(), 2);
    // Releases the third document's hold on Shop before the reader's Save As.
    check.reset();

    // Save As writes the copy as a project of its own, which it then holds.
    EXPECT_TRUE(reader->SaveProjectAs(QStringLiteral("Shop Copy")));
    EXPECT_FALSE(reader->IsReadOnly());
    EXPECT_TRUE(QFileInfo::exists(LockFile(QStringLiteral("Shop Copy"))));
    EXPECT_TRUE(reader->OnSaveDocument(reader->GetPathName()));
}

TEST_F(ProjectLockTest, MovingToAnotherProjectReleasesTheFirst)
{
    ScriptedQuestions questions;
    auto doc = LockingDocument(questions);
    ASSERT_TRUE(doc->NewProject(QStringLiteral("One")));
    // The second NewProject moves the lock to Two and removes One's lock file; opening One moves
    // it back again.
    ASSERT_TRUE(doc->NewProject(QStringLiteral("Two")));
    EXPECT_FALSE(QFileInfo::exists(LockFile(QStringLiteral("One"))));
    EXPECT_TRUE(QFileInfo::exists(LockFile(QStringLiteral("Two"))));
    ASSERT_TRUE(doc->OnOpenDocument(ProjectFile(QStringLiteral("One"))));
    EXPECT_TRUE(QFileInfo::exists(LockFile(QStringLiteral("One"))));
    EXPECT_FALSE(QFileInfo::exists(LockFile(QStringLiteral("Two"))));
    // Turning locking off gives the lock up.
    doc->SetProjectLocking(false);
    EXPECT_FALSE(QFileInfo::exists(LockFile(QStringLiteral("One"))));
}

TEST_F(ProjectLockTest, DocumentsWithoutLockingShareProjectsAsBefore)
{
    // m_doc has locking off, so no lock file is made and a second document opens the same project
    // without being refused.
    ASSERT_TRUE(m_doc->NewProject(QStringLiteral("Shared")));
    auto other = NewDocument();
    EXPECT_TRUE(other->OnOpenDocument(ProjectFile(QStringLiteral("Shared"))));
    EXPECT_FALSE(QFileInfo::exists(LockFile(QStringLiteral("Shared"))));
}

} // namespace
