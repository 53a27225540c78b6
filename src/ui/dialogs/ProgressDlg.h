#pragma once

// The progress window of long list operations: an operation line, a percentage, a bar and
// Cancel. The owner window is disabled while it shows.

#include <QDialog>
#include <QPointer>

class QLabel;
class QProgressBar;

namespace zv {

class CProgressDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CProgressDlg(QWidget *parent = nullptr);
    ~CProgressDlg() override;

    int m_nLower = 0;
    int m_nUpper = 100;
    int m_nStep = 10;

    // The percentage text of a value: (value - lower) * 100 / (upper - lower), shown as that
    // number (modulo 100 unless it is exactly 100) and "%".
    static QString PercentText(int value, int lower, int upper);

    bool OpenProgress(QWidget *owner);
    void SetOperationText(const QString &text);
    void SetProgress(int value);
    bool IsCancelled() const { return m_cancelled; }
    void CloseProgress();

    QString percentShown() const;

private:
    QLabel *m_operation;
    QLabel *m_percent;
    QProgressBar *m_bar;
    QPointer<QWidget> m_owner;
    bool m_disabledOwner = false;
    bool m_cancelled = false;
};

} // namespace zv
