/*
 * Default answers: the base class gives up on a project that is in use, and CNoUserQuestions
 * cancels every question and keeps messages in order.
 */
#include "store/UserQuestions.h"

namespace zv {

IUserQuestions::InUseAnswer IUserQuestions::AnswerProjectInUse(
    const QString &, CProjectLock &, bool)
{
    return InUseAnswer::Cancel;
}

IUserQuestions::Answer CNoUserQuestions::AskSaveChanges(const QString &)
{
    return Answer::Cancel;
}

bool CNoUserQuestions::AskProjectName(const QStringList &, QString &)
{
    return false;
}

void CNoUserQuestions::ShowMessage(const QString &message)
{
    m_messages.append(message);
}

} // namespace zv
