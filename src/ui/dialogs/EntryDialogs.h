#pragma once

// The single-row entry dialog (a text with its typed history under the dialog's title) and the
// multi-row entry dialog (many lines, with an optional word position).

#include <QDialog>

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QPlainTextEdit;

namespace zv {

class CPersistentComboBox;
class CSettingsStore;

class CSingleRowEntryDlg : public QDialog
{
    Q_OBJECT
public:
    // An empty title shows "Enter the name" and keeps the history under that name.
    CSingleRowEntryDlg(zv::CSettingsStore &settings, const QString &title, const QString &prompt,
        const QString &text = QString(), QWidget *parent = nullptr);

    QString text() const { return m_text; }
    CPersistentComboBox *comboBox() const { return m_combo; }

    // Closes with OK only when the history takes the text (not empty, not "<clear>").
    void accept() override;

private:
    CPersistentComboBox *m_combo;
    QString m_text;
};

class CMultiRowEntryDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kMaxTextLength = 2097152;
    static const QStringList &WordPositions();

    explicit CMultiRowEntryDlg(zv::CSettingsStore &settings, QWidget *parent = nullptr);
    ~CMultiRowEntryDlg() override;

    QString m_strTitle;
    QString m_strPrompt;
    QString m_strText;
    int m_nWordPosition = 0;
    bool m_bHideWordPosition = false;
    int m_nPositionMode = -1;
    bool m_bViewOnly = false;
    bool m_bOwnFont = false;

    int exec() override;
    void accept() override;

    QPlainTextEdit *editBox() const { return m_edit; }
    QComboBox *positionList() const { return m_positions; }

private:
    void applyFields();

    zv::CSettingsStore &m_settings;
    QLabel *m_prompt;
    QPlainTextEdit *m_edit;
    QLabel *m_positionLabel;
    QComboBox *m_positions;
    QDialogButtonBox *m_buttons;
};

// "Add URLs": the multi-row entry dialog, one URL a line, without the word position. False when
// the user cancels.
bool AskUrlsToAdd(zv::CSettingsStore &settings, QWidget *parent, QString *text);

} // namespace zv
