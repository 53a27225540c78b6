#include "analysis/PageStatusText.h"

#include "data/EngineNames.h"
#include "data/SearchResultTableData.h"
#include "engines/PageStatus.h"

namespace zv {

QList<std::pair<QString, QString>> EngineStatusNames(
    const CSearchResultTableData &results, const QString &keyword)
{
    QList<std::pair<QString, QString>> names;
    for (int engine = 0; engine < kEngineCount; ++engine) {
        const QString status = results.EngineStatus(keyword, EngineName(engine));
        if (PageStatusFromName(status) != PageStatus::Unknown)
            names.append({ EngineName(engine).toLower(), status });
    }
    return names;
}

QStringList EngineStatusLines(const CSearchResultTableData &results, const QString &keyword)
{
    QStringList lines;
    for (const auto &[engine, status] : EngineStatusNames(results, keyword))
        lines.append(
            engine + QStringLiteral(": ") + PageStatusDescription(PageStatusFromName(status)));
    return lines;
}

} // namespace zv
