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

// Writes the report of the current keyword of `results` to `path`, with the captions,
// watermark and custom report data of `settings`. False with a message in `error` when there
// are no tables (no project open) or the file cannot be written.
bool WriteKeywordReport(const CSearchResultTableData *results, EReportKind kind,
    const QString &path, const CSettingsStore &settings, QString *error = nullptr);

} // namespace zv
