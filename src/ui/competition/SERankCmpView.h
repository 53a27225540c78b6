#pragma once

// The "Compare Ranks" tab: the Google, Yahoo and Bing results of the current keyword side by side,
// each under a caption. Rows whose host another engine lists are marked; selecting a row scrolls
// the other two lists to that host (or back to the top) and shows in each caption whether it was
// found. The list commands act on the list that has the keyboard focus; Find searches the three
// lists in turn, stopping at the first that finds the text.

#include "analysis/RankComparison.h"

#include "app/KovitaDoc.h"
#include "ui/framework/FindTarget.h"

#include <QPointer>
#include <QWidget>

#include <array>

namespace zv {

class CCaptionBar;
class CSERankListCtrl;

class CSERankCmpView : public QWidget, public IFindTarget
{
    Q_OBJECT
public:
    explicit CSERankCmpView(QWidget *parent = nullptr);
    ~CSERankCmpView() override;

    // Follows the document's updates (none: the lists stay as they are) and fills the lists.
    void SetDocument(zv::CKovitaDoc *document);

    CSERankListCtrl *List(int engine) const { return m_lists.at(size_t(engine)); }
    CCaptionBar *Caption(int engine) const { return m_captions.at(size_t(engine)); }
    const zv::CSERankComparison &Comparison() const { return m_comparison; }

    // Refills one engine's list from the document (refill commands 32794 to 32796).
    void FillEngineList(int engine);
    // A selection in list `engine` (selection commands 32785 to 32787).
    void OnResultSelected(int engine);
    // Scrolls list `engine` to the first row of `host`, or to its first row; sets its caption.
    void ScrollToHost(int engine, const QString &host);

    bool findText(const QString &text) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void OnUpdate(QObject *sender, qint64 hint, qint64 hintObject);
    void FillAll();
    void ShowCaptions();
    // Scrolls a list so that the model's top row stands at its top.
    void ShowTopRow(int engine);

    zv::CSERankComparison m_comparison;
    QPointer<zv::CKovitaDoc> m_document;
    std::array<CSERankListCtrl *, 3> m_lists {};
    std::array<CCaptionBar *, 3> m_captions {};
};

} // namespace zv
