/*
 * Every prompt either opens a real Qt dialog or, when a CPromptScript is installed, goes to that
 * script. Installed() holds the one static pointer that Script and SetScript read and write.
 * CScriptedPrompts installs itself when constructed and puts the previous pointer back when
 * destroyed, so nested scripts unwind in stack order. In scripted mode each method fills a
 * CPromptRecord, takes the next answer from its queue (answers, fileNames, choices or lines),
 * appends the record to `asked` and returns the answer without showing anything. Message and
 * question texts are recorded as plain text, so Texts() can be compared without markup.
 */
#include "ui/platform/Prompts.h"

#include "lists/MarkupText.h"
#include "store/SaveFilePrompts.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include <memory>

namespace zv {

namespace {

// A function-local static, so the pointer starts as null on first use; returning a reference lets
// SetScript assign through the same call.
CPromptScript *&Installed()
{
    static CPromptScript *script = nullptr;
    return script;
}

// Markup becomes plain text and any other text passes unchanged; this is what scripts record and
// what screen readers get.
QString PlainOf(const QString &text)
{
    return zv::markup::IsMarkup(text) ? zv::markup::ToPlainText(text) : text;
}

// The box starts with no buttons and each caller sets its own. A null parent falls back to the
// active window. Text goes through AnyToRichText, so plain and markup texts both render as rich
// text, while the accessible description gets the plain form. The caller owns the box through the
// unique_ptr.
std::unique_ptr<QMessageBox> MakeBox(
    QWidget *parent, const QString &text, QMessageBox::Icon icon, const QString &title)
{
    const QString caption = title.isEmpty() ? CPrompts::DefaultTitle() : title;
    auto box = std::make_unique<QMessageBox>(icon, caption, QString(), QMessageBox::NoButton,
        parent ? parent : QApplication::activeWindow());
    box->setTextFormat(Qt::RichText);
    box->setText(zv::markup::AnyToRichText(text));
    box->setAccessibleName(caption);
    box->setAccessibleDescription(PlainOf(text));
    return box;
}

// Records a question and gives the script's next answer.
QMessageBox::StandardButton Answer(CPromptScript &script, CPromptRecord record)
{
    // Answers are consumed front first; once the queue is empty, every later question gets
    // `otherwise`. For example, with answers {Yes} and the default `otherwise`, the first question
    // gets Yes and the second Cancel. The record keeps the button so tests can see what each
    // question received.
    record.button = script.answers.isEmpty() ? script.otherwise : script.answers.takeFirst();
    script.asked.append(record);
    return record.button;
}

// Records a file dialog and gives the script's next name (empty when none is left).
QString NextName(CPromptScript &script, CPromptRecord record)
{
    // An exhausted queue and a scripted empty name both give an empty reply, which callers treat
    // as a cancel.
    record.reply = script.fileNames.isEmpty() ? QString() : script.fileNames.takeFirst();
    script.asked.append(record);
    return record.reply;
}

// Records a message, which has only its OK.
void RecordMessage(
    CPromptScript &script, const QString &title, const QString &text, QMessageBox::Icon icon)
{
    // A message records Ok both as its only button and as the button pressed, as a box with just
    // Ok would.
    CPromptRecord record;
    record.kind = EPromptKind::Message;
    record.icon = icon;
    record.title = title;
    record.text = text;
    record.buttons = QMessageBox::Ok;
    record.button = QMessageBox::Ok;
    script.asked.append(record);
}

} // namespace

// Only messages and questions are collected, because in the other kinds `text` holds a filter or a
// prompt line rather than something said to the user.
QStringList CPromptScript::Texts() const
{
    QStringList texts;
    for (const CPromptRecord &record : asked) {
        if (record.kind == EPromptKind::Message || record.kind == EPromptKind::Question)
            texts.append(record.text);
    }
    return texts;
}

// A filter over `asked` that keeps the order the prompts happened in.
QList<CPromptRecord> CPromptScript::Asked(EPromptKind kind) const
{
    QList<CPromptRecord> records;
    for (const CPromptRecord &record : asked) {
        if (record.kind == kind)
            records.append(record);
    }
    return records;
}

QString CPrompts::DefaultTitle()
{
    return QStringLiteral("ZENTRAVOX");
}

void CPrompts::Show(
    QWidget *parent, const QString &text, QMessageBox::Icon icon, const QString &title)
{
    if (CPromptScript *script = Script()) {
        // The title is defaulted before it is recorded, so the record shows the caption the real
        // box would have had.
        RecordMessage(*script, title.isEmpty() ? DefaultTitle() : title, PlainOf(text), icon);
        return;
    }
    // exec runs a local event loop until the box closes; the unique_ptr deletes the box on return.
    std::unique_ptr<QMessageBox> box = MakeBox(parent, text, icon, title);
    box->setStandardButtons(QMessageBox::Ok);
    box->exec();
}

QMessageBox::StandardButton CPrompts::Ask(QWidget *parent, const QString &text,
    QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton,
    QMessageBox::Icon icon, const QString &title)
{
    // Ask records its buttons and default button too, but the answer comes only from the queue, so
    // it may be a button the question did not offer.
    if (CPromptScript *script = Script()) {
        CPromptRecord record;
        record.kind = EPromptKind::Question;
        record.icon = icon;
        record.title = title.isEmpty() ? DefaultTitle() : title;
        record.text = PlainOf(text);
        record.buttons = buttons;
        record.defaultButton = defaultButton;
        return Answer(*script, record);
    }
    std::unique_ptr<QMessageBox> box = MakeBox(parent, text, icon, title);
    box->setStandardButtons(buttons);
    // The default is set only when one is given; otherwise QMessageBox chooses its own.
    if (defaultButton != QMessageBox::NoButton)
        box->setDefaultButton(defaultButton);
    // For standard buttons, exec returns the value of the button pressed, so the cast gives it
    // back as a StandardButton.
    return QMessageBox::StandardButton(box->exec());
}

QMessageBox::StandardButton CPrompts::AskTask(QWidget *parent, const QString &instruction,
    const QString &content, QMessageBox::StandardButtons buttons)
{
    // Computed once and used both for the scripted record and for the real box's accessible
    // description; for example, "Delete?" and "Three files" give "Delete?\nThree files".
    const QString plain = PlainOf(instruction) + QLatin1Char('\n') + PlainOf(content);
    if (CPromptScript *script = Script()) {
        CPromptRecord record;
        record.kind = EPromptKind::Question;
        record.icon = QMessageBox::Question;
        // AskTask takes no title, so it always records the default title and the Question icon,
        // matching the box that MakeBox builds from an empty title.
        record.title = DefaultTitle();
        record.text = plain;
        record.buttons = buttons;
        return Answer(*script, record);
    }
    std::unique_ptr<QMessageBox> box
        = MakeBox(parent, instruction, QMessageBox::Question, QString());
    box->setInformativeText(zv::markup::AnyToRichText(content));
    // Replaces the description MakeBox set from the instruction alone, so screen readers hear both
    // texts.
    box->setAccessibleDescription(plain);
    box->setStandardButtons(buttons);
    return QMessageBox::StandardButton(box->exec());
}

void CPrompts::About(QWidget *parent, const QString &title, const QString &text)
{
    if (CPromptScript *script = Script()) {
        // Unlike Show, the title and text are recorded exactly as given, with no default title and
        // no conversion to plain text.
        RecordMessage(*script, title, text, QMessageBox::NoIcon);
        return;
    }
    QMessageBox::about(parent, title, text);
}

QString CPrompts::SaveFile(
    QWidget *parent, const zv::CSaveFilePrompt &prompt, const QString &initialPath)
{
    // A prompt without a title gets a fixed caption.
    const QString title = prompt.title.isEmpty() ? QStringLiteral("Save File Name") : prompt.title;
    QString chosen;
    if (CPromptScript *script = Script()) {
        CPromptRecord record;
        record.kind = EPromptKind::SaveFile;
        record.title = title;
        // The record's text holds the dialog filter, as it does for OpenFile.
        record.text = prompt.DialogFilter();
        record.initialPath = initialPath;
        // The scripted path shows no dialog.
        chosen = NextName(*script, record);
    } else {
        // The program's own dialog everywhere: the same look and the same rules for every
        // file the program writes.
        chosen = QFileDialog::getSaveFileName(parent, title, initialPath, prompt.DialogFilter(),
            nullptr, QFileDialog::DontUseNativeDialog);
    }
    // The extension rule is applied to scripted names and to dialog results alike.
    return prompt.WithExtension(chosen);
}

QString CPrompts::OpenFile(QWidget *parent, const QString &title, const QString &folder,
    const QString &filter, QFileDialog::Options options)
{
    if (CPromptScript *script = Script()) {
        CPromptRecord record;
        record.kind = EPromptKind::OpenFile;
        record.title = title;
        record.text = filter;
        record.initialPath = folder;
        return NextName(*script, record);
    }
    // The caller's options reach only the real dialog; the scripted path ignores them.
    return QFileDialog::getOpenFileName(parent, title, folder, filter, nullptr, options);
}

QString CPrompts::Folder(QWidget *parent, const QString &title, const QString &current)
{
    if (CPromptScript *script = Script()) {
        CPromptRecord record;
        record.kind = EPromptKind::Folder;
        record.title = title;
        record.initialPath = current;
        return NextName(*script, record);
    }
    // Shows only folders, using Qt's own dialog as SaveFile does.
    return QFileDialog::getExistingDirectory(
        parent, title, current, QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
}

int CPrompts::Choose(QWidget *parent, const QString &title, const QString &text,
    const QStringList &items, const QString &accessibleName)
{
    if (CPromptScript *script = Script()) {
        CPromptRecord record;
        record.kind = EPromptKind::Choice;
        record.title = title;
        record.text = text;
        record.items = items;
        // A queued index is consumed even when it turns out invalid.
        const int next = script->choices.isEmpty() ? -1 : script->choices.takeFirst();
        // Any index outside the items becomes a cancel. With three items, 2 stays 2, while 3 or -5
        // become -1.
        record.chosen = next >= 0 && next < items.size() ? next : -1;
        script->asked.append(record);
        return record.chosen;
    }
    // The dialog lives on the stack; the layout, label, list and buttons are its children and are
    // freed with it.
    QDialog dialog(parent ? parent : QApplication::activeWindow());
    dialog.setWindowTitle(title);
    auto *layout = new QVBoxLayout(&dialog);
    auto *label = new QLabel(text, &dialog);
    label->setWordWrap(true);
    auto *list = new QComboBox(&dialog);
    list->setAccessibleName(accessibleName);
    list->addItems(items);
    // The buddy lets the label's mnemonic move focus to the list.
    label->setBuddy(list);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(label);
    layout->addWidget(list);
    layout->addWidget(buttons);
    // An accepted dialog with no items still gives -1, because an empty QComboBox has current
    // index -1.
    return dialog.exec() == QDialog::Accepted ? list->currentIndex() : -1;
}

bool CPrompts::Lines(const QString &title, const QString &prompt,
    const std::function<bool(QString *text)> &run, QString *text)
{
    if (CPromptScript *script = Script()) {
        CPromptRecord record;
        record.kind = EPromptKind::Lines;
        record.title = title;
        record.text = prompt;
        // In scripted mode, `run` is never called.
        const bool given = !script->lines.isEmpty();
        if (given)
            record.reply = script->lines.takeFirst();
        script->asked.append(record);
        // `*text` is written only when a line was given; on a cancel the caller's text is left
        // untouched.
        if (given)
            *text = record.reply;
        return given;
    }
    // The caller's `run` shows the entry dialog and fills `text` itself.
    return run(text);
}

CPromptScript *CPrompts::Script()
{
    return Installed();
}

void CPrompts::SetScript(CPromptScript *script)
{
    Installed() = script;
}

// The previous script is captured before this one is installed, so the destructor can restore it.
CScriptedPrompts::CScriptedPrompts()
    : m_previous(CPrompts::Script())
{
    CPrompts::SetScript(this);
}

CScriptedPrompts::~CScriptedPrompts()
{
    CPrompts::SetScript(m_previous);
}

} // namespace zv
