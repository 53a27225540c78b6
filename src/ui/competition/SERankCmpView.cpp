/*
 * Builds three caption-and-list pairs, for engine indexes 0 to 2, over one shared comparison model
 * and keeps them in step with the document. SetDocument subscribes to the document's Updated
 * signal. Each accepted update refills every engine's list from the document's search results,
 * reloads the lists and redraws all captions. A selection in one list goes to the comparison
 * model; when the model accepts it, the other two lists scroll to the top row the model reports
 * and the captions are redrawn. resizeEvent places the six widgets from a computed layout, and
 * findText tries the lists in order.
 */
#include "ui/competition/SERankCmpView.h"

#include "analysis/PageStatusText.h"
#include "app/KovitaDoc.h"
#include "data/EngineNames.h"
#include "ui/competition/SERankListCtrl.h"
#include "ui/resources/AnalysisIcons.h"
#include "ui/widgets/CaptionBar.h"

#include <QResizeEvent>

namespace zv {

namespace {

// Accessible meaning of a caption icon code; any code other than the found and missing ones gets
// an empty text.
QString CaptionIconMeaning(int icon)
{
    switch (icon) {
    case zv::kCaptionHostFound:
        return QStringLiteral("host found");
    case zv::kCaptionHostMissing:
        return QStringLiteral("host not listed");
    default:
        return {};
    }
}

} // namespace

CSERankCmpView::CSERankCmpView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SERankCmpView"));
    setAccessibleName(QStringLiteral("Compare Ranks"));
    // The engine index 0..2 also indexes m_captions and m_lists, and List() and Caption() expect
    // both arrays to be filled here.
    for (int engine = 0; engine < 3; ++engine) {
        auto *caption = new CCaptionBar(m_comparison.CaptionText(engine), this);
        auto *list = new CSERankListCtrl(m_comparison, engine, this);
        // engine is captured by value so that each list reports its own index; the signal's int
        // argument is ignored.
        connect(list, &CSERankListCtrl::singleSelectionChanged, this,
            [this, engine](int) { OnResultSelected(engine); });
        // Reload runs even when FillEngineList returned early for want of a document.
        connect(list, &CSERankListCtrl::refillRequested, this, [this](int refilled) {
            FillEngineList(refilled);
            List(refilled)->Reload();
        });
        m_captions.at(size_t(engine)) = caption;
        m_lists.at(size_t(engine)) = list;
    }
}

CSERankCmpView::~CSERankCmpView() = default;

void CSERankCmpView::SetDocument(zv::CKovitaDoc *document)
{
    // The same document again changes nothing, which also avoids connecting the same signal twice.
    if (m_document == document)
        return;
    // Drops every connection from the old document to this view, so a replaced document no longer
    // triggers refills.
    if (m_document)
        disconnect(m_document, nullptr, this, nullptr);
    m_document = document;
    if (m_document)
        connect(m_document, &zv::CKovitaDoc::Updated, this, &CSERankCmpView::OnUpdate);
    // Fills at once, with no sender and no hint, so the lists match the new document without
    // waiting for its next update. With a null document OnUpdate returns, and the lists keep their
    // rows.
    OnUpdate(nullptr, 0, 0);
}

void CSERankCmpView::OnUpdate(QObject *sender, qint64, qint64 hintObject)
{
    // No refill without a document, for the site-row hint, or for an update this view sent itself.
    if (!m_document || hintObject == zv::CKovitaDoc::kSiteRowHint || sender == this)
        return;
    FillAll();
}

void CSERankCmpView::FillAll()
{
    // The loop after this reloads every list again once all three fills are done. Lists filled
    // earlier are repainted after the later fills, since a row's mark depends on the other
    // engines' lists.
    for (int engine = 0; engine < 3; ++engine)
        FillEngineList(engine);
    for (CSERankListCtrl *list : m_lists)
        list->Reload();
}

void CSERankCmpView::FillEngineList(int engine)
{
    if (!m_document)
        return;
    // The model takes this engine's results from the document; the fresh rows are in result order,
    // so any sort mark left on the header would be wrong.
    m_comparison.FillEngineList(m_document->SearchResults(), engine);
    List(engine)->RemoveSortMark();
    List(engine)->Reload();
    // Captions are redrawn for all three engines, because their text and icon come from the model.
    ShowCaptions();
}

void CSERankCmpView::ShowCaptions()
{
    for (int engine = 0; engine < 3; ++engine) {
        const int icon = m_comparison.CaptionIcon(engine);
        // A page that gave no results says what it was instead (captcha, no results ...).
        const QString text = m_document
            ? zv::CaptionWithPageStatus(m_comparison.CaptionText(engine),
                m_document->SearchResults(), m_document->SearchResults().GetCurrentKey(), engine)
            : m_comparison.CaptionText(engine);
        // RankCaptionIcon turns the model's icon code into the image, and CaptionIconMeaning gives
        // its accessible text.
        Caption(engine)->SetCaption(text, RankCaptionIcon(icon), CaptionIconMeaning(icon));
    }
}

void CSERankCmpView::OnResultSelected(int engine)
{
    // When the model reports no change, the lists and captions are left as they are.
    if (!m_comparison.OnResultSelected(engine, List(engine)->SelectedRows()))
        return;
    for (int other = 0; other < 3; ++other) {
        if (other != engine)
            ShowTopRow(other);
    }
    ShowCaptions();
}

void CSERankCmpView::ScrollToHost(int engine, const QString &host)
{
    m_comparison.ScrollToHost(engine, host);
    ShowTopRow(engine);
    ShowCaptions();
}

void CSERankCmpView::ShowTopRow(int engine)
{
    CSERankListCtrl *list = List(engine);
    const int top = m_comparison.TopRow(engine);
    // Top row 0 or a row past the list's end scrolls to the top. For example, top 5 with 20 rows
    // puts row 5 at the top, while top 25 with 20 rows scrolls to row 0.
    if (top > 0 && top < list->RowCount())
        list->scrollTo(list->model()->index(top, 0), QAbstractItemView::PositionAtTop);
    else
        list->scrollToTop();
}

void CSERankCmpView::resizeEvent(QResizeEvent *event)
{
    // The base class runs first; the geometry then comes from the new size, not from the widget's
    // old one.
    QWidget::resizeEvent(event);
    const zv::RankComparisonLayout layout
        = zv::LayOutRankComparison(event->size().width(), event->size().height());
    for (size_t i = 0; i < 3; ++i) {
        m_captions.at(i)->setGeometry(layout.captions.at(i));
        m_lists.at(i)->setGeometry(layout.lists.at(i));
    }
}

bool CSERankCmpView::findText(const QString &text)
{
    // Null lists are skipped. The first list that finds the text gets the focus, and the lists
    // after it are not searched.
    for (CSERankListCtrl *list : m_lists) {
        if (list && list->FindText(text)) {
            list->setFocus();
            return true;
        }
    }
    return false;
}

} // namespace zv
