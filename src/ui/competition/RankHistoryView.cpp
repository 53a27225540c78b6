/*
 * Shows the rank history of the current keyword. Refresh reads the document's history records for
 * that keyword and reduces them to site ranks and trends. It fills the generic table shown by the
 * list and groups the same trends into chart lines keyed by site and engine. Each line is split
 * into pieces wherever a lookup left the site unranked. The constructor lays out caption, export
 * button, chart and list, then refreshes on document updates. The export writes the chart view's
 * pixels to a PNG file and reports a failure through the document's HistoryProblem signal.
 */
#include "ui/competition/RankHistoryView.h"

#include "app/KovitaDoc.h"
#include "data/ColumnNames.h"
#include "data/EngineNames.h"
#include "history/RankHistory.h"
#include "store/SaveFilePrompts.h"
#include "ui/lists/XTListCtrlEx.h"
#include "ui/platform/Prompts.h"
#include "ui/views/CompetitionMenus.h"

#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMap>
#include <QPushButton>
#include <QScatterSeries>
#include <QSplitter>
#include <QVBoxLayout>
#include <QValueAxis>

namespace zv {

namespace {

// The same spec sets the list's default columns and is passed again to AttachTable on each
// refresh.
const QString kListColumns
    = QStringLiteral("Date:w140,Engine:w70,Site:w160,Rank:w50f,Change:w60f,Best:w50f");

// One line of the chart: a site on an engine, split into pieces where the site was not ranked.
struct ChartLine
{
    // Legend text of the line.
    QString name;
    // Runs of consecutive ranked points; a piece may be empty where a gap was opened and not yet
    // filled.
    QList<QList<QPointF>> pieces;
};

} // namespace

CRankHistoryView::CRankHistoryView(const CViewContext &context, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("RankHistoryView"));
    setAccessibleName(tr("Rank History"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QHBoxLayout;
    m_caption = new QLabel(this);
    m_caption->setAccessibleName(tr("Rank History Keyword"));
    m_export = new QPushButton(tr("Export Chart..."), this);
    m_export->setAccessibleName(tr("Export Chart..."));
    connect(m_export, &QPushButton::clicked, this, &CRankHistoryView::OnExportChart);
    bar->addWidget(m_caption, 1);
    bar->addWidget(m_export);
    layout->addLayout(bar);

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    m_chart = new QChart;
    m_chart->legend()->setAlignment(Qt::AlignRight); // one line per entry: room for the names
    m_chart->legend()->setShowToolTips(true); // the whole name of a label cut short
    m_chartView = new QChartView(m_chart, splitter);
    m_chartView->setRenderHint(QPainter::Antialiasing);
    m_chartView->setAccessibleName(tr("Rank History Chart"));
    m_chartView->setAccessibleDescription(
        tr("Rank over time per tracked site and engine; the list beside it holds the same data"));
    m_chartView->setMinimumSize(320, 200);
    m_list = new CXTListCtrlEx(splitter);
    m_list->SetProfileSection(QStringLiteral("Rank History View"));
    m_list->SetDefaultColumns(kListColumns);
    m_list->SetContextMenu(Join({ { CCommandMenuItem::Submenu("Copy To Clipboard",
                                      CopyItems("Selected Rows", "All Rows")) },
        SelectionItems() }));
    m_list->setAccessibleName(QStringLiteral("Rank History View"));
    splitter->addWidget(m_chartView);
    splitter->addWidget(m_list);
    // The chart gets three parts of the width to the list's two.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    splitter->setObjectName(QStringLiteral("Rank History Splitter"));
    splitter->handle(1)->setAccessibleName(tr("Chart and List Divider"));
    layout->addWidget(splitter, 1);

    if (m_context.document) {
        connect(m_context.document, &CKovitaDoc::Updated, this,
            [this](QObject *sender, qint64, qint64 hintObject) {
                // Updates this view sent itself, and site-row updates, do not trigger a rebuild.
                if (sender != this && hintObject != CKovitaDoc::kSiteRowHint)
                    Refresh();
            });
    }
    Refresh();
}

CRankHistoryView::~CRankHistoryView() = default;

void CRankHistoryView::Refresh()
{
    // Everything is rebuilt from scratch. removeAllSeries deletes the series, but removeAxis only
    // releases the chart's ownership, so the axes are deleted here.
    m_table.Clear(false);
    m_chart->removeAllSeries();
    for (QAbstractAxis *axis : m_chart->axes()) {
        m_chart->removeAxis(axis);
        delete axis;
    }
    CKovitaDoc *document = m_context.document;
    const QString keyword = document ? document->SearchResults().GetCurrentKey() : QString();
    const QStringList sites = document ? document->TrackedSites().Domains() : QStringList();
    std::vector<LookupRecord> lookups;
    // History is read only with a document, a keyword and at least one tracked site; otherwise
    // lookups stays empty and the chart shows bare axes.
    if (document && !keyword.isEmpty() && !sites.isEmpty()) {
        HistoryFilter filter;
        filter.keyword = keyword;
        document->History().Read(filter, lookups);
    }
    // The caption checks the missing keyword first, then missing sites, then shows the lookup
    // count with Qt's %n plural form.
    if (keyword.isEmpty())
        m_caption->setText(tr("No keyword selected"));
    else if (sites.isEmpty())
        m_caption->setText(
            tr("\"%1\": no tracked sites (Tracked Sites... on the ribbon)").arg(keyword));
    else
        m_caption->setText(tr("\"%1\": %n lookup(s)", nullptr, int(lookups.size())).arg(keyword));
    m_chart->setTitle(keyword);

    const std::vector<RankTrend> trends = RankTrends(SiteRanks(lookups, sites));
    QMap<QString, ChartLine> lines; // by site and engine, in that order
    bool previousRanked = false;
    // Starts at 10, so the rank axis always spans at least 1 to 10; a rank of 25 widens it to
    // 1..25.
    int maxRank = 10;
    for (const RankTrend &trend : trends) {
        const SiteRank &rank = trend.rank;
        const int row = m_table.GetRowCount();
        const QDateTime local = rank.time.toLocalTime();
        m_table.SetText(row, column::Date, local.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
        m_table.SetText(row, column::Engine, EngineName(rank.engine));
        m_table.SetText(row, column::Site, rank.site);
        // Rank and Best stay empty cells when absent, while Change is always written.
        if (rank.rank)
            m_table.SetValue(row, column::Rank, CGenericData::Long(*rank.rank));
        m_table.SetText(row, column::Change, RankChangeText(trend.change));
        if (trend.best)
            m_table.SetValue(row, column::Best, CGenericData::Long(*trend.best));

        // The map key is site first, then engine, separated by a newline, so lines iterate by site
        // and then engine, and colours follow that order.
        const QString key = QStringLiteral("%1\n%2").arg(rank.site).arg(rank.engine);
        ChartLine &line = lines[key];
        // The engine first: a legend cut short for room still tells the lines apart.
        line.name = QStringLiteral("%1: %2").arg(EngineName(rank.engine), rank.site);
        // True when this line's last piece is open and non-empty. Trace for ranks 3, unranked, 5:
        // 3 starts [[3]]; unranked appends a gap, giving [[3],[]]; 5 sees an empty last piece and
        // starts another, giving [[3],[],[5]]. An unranked first lookup adds nothing.
        previousRanked = !line.pieces.isEmpty() && !line.pieces.constLast().isEmpty();
        if (rank.rank) {
            if (!previousRanked)
                line.pieces.append(QList<QPointF>());
            // Milliseconds since the epoch are the x value that QDateTimeAxis expects.
            line.pieces.last().append(QPointF(qreal(rank.time.toMSecsSinceEpoch()), *rank.rank));
            maxRank = qMax(maxRank, *rank.rank);
        } else if (previousRanked) {
            line.pieces.append(QList<QPointF>()); // a gap: the next ranked point starts a new piece
        }
    }

    auto *timeAxis = new QDateTimeAxis;
    timeAxis->setFormat(QStringLiteral("yyyy-MM-dd"));
    timeAxis->setTitleText(tr("Date"));
    timeAxis->setTickCount(3); // whole dates beside the legend
    auto *rankAxis = new QValueAxis;
    rankAxis->setReverse(true); // rank 1 at the top
    rankAxis->setRange(1, maxRank);
    // At the floor of 1..10, ten ticks land one per rank.
    rankAxis->setTickCount(qMin(maxRank, 10)); // whole ranks up to 10
    rankAxis->setLabelFormat(QStringLiteral("%d"));
    rankAxis->setTitleText(tr("Rank"));
    m_chart->addAxis(timeAxis, Qt::AlignBottom);
    m_chart->addAxis(rankAxis, Qt::AlignLeft);
    if (!trends.empty()) {
        const QDateTime first = trends.front().rank.time.toLocalTime();
        const QDateTime last = trends.back().rank.time.toLocalTime();
        // An hour of padding on each side keeps the end points off the plot edge; a single lookup
        // gets a two-hour span. With no trends the axis keeps its default range.
        timeAxis->setRange(first.addSecs(-3600), last.addSecs(3600));
        // Lookups of a day or two are told apart by their time.
        if (first.secsTo(last) < 3 * 24 * 3600)
            timeAxis->setFormat(QStringLiteral("MM-dd HH:mm"));
    }
    int colour = 0;
    for (const ChartLine &line : std::as_const(lines)) {
        // The hue steps by 67 degrees mod 360 (0, 67, 134, 201, 268, 335, 42, ...), so
        // neighbouring lines get distant colours.
        const QColor pen = QColor::fromHsv((colour++ * 67) % 360, 200, 200);
        // Records whether this line already shows a legend marker, so that later pieces hide
        // theirs.
        bool named = false;
        for (const QList<QPointF> &piece : line.pieces) {
            // Gap pieces that never received a point are skipped.
            if (piece.isEmpty())
                continue;
            QXYSeries *series = nullptr;
            if (piece.size() == 1)
                series = new QScatterSeries; // a single ranked lookup between gaps
            else
                series = new QLineSeries;
            series->append(piece);
            series->setName(line.name);
            series->setColor(pen);
            m_chart->addSeries(series);
            // The series is added to the chart before attaching the axes, which Qt requires for
            // both series and axis.
            series->attachAxis(timeAxis);
            series->attachAxis(rankAxis);
            // One legend entry per line.
            for (QLegendMarker *marker : m_chart->legend()->markers(series))
                marker->setVisible(!named);
            named = true;
        }
    }
    // The list is reattached to the rebuilt table on each refresh.
    m_list->AttachTable(&m_table, kListColumns);
}

bool CRankHistoryView::ExportChart(const QString &path) const
{
    // grab renders the view at its current on-screen size. A null pixmap or a failed save gives
    // false, and the file is always written as PNG whatever its extension.
    const QPixmap image = m_chartView->grab();
    return !image.isNull() && image.save(path, "PNG");
}

void CRankHistoryView::OnExportChart()
{
    const zv::CSaveFilePrompt prompt { tr("Export Chart"), QStringLiteral("png"),
        tr("PNG Images (*.png)") + QStringLiteral("|*.png||") };
    const QString path = CPrompts::SaveFile(window(), prompt, QString());
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    // A failure is reported only when a document exists to carry the signal; otherwise it passes
    // silently.
    if (!ExportChart(path) && m_context.document)
        emit m_context.document->HistoryProblem(tr("The chart cannot be written to %1.").arg(path));
}

QWidget *CreateRankHistoryPage(const CViewContext &context, QWidget *parent)
{
    return new CRankHistoryView(context, parent);
}

} // namespace zv
