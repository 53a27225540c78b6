#pragma once

// What the window does with a project that another process (a tracking run, a command-line
// lookup, another window) is writing: wait for it with a cancellable progress dialog, open it
// read-only, or give up.

#include "store/UserQuestions.h"

class QWidget;

namespace zv {

class CProjectLock;

// Asks the user and, for "Wait", waits until `lock` is taken or the user cancels.
zv::IUserQuestions::InUseAnswer AskProjectInUse(
    QWidget *parent, const QString &projectName, zv::CProjectLock &lock, bool readOnlyAllowed);

} // namespace zv
