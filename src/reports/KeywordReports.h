#pragma once

#include <QString>

namespace zv {

class CSearchResultTableData;
class CSettingsStore;

// The four reports of the current keyword, as the Reports commands write them once the file is
// chosen.
enum class EReportKind { Html, PdfSummary, PdfSites, PdfUrls };

// "html", "pdf-summary", "pdf-sites", "pdf-urls"; false for another name.
bool ParseReportKind(const QString &name, EReportKind &kind);

// The name a report's file is offered under: the keyword and the report
// ("trail running shoes - Top Competing Sites"); the report alone without a keyword.
QString ReportFileBaseName(EReportKind kind, const QString &keyword);

// Writes the report of the current keyword of `results` to `path`, with the captions,
// watermark and custom report data of `settings`. False with a message in `error` when there
// are no tables (no project open) or the file cannot be written.
bool WriteKeywordReport(const CSearchResultTableData *results, EReportKind kind,
    const QString &path, const CSettingsStore &settings, QString *error = nullptr);

} // namespace zv
