/*
 * Runs the zentravox-cli `table dump` and `table copy` commands on table files that the test first
 * saves with the table classes themselves. Each test saves a sample table to the temporary folder,
 * runs the program on it, and checks the JSON dump, the copied bytes, or the exit code and error
 * text. Files holding a current key must be read with --with-key; without it the same bytes are
 * read as a plain table and the read fails. Exit code 1 marks a file that cannot be read, and 2 a
 * bad command line.
 */
#include "support/TestSupport.h"

#include "data/PivotedTableData.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

using namespace zv;

namespace {

class TableCommand : public ::testing::Test
{
protected:
    // Each test's settings file lies in its own temporary folder, which also holds the table
    // files.
    zvtest::CliRun Run(const QStringList &args)
    {
        return zvtest::RunCli(m_dir.filePath(QStringLiteral("settings.ini")), args);
    }
    QString Path(const char *name) const { return m_dir.filePath(QString::fromUtf8(name)); }

    QTemporaryDir m_dir;
};

// Row 0 gets four cells of different kinds. Writing "Google #" to row 1 adds a fifth column and
// the row, so row 1 has five cells while row 0 keeps four. The Keyword cell of row 1 is written as
// an empty value.
void FillSample(CGenericTableData &table)
{
    table.SetText(0, QStringLiteral("Keyword"), QStringLiteral("blue shoe"));
    table.SetShort(0, QStringLiteral("Strength"), -3);
    table.SetDouble(0, QStringLiteral("Raw Strength"), 2.5);
    table.SetDateTime(0, QStringLiteral("Google Lookup At"), 45000.5);
    table.SetByte(1, QStringLiteral("Google #"), 7);
    table.SetValue(1, QStringLiteral("Keyword"), CGenericData());
}

} // namespace

TEST_F(TableCommand, DumpPrintsColumnsAndTaggedCells)
{
    CPivotedTableData table;
    FillSample(table);
    table.SetCurrentKey(QStringLiteral("blue shoe"));
    ASSERT_TRUE(table.SaveToFile(Path("keyed.bin")));

    const zvtest::CliRun run = Run({ QStringLiteral("table"), QStringLiteral("dump"),
        Path("keyed.bin"), QStringLiteral("--with-key") });
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(run.out).object();
    EXPECT_EQ(json.value(QStringLiteral("currentKey")).toString(), QStringLiteral("blue shoe"));
    EXPECT_EQ(json.value(QStringLiteral("columns")).toArray().size(), 5);
    // The dump lists the rows in file order, each as an array of cells with a numeric tag and a
    // value.
    const QJsonArray rows = json.value(QStringLiteral("rows")).toArray();
    ASSERT_EQ(rows.size(), 2);
    const QJsonArray first = rows.at(0).toArray();
    ASSERT_EQ(first.size(), 4); // "Google #" came after the row was written
    // The tag numbers go with the setter used: 8 for text (the same number ArchiveBytes::TextCell
    // writes), 2 for SetShort, 5 for SetDouble and 7 for SetDateTime.
    EXPECT_EQ(first.at(0).toObject(),
        (QJsonObject { { QStringLiteral("tag"), 8 },
            { QStringLiteral("value"), QStringLiteral("blue shoe") } }));
    EXPECT_EQ(first.at(1).toObject(),
        (QJsonObject { { QStringLiteral("tag"), 2 }, { QStringLiteral("value"), -3 } }));
    EXPECT_EQ(first.at(2).toObject(),
        (QJsonObject { { QStringLiteral("tag"), 5 }, { QStringLiteral("value"), 2.5 } }));
    EXPECT_EQ(first.at(3).toObject(),
        (QJsonObject { { QStringLiteral("tag"), 7 }, { QStringLiteral("value"), 45000.5 } }));
    const QJsonArray second = rows.at(1).toArray();
    // An empty value dumps with tag 0 and a JSON null.
    EXPECT_EQ(second.at(0).toObject(),
        (QJsonObject {
            { QStringLiteral("tag"), 0 }, { QStringLiteral("value"), QJsonValue::Null } }));
    // The fifth cell, written with SetByte, has tag 17.
    EXPECT_EQ(second.at(4).toObject(),
        (QJsonObject { { QStringLiteral("tag"), 17 }, { QStringLiteral("value"), 7 } }));

    // Without --with-key the key is not there and the file reads as a plain table (and fails:
    // the key's bytes are no column count).
    const zvtest::CliRun plain
        = Run({ QStringLiteral("table"), QStringLiteral("dump"), Path("keyed.bin") });
    // The read failure exits with 1 and writes an error.
    EXPECT_EQ(plain.exitCode, 1);
    EXPECT_FALSE(plain.err.isEmpty());
}

TEST_F(TableCommand, CopyReproducesTheFileByteForByte)
{
    CGenericTableData table;
    FillSample(table);
    ASSERT_TRUE(table.SaveToFile(Path("in.bin")));
    const zvtest::CliRun run
        = Run({ QStringLiteral("table"), QStringLiteral("copy"), Path("in.bin"), Path("out.bin") });
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Copy reads the file and writes it again; equal bytes show the read and the write agree on
    // the whole format.
    EXPECT_EQ(zvtest::ReadFileBytes(Path("out.bin")), zvtest::ReadFileBytes(Path("in.bin")));

    CPivotedTableData keyed;
    FillSample(keyed);
    keyed.SetCurrentKey(QStringLiteral("k"));
    ASSERT_TRUE(keyed.SaveToFile(Path("kin.bin")));
    // A keyed file needs --with-key to copy as well, and it too must come out identical.
    const zvtest::CliRun withKey = Run({ QStringLiteral("table"), QStringLiteral("copy"),
        Path("kin.bin"), Path("kout.bin"), QStringLiteral("--with-key") });
    ASSERT_EQ(withKey.exitCode, 0) << withKey.err.toStdString();
    EXPECT_EQ(zvtest::ReadFileBytes(Path("kout.bin")), zvtest::ReadFileBytes(Path("kin.bin")));
}

TEST_F(TableCommand, ErrorsAndBadCommandLines)
{
    CGenericTableData table;
    FillSample(table);
    // Dropping the last three bytes leaves a file that ends mid-cell.
    ASSERT_TRUE(zvtest::WriteFileBytes(Path("cut.bin"), table.SaveToBytes().chopped(3)));
    const zvtest::CliRun cut
        = Run({ QStringLiteral("table"), QStringLiteral("dump"), Path("cut.bin") });
    EXPECT_EQ(cut.exitCode, 1);
    EXPECT_TRUE(cut.err.contains("truncated")) << cut.err.toStdString();
    // Nothing is printed on standard output when the file is cut, so there is no partial dump.
    EXPECT_TRUE(cut.out.isEmpty());

    const zvtest::CliRun copyCut
        = Run({ QStringLiteral("table"), QStringLiteral("copy"), Path("cut.bin"), Path("o.bin") });
    EXPECT_EQ(copyCut.exitCode, 1);
    // A failed copy must not leave even a partial output file.
    EXPECT_FALSE(QFile::exists(Path("o.bin")));

    EXPECT_EQ(
        Run({ QStringLiteral("table"), QStringLiteral("dump"), Path("missing.bin") }).exitCode, 1);
    // A missing path argument, an unknown subcommand and an unknown option are usage errors with
    // exit code 2.
    EXPECT_EQ(Run({ QStringLiteral("table"), QStringLiteral("dump") }).exitCode, 2);
    EXPECT_EQ(Run({ QStringLiteral("table"), QStringLiteral("frobnicate") }).exitCode, 2);
    EXPECT_EQ(Run({ QStringLiteral("table"), QStringLiteral("dump"), Path("cut.bin"),
                      QStringLiteral("--bad") })
                  .exitCode,
        2);
}
