#pragma once

// CPrompts: every way the desktop program asks the user something or tells them something —
// message boxes, questions, the save and open file dialogs, the folder chooser, a choice from a
// list and the multi-line entry. With a script installed (CScriptedPrompts) nothing is shown: the
// answers come from the script's queues and what was asked is recorded in it.

#include <QFileDialog>
#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace zv {

struct CSaveFilePrompt;

enum class EPromptKind {
    Message,
    Question,
    SaveFile,
    OpenFile,
    Folder,
    Choice,
    Lines,
};

// One thing asked or shown, as the script records it.
struct CPromptRecord
{
    EPromptKind kind = EPromptKind::Message;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    // The plain text of a message or question; the prompt line of a multi-line entry or a
    // choice; the filter of a file dialog.
    QString text;
    // The items of a choice.
    QStringList items;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    // The file, folder or pattern a file dialog starts on.
    QString initialPath;
    // What the script answered: the button, or the file name or text given, or the index chosen.
    QMessageBox::StandardButton button = QMessageBox::NoButton;
    QString reply;
    int chosen = -1;
};

// The answers to give and the record of what was asked, in order.
struct CPromptScript
{
    // The next answers to questions, first first; `otherwise` once they run out.
    QList<QMessageBox::StandardButton> answers;
    QMessageBox::StandardButton otherwise = QMessageBox::Cancel;
    // The next names chosen in the save, open and folder dialogs; an empty name, or none left,
    // cancels the dialog.
    QStringList fileNames;
    // The next texts typed into multi-line entries; none left cancels the entry.
    QStringList lines;
    // The next items chosen (by index) in choices; none left, or an index outside the items,
    // cancels the choice.
    QList<int> choices;

    QList<CPromptRecord> asked;

    // The texts of the messages and questions asked, in order.
    QStringList Texts() const;
    // The records of one kind, in order.
    QList<CPromptRecord> Asked(EPromptKind kind) const;
};

class CPrompts
{
public:
    // The caption of the message boxes unless a caller gives its own.
    static QString DefaultTitle();

    // A message with an OK button; the text may be markup.
    static void Show(QWidget *parent, const QString &text,
        QMessageBox::Icon icon = QMessageBox::Information, const QString &title = QString());
    // A question; the text may be markup. Gives the button pressed.
    static QMessageBox::StandardButton Ask(QWidget *parent, const QString &text,
        QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No,
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton,
        QMessageBox::Icon icon = QMessageBox::Question, const QString &title = QString());
    // A question as a main instruction over a content text, both markup; the script records
    // both plain texts, one line apart.
    static QMessageBox::StandardButton AskTask(QWidget *parent, const QString &instruction,
        const QString &content, QMessageBox::StandardButtons buttons);

    // The program's about box; `text` is rich text. The script records it as a message.
    static void About(QWidget *parent, const QString &title, const QString &text);

    // The save-file dialog of `prompt` starting on `initialPath`: the chosen path with the
    // prompt's extension added when the chosen file name has none; empty when cancelled.
    static QString SaveFile(
        QWidget *parent, const zv::CSaveFilePrompt &prompt, const QString &initialPath);
    // The open-file dialog; `filter` in the file dialog's form. Empty when cancelled.
    static QString OpenFile(QWidget *parent, const QString &title, const QString &folder,
        const QString &filter, QFileDialog::Options options = {});
    // A folder chooser. Empty when cancelled.
    static QString Folder(QWidget *parent, const QString &title, const QString &current);
    // One of `items`, chosen in a list box under `text`; `accessibleName` names the list box. The
    // index chosen, -1 when cancelled.
    static int Choose(QWidget *parent, const QString &title, const QString &text,
        const QStringList &items, const QString &accessibleName);
    // A multi-line entry: `run` shows the entry dialog and gives false when cancelled. False
    // when cancelled; else the text typed in `text`.
    static bool Lines(const QString &title, const QString &prompt,
        const std::function<bool(QString *text)> &run, QString *text);

    // The installed script, or null when the dialogs are shown.
    static CPromptScript *Script();
    static void SetScript(CPromptScript *script);
};

// A script installed for its lifetime (tests; scripted runs); the one before comes back after.
class CScriptedPrompts : public CPromptScript
{
public:
    CScriptedPrompts();
    ~CScriptedPrompts();
    CScriptedPrompts(const CScriptedPrompts &) = delete;
    CScriptedPrompts &operator=(const CScriptedPrompts &) = delete;

private:
    CPromptScript *m_previous;
};

} // namespace zv
