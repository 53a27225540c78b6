/*
 * Answers the core's questions through dialogs over the parent widget. Saving changes gets a
 * three-button warning, a project name comes from the Save As dialog, and messages get a warning
 * box. The project-in-use question takes two routes. Scripted prompt runs go through a plain Yes,
 * No, Cancel box; otherwise the dedicated in-use dialog decides.
 */
#include "ui/app/WidgetUserQuestions.h"

#include "store/ProjectLock.h"
#include "ui/dialogs/ProjectInUseDlg.h"
#include "ui/dialogs/ProjectSaveAsDlg.h"
#include "ui/platform/Prompts.h"

namespace zv {

CWidgetUserQuestions::CWidgetUserQuestions(QWidget *parent, zv::CSettingsStore &settings)
    : m_parent(parent)
    , m_settings(settings)
{ }

zv::IUserQuestions::Answer CWidgetUserQuestions::AskSaveChanges(const QString &question)
{
    switch (
        CPrompts::Ask(m_parent, question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
            QMessageBox::Yes, QMessageBox::Warning)) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    // Any other result counts as Cancel.
    default:
        return Answer::Cancel;
    }
}

bool CWidgetUserQuestions::AskProjectName(const QStringList &existingProjects, QString &name)
{
    CProjectSaveAsDlg dialog(m_settings, existingProjects, m_parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // name is left as it was when the dialog is cancelled.
    name = dialog.projectName();
    return true;
}

void CWidgetUserQuestions::ShowMessage(const QString &message)
{
    CPrompts::Show(m_parent, message, QMessageBox::Warning);
}

zv::IUserQuestions::InUseAnswer CWidgetUserQuestions::AnswerProjectInUse(
    const QString &projectName, zv::CProjectLock &lock, bool readOnlyAllowed)
{
    // Scripted runs answer Yes (wait, at most a minute), No (read-only) or Cancel.
    if (CPrompts::Script()) {
        // No default button here, unlike the save question, which defaults to Yes.
        const QMessageBox::StandardButton button
            = CPrompts::Ask(m_parent, zv::CProjectLock::InUseMessage(projectName),
                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::NoButton,
                QMessageBox::Warning);
        // Yes waits up to a minute for the lock; if it is still held the answer is Cancel, not
        // read-only.
        if (button == QMessageBox::Yes)
            return lock.TryLock(std::chrono::minutes(1)) ? InUseAnswer::Locked
                                                         : InUseAnswer::Cancel;
        // No gives read-only only when the caller allows it; otherwise it falls through to Cancel.
        if (button == QMessageBox::No && readOnlyAllowed)
            return InUseAnswer::ReadOnly;
        return InUseAnswer::Cancel;
    }
    return AskProjectInUse(m_parent, projectName, lock, readOnlyAllowed);
}

} // namespace zv
