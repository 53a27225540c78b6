/*
 * Turns each engine's stored page status for a keyword into text that people read: lines per
 * engine, a keyword-prefixed lookup text, list captions and a one-line summary. Every function
 * reads the status through EngineStatus and PageStatusFromName and skips engines whose status
 * parses to Unknown. EngineStatusLine builds the shared line that EngineStatusLines and
 * LookupStatusText reuse.
 */
#include "analysis/PageStatusText.h"

#include "data/EngineNames.h"
#include "data/SearchResultTableData.h"
#include "engines/LayoutReaders.h"
#include "engines/PageStatus.h"

namespace zv {

namespace {

// Longer error texts are cut.
constexpr qsizetype kMaxErrorLength = 200;

} // namespace

QList<std::pair<QString, QString>> EngineStatusNames(
    const CSearchResultTableData &results, const QString &keyword)
{
    QList<std::pair<QString, QString>> names;
    for (int engine = 0; engine < kEngineCount; ++engine) {
        const QString status = results.EngineStatus(keyword, EngineName(engine));
        // Status names that parse to Unknown are dropped, so only engines with a recognised status
        // appear.
        if (PageStatusFromName(status) != PageStatus::Unknown)
            names.append({ EngineName(engine).toLower(), status });
    }
    return names;
}

QString EngineStatusLine(const CSearchResultTableData &results, const QString &keyword, int engine)
{
    const QString name = EngineName(engine);
    const PageStatus status = PageStatusFromName(results.EngineStatus(keyword, name));
    if (status == PageStatus::Unknown)
        return {};
    QString line = name.toLower() + QStringLiteral(": ") + PageStatusDescription(status);
    const QString page = results.GetText(results.FindKeywordRow(keyword), DataColumn(name));
    // Blocked or failed pages are parsed anyway. If any results are found, the count is returned
    // at once, so a failed lookup that kept results shows the count and not its error text.
    if (status != PageStatus::Results && status != PageStatus::NoResults) {
        // A lookup blocked part way keeps the results of the pages before the block.
        const qsizetype kept = ReadResultPage(engine, page).results.Count();
        if (kept > 0)
            return line + QStringLiteral(" after %1 results").arg(kept);
    }
    if (status == PageStatus::FetchFailed) {
        // The stored text of a failed lookup is its error.
        const QString error = page.trimmed();
        // An error made only of whitespace adds nothing. A longer one is cut to its first 200
        // characters, so a 350-character error shows 200.
        if (!error.isEmpty())
            line += QStringLiteral(" (%1)").arg(error.left(kMaxErrorLength));
    }
    return line;
}

QStringList EngineStatusLines(const CSearchResultTableData &results, const QString &keyword)
{
    QStringList lines;
    for (int engine = 0; engine < kEngineCount; ++engine) {
        const QString line = EngineStatusLine(results, keyword, engine);
        if (!line.isEmpty())
            lines.append(line);
    }
    return lines;
}

QString LookupStatusText(
    const CSearchResultTableData &results, const QString &keyword, const QString &kind)
{
    const int engine = FindEngine(kind);
    // Both an unknown kind (FindEngine negative) and an engine without status give empty text, so
    // the keyword prefix never appears alone.
    const QString line = engine < 0 ? QString() : EngineStatusLine(results, keyword, engine);
    return line.isEmpty() ? QString() : keyword + QStringLiteral(" - ") + line;
}

QString CaptionWithPageStatus(const QString &caption, const CSearchResultTableData &results,
    const QString &keyword, int engine)
{
    const PageStatus status = PageStatusFromName(results.EngineStatus(keyword, EngineName(engine)));
    // Results is the normal case and leaves the caption unchanged.
    if (status == PageStatus::Unknown || status == PageStatus::Results)
        return caption;
    return caption + QStringLiteral(" - ") + PageStatusDescription(status);
}

QString PageStatusSummary(const CSearchResultTableData &results, const QString &keyword)
{
    QStringList parts;
    bool anyOther = false;
    for (int engine = 0; engine < kEngineCount; ++engine) {
        const QString name = EngineName(engine);
        const PageStatus status = PageStatusFromName(results.EngineStatus(keyword, name));
        if (status == PageStatus::Unknown)
            continue;
        // Because Unknown engines were skipped, anyOther turns true only for a stored status other
        // than Results. With Google at Results and Bing at captcha, both parts appear; three
        // Results give empty text.
        anyOther = anyOther || status != PageStatus::Results;
        parts.append(name + QStringLiteral(": ") + PageStatusDescription(status));
    }
    return anyOther ? parts.join(QStringLiteral(" \u00B7 ")) : QString();
}

} // namespace zv
