// The pages of CKovitaView that come from the analysis views: statistics, rank comparison and the
// advertisers grid, each following the document of the context.

#include "app/LookupControl.h"
#include "ui/competition/AdwordsView.h"
#include "ui/competition/KovitaView.h"
#include "ui/competition/SERPStatsView.h"
#include "ui/competition/SERankCmpView.h"

namespace zv {

QWidget *CreateStatisticsPage(const CViewContext &context, QWidget *parent)
{
    auto *view = new CSERPStatsView(parent);
    view->SetDocument(context.document);
    return view;
}

QWidget *CreateCompareRanksPage(const CViewContext &context, QWidget *parent)
{
    auto *view = new CSERankCmpView(parent);
    view->SetDocument(context.document);
    return view;
}

QWidget *CreateAdvertisersGridPage(const CViewContext &context, QWidget *parent)
{
    auto *view = new CAdwordsView(parent);
    view->SetDocument(context.document);
    if (zv::CLookupControl *lookups = context.lookups) {
        QObject::connect(
            view, &CGoogleAdsView::AddToSiteAnalyzer, view, [lookups](const QStringList &urls) {
                for (const QString &url : urls) {
                    lookups->AddSiteUrl(url);
                    lookups->QueueSnapshot(url, false);
                }
            });
    }
    return view;
}

} // namespace zv
