// CPageCapture: the page capture inside zentravox-snap: loads a page and writes its image.

#pragma once

#include "SnapResult.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <functional>

class QWebEngineProfile;
class QWebEnginePage;
class QWebEngineView;

namespace zv::snap {

// Loads one page in an off-screen view, waits for the load or the time limit, reads the page's
// full size and its links with JavaScript, resizes the view to the page and writes what it
// shows into an image file. Finished() is emitted once, with the result.
class CPageCapture : public QObject
{
    Q_OBJECT

public:
    // The view's size while the page loads (the page's width never goes below it).
    static constexpr int kViewportWidth = 1024;
    static constexpr int kViewportHeight = 768;
    // The largest image written; larger pages are cut to it.
    static constexpr int kMaxWidth = 4096;
    static constexpr int kMaxHeight = 16384;
    // The most links reported, and the longest link kept.
    static constexpr int kMaxLinks = 20000;
    static constexpr int kMaxLinkLength = 8192;

    CPageCapture(const QUrl &url, const QString &imagePath, int limitMs, QObject *parent = nullptr);
    ~CPageCapture() override;

    void Start();

signals:
    void Finished(const zv::snap::SnapResult &result);

private:
    void OnLoadFinished(bool ok);
    void OnTimeLimit();
    void MeasurePage();
    void OnPageSize(int width, int height);
    void GrabAndSave();
    void ReadLinks();
    void Finish(SnapResult result);
    void Fail(const QString &status, const QString &message);
    int RemainingMs() const;

    QUrl m_url;
    QString m_imagePath;
    int m_limitMs;
    QElapsedTimer m_clock;
    QTimer m_limitTimer;
    QWebEngineProfile *m_profile = nullptr;
    QWebEnginePage *m_page = nullptr;
    QWebEngineView *m_view = nullptr;
    SnapResult m_result;
    bool m_loaded = false;
    bool m_finished = false;
    int m_settleRounds = 0;
};

} // namespace zv::snap
