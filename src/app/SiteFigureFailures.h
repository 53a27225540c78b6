// Why the latest lookup of a site figure (PR, Alexa, the link counts) found none, and what the
// URL list shows for such a figure.

#pragma once

#include <QHash>
#include <QString>

#include <optional>

namespace zv {

class CSitePopData;

// The text a failed figure shows in its cell.
inline const QString kFailedFigureText = QStringLiteral("failed");
// The reason of a failed figure whose lookup left no reason (a project read from its files).
inline const QString kUnknownLookupFailure = QStringLiteral("The lookup failed.");
// The reason when an answer came but held no figure.
inline const QString kUnreadableAnswer = QStringLiteral("The answer could not be read.");

// The reasons the latest lookups of site figures failed, by URL (exact text, as the site table
// finds its rows) and column (ignoring case). Kept in memory only: a project read from its files
// has none.
class CSiteFigureFailures
{
public:
    // Notes why the figure's latest lookup failed; an empty reason forgets it (a figure came).
    void Set(const QString &url, const QString &column, const QString &reason);
    // The reason noted, or empty.
    QString Reason(const QString &url, const QString &column) const;
    void Clear() { m_reasons.clear(); }
    bool IsEmpty() const { return m_reasons.isEmpty(); }

private:
    QHash<QString, QString> m_reasons;
};

// The stamp column of a looked-up figure column: "PR Checked At" for "PR", "Alexa Checked At" for
// "Alexa Rank" and "Alexa Links", "Bing Checked At" for "Bing Links" ...; empty for any other
// column, such as the figures of the open rank lists, which are read, not looked up.
QString SiteFigureStampColumn(const QString &column);

// Why a site lookup gave no figure, or empty when it gave one: the first line of the error of a
// request that failed (kUnknownLookupFailure without one); for an answer that came, the server's
// status line when it was not 200 (a refusal or a block, whatever was read from it), otherwise
// kUnreadableAnswer unless `figureFound`. The texts come from afar: cut to one short line.
QString SiteLookupFailureReason(
    bool fetched, bool figureFound, const QString &content, const QString &headers);

// A cell of the URL list that shows a failed figure instead of its stored text.
struct FailedSiteFigure
{
    QString text;
    QString toolTip;
};

// Whether a cell of the site table is a failed figure: a looked-up figure column whose stamp is
// set, and either a reason is noted for its latest lookup, or the stored figure is "-1" or empty
// (the reason then unknown). A row without a stamp has never been looked up: its "-1" or blank is
// no failure.
std::optional<FailedSiteFigure> FindFailedSiteFigure(
    const CSitePopData &sites, const CSiteFigureFailures &failures, int row, const QString &column);

} // namespace zv
