/*
 * Runs the capture helper as a child process for each request and turns its output into a
 * SnapHelperResult. Capture, RenderedHtml and Scale only build an argument list and a deadline.
 * Run starts the process, polls it while draining standard output, and kills it on deadline, abort
 * or oversized output. It then hands the collected output to ParseResultLine. Failures on this
 * side come back as results with a status such as "no-helper", "killed", "aborted", "crashed" or
 * "bad-answer", with ran left false.
 */
#include "page/SnapHelper.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace zv {

namespace {

// The most output read from the helper: far more than the links of any real page.
constexpr qsizetype kMaxOutputBytes = 64 * 1024 * 1024;
// Poll interval of Run: abort and deadline are noticed at most about this late, and standard
// output is read this often.
constexpr int kPollMs = 50;

// A failure result leaves ran false, so Ok() is false whatever the status says.
SnapHelperResult Problem(const QString &status, const QString &message)
{
    SnapHelperResult result;
    result.status = status;
    result.message = message;
    return result;
}

// The last line of the output that parses as a JSON object.
bool ParseResultLine(const QByteArray &output, SnapHelperResult &result)
{
    // Lines are tried from the last one backward, so the final valid object wins. Lines not
    // starting with "{" after trimming are skipped without parsing.
    const QList<QByteArray> lines = output.split('\n');
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        const QByteArray trimmed = line->trimmed();
        if (!trimmed.startsWith('{'))
            continue;
        QJsonParseError error {};
        const QJsonDocument document = QJsonDocument::fromJson(trimmed, &error);
        if (error.error != QJsonParseError::NoError || !document.isObject())
            continue;
        const QJsonObject object = document.object();
        result.status = object.value(QStringLiteral("status")).toString();
        result.message = object.value(QStringLiteral("message")).toString();
        // Missing or non-numeric sizes read as 0, and negative ones are raised to 0.
        result.width = std::max(0, object.value(QStringLiteral("width")).toInt());
        result.height = std::max(0, object.value(QStringLiteral("height")).toInt());
        // A page larger than an image may be is reported with its own size beside the image's.
        result.pageWidth
            = std::max(result.width, object.value(QStringLiteral("pageWidth")).toInt(result.width));
        // The same rule holds for height: height 8000 gives pageHeight 8000 when pageHeight is
        // absent, and still 8000 when it is 5000, since the page size is never below the image's.
        result.pageHeight = std::max(
            result.height, object.value(QStringLiteral("pageHeight")).toInt(result.height));
        // Entries of links that are not strings are dropped.
        for (const QJsonValue &link : object.value(QStringLiteral("links")).toArray()) {
            if (link.isString())
                result.links.append(link.toString());
        }
        result.html = object.value(QStringLiteral("html")).toString();
        result.url = object.value(QStringLiteral("url")).toString();
        return true;
    }
    return false;
}

void Stop(QProcess &process)
{
    // Kill, then wait up to 5 s, so the QProcess is not destroyed while the child is still
    // shutting down.
    process.kill();
    process.waitForFinished(5000);
}

} // namespace

QString CSnapHelper::DefaultProgram()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("zentravox-snap"));
}

bool CSnapHelper::AnswersVersion() const
{
    const QFileInfo info(m_program);
    // Checked before starting, so a missing file fails at once instead of through the start
    // timeout.
    if (!info.isFile() || !info.isExecutable())
        return false;
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(m_program, { QStringLiteral("--version") });
    if (!process.waitForStarted(kVersionDeadlineMs))
        return false;
    if (!process.waitForFinished(kVersionDeadlineMs)) {
        Stop(process);
        return false;
    }
    // Success needs a normal exit, exit code 0, and output beginning with the helper's name.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0
        && process.readAllStandardOutput().startsWith("zentravox-snap");
}

SnapHelperResult CSnapHelper::Capture(
    const QString &url, const QString &imagePath, int limitMs, const std::atomic<bool> *abort) const
{
    // A limit of zero or less becomes 1 ms: limitMs 0 sends "--limit 1" and, with the default
    // allowance, allows 30001 ms in all.
    const int limit = std::max(limitMs, 1);
    return Run({ QStringLiteral("capture"), url, imagePath, QStringLiteral("--limit"),
                   QString::number(limit) },
        limit + m_captureAllowanceMs, abort);
}

SnapHelperResult CSnapHelper::RenderedHtml(const QString &url, int limitMs,
    const QString &profileDir, const std::atomic<bool> *abort, int solveWaitMs) const
{
    const int limit = std::max(limitMs, 1);
    QStringList arguments { QStringLiteral("html"), url, QStringLiteral("--limit"),
        QString::number(limit) };
    // Optional arguments are added only when given, leaving the helper its own defaults.
    if (!profileDir.isEmpty())
        arguments << QStringLiteral("--profile") << profileDir;
    if (solveWaitMs > 0)
        arguments << QStringLiteral("--solve") << QString::number(solveWaitMs);
    return Run(arguments, limit + m_captureAllowanceMs, abort);
}

SnapHelperResult CSnapHelper::Scale(const QString &source, const QString &target, int width,
    int height, const std::atomic<bool> *abort) const
{
    // Scale has no page limit, so its whole run is bounded by the scale deadline alone.
    return Run({ QStringLiteral("scale"), source, target, QString::number(width),
                   QString::number(height) },
        m_scaleDeadlineMs, abort);
}

SnapHelperResult CSnapHelper::Run(
    const QStringList &arguments, int deadlineMs, const std::atomic<bool> *abort) const
{
    const QFileInfo info(m_program);
    if (!info.isFile() || !info.isExecutable())
        return Problem(QStringLiteral("no-helper"), QStringLiteral("%1 is missing").arg(m_program));

    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    // The helper's diagnostics are of no use here; only its JSON line counts.
    process.setStandardErrorFile(QProcess::nullDevice());
    // Opened read-only, so nothing is written to the helper's input.
    process.start(m_program, arguments, QIODevice::ReadOnly);
    // Starting is bounded by the version deadline, not by deadlineMs.
    if (!process.waitForStarted(kVersionDeadlineMs)) {
        return Problem(QStringLiteral("no-helper"),
            QStringLiteral("%1 did not start: %2").arg(m_program, process.errorString()));
    }

    QByteArray output;
    // The deadline counts from after the start, so start-up time is not charged to it.
    const QDeadlineTimer deadline(deadlineMs);
    while (true) {
        const bool finished = process.waitForFinished(kPollMs);
        // Standard output is read on every pass, not only at the end, so a talkative helper does
        // not stall on a full pipe and the size cap can be checked.
        output += process.readAllStandardOutput();
        // Ending is checked before the limits, so a helper that finishes in the same poll as the
        // deadline still has its answer read.
        if (finished || process.state() == QProcess::NotRunning)
            break;
        if (output.size() > kMaxOutputBytes) {
            Stop(process);
            return Problem(QStringLiteral("killed"), QStringLiteral("the helper said too much"));
        }
        if (abort && abort->load()) {
            Stop(process);
            return Problem(QStringLiteral("aborted"), QStringLiteral("the capture was cancelled"));
        }
        if (deadline.hasExpired()) {
            Stop(process);
            return Problem(QStringLiteral("killed"),
                QStringLiteral("the helper did not end within %1 ms").arg(deadlineMs));
        }
    }
    // Output written between the last poll and the exit is picked up here.
    output += process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit)
        return Problem(QStringLiteral("crashed"), QStringLiteral("the helper crashed"));

    SnapHelperResult result;
    // A nonzero exit code is not a failure by itself: a JSON line decides the result, and the exit
    // code is reported only when that line is absent.
    if (!ParseResultLine(output, result)) {
        return Problem(QStringLiteral("bad-answer"),
            QStringLiteral("the helper ended with status %1 and no result")
                .arg(process.exitCode()));
    }
    result.ran = true;
    return result;
}

} // namespace zv
