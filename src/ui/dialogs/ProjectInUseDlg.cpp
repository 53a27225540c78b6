/*
 * Asks the user what to do when another process holds the project lock, and for "Wait" polls the
 * lock behind a modal progress dialog. AskProjectInUse builds a warning box that names the holder
 * when the lock reports one and offers a read-only button only when that is allowed. It then maps
 * the clicked button to an InUseAnswer. Only the waiting path can return Locked, and it does so as
 * soon as one TryLock succeeds.
 */
#include "ui/dialogs/ProjectInUseDlg.h"

#include "store/ProjectLock.h"

#include <QApplication>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>

namespace zv {

using zv::IUserQuestions;

namespace {

// How long one try to take the lock blocks the window.
constexpr int kTryMs = 100;

// Alternates a bounded TryLock with event handling so the window keeps repainting and the Cancel
// click is seen. Each round blocks for up to kTryMs in TryLock and up to kTryMs more handling
// events.
IUserQuestions::InUseAnswer WaitForLock(
    QWidget *parent, const QString &name, zv::CProjectLock &lock)
{
    QProgressDialog progress(QStringLiteral("Waiting for the project %1 to be free...").arg(name),
        QStringLiteral("Cancel"), 0, 0, parent);
    progress.setWindowTitle(QStringLiteral("ZENTRAVOX"));
    progress.setAccessibleName(QStringLiteral("Waiting for project"));
    progress.setWindowModality(Qt::WindowModal);
    // A range of 0..0 makes the dialog a busy indicator, and a zero minimum duration shows it at
    // once instead of after Qt's usual delay.
    progress.setMinimumDuration(0);
    progress.show();
    while (!progress.wasCanceled()) {
        if (lock.TryLock(std::chrono::milliseconds(kTryMs)))
            return IUserQuestions::InUseAnswer::Locked;
        // The loop runs on the GUI thread, so without this the dialog would never repaint or
        // notice Cancel.
        QApplication::processEvents(QEventLoop::AllEvents, kTryMs);
    }
    return IUserQuestions::InUseAnswer::Cancel;
}

} // namespace

IUserQuestions::InUseAnswer AskProjectInUse(
    QWidget *parent, const QString &projectName, zv::CProjectLock &lock, bool readOnlyAllowed)
{
    // If Holder() returns "tracker", the text reads "<in-use message> by tracker."; an empty
    // holder gives just the message and the period.
    const QString holder = lock.Holder();
    QString text = zv::CProjectLock::InUseMessage(projectName)
        + (holder.isEmpty() ? QString() : QStringLiteral(" by ") + holder) + QStringLiteral(".");
    text += readOnlyAllowed ? QStringLiteral(
                "\n\nWait until it is done, or open it read-only (changes can then only be "
                "saved under another name)?")
                            : QStringLiteral("\n\nWait until it is done?");
    QMessageBox box(
        QMessageBox::Warning, QStringLiteral("ZENTRAVOX"), text, QMessageBox::NoButton, parent);
    box.setAccessibleName(QStringLiteral("Project in use"));
    QPushButton *wait = box.addButton(QStringLiteral("&Wait"), QMessageBox::AcceptRole);
    QPushButton *readOnly = readOnlyAllowed
        ? box.addButton(QStringLiteral("Open &Read-Only"), QMessageBox::ActionRole)
        : nullptr;
    box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(wait);
    box.exec();
    if (box.clickedButton() == wait)
        return WaitForLock(parent, projectName, lock);
    // readOnly is null when read-only is not allowed, and the null check keeps a null
    // clickedButton() from matching it. Every other outcome, including the Cancel button, ends as
    // Cancel.
    if (readOnly && box.clickedButton() == readOnly)
        return IUserQuestions::InUseAnswer::ReadOnly;
    return IUserQuestions::InUseAnswer::Cancel;
}

} // namespace zv
