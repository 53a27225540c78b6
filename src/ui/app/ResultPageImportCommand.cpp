#include "ui/app/ResultPageImportCommand.h"

#include "analysis/PageStatusText.h"
#include "app/KovitaDoc.h"
#include "app/ResultPageImport.h"
#include "data/EngineNames.h"
#include "ui/platform/Prompts.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace zv {

namespace {

ResultPageImportPrompt &Prompt()
{
    static ResultPageImportPrompt prompt;
    return prompt;
}

// The engine whose page is imported; -1 when cancelled.
int AskEngine(QWidget *parent, const QString &keyword)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Import Result Page"));
    auto *layout = new QVBoxLayout(&dialog);
    auto *label = new QLabel(
        QStringLiteral("The saved page is the result page of \"%1\" from:").arg(keyword), &dialog);
    label->setWordWrap(true);
    auto *engines = new QComboBox(&dialog);
    engines->setAccessibleName(QStringLiteral("Search engine"));
    engines->addItems(zv::EngineNames());
    label->setBuddy(engines);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(label);
    layout->addWidget(engines);
    layout->addWidget(buttons);
    return dialog.exec() == QDialog::Accepted ? engines->currentIndex() : -1;
}

} // namespace

void SetResultPageImportPrompt(ResultPageImportPrompt prompt)
{
    Prompt() = std::move(prompt);
}

bool AskResultPageToImport(QWidget *parent, const QString &keyword, ResultPageToImport *choice)
{
    if (Prompt())
        return Prompt()(keyword, choice);
    const int engine = AskEngine(parent, keyword);
    if (engine < 0)
        return false;
    // Browsers save pages into the downloads folder unless told otherwise.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (!QFileInfo(folder).isDir())
        folder = QDir::homePath();
    const QString path = CPrompts::OpenFile(parent,
        QStringLiteral("Import %1 Result Page").arg(zv::EngineName(engine)), folder,
        QStringLiteral("Saved web pages (*.html *.htm *.mhtml *.mht);;All files (*)"));
    if (path.isEmpty())
        return false;
    choice->engine = engine;
    choice->path = path;
    return true;
}

bool ImportResultPageForWindow(zv::CKovitaDoc &document, const QString &keyword,
    const ResultPageToImport &choice, QString *statusText, QString *error)
{
    zv::ImportedResultPage imported;
    if (!zv::ImportResultPage(document, keyword, choice.engine, choice.path, &imported, error))
        return false;
    if (statusText) {
        *statusText = zv::LookupStatusText(document.SearchResults(), keyword.trimmed(),
                          zv::EngineName(choice.engine))
            + (imported.results == 1 ? QStringLiteral(" (1 result)")
                                     : QStringLiteral(" (%1 results)").arg(imported.results));
    }
    return true;
}

} // namespace zv
