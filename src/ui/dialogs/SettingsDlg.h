#pragma once

// "Generic Application Settings": a property grid built from a table of setting rows; every
// change is written to the settings store at once, "Close" only closes.

#include "settings/SettingsGrid.h"

#include <QDialog>

namespace zv {

class CPropertyGrid;
class CSettingsStore;

class CAppGenericSetupDlg : public QDialog
{
    Q_OBJECT
public:
    CAppGenericSetupDlg(zv::CSettingsStore &settings, QWidget *parent = nullptr);
    ~CAppGenericSetupDlg() override;

    CPropertyGrid *grid() const { return m_grid; }

protected:
    // The rows of the grid; the base has none.
    virtual QList<zv::SettingsDialogRow> GetSettingsTable() const { return {}; }
    // Builds the grid (call once from the derived constructor).
    void buildGrid(double divider);

private:
    void OnItemValueChanged(const QString &caption, const QVariant &value);

    zv::CSettingsStore &m_settings;
    CPropertyGrid *m_grid;
    QList<zv::SettingsGridItem> m_items;
};

// The program's settings dialog (command "App Settings...").
class CSettingsDlg : public CAppGenericSetupDlg
{
    Q_OBJECT
public:
    explicit CSettingsDlg(zv::CSettingsStore &settings, QWidget *parent = nullptr);

protected:
    QList<zv::SettingsDialogRow> GetSettingsTable() const override;
};

} // namespace zv
