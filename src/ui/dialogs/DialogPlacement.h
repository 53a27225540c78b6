#pragma once

// Dialogs remember their size and place in the settings store under their own name.

#include <QString>

class QWidget;

namespace zv {

class CSettingsStore;

void RestoreDialogPlacement(QWidget *dialog, zv::CSettingsStore &settings, const QString &name);
void SaveDialogPlacement(const QWidget *dialog, zv::CSettingsStore &settings, const QString &name);

} // namespace zv
