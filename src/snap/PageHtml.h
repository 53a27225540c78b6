#pragma once

#include "SnapResult.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

class QWebEngineProfile;
class QWebEnginePage;
class QWebEngineView;

namespace zv::snap {

// Loads one page in a browser view with a persistent profile (cookies and consents given once
// are kept), lets its scripts run, and reads the document's HTML as the scripts left it.
// Finished() is emitted once, with the result (its `html` and final `url` set on success).
//
// With a solving time and a window a person can see (not the offscreen platform), a page that
// is a captcha or a consent wall is not handed back at once: the window stays open and the page
// is read again every second until it is no longer such a wall (the person got past it) or the
// solving time is over; then the page is handed back as it is.
class CPageHtml : public QObject
{
    Q_OBJECT

public:
    // Time the scripts get after the page has loaded before its HTML is read.
    static constexpr int kDefaultSettleMs = 1500;

    // Time between two readings of a page a person is solving.
    static constexpr int kSolvePollMs = 1000;

    CPageHtml(const QUrl &url, const QString &profileDir, int limitMs, int settleMs,
        int solveWaitMs = 0, QObject *parent = nullptr);
    ~CPageHtml() override;

    void Start();

signals:
    void Finished(const zv::snap::SnapResult &result);

private:
    void OnLoadFinished(bool ok);
    void ReadHtml();
    void OnHtml(const QString &html);
    bool WaitsForPerson(const QString &html) const;
    void StartSolving();
    void Finish(const QString &html);
    void Fail(const QString &status, const QString &message);

    QUrl m_url;
    int m_limitMs;
    int m_settleMs;
    int m_solveWaitMs;
    QTimer m_limitTimer;
    QTimer m_settleTimer;
    QTimer m_solveTimer; // the person's solving time
    QTimer m_pollTimer;
    bool m_solving = false;
    bool m_solveTimeOver = false;
    bool m_loading = false;
    QWebEngineProfile *m_profile = nullptr;
    QWebEnginePage *m_page = nullptr;
    QWebEngineView *m_view = nullptr;
    bool m_finished = false;
};

} // namespace zv::snap
