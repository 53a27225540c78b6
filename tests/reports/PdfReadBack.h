/*
 * Lets report tests read a written PDF back through the command-line tools pdftotext and pdfinfo,
 * which must be found on the PATH. RunTool runs one tool synchronously and returns its standard
 * output. PdfToText and PdfInfo build the argument lists, and PdfInfo also parses the output into
 * a map. Tests call ZV_SKIP_WITHOUT_POPPLER first, so machines without the tools skip these tests
 * instead of failing them.
 */
#pragma once

// Reads written PDF files back with poppler's pdftotext and pdfinfo.

#include <QByteArray>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace zvtest {

inline bool HavePopplerTools()
{
    // Both tools are required, because PdfToText and PdfInfo each call one of them.
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty();
}

inline QString RunTool(const QString &program, const QStringList &args)
{
    QProcess process;
    process.start(program, args);
    // A tool that runs past 30 seconds or exits non-zero records a non-fatal gtest failure with
    // its error output and yields an empty string. The test keeps running, and its content checks
    // then fail on the empty text.
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString()
                      << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of the PDF, of pages `first` to `last` when given (1-based), in reading layout.
inline QString PdfToText(const QString &path, int first = 0, int last = 0)
{
    // UTF-8 output is requested so that it matches the fromUtf8 decoding in RunTool. A page of 0
    // leaves that bound off, and "-" sends the text to standard output.
    QStringList args { QStringLiteral("-enc"), QStringLiteral("UTF-8") };
    if (first > 0)
        args << QStringLiteral("-f") << QString::number(first);
    if (last > 0)
        args << QStringLiteral("-l") << QString::number(last);
    args << path << QStringLiteral("-");
    return RunTool(QStringLiteral("pdftotext"), args);
}

// pdfinfo's fields ("Title", "Author", "Pages" ...), values trimmed.
inline QMap<QString, QString> PdfInfo(const QString &path)
{
    QMap<QString, QString> info;
    const QString text = RunTool(
        QStringLiteral("pdfinfo"), { QStringLiteral("-enc"), QStringLiteral("UTF-8"), path });
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        // Only the first colon splits, so values that hold colons themselves, such as times, stay
        // whole; lines without a colon, or starting with one, are skipped.
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon > 0)
            info.insert(line.left(colon).trimmed(), line.mid(colon + 1).trimmed());
    }
    return info;
}

} // namespace zvtest

// The do/while wrapper makes the macro a single statement. GTEST_SKIP returns from the function it
// expands in, so the macro belongs directly in the test body.
#define ZV_SKIP_WITHOUT_POPPLER()                                                                  \
    do {                                                                                           \
        if (!zvtest::HavePopplerTools())                                                           \
            GTEST_SKIP() << "pdftotext and pdfinfo (poppler-utils) are not installed; "            \
                            "the PDF read-back checks are skipped";                                \
    } while (0)
