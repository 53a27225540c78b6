// CVisibilityDataDlg: the "Visibility Data..." window: the imported rank lists, their import
// from a downloaded file or a download, and whether the closed services are asked.

#pragma once

#include <QDialog>

#include <atomic>
#include <memory>
#include <thread>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zv {

class CProgressDlg;
class CSettingsStore;

// Shows each list of the visibility store with its rows, its source file and the date of its
// import (a warning when it is older than 90 days). "Import..." imports a downloaded file into
// the selected list, "Download" fetches it from the list's address ("Settings", "Tranco URL" ...,
// edited here) and imports it. Both run on a worker thread with a progress window and Cancel;
// the old list answers until the new one is complete.
class CVisibilityDataDlg : public QDialog
{
public:
    explicit CVisibilityDataDlg(zv::CSettingsStore &settings, QWidget *parent = nullptr);
    ~CVisibilityDataDlg() override;

    // Imports `file` into the selected list, or downloads the list when `file` is empty; the
    // work runs on a worker thread. False when work is running already.
    bool StartImport(const QString &file);
    bool IsWorking() const { return m_worker.joinable(); }
    // The last message shown below the table (the result of the last import).
    QString LastMessage() const;
    void SelectList(int index);

public:
    void reject() override;

private:
    void Refresh();
    void OnSelectionChanged();
    void OnImportClicked();
    void OnProgress(const QString &phase, qint64 done, qint64 total);
    void OnFinished(bool ok, const QString &message);
    void PollCancel();

    zv::CSettingsStore &m_settings;
    QString m_folder;
    QTableWidget *m_table;
    QLineEdit *m_url;
    QPushButton *m_import;
    QPushButton *m_download;
    QCheckBox *m_closedServices;
    QLabel *m_message;
    CProgressDlg *m_progress = nullptr;
    std::thread m_worker;
    std::atomic<bool> m_cancel { false };
    std::shared_ptr<std::atomic<bool>> m_alive;
};

} // namespace zv
