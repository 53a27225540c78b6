#include "reports/KeywordReports.h"

#include "app/KovitaDoc.h"
#include "reports/PdfReports.h"
#include "reports/SummaryData.h"
#include "reports/SummaryHtml.h"

namespace zv {

bool ParseReportKind(const QString &name, EReportKind &kind)
{
    static const struct
    {
        const char *name;
        EReportKind kind;
    } kinds[] = {
        { "html", EReportKind::Html },
        { "pdf-summary", EReportKind::PdfSummary },
        { "pdf-sites", EReportKind::PdfSites },
        { "pdf-urls", EReportKind::PdfUrls },
    };
    for (const auto &entry : kinds) {
        if (name == QLatin1String(entry.name)) {
            kind = entry.kind;
            return true;
        }
    }
    return false;
}

bool WriteKeywordReport(const CKovitaDoc *document, EReportKind kind, const QString &path,
    const CSettingsStore &settings, QString &error)
{
    if (!document) {
        error = QStringLiteral("There is no project open.");
        return false;
    }
    const CPdfReportTexts texts = CPdfReportTexts::FromSettings(settings);
    const CSearchResultTableData &results = document->SearchResults();
    const QString keyword = results.GetCurrentKey();

    switch (kind) {
    case EReportKind::Html: {
        CSummaryData data;
        GatherSummaryData(document, data);
        const QString html
            = BuildSummaryHtml(data.keyword, data.words, data.sites, data.titles, texts.custom);
        if (!SaveHtmlReport(path, html)) {
            error = QStringLiteral("Cannot write the file %1.").arg(path);
            return false;
        }
        return true;
    }
    case EReportKind::PdfSummary: {
        CSummaryData data;
        GatherSummaryData(document, data);
        return !WriteSummaryPdf(
            path, data.keyword, data.words, data.sites, data.titles, error, texts);
    }
    case EReportKind::PdfSites:
        return !WriteTablePdf(path, texts.sitesTitle, keyword,
            GatherTableReportRows(results.SiteTable(), QStringLiteral("Site")), error, texts);
    case EReportKind::PdfUrls:
        return !WriteTablePdf(path, texts.urlsTitle, keyword,
            GatherTableReportRows(results.UrlTable(), QStringLiteral("URL")), error, texts);
    }
    return false;
}

} // namespace zv
