#pragma once

// "Open Project": the projects of the data store; "Browse..." picks a project file anywhere
// (the dialog then closes as cancelled and browsedFile() names the file).

#include <QDialog>

class QListWidget;

namespace zv {

class CSettingsStore;

class CProjectOpenDlg : public QDialog
{
    Q_OBJECT
public:
    CProjectOpenDlg(
        zv::CSettingsStore &settings, const QStringList &projects, QWidget *parent = nullptr);
    ~CProjectOpenDlg() override;

    QString selectedProject() const { return m_selected; }
    QString browsedFile() const { return m_browsed; }
    QListWidget *projectList() const { return m_list; }

    void accept() override;

private:
    void browse();

    zv::CSettingsStore &m_settings;
    QListWidget *m_list;
    QString m_selected;
    QString m_browsed;
};

} // namespace zv
