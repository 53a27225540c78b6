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
class CPageHtml : public QObject
{
    Q_OBJECT

public:
    // Time the scripts get after the page has loaded before its HTML is read.
    static constexpr int kDefaultSettleMs = 1500;

    CPageHtml(const QUrl &url, const QString &profileDir, int limitMs, int settleMs,
        QObject *parent = nullptr);
    ~CPageHtml() override;

    void Start();

signals:
    void Finished(const zv::snap::SnapResult &result);

private:
    void OnLoadFinished(bool ok);
    void ReadHtml();
    void Fail(const QString &status, const QString &message);

    QUrl m_url;
    int m_limitMs;
    int m_settleMs;
    QTimer m_limitTimer;
    QTimer m_settleTimer;
    QWebEngineProfile *m_profile = nullptr;
    QWebEnginePage *m_page = nullptr;
    QWebEngineView *m_view = nullptr;
    bool m_finished = false;
};

} // namespace zv::snap
