#include "cli/CliProject.h"

#include "app/KovitaDoc.h"
#include "store/ProjectNames.h"
#include "store/ProjectStore.h"
#include "store/UserQuestions.h"

#include <QFileInfo>

namespace zv::cli {

struct CliProject::Questions : CNoUserQuestions
{
};

CliProject::CliProject(CliContext &ctx)
    : m_ctx(ctx)
    , m_questions(std::make_unique<Questions>())
    , m_document(std::make_unique<CKovitaDoc>())
{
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

bool CliProject::OpenExisting(const QString &typedName)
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
    const bool opened = m_document->OnOpenDocument(path);
    PrintMessages();
    return opened;
}

bool CliProject::OpenOrCreate(const QString &typedName)
{
    const QString name = CleanProjectName(typedName);
    if (name.isEmpty())
        throw UsageError { CTesselDoc::InvalidNameMessage() };
    CProjectStore store(m_ctx.settings);
    if (store.ProjectExists(name))
        return OpenExisting(name);
    m_created = m_document->NewProject(name);
    PrintMessages();
    if (!m_created)
        Fail(m_ctx, m_document->LastError());
    return m_created;
}

bool CliProject::Save()
{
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
    const QString storedKeyword = results.GetText(row, CSearchResultTableData::KeywordColumn());
    if (!m_document->SelectKeyword(storedKeyword))
        m_document->RebuildCurrentKeyword();
    return true;
}

} // namespace zv::cli
