/*
 * Loads the PDF report captions and watermark from the settings over their built-in defaults,
 * together with the custom report data.
 */
#include "reports/PdfReportTexts.h"

#include "settings/SettingsStore.h"
#include "settings/SettingsTable.h"

namespace zv {

namespace {

// Replaces `value` by the stored text unless that is missing or empty.
void ReadText(const CSettingsStore &settings, const QString &sectionName, const QString &keyName,
    QString &value)
{
    const QString stored = settings.GetText(sectionName, keyName, QString());
    if (!stored.isEmpty())
        value = stored;
}

} // namespace

CPdfReportTexts CPdfReportTexts::FromSettings(const CSettingsStore &settings)
{
    CPdfReportTexts texts;
    // Each caption's built-in default text is also its key in the translations section.
    for (QString *caption :
        { &texts.summaryTitle, &texts.suggestionsCaption, &texts.competitorsCaption,
            &texts.titlesCaption, &texts.sitesTitle, &texts.urlsTitle, &texts.strengthCaption }) {
        // The key is copied first, because ReadText writes into the same string the key is taken
        // from.
        const QString keyName = *caption;
        ReadText(settings, section::PdfReportTranslations, keyName, *caption);
    }
    // The watermark comes from a separate section and a fixed key, not from its default text.
    ReadText(settings, section::PdfCustomText, key::Watermark, texts.watermark);
    texts.custom = CReportCustomData::FromSettings(settings);
    return texts;
}

} // namespace zv
