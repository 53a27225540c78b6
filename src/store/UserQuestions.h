// IUserQuestions: the questions and messages the project commands put to the user.
// CNoUserQuestions: the answers when nobody can be asked (command line, tests).

#pragma once

#include <QString>
#include <QStringList>

namespace zv {

class CProjectLock;

// The questions and messages that the project commands put to the user. The desktop program
// answers them with dialogs, the command line from its options.
class IUserQuestions
{
public:
    enum class Answer { Yes, No, Cancel };

    virtual ~IUserQuestions() = default;

    // The save-modified question, such as "Save changes to My Project?", with Yes, No and
    // Cancel.
    virtual Answer AskSaveChanges(const QString &question) = 0;

    // The Save As dialog, for saving a project that has no name or no file yet: the name to
    // save under, chosen beside the existing projects. False when the user cancels.
    virtual bool AskProjectName(const QStringList &existingProjects, QString &name) = 0;

    // A message with an OK button.
    virtual void ShowMessage(const QString &message) = 0;

    // What to do about a project that another process is writing: Locked when `lock` was taken
    // (after waiting for its holder), ReadOnly to open the project without it (offered only
    // when `readOnlyAllowed`), Cancel to give up. By default nobody waits: Cancel.
    enum class InUseAnswer { Locked, ReadOnly, Cancel };
    virtual InUseAnswer AnswerProjectInUse(
        const QString &projectName, CProjectLock &lock, bool readOnlyAllowed);
};

// The answers when nobody can be asked: no name is given, changes are neither saved nor
// dropped (Cancel), and messages are kept for the caller.
class CNoUserQuestions : public IUserQuestions
{
public:
    Answer AskSaveChanges(const QString &question) override;
    bool AskProjectName(const QStringList &existingProjects, QString &name) override;
    void ShowMessage(const QString &message) override;

    const QStringList &Messages() const { return m_messages; }

private:
    QStringList m_messages;
};

} // namespace zv
