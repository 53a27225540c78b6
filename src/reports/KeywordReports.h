#pragma once

#include <QString>

namespace zv {

class CKovitaDoc;
class CSettingsStore;

// The four reports of the current keyword, as the Reports commands write them once the file is
// chosen.
enum class EReportKind { Html, PdfSummary, PdfSites, PdfUrls };

// "html", "pdf-summary", "pdf-sites", "pdf-urls"; false for another name.
bool ParseReportKind(const QString &name, EReportKind &kind);

// Writes the report of the document's current keyword to `path`, with the captions, watermark
// and custom report data of `settings`. False with a message in `error` when there is no
// document or the file cannot be written.
bool WriteKeywordReport(const CKovitaDoc *document, EReportKind kind, const QString &path,
    const CSettingsStore &settings, QString &error);

} // namespace zv
