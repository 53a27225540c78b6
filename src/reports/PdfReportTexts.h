// CPdfReportTexts: the captions and watermark a PDF report takes from the settings.

#pragma once

#include "reports/ReportCustomData.h"

#include <QString>

namespace zv {

class CSettingsStore;

// The texts a PDF report takes from the settings: the captions of section
// "PDF Report Translations", the watermark ("PDF Custom Text", "Watermark") and the custom
// report data. A caption or watermark stored empty gives its default.
struct CPdfReportTexts
{
    QString summaryTitle = QStringLiteral("Competition & Keyword Summary Report");
    QString suggestionsCaption = QStringLiteral("Keyword Suggestions");
    QString competitorsCaption = QStringLiteral("Top Competitors");
    QString titlesCaption = QStringLiteral("Top Ranked Web Page Titles");
    QString sitesTitle = QStringLiteral("Top Competition (Main Sites)");
    QString urlsTitle = QStringLiteral("Top Competition (Actual URLs)");
    QString strengthCaption = QStringLiteral("Strength");
    QString watermark = QStringLiteral("SEO Report.");
    CReportCustomData custom = CReportCustomData::Defaults();

    static CPdfReportTexts FromSettings(const CSettingsStore &settings);
};

} // namespace zv
