/*
 * Answers the core's IUserQuestions with message boxes and dialogs, and provides the ZvMessage
 * helpers used for those boxes. One static AutoAnswer hook, set through SetAutoAnswer, stands in
 * for every box. Show, Ask, AskTask and Answered give it the plain text and use its button instead
 * of showing anything. CWidgetUserQuestions sends the save-changes question and plain messages
 * through ZvMessage and asks for a project name through CProjectSaveAsDlg. For the in-use question
 * it tries Answered first and otherwise falls back to AskProjectInUse.
 */
#include "ui/platform/WidgetUserQuestions.h"

#include "lists/MarkupText.h"
#include "store/ProjectLock.h"
#include "ui/dialogs/ProjectInUseDlg.h"
#include "ui/dialogs/ProjectSaveAsDlg.h"

#include <QApplication>

namespace ZvMessage {

namespace {
// A function-local static that holds an empty function until one is set; `if (!Hook())` tests
// whether a callable is stored.
AutoAnswer &Hook()
{
    static AutoAnswer hook;
    return hook;
}

QString PlainOf(const QString &text)
{
    return zv::markup::IsMarkup(text) ? zv::markup::ToPlainText(text) : text;
}

// Returns an owning raw pointer that each caller wraps in a unique_ptr at once. The caption and
// accessible name are always the program title.
QMessageBox *MakeBox(QWidget *parent, const QString &text, QMessageBox::Icon icon)
{
    auto *box = new QMessageBox(icon, QStringLiteral("ZENTRAVOX"), QString(), QMessageBox::NoButton,
        parent ? parent : QApplication::activeWindow());
    box->setTextFormat(Qt::RichText);
    box->setText(zv::markup::AnyToRichText(text));
    box->setAccessibleName(QStringLiteral("ZENTRAVOX"));
    box->setAccessibleDescription(
        zv::markup::IsMarkup(text) ? zv::markup::ToPlainText(text) : text);
    return box;
}
} // namespace

void SetAutoAnswer(AutoAnswer answer)
{
    // Setting an empty function turns the hook off, and the boxes are shown again.
    Hook() = std::move(answer);
}

bool Answered(const QString &text, QMessageBox::StandardButton *button)
{
    // `*button` is written only when a hook is set, so callers must initialise it first, as
    // AnswerProjectInUse does with Cancel.
    if (!Hook())
        return false;
    *button = Hook()(PlainOf(text));
    return true;
}

void Show(QWidget *parent, const QString &text, QMessageBox::Icon icon)
{
    if (Hook()) {
        // The hook still sees the text, but its button is ignored.
        Hook()(PlainOf(text));
        return;
    }
    std::unique_ptr<QMessageBox> box(MakeBox(parent, text, icon));
    box->setStandardButtons(QMessageBox::Ok);
    box->exec();
}

QMessageBox::StandardButton Ask(QWidget *parent, const QString &text,
    QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton,
    QMessageBox::Icon icon)
{
    // The buttons and default are not passed to the hook, so it may return a button the box would
    // not have had.
    if (Hook())
        return Hook()(PlainOf(text));
    std::unique_ptr<QMessageBox> box(MakeBox(parent, text, icon));
    box->setStandardButtons(buttons);
    if (defaultButton != QMessageBox::NoButton)
        box->setDefaultButton(defaultButton);
    return QMessageBox::StandardButton(box->exec());
}

QMessageBox::StandardButton AskTask(QWidget *parent, const QString &instruction,
    const QString &content, QMessageBox::StandardButtons buttons)
{
    if (Hook())
        return Hook()(PlainOf(instruction) + QLatin1Char('\n') + PlainOf(content));
    std::unique_ptr<QMessageBox> box(MakeBox(parent, instruction, QMessageBox::Question));
    box->setInformativeText(zv::markup::AnyToRichText(content));
    // Replaces the description MakeBox set from the instruction alone.
    box->setAccessibleDescription(zv::markup::ToPlainText(instruction) + QLatin1Char('\n')
        + zv::markup::ToPlainText(content));
    box->setStandardButtons(buttons);
    return QMessageBox::StandardButton(box->exec());
}

} // namespace ZvMessage

CWidgetUserQuestions::CWidgetUserQuestions(QWidget *parent, zv::CSettingsStore &settings)
    : m_parent(parent)
    , m_settings(settings)
{ }

zv::IUserQuestions::Answer CWidgetUserQuestions::AskSaveChanges(const QString &question)
{
    switch (
        ZvMessage::Ask(m_parent, question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
            QMessageBox::Yes, QMessageBox::Warning)) {
    // Yes is the default button. Any result other than Yes or No maps to Cancel.
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

bool CWidgetUserQuestions::AskProjectName(const QStringList &existingProjects, QString &name)
{
    // The dialog runs over m_parent; the QPointer yields null if that widget was destroyed.
    CProjectSaveAsDlg dialog(m_settings, existingProjects, m_parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // `name` is written only when the dialog is accepted.
    name = dialog.projectName();
    return true;
}

void CWidgetUserQuestions::ShowMessage(const QString &message)
{
    // Every message from the core is shown with the Warning icon.
    ZvMessage::Show(m_parent, message, QMessageBox::Warning);
}

zv::IUserQuestions::InUseAnswer CWidgetUserQuestions::AnswerProjectInUse(
    const QString &projectName, zv::CProjectLock &lock, bool readOnlyAllowed)
{
    // Scripted runs answer Yes (wait, at most a minute), No (read-only) or Cancel.
    QMessageBox::StandardButton button = QMessageBox::Cancel;
    // The hook gets the text from CProjectLock::InUseMessage. Yes tries to take the lock for up to
    // a minute and gives Cancel if that fails. No gives ReadOnly only when read-only access is
    // allowed. Anything else gives Cancel.
    if (ZvMessage::Answered(zv::CProjectLock::InUseMessage(projectName), &button)) {
        if (button == QMessageBox::Yes)
            return lock.TryLock(std::chrono::minutes(1)) ? InUseAnswer::Locked
                                                         : InUseAnswer::Cancel;
        if (button == QMessageBox::No && readOnlyAllowed)
            return InUseAnswer::ReadOnly;
        return InUseAnswer::Cancel;
    }
    // Without a hook, the dialog asks the user.
    return AskProjectInUse(m_parent, projectName, lock, readOnlyAllowed);
}
