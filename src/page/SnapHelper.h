// CSnapHelper: runs the page-capture helper program and reads its answer.

#pragma once

#include <QString>
#include <QStringList>

#include <atomic>

// The client side of zentravox-snap, the page-capture helper: every call runs the helper as a
// process with an argument list, waits for it within a deadline and reads the one JSON line it
// prints. A helper that outlives its deadline, or that we are told to abort, is killed.
namespace zv {

// What the helper reported (or what went wrong running it).
struct SnapHelperResult
{
    bool ran = false; // the helper started, ended by itself and printed its JSON line
    QString status; // the helper's status ("ok", "timeout" ...) or ours ("killed" ...)
    QString message; // what went wrong, for people
    int width = 0; // capture: the written image's size; scale: the scaled size
    int height = 0;
    // Capture: the rendered page's own size; larger than the image when the page was larger
    // than an image may be, the image's size otherwise.
    int pageWidth = 0;
    int pageHeight = 0;
    QStringList links;
    QString html; // html: the page's document after its scripts ran
    QString url; // html: the address the page ended at

    bool Ok() const { return ran && status == QLatin1StringView("ok"); }
};

class CSnapHelper
{
public:
    // Time the helper may use beyond the page's time limit: starting the renderer, measuring
    // and drawing the page, writing the image.
    static constexpr int kDefaultCaptureAllowanceMs = 30000;
    // Time a scaled copy may take.
    static constexpr int kDefaultScaleDeadlineMs = 30000;
    // Time the helper may take to answer --version.
    static constexpr int kVersionDeadlineMs = 10000;

    explicit CSnapHelper(QString program)
        : m_program(std::move(program))
    { }

    // The helper installed beside this program.
    static QString DefaultProgram();

    const QString &Program() const { return m_program; }
    void SetCaptureAllowanceMs(int ms) { m_captureAllowanceMs = ms; }
    void SetScaleDeadlineMs(int ms) { m_scaleDeadlineMs = ms; }

    // The helper exists, can be run, and answers --version.
    bool AnswersVersion() const;

    // zentravox-snap capture URL IMAGE --limit MS, killed after MS plus the capture allowance.
    SnapHelperResult Capture(const QString &url, const QString &imagePath, int limitMs,
        const std::atomic<bool> *abort = nullptr) const;

    // zentravox-snap html URL --limit MS [--profile DIR] [--solve MS]: the page's HTML after
    // its scripts ran, in a browser profile kept in `profileDir` (the helper's own default when
    // empty). With `solveWaitMs`, a helper with a visible window that lands on a captcha or a
    // consent wall waits up to that long for a person to get past it. Killed after the limit
    // plus the capture allowance.
    SnapHelperResult RenderedHtml(const QString &url, int limitMs,
        const QString &profileDir = QString(), const std::atomic<bool> *abort = nullptr,
        int solveWaitMs = 0) const;

    // zentravox-snap scale SRC DST WIDTH HEIGHT.
    SnapHelperResult Scale(const QString &source, const QString &target, int width, int height,
        const std::atomic<bool> *abort = nullptr) const;

private:
    SnapHelperResult Run(
        const QStringList &arguments, int deadlineMs, const std::atomic<bool> *abort) const;

    QString m_program;
    int m_captureAllowanceMs = kDefaultCaptureAllowanceMs;
    int m_scaleDeadlineMs = kDefaultScaleDeadlineMs;
};

} // namespace zv
