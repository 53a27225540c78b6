/*
 * A non-modal progress window. OpenProgress disables the owner's top-level window if it was
 * enabled, remembers that, sets the bar's range and shows itself. SetProgress moves the bar and
 * changes the percent label only when its text changes. CloseProgress re-enables the owner and
 * hides the window, and the destructor re-enables the owner if it is still disabled. Cancel only
 * sets a flag that the caller reads through IsCancelled; it does not close the window.
 */
#include "ui/dialogs/ProgressDlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace zv {

CProgressDlg::CProgressDlg(QWidget *parent)
    : QDialog(parent)
    , m_operation(new QLabel(this))
    , m_percent(new QLabel(QStringLiteral(" 0 %"), this))
    , m_bar(new QProgressBar(this))
{
    setWindowTitle(QStringLiteral("ZENTRAVOX"));
    setAccessibleName(QStringLiteral("Progress"));
    setModal(false);
    m_operation->setAccessibleName(QStringLiteral("Operation"));
    m_percent->setAccessibleName(QStringLiteral("Percent"));
    m_bar->setAccessibleName(QStringLiteral("Progress"));
    m_bar->setTextVisible(false);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    // Cancel only records the request; the running operation must poll IsCancelled and stop
    // itself.
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { m_cancelled = true; });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_operation);
    layout->addWidget(m_percent);
    layout->addWidget(m_bar);
    layout->addWidget(buttons);
    resize(360, sizeHint().height());
}

CProgressDlg::~CProgressDlg()
{
    // Re-enables the owner when the dialog is destroyed without CloseProgress; QPointer is null if
    // the owner is already gone.
    if (m_disabledOwner && m_owner)
        m_owner->setEnabled(true);
}

QString CProgressDlg::PercentText(int value, int lower, int upper)
{
    // Equal bounds would divide by zero.
    if (upper == lower)
        return QStringLiteral("0%");
    // The 64-bit arithmetic keeps large ranges from overflowing. For example, 50 in 0..200 gives
    // 25%; 250 gives 125, which shows as "25%"; exactly 100 shows as "100%".
    const qint64 p = qint64(value - lower) * 100 / (qint64(upper) - lower);
    return QString::number(p == 100 ? p : p % 100) + QLatin1Char('%');
}

bool CProgressDlg::OpenProgress(QWidget *owner)
{
    m_owner = owner ? owner->window() : nullptr;
    // An owner that was already disabled is left alone, and so CloseProgress will not enable it.
    if (m_owner && m_owner->isEnabled()) {
        m_owner->setEnabled(false);
        m_disabledOwner = true;
    }
    // Stays usable while the owner is disabled.
    setEnabled(true);
    // The bar takes m_nLower and m_nUpper now, so callers set them before OpenProgress.
    m_bar->setRange(m_nLower, m_nUpper);
    m_bar->setValue(m_nLower);
    show();
    return true;
}

void CProgressDlg::SetOperationText(const QString &text)
{
    m_operation->setText(text);
}

void CProgressDlg::SetProgress(int value)
{
    m_bar->setValue(value);
    const QString text = PercentText(value, m_nLower, m_nUpper);
    // The first call always changes the label, since its initial " 0 %" differs from every
    // PercentText result.
    if (m_percent->text() != text) {
        m_percent->setText(text);
        m_percent->setAccessibleDescription(text);
    }
}

QString CProgressDlg::percentShown() const
{
    return m_percent->text();
}

void CProgressDlg::CloseProgress()
{
    if (m_disabledOwner && m_owner)
        m_owner->setEnabled(true);
    // The flag is cleared so that the destructor does not enable the owner again.
    m_disabledOwner = false;
    hide();
}

} // namespace zv
