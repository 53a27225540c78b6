/*
 * Names, parses and writes the four reports of the current keyword. WriteKeywordReport reads the
 * report texts from the settings once and then dispatches on the kind. The HTML and summary PDF
 * reports both gather summary data first, while the site and URL PDFs turn one result table into
 * rows for WriteTablePdf.
 */
#include "reports/KeywordReports.h"

#include "data/ColumnNames.h"
#include "data/SearchResultTableData.h"
#include "reports/PdfReports.h"
#include "reports/SummaryData.h"
#include "reports/SummaryHtml.h"

namespace zv {

QString ReportFileBaseName(EReportKind kind, const QString &keyword)
{
    QString report;
    switch (kind) {
    case EReportKind::Html:
    // The HTML report and the PDF summary share one name.
    case EReportKind::PdfSummary:
        report = QStringLiteral("Summary Report");
        break;
    case EReportKind::PdfSites:
        report = QStringLiteral("Top Competing Sites");
        break;
    case EReportKind::PdfUrls:
        report = QStringLiteral("Top Competing URLs");
        break;
    }
    // simplified() trims the keyword and collapses inner whitespace, so "  trail   shoes " gives
    // "trail shoes - Summary Report".
    const QString word = keyword.simplified();
    return word.isEmpty() ? report : word + QStringLiteral(" - ") + report;
}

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
        // The match is exact and case-sensitive; when nothing matches, `kind` is left as it was.
        if (name == QLatin1String(entry.name)) {
            kind = entry.kind;
            return true;
        }
    }
    return false;
}

bool WriteKeywordReport(const CSearchResultTableData *results, EReportKind kind,
    const QString &path, const CSettingsStore &settings, QString *error)
{
    // Checked first, since every branch reads the tables.
    if (!results) {
        if (error)
            *error = QStringLiteral("There is no project open.");
        return false;
    }
    const CPdfReportTexts texts = CPdfReportTexts::FromSettings(settings);
    // Used as the keyword line of the table PDFs; the summary reports take their keyword from the
    // gathered data.
    const QString keyword = results->GetCurrentKey();

    switch (kind) {
    case EReportKind::Html: {
        CSummaryData data;
        GatherSummaryData(results, data);
        const QString html
            = BuildSummaryHtml(data.keyword, data.words, data.sites, data.titles, texts.custom);
        if (!SaveHtmlReport(path, html)) {
            if (error)
                *error = QStringLiteral("Cannot write the file %1.").arg(path);
            return false;
        }
        return true;
    }
    case EReportKind::PdfSummary: {
        CSummaryData data;
        GatherSummaryData(results, data);
        return WriteSummaryPdf(
            path, data.keyword, data.words, data.sites, data.titles, texts, error);
    }
    case EReportKind::PdfSites:
        return WriteTablePdf(path, texts.sitesTitle, keyword,
            GatherTableReportRows(results->SiteTable(), column::Site), texts, error);
    case EReportKind::PdfUrls:
        return WriteTablePdf(path, texts.urlsTitle, keyword,
            GatherTableReportRows(results->UrlTable(), column::Url), texts, error);
    }
    // Reached only with a value outside the four enumerators.
    return false;
}

} // namespace zv
