#include "app/SiteFigureFailures.h"

#include "data/ColumnNames.h"
#include "data/EngineNames.h"
#include "data/SitePopData.h"
#include "data/Stamps.h"

#include <QRegularExpression>

namespace zv {

namespace {

// Reasons longer than this are cut: a tooltip is no place for a whole page.
constexpr qsizetype kMaxReasonLength = 200;

// The services whose inbound-link counts are looked up ("%s Links"); the rest of the "Links"
// columns are the snapshot's link list or the open rank lists.
const QStringList &LinkCountServices()
{
    static const QStringList services { QStringLiteral("Alexa"), EngineName(kGoogle),
        QStringLiteral("Blekko"), EngineName(kBing), QStringLiteral("Altavista") };
    return services;
}

QString Key(const QString &url, const QString &column)
{
    return url + QLatin1Char('\n') + column.toCaseFolded();
}

// The first line of a text, simplified and cut.
QString FirstLine(const QString &text)
{
    const qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    QString line = (end < 0 ? text : text.left(end)).simplified();
    if (line.size() > kMaxReasonLength)
        line = line.left(kMaxReasonLength - 3) + QStringLiteral("...");
    return line;
}

bool SameText(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

void CSiteFigureFailures::Set(const QString &url, const QString &column, const QString &reason)
{
    if (reason.isEmpty())
        m_reasons.remove(Key(url, column));
    else
        m_reasons.insert(Key(url, column), reason);
}

QString CSiteFigureFailures::Reason(const QString &url, const QString &column) const
{
    return m_reasons.value(Key(url, column));
}

QString SiteFigureStampColumn(const QString &column)
{
    if (SameText(column, column::PageRank))
        return CheckedAtColumn(column::PageRank);
    if (SameText(column, column::AlexaRank))
        return CheckedAtColumn(QStringLiteral("Alexa"));
    for (const QString &service : LinkCountServices()) {
        if (SameText(column, LinksColumn(service)))
            return CheckedAtColumn(service);
    }
    return QString();
}

QString SiteLookupFailureReason(
    bool fetched, bool figureFound, const QString &content, const QString &headers)
{
    if (!fetched) {
        const QString error = FirstLine(content);
        return error.isEmpty() ? kUnknownLookupFailure : error;
    }
    // "HTTP/1.1 403 Forbidden": a refusal or a block says more than an empty answer.
    static const QRegularExpression statusLine(QStringLiteral("^HTTP/\\d(?:\\.\\d)? +(\\d{3})\\b"));
    const QString first = FirstLine(headers);
    const QRegularExpressionMatch match = statusLine.match(first);
    if (match.hasMatch() && match.captured(1) != QLatin1String("200"))
        return QStringLiteral("The server answered \"%1\".").arg(first);
    return figureFound ? QString() : kUnreadableAnswer;
}

std::optional<FailedSiteFigure> FindFailedSiteFigure(
    const CSitePopData &sites, const CSiteFigureFailures &failures, int row, const QString &column)
{
    const QString stampColumn = SiteFigureStampColumn(column);
    if (stampColumn.isEmpty() || row < 0 || row >= sites.GetRowCount())
        return std::nullopt;
    if (!IsValidStamp(sites.GetValue(row, stampColumn)))
        return std::nullopt;
    const QString reason = failures.Reason(sites.GetText(row, CSitePopData::UrlColumn()), column);
    if (!reason.isEmpty())
        return FailedSiteFigure { kFailedFigureText, reason };
    const QString stored = sites.GetText(row, column).trimmed();
    if (stored.isEmpty() || stored == QLatin1String("-1"))
        return FailedSiteFigure { kFailedFigureText, kUnknownLookupFailure };
    return std::nullopt;
}

} // namespace zv
