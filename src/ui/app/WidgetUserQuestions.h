#pragma once

// The desktop program's answers to the core's questions: message boxes and the Save As dialog,
// over the main window. Message texts may be markup.

#include "store/UserQuestions.h"

#include <QPointer>
#include <QWidget>

namespace zv {

class CSettingsStore;

class CWidgetUserQuestions : public zv::IUserQuestions
{
public:
    CWidgetUserQuestions(QWidget *parent, zv::CSettingsStore &settings);

    Answer AskSaveChanges(const QString &question) override;
    bool AskProjectName(const QStringList &existingProjects, QString &name) override;
    void ShowMessage(const QString &message) override;
    InUseAnswer AnswerProjectInUse(
        const QString &projectName, zv::CProjectLock &lock, bool readOnlyAllowed) override;

private:
    QPointer<QWidget> m_parent;
    zv::CSettingsStore &m_settings;
};

} // namespace zv
