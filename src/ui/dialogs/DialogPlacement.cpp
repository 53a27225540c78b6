/*
 * Saves and restores a widget's geometry as bytes under the dialog's name as the section and
 * "Placement" as the key.
 */
#include "ui/dialogs/DialogPlacement.h"

#include "settings/SettingsStore.h"

#include <QWidget>

namespace zv {

namespace {
const QString kPlacementKey = QStringLiteral("Placement");
}

void RestoreDialogPlacement(QWidget *dialog, zv::CSettingsStore &settings, const QString &name)
{
    const QByteArray bytes = settings.GetBytes(name, kPlacementKey);
    // With nothing stored, the dialog keeps the size and place it already has.
    if (!bytes.isEmpty())
        dialog->restoreGeometry(bytes);
}

void SaveDialogPlacement(const QWidget *dialog, zv::CSettingsStore &settings, const QString &name)
{
    settings.SetBytes(name, kPlacementKey, dialog->saveGeometry());
}

} // namespace zv
