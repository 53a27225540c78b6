#pragma once

// "Save Project As": the project name with its typed history ("Project Names") and the list of
// the existing projects. The name is cleaned by the project name rules; an existing name is
// only taken after "Overwrite" is answered Yes.

#include <QDialog>

class QLabel;
class QListWidget;

namespace zv {

class CPersistentComboBox;
class CSettingsStore;

class CProjectSaveAsDlg : public QDialog
{
    Q_OBJECT
public:
    CProjectSaveAsDlg(zv::CSettingsStore &settings, const QStringList &existingProjects,
        QWidget *parent = nullptr);
    ~CProjectSaveAsDlg() override;

    // The cleaned name chosen (after OK).
    const QString &projectName() const { return m_name; }

    CPersistentComboBox *nameBox() const { return m_nameBox; }
    QListWidget *projectList() const { return m_list; }

    void accept() override;

private:
    zv::CSettingsStore &m_settings;
    QStringList m_existing;
    CPersistentComboBox *m_nameBox;
    QListWidget *m_list;
    QLabel *m_listLabel;
    QString m_name;
};

} // namespace zv
