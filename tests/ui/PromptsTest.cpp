// The one way the desktop program asks the user: a script answers in place of the dialogs and
// keeps what was asked; the save-file dialog adds the prompt's extension by one rule.

#include "ui/platform/Prompts.h"
#include "store/SaveFilePrompts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

using namespace zv;

namespace {

QString Utf8(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

// The extension goes on only when the chosen FILE name has none: a dot in a folder's name does
// not count, an extension of any case is kept, and a cancelled dialog stays empty.
TEST(Prompts, SaveFileAddsTheExtensionOnlyWhenTheFileNameHasNone)
{
    struct Case
    {
        CSaveFilePrompt prompt;
        const char *chosen;
        const char *written;
    };
    const Case cases[] = {
        { CSaveFilePrompt::Pdf(), "report", "report.pdf" },
        { CSaveFilePrompt::Pdf(), "report.pdf", "report.pdf" },
        { CSaveFilePrompt::Pdf(), "dir.v2/report", "dir.v2/report.pdf" },
        { CSaveFilePrompt::Pdf(), "/tmp/dir.v2/report.csv", "/tmp/dir.v2/report.csv" },
        { CSaveFilePrompt::Pdf(), "REPORT.PDF", "REPORT.PDF" },
        { CSaveFilePrompt::Csv(), "list.Txt", "list.Txt" },
        { CSaveFilePrompt::Csv(), "/home/a.b/list", "/home/a.b/list.csv" },
        // The image prompt's extension is written in lower case.
        { CSaveFilePrompt::Image(), "shot", "shot.bmp" },
        { CSaveFilePrompt::Image(), "shot.png", "shot.png" },
        { CSaveFilePrompt::Pdf(), "", "" },
    };
    for (const Case &c : cases) {
        CScriptedPrompts script;
        script.fileNames = { Utf8(c.chosen) };
        EXPECT_EQ(
            CPrompts::SaveFile(nullptr, c.prompt, QStringLiteral("/start/*.x")), Utf8(c.written))
            << c.chosen;
    }
}

// The save dialog the user sees is the program's own, and what is typed there gets the same
// rule.
TEST(Prompts, SaveDialogIsTheProgramsOwnAndAddsTheExtension)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("dir.v2")));
    const QString typed = dir.filePath(QStringLiteral("dir.v2/report"));
    bool sawDialog = false;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        sawDialog = dialog->testOption(QFileDialog::DontUseNativeDialog);
        dialog->selectFile(typed);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    const QString written = CPrompts::SaveFile(nullptr, CSaveFilePrompt::Pdf(), dir.path());
    EXPECT_TRUE(sawDialog);
    EXPECT_EQ(written, typed + QStringLiteral(".pdf"));
}

// Messages and questions are recorded as plain text with their caption, icon and buttons;
// questions take the queued answers first, then the standing one.
TEST(Prompts, ScriptRecordsMessagesAndAnswersQuestionsInTurn)
{
    CScriptedPrompts script;
    script.answers = { QMessageBox::Yes, QMessageBox::No };
    script.otherwise = QMessageBox::Cancel;

    CPrompts::Show(nullptr, QStringLiteral("<TextBlock>Saved <Bold>twice</Bold></TextBlock>"),
        QMessageBox::Warning);
    CPrompts::Show(
        nullptr, QStringLiteral("Done."), QMessageBox::Information, QStringLiteral("Own Caption"));
    const QMessageBox::StandardButtons yesNo = QMessageBox::Yes | QMessageBox::No;
    EXPECT_EQ(
        CPrompts::Ask(nullptr, QStringLiteral("First?"), yesNo, QMessageBox::No), QMessageBox::Yes);
    EXPECT_EQ(CPrompts::Ask(nullptr, QStringLiteral("Second?")), QMessageBox::No);
    EXPECT_EQ(CPrompts::AskTask(nullptr, QStringLiteral("Change it?"),
                  QStringLiteral("<TextBlock>It is <Bold>here</Bold>.</TextBlock>"), yesNo),
        QMessageBox::Cancel);

    EXPECT_EQ(script.Texts(),
        QStringList(
            { QStringLiteral("Saved twice"), QStringLiteral("Done."), QStringLiteral("First?"),
                QStringLiteral("Second?"), QStringLiteral("Change it?\nIt is here.") }));
    ASSERT_EQ(script.asked.size(), 5);
    EXPECT_EQ(script.asked[0].icon, QMessageBox::Warning);
    EXPECT_EQ(script.asked[0].title, CPrompts::DefaultTitle());
    EXPECT_EQ(script.asked[1].title, QStringLiteral("Own Caption"));
    EXPECT_EQ(script.asked[2].kind, EPromptKind::Question);
    EXPECT_EQ(script.asked[2].buttons, yesNo);
    EXPECT_EQ(script.asked[2].defaultButton, QMessageBox::No);
    EXPECT_EQ(script.asked[4].button, QMessageBox::Cancel);
}

// File and folder dialogs take the queued names in order; an empty name or none left cancels.
// Multi-line entries take the queued texts and never run the dialog.
TEST(Prompts, ScriptGivesQueuedNamesAndLines)
{
    CScriptedPrompts script;
    script.fileNames = { QStringLiteral("/a/page.html"), QString(), QStringLiteral("/b") };
    script.lines = { QStringLiteral("http://a.com/\nhttp://b.com/") };

    EXPECT_EQ(CPrompts::OpenFile(nullptr, QStringLiteral("Import"), QStringLiteral("/a"),
                  QStringLiteral("Pages (*.html)")),
        QStringLiteral("/a/page.html"));
    EXPECT_TRUE(CPrompts::OpenFile(
        nullptr, QStringLiteral("Import"), QStringLiteral("/a"), QStringLiteral("Pages (*.html)"))
                    .isEmpty());
    EXPECT_EQ(CPrompts::Folder(nullptr, QStringLiteral("Folder"), QStringLiteral("/old")),
        QStringLiteral("/b"));
    EXPECT_TRUE(
        CPrompts::Folder(nullptr, QStringLiteral("Folder"), QStringLiteral("/old")).isEmpty());

    bool ran = false;
    const auto run = [&ran](QString *) {
        ran = true;
        return true;
    };
    QString text;
    EXPECT_TRUE(
        CPrompts::Lines(QStringLiteral("Add URLs"), QStringLiteral("One a line"), run, &text));
    EXPECT_EQ(text, QStringLiteral("http://a.com/\nhttp://b.com/"));
    EXPECT_FALSE(
        CPrompts::Lines(QStringLiteral("Add URLs"), QStringLiteral("One a line"), run, &text));
    EXPECT_FALSE(ran);

    const QList<CPromptRecord> opened = script.Asked(EPromptKind::OpenFile);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0].title, QStringLiteral("Import"));
    EXPECT_EQ(opened[0].initialPath, QStringLiteral("/a"));
    EXPECT_EQ(opened[0].text, QStringLiteral("Pages (*.html)"));
    EXPECT_EQ(script.Asked(EPromptKind::Folder).size(), 2);
    const QList<CPromptRecord> entries = script.Asked(EPromptKind::Lines);
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].text, QStringLiteral("One a line"));
    EXPECT_TRUE(script.Texts().isEmpty());
}

// A choice: the script gives its next index (an index outside the items, or none left,
// cancels); without a script the person picks from a labelled list box.
TEST(Prompts, ChoiceFromTheScriptOrFromAListBox)
{
    const QStringList engines { Utf8("Google"), Utf8("Yahoo"), Utf8("Bing") };
    {
        CScriptedPrompts script;
        script.choices = { 2, 7 };
        EXPECT_EQ(
            CPrompts::Choose(nullptr, Utf8("Pick"), Utf8("From:"), engines, Utf8("Engine")), 2);
        EXPECT_EQ(
            CPrompts::Choose(nullptr, Utf8("Pick"), Utf8("From:"), engines, Utf8("Engine")), -1);
        EXPECT_EQ(
            CPrompts::Choose(nullptr, Utf8("Pick"), Utf8("From:"), engines, Utf8("Engine")), -1);
        const QList<CPromptRecord> asked = script.Asked(EPromptKind::Choice);
        ASSERT_EQ(asked.size(), 3);
        EXPECT_EQ(asked[0].title, Utf8("Pick"));
        EXPECT_EQ(asked[0].text, Utf8("From:"));
        EXPECT_EQ(asked[0].items, engines);
        EXPECT_EQ(asked[0].chosen, 2);
        EXPECT_EQ(asked[1].chosen, -1);
    }

    QStringList seen;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        auto *list = dialog->findChild<QComboBox *>();
        auto *label = dialog->findChild<QLabel *>();
        if (list && label) {
            seen << dialog->windowTitle() << label->text() << list->accessibleName()
                 << QString::number(list->count());
            EXPECT_EQ(label->buddy(), list);
            list->setCurrentIndex(1);
            dialog->accept();
        } else {
            dialog->reject();
        }
    });
    answer.start(20);
    EXPECT_EQ(CPrompts::Choose(nullptr, Utf8("Pick"), Utf8("From:"), engines, Utf8("Engine")), 1);
    answer.stop();
    EXPECT_EQ(seen, (QStringList { Utf8("Pick"), Utf8("From:"), Utf8("Engine"), Utf8("3") }));
}

// A script put in place inside another answers until it goes; then the outer one answers again.
TEST(Prompts, InnerScriptGivesBackTheOuterOne)
{
    CScriptedPrompts outer;
    outer.otherwise = QMessageBox::Yes;
    {
        CScriptedPrompts inner;
        inner.otherwise = QMessageBox::No;
        EXPECT_EQ(CPrompts::Ask(nullptr, QStringLiteral("Inner?")), QMessageBox::No);
        EXPECT_EQ(inner.Texts(), QStringList { QStringLiteral("Inner?") });
    }
    EXPECT_EQ(CPrompts::Ask(nullptr, QStringLiteral("Outer?")), QMessageBox::Yes);
    EXPECT_EQ(outer.Texts(), QStringList { QStringLiteral("Outer?") });
    EXPECT_EQ(CPrompts::Script(), &outer);
}
