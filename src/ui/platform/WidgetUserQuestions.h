#pragma once

// The desktop program's answers to the core's questions: message boxes and the Save As dialog,
// over the main window. Message texts may be markup.

#include "store/UserQuestions.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace zv {
class CSettingsStore;
}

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

// Message boxes of the program: the caption is the program's title, texts may be markup.
namespace ZvMessage {
// When set, message boxes are not shown: the hook gets each box's plain text and gives the
// button pressed (tests; scripted runs).
using AutoAnswer = std::function<QMessageBox::StandardButton(const QString &text)>;
void SetAutoAnswer(AutoAnswer answer);
// With a hook set: its answer to `text`, and true; false without one.
bool Answered(const QString &text, QMessageBox::StandardButton *button);

void Show(QWidget *parent, const QString &text, QMessageBox::Icon icon = QMessageBox::Information);
QMessageBox::StandardButton Ask(QWidget *parent, const QString &text,
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No,
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton,
    QMessageBox::Icon icon = QMessageBox::Question);
// A task dialog: a main instruction over a content text, both markup.
QMessageBox::StandardButton AskTask(QWidget *parent, const QString &instruction,
    const QString &content, QMessageBox::StandardButtons buttons);
} // namespace ZvMessage
