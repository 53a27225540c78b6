#pragma once

#include "SnapResult.h"

#include <QDeadlineTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

class QLabel;
class QWebEngineProfile;
class QWebEnginePage;
class QWebEngineView;
class QWidget;

namespace zv::snap {

// Loads pages, one at a time, in a browser view with a persistent profile (cookies and consents
// given once are kept), lets their scripts run, and reads each document's HTML as the scripts
// left it. Finished() is emitted once per Load(), with the result (its `html` and final `url`
// set on success). One object serves any number of pages in turn, in the same browser.
//
// The window stays hidden: it shows only while a page needs a person. With a solving time and a
// display a person can see (not the offscreen platform), a page that is a captcha or a consent
// wall is not handed back at once: the window comes to the front with a line saying what to
// answer, and the page is read again every second until it is no longer such a wall (the person
// got past it) or the solving time is over; then the page is handed back as it is and the
// window hides again.
//
// When the browser's page process cannot start or dies, the page ends at once with the status
// "browser-died".
class CPageHtml : public QObject
{
    Q_OBJECT

public:
    // Time the scripts get after the page has loaded before its HTML is read.
    static constexpr int kDefaultSettleMs = 1500;

    // Time between two readings of a page a person is solving.
    static constexpr int kSolvePollMs = 1000;
    // Time between two readings of a page while its scripts settle: a page that already reads as
    // a result page (results, no results, a wall) is handed back before the settle time is over.
    static constexpr int kSettlePollMs = 250;

    // Whether any engine's reader takes the page for what it is (results, no results, captcha,
    // consent wall, throttle) rather than a page still being written.
    static bool ReadsAsSettled(const QString &html);

    CPageHtml(
        const QString &profileDir, int settleMs, int solveWaitMs = 0, QObject *parent = nullptr);
    ~CPageHtml() override;

    // Loads the page; the last load must have finished. The page must load within `limitMs`.
    void Load(const QUrl &url, int limitMs);
    // Hand a page back as soon as it reads as a result page (ReadsAsSettled) rather than after
    // the whole settle time; for a browser that keeps running (its storage has time to be
    // written).
    void SetReadEarly(bool early) { m_readEarly = early; }
    // Whether the window shows (a page waits for a person).
    bool IsWindowShown() const;

signals:
    void Finished(const zv::snap::SnapResult &result);

private:
    void OnLoadFinished(bool ok);
    void ReadHtml();
    void OnHtml(const QString &html);
    bool WaitsForPerson(const QString &html) const;
    void StartSolving(const QString &html);
    void Finish(const QString &html);
    void Fail(const QString &status, const QString &message);

    QUrl m_url;
    int m_limitMs = 1;
    int m_settleMs;
    int m_solveWaitMs;
    QTimer m_limitTimer;
    QTimer m_settleTimer;
    QDeadlineTimer m_settleEnd;
    QTimer m_solveTimer; // the person's solving time
    QTimer m_pollTimer;
    bool m_solving = false;
    bool m_readEarly = false;
    bool m_solveTimeOver = false;
    bool m_loading = false;
    QWebEngineProfile *m_profile = nullptr;
    QWebEnginePage *m_page = nullptr;
    QWebEngineView *m_view = nullptr;
    QWidget *m_window = nullptr; // the line saying what to answer above the view
    QLabel *m_answerLine = nullptr;
    bool m_finished = true;
};

} // namespace zv::snap
