/*
 * Wraps one CKovitaDoc for a command. It resolves a typed project name to a project file in the
 * store and takes the project folder's lock before opening or creating a project for writing. It
 * then hands the lock to the document, so the lock lasts as long as this object. After each
 * document operation PrintMessages runs, and failures go through Fail, so callers only check the
 * returned bool.
 */
#include "cli/CliProject.h"

#include "app/KovitaDoc.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsTable.h"
#include "store/ProjectLock.h"
#include "store/ProjectNames.h"
#include "store/ProjectStore.h"
#include "store/UserQuestions.h"

#include <QFileInfo>

namespace zv::cli {

// Waits for a project that another process writes, up to "Project Lock Wait (Minutes)".
struct CliProject::Questions : CNoUserQuestions
{
    explicit Questions(CliContext &ctx)
        : ctx(ctx)
    { }

    InUseAnswer AnswerProjectInUse(const QString &name, CProjectLock &lock, bool) override
    {
        // The setting is clamped to 0..1440 minutes; with 0 no notice is printed and TryLock gets
        // a zero wait.
        const int minutes
            = qBound(0, ctx.settings.GetInt(section::Settings, key::ProjectLockWait), 24 * 60);
        if (minutes > 0) {
            const QString holder = lock.Holder();
            ctx.err << "zentravox-cli: project " << name << " is in use"
                    << (holder.isEmpty() ? QString() : QStringLiteral(" by ") + holder)
                    << "; waiting up to " << minutes << " minutes\n";
            ctx.err.flush();
        }
        return lock.TryLock(std::chrono::minutes(minutes)) ? InUseAnswer::Locked
                                                           : InUseAnswer::Cancel;
    }

    CliContext &ctx;
};

CliProject::CliProject(CliContext &ctx)
    : m_ctx(ctx)
    , m_questions(std::make_unique<Questions>(ctx))
    , m_document(std::make_unique<CKovitaDoc>())
{
    // The document keeps a plain pointer to m_questions; m_document is declared after m_questions,
    // so it is destroyed first and never outlives the handler.
    m_document->SetSettingsStore(&ctx.settings);
    m_document->SetUserQuestions(m_questions.get());
}

CliProject::~CliProject() = default;

void CliProject::PrintMessages()
{
    for (const QString &message : m_questions->Messages())
        m_ctx.err << "zentravox-cli: " << message << '\n';
    m_ctx.err.flush();
}

bool CliProject::LockForWriting(const QString &name)
{
    CProjectStore store(m_ctx.settings);
    // The path is built from the store's existing spelling of the name, so a name the store
    // already spells differently locks that project's folder.
    const QString path = store.BuildProjectPath(store.ExistingSpelling(name));
    const QString folder = ProjectFolderOf(path);
    if (folder.isEmpty()) {
        Fail(m_ctx, CTesselDoc::InvalidNameMessage());
        return false;
    }
    auto lock = std::make_unique<CProjectLock>(folder);
    // A first TryLock runs without waiting; only when it fails does the handler wait and print its
    // notice.
    if (!lock->TryLock()
        && m_questions->AnswerProjectInUse(name, *lock, false)
            != IUserQuestions::InUseAnswer::Locked) {
        Fail(m_ctx, CProjectLock::InUseMessage(name));
        return false;
    }
    // Ownership moves to the document, so the lock is released only together with the document.
    m_document->AdoptProjectLock(std::move(lock));
    return true;
}

bool CliProject::OpenExisting(const QString &typedName, bool forWriting)
{
    const QString name = CleanProjectName(typedName);
    if (name.isEmpty())
        throw UsageError { CTesselDoc::InvalidNameMessage() };
    CProjectStore store(m_ctx.settings);
    const QString path = store.BuildProjectPath(store.ExistingSpelling(name), QString(), true);
    if (!QFileInfo(path).isFile()) {
        Fail(m_ctx,
            QStringLiteral("There is no project \"%1\" in %2.")
                .arg(name, store.GetDataDirectory()));
        return false;
    }
    // Locking is skipped when the document already holds a lock, as when OpenOrCreate has locked
    // the name and then calls this method.
    if (forWriting && !m_document->ProjectLock() && !LockForWriting(name))
        return false;
    const bool opened = m_document->OnOpenDocument(path);
    // Messages are printed whether or not opening succeeded; on failure no Fail message is added
    // here.
    PrintMessages();
    return opened;
}

bool CliProject::OpenOrCreate(const QString &typedName)
{
    const QString name = CleanProjectName(typedName);
    if (name.isEmpty())
        throw UsageError { CTesselDoc::InvalidNameMessage() };
    // Whether the project exists is asked only under its lock: a writer that is creating it
    // at this moment has written it when the lock is free.
    if (!LockForWriting(name))
        return false;
    CProjectStore store(m_ctx.settings);
    if (store.ProjectExists(name))
        return OpenExisting(name, true);
    m_created = m_document->NewProject(name);
    PrintMessages();
    if (!m_created)
        Fail(m_ctx, m_document->LastError());
    return m_created;
}

bool CliProject::Save()
{
    // Writes to the document's own path name, set when it was opened or created.
    const bool saved = m_document->OnSaveDocument(m_document->GetPathName());
    PrintMessages();
    if (!saved)
        Fail(m_ctx, m_document->LastError());
    return saved;
}

bool CliProject::SelectExistingKeyword(const QString &keyword)
{
    CSearchResultTableData &results = m_document->SearchResults();
    const int row = results.FindKeywordRow(keyword);
    if (row < 0) {
        Fail(m_ctx,
            QStringLiteral("The project \"%1\" has no keyword \"%2\".")
                .arg(m_document->GetProjectName(), keyword));
        return false;
    }
    // Takes the keyword text stored in the table, so the project's spelling is selected, not the
    // typed one.
    const QString storedKeyword = results.GetText(row, CSearchResultTableData::KeywordColumn());
    // When SelectKeyword returns false, RebuildCurrentKeyword runs instead; true is returned in
    // both cases.
    if (!m_document->SelectKeyword(storedKeyword))
        m_document->RebuildCurrentKeyword();
    return true;
}

} // namespace zv::cli
