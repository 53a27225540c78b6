#pragma once

// CCustomPdfDlg: "Customize PDF Reports": the reports' heading, footer text and footer link as
// labelled fields, showing the values the reports use now and writing the custom report data
// setting on OK.

#include <QDialog>

class QLineEdit;

namespace zv {

class CSettingsStore;

class CCustomPdfDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CCustomPdfDlg(zv::CSettingsStore &settings, QWidget *parent = nullptr);

    QLineEdit *headingField() const { return m_heading; }
    QLineEdit *footerTextField() const { return m_footerText; }
    QLineEdit *footerLinkField() const { return m_footerLink; }

    void accept() override;

private:
    void showDefaults();

    zv::CSettingsStore &m_settings;
    QLineEdit *m_heading;
    QLineEdit *m_footerText;
    QLineEdit *m_footerLink;
};

} // namespace zv
