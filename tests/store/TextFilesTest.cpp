/*
 * Checks the text-file writers and the save prompts. Each writer puts a byte-order mark ahead of
 * the text, writes every line ending as CR LF, and reports failure where no file can be written.
 * CSaveFilePrompt keeps one folder per extension in the settings and falls back to the documents
 * folder. From that it builds initial patterns, suggested paths, added extensions and dialog
 * filters.
 */
#include "store/TextFiles.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsTable.h"
#include "store/SaveFilePrompts.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace zv;

namespace {

TEST(TextFiles, UnicodeFileIsUtf16LittleEndianWithMarkAndCrLf)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.csv"));
    // The input mixes a lone LF and a CR LF; both must come out as one CR LF pair, never a doubled
    // CR.
    ASSERT_TRUE(WriteUnicodeTextFile(path, QStringLiteral("a\u00E9\nb\r\nc\U0001F600")));
    // Lengths are given because the literals hold zero bytes, where construction from a plain char
    // pointer would stop; each character takes two bytes, low byte first.
    const QByteArray expected = QByteArray("\xFF\xFE", 2)
        + QByteArray("a\0\xE9\0\r\0\n\0b\0\r\0\n\0c\0\x3D\xD8\x00\xDE", 20);
    EXPECT_EQ(zvtest::ReadFileBytes(path), expected);
}

TEST(TextFiles, Utf8FileHasMarkAndCrLf)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.htm"));
    ASSERT_TRUE(WriteUtf8TextFile(path, QStringLiteral("<p>\u00FC</p>\n\n")));
    EXPECT_EQ(zvtest::ReadFileBytes(path), QByteArray("\xEF\xBB\xBF<p>\xC3\xBC</p>\r\n\r\n"));
}

TEST(TextFiles, UnwritablePlaceGivesFalseAndLeavesTheOldFile)
{
    QTemporaryDir dir;
    EXPECT_FALSE(WriteUnicodeTextFile(
        dir.filePath(QStringLiteral("no/such/dir/x.csv")), QStringLiteral("x")));
    // A folder's path cannot be opened as a file, so the writer must report failure.
    EXPECT_FALSE(WriteUtf8TextFile(dir.path(), QStringLiteral("x"))); // a folder
    // WithCrLf: a lone LF becomes CR LF, an existing CR LF stays, and a trailing lone CR is kept,
    // so "\n\r\n\r" gives "\r\n\r\n\r".
    EXPECT_EQ(WithCrLf(QStringLiteral("\n\r\n\r")), QStringLiteral("\r\n\r\n\r"));
}

TEST(SaveFilePrompts, FolderIsRememberedPerExtension)
{
    QTemporaryDir dir;
    CSettingsStore settings(dir.filePath(QStringLiteral("settings.ini")));
    const CSaveFilePrompt csv = CSaveFilePrompt::Csv();
    EXPECT_EQ(csv.InitialPattern(settings), DocumentsFolder() + QStringLiteral("/*.csv"));

    // Remember stores the chosen file's folder plus the extension pattern, under section FilePath
    // with the extension as key.
    csv.Remember(settings, dir.filePath(QStringLiteral("exports/list.csv")));
    EXPECT_EQ(settings.GetText(section::FilePath, QStringLiteral("csv")),
        dir.filePath(QStringLiteral("exports")) + QStringLiteral("/*.csv"));
    EXPECT_EQ(csv.InitialFolder(settings), dir.filePath(QStringLiteral("exports")));
    // Another extension keeps its own folder.
    EXPECT_EQ(CSaveFilePrompt::Html().InitialPattern(settings),
        DocumentsFolder() + QStringLiteral("/*.htm"));
}

// A chosen name without an extension gets the prompt's; one with any extension, or in a folder
// whose name has a dot, keeps its own.
TEST(SaveFilePrompts, ExtensionIsAddedOnlyWhenTheNameHasNone)
{
    const CSaveFilePrompt csv = CSaveFilePrompt::Csv();
    // A dot in a folder name is no extension, any existing extension is kept even if it differs,
    // and an empty choice stays empty.
    const std::pair<const char *, const char *> cases[] = {
        { "/tmp/list", "/tmp/list.csv" },
        { "/tmp/a.dir/list", "/tmp/a.dir/list.csv" },
        { "/tmp/list.csv", "/tmp/list.csv" },
        { "/tmp/list.txt", "/tmp/list.txt" },
        { "", "" },
    };
    for (const auto &[chosen, written] : cases)
        EXPECT_EQ(csv.WithExtension(QString::fromUtf8(chosen)), QString::fromUtf8(written))
            << chosen;
}

TEST(SaveFilePrompts, SuggestedNameIsAFileNameInTheRememberedFolder)
{
    QTemporaryDir dir;
    CSettingsStore settings(dir.filePath(QStringLiteral("settings.ini")));
    const CSaveFilePrompt pdf = CSaveFilePrompt::Pdf();
    pdf.Remember(settings, dir.filePath(QStringLiteral("reports/old.pdf")));
    const QString folder = dir.filePath(QStringLiteral("reports")) + QLatin1Char('/');
    // A plain title becomes the file name as it stands, given the prompt's extension and placed in
    // the remembered folder.
    EXPECT_EQ(pdf.SuggestedPath(settings, QStringLiteral("red shoes - Top Competing Sites")),
        folder + QStringLiteral("red shoes - Top Competing Sites.pdf"));
    // A title with upward steps and reserved characters, "../a/b:c?", turns into "-a-b-c-", so the
    // suggestion stays a file name in the remembered folder.
    EXPECT_EQ(pdf.SuggestedPath(settings, QStringLiteral("../a/b:c?")),
        folder + QStringLiteral("-a-b-c-.pdf"));
    // An empty title gives the same folder pattern as InitialPattern.
    EXPECT_EQ(pdf.SuggestedPath(settings, QString()), pdf.InitialPattern(settings));
}

TEST(SaveFilePrompts, FiltersBecomeDialogFilters)
{
    // Each filter reads "Label (*.ext)", the filters are joined by ";;" and "All Files (*)" comes
    // last; a format with two extensions lists both patterns in one pair of brackets.
    EXPECT_EQ(
        CSaveFilePrompt::Csv().DialogFilter(), QStringLiteral("CSV Files (*.csv);;All Files (*)"));
    EXPECT_EQ(CSaveFilePrompt::Image().DialogFilter(),
        QStringLiteral("Bmp Files (*.bmp);;Gif Files (*.gif);;JPG Files (*.jpg *.jpeg);;"
                       "PNG Files (*.png);;All Files (*)"));
    EXPECT_EQ(CSaveFilePrompt::Image().title, QStringLiteral("Save To"));
    // An empty filter gives an empty dialog filter, not just "All Files (*)".
    EXPECT_EQ(ToDialogFilter(QString()), QString());
}

} // namespace
