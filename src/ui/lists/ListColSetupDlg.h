#pragma once

// "Setup Columns": choose, order and size the columns of a list, or (copy mode) choose the
// columns to copy. The rules live in CColumnSetup; this dialog shows them.

#include "lists/ColumnSetup.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSpinBox;

namespace zv {

class CListColSetupDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CListColSetupDlg(QWidget *parent = nullptr);
    ~CListColSetupDlg() override;

    // Copy mode: another caption and prompt, no width controls. Call before SetSpecs.
    void SetCopyMode(const QString &title, const QString &prompt);
    void SetSpecs(const QString &section, const QString &currentSpec, const QString &availableSpec);

    // The spec on OK: the checked items in list order.
    QString Result() const;

    QListWidget *ColumnList() const { return m_list; }
    QSpinBox *WidthField() const { return m_width; }
    QCheckBox *FreezeWidth() const { return m_freeze; }

    void accept() override;
    void done(int result) override;

private:
    void Fill();
    void ShowItem(int item);
    void StoreItem(int item);
    void Move(int step);

    std::unique_ptr<zv::CColumnSetup> m_setup;
    QString m_title;
    bool m_copyMode = false;
    int m_shownItem = -1;
    bool m_filling = false;
    QListWidget *m_list;
    QLabel *m_prompt;
    QLabel *m_widthLabel;
    QSpinBox *m_width;
    QCheckBox *m_freeze;
    QPushButton *m_up;
    QPushButton *m_down;
};

} // namespace zv
