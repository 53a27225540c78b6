/*
 * Two entry dialogs and a URL helper. The single-row dialog edits a combo box whose history is
 * kept in the settings under the dialog's caption; OK closes only when the history takes the text.
 * The multi-row dialog is set up through public fields that the caller fills before exec(). exec()
 * copies them into the widgets, and accept() reads the text and word position back, saving the
 * position in the settings. Its placement is restored on construction and saved on destruction.
 * AskUrlsToAdd wraps the multi-row dialog for a list of URLs.
 */
#include "ui/dialogs/EntryDialogs.h"

#include "settings/SettingsStore.h"
#include "settings/SettingsTable.h"
#include "ui/dialogs/DialogPlacement.h"
#include "ui/platform/Prompts.h"
#include "ui/widgets/PersistentComboBox.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zv {

CSingleRowEntryDlg::CSingleRowEntryDlg(zv::CSettingsStore &settings, const QString &title,
    const QString &prompt, const QString &text, QWidget *parent)
    : QDialog(parent)
    , m_combo(new CPersistentComboBox(this))
{
    const QString caption = title.isEmpty() ? QStringLiteral("Enter the name") : title;
    setWindowTitle(caption);
    setAccessibleName(caption);
    auto *label = new QLabel(prompt.isEmpty()
            ? QStringLiteral("Please type in, into the box below and click OK")
            : prompt,
        this);
    label->setWordWrap(true);
    label->setBuddy(m_combo);
    m_combo->setAccessibleName(caption);
    // The typed history is kept under the caption, so an empty title shares the "Enter the name"
    // history.
    m_combo->setUp(settings, caption, 100, true);
    if (!text.isEmpty()) {
        // Shown selected, so that typing replaces it rather than adding to it.
        m_combo->setEditText(text);
        m_combo->lineEdit()->selectAll();
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_combo);
    layout->addWidget(buttons);
    // Width 400; height as the layout needs it.
    resize(400, sizeHint().height());
}

void CSingleRowEntryDlg::accept()
{
    const QString typed = m_combo->currentText();
    // When the history refuses the text, the dialog stays open.
    if (!m_combo->commitText(typed))
        return;
    // The text is read again after the commit, so m_text holds what the combo shows once the
    // commit is done.
    m_text = m_combo->currentText();
    QDialog::accept();
}

const QStringList &CMultiRowEntryDlg::WordPositions()
{
    // Index 0..4 is the stored word position; the order matters, because the modes -2 to -4 keep
    // only the first two entries.
    static const QStringList positions { QStringLiteral("Word At Start"),
        QStringLiteral("Word At End"), QStringLiteral("Word in The Middle"),
        QStringLiteral("Word Anywhere"), QStringLiteral("Word At Start or At End") };
    return positions;
}

namespace {
const QString kMultiPlacement = QStringLiteral("Multi Row Entry Dlg");
}

CMultiRowEntryDlg::CMultiRowEntryDlg(zv::CSettingsStore &settings, QWidget *parent)
    : QDialog(parent)
    , m_settings(settings)
    , m_prompt(new QLabel(
          QStringLiteral("Please type in the words to search for (one entry per row)"), this))
    , m_edit(new QPlainTextEdit(this))
    , m_positionLabel(new QLabel(QStringLiteral("Please specify the word location"), this))
    , m_positions(new QComboBox(this))
    , m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
{
    setWindowTitle(QStringLiteral("Multiple Row Entry"));
    setSizeGripEnabled(true);
    // The stored position, or 0 when there is none; it reaches the list only in applyFields.
    m_nWordPosition = settings.GetInt(zv::section::Settings, zv::key::WordPosition, 0);
    m_prompt->setBuddy(m_edit);
    m_positionLabel->setBuddy(m_positions);
    m_positions->setAccessibleName(QStringLiteral("Word Location"));
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_prompt);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_positionLabel);
    layout->addWidget(m_positions);
    layout->addWidget(m_buttons);
    resize(460, 380);
    RestoreDialogPlacement(this, settings, kMultiPlacement);
}

CMultiRowEntryDlg::~CMultiRowEntryDlg()
{
    SaveDialogPlacement(this, m_settings, kMultiPlacement);
}

void CMultiRowEntryDlg::applyFields()
{
    // With m_bOwnFont set, the edit box takes the dialog's font.
    if (m_bOwnFont)
        m_edit->setFont(font());
    // The list is rebuilt on every exec, because a position mode may have removed entries.
    m_positions->clear();
    m_positions->addItems(WordPositions());
    if (!m_strTitle.isEmpty())
        setWindowTitle(m_strTitle);
    setAccessibleName(windowTitle());
    if (!m_strPrompt.isEmpty())
        m_prompt->setText(m_strPrompt);
    m_edit->setAccessibleName(m_prompt->text());
    // Text longer than kMaxTextLength characters is cut off.
    m_edit->setPlainText(m_strText.left(kMaxTextLength));
    m_positionLabel->setVisible(!m_bHideWordPosition);
    m_positions->setVisible(!m_bHideWordPosition);

    // Mode 0 or more fixes that index and disables the list. Modes -2 and -3 keep two entries and
    // fix index 0 or 1. Mode -4 keeps two entries with a free choice, and resets a stored index
    // above 1 to 0. Mode -1 and modes below -4 keep all five entries and the stored index. For
    // example, mode -3 gives -(-3) - 2 = 1, with the list disabled.
    int selected = m_nWordPosition;
    if (m_nPositionMode >= 0) {
        selected = m_nPositionMode;
        m_positions->setEnabled(false);
    } else if (m_nPositionMode <= -2 && m_nPositionMode >= -4) {
        while (m_positions->count() > 2)
            m_positions->removeItem(2);
        if (m_nPositionMode == -4) {
            if (selected > 1)
                selected = 0;
        } else {
            selected = -m_nPositionMode - 2;
            m_positions->setEnabled(false);
        }
    }
    // Out-of-range indexes are clamped to the list: stored 7, or mode 9, with five entries selects
    // index 4.
    m_positions->setCurrentIndex(std::clamp(selected, 0, int(m_positions->count()) - 1));

    // View-only hides OK and relabels Cancel as Close, so the dialog can only be closed without
    // accepting.
    if (m_bViewOnly) {
        m_buttons->button(QDialogButtonBox::Ok)->hide();
        m_buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Close"));
        m_edit->setReadOnly(true);
    }
    m_edit->moveCursor(QTextCursor::End);
}

int CMultiRowEntryDlg::exec()
{
    // The public fields take effect only here, so the caller sets them after construction and
    // before exec.
    applyFields();
    return QDialog::exec();
}

void CMultiRowEntryDlg::accept()
{
    // The text is cut again on the way out. The position is stored even when the list was hidden.
    m_strText = m_edit->toPlainText().left(kMaxTextLength);
    m_nWordPosition = m_positions->currentIndex();
    m_settings.SetInt(zv::section::Settings, zv::key::WordPosition, m_nWordPosition);
    QDialog::accept();
}

bool AskUrlsToAdd(zv::CSettingsStore &settings, QWidget *parent, QString *text)
{
    const QString title = QStringLiteral("Add URLs");
    const QString prompt = QStringLiteral("Please type in the URLs (one entry per line)");
    // Each call builds a fresh dialog with the URL title and prompt and no word position; it
    // returns false when the user cancels.
    const auto run = [&](QString *typed) {
        CMultiRowEntryDlg dialog(settings, parent);
        dialog.m_strTitle = title;
        dialog.m_strPrompt = prompt;
        dialog.m_bHideWordPosition = true;
        if (dialog.exec() != QDialog::Accepted)
            return false;
        *typed = dialog.m_strText;
        return true;
    };
    // CPrompts::Lines receives the title, prompt and this runner, and its result is returned as it
    // is.
    return CPrompts::Lines(title, prompt, run, text);
}

} // namespace zv
