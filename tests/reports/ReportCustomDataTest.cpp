/*
 * Tests how custom report data is read from its one-line text form, when the footer line is drawn,
 * how the formatted form of typed fields reads back, and how the report texts are taken from a
 * settings file. The parsing cases form a table run as a parameterised suite, with one named test
 * per row. The last test writes values into a settings store in a temporary directory and checks
 * that empty values fall back to the built-in texts.
 */
#include "reports/ReportCustomData.h"
#include "reports/PdfReportTexts.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsTable.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace zv;

namespace {

// One parse case: the raw text, whether it yields four usable pieces, and the heading, footer text
// and link expected when it does.
struct CustomDataCase
{
    const char *name;
    const char *data;
    bool usable;
    const char *heading;
    const char *footerText;
    const char *footerLink;
};

// Runs of one or more semicolons split the text, and leading or trailing runs add no piece. Fewer
// than four pieces leave all three fields at their defaults. The second piece reaches none of the
// three fields, and pieces after the fourth are ignored. In MoreThanFour the run of three
// semicolons after "&copy" is one separator, so the footer text loses that semicolon.
const CustomDataCase kCustomDataCases[] = {
    { "Empty", "", false, "", "", "" },
    { "ThreePieces", "Head;;unused;;Foot", false, "", "", "" },
    { "ThreePiecesWithEmptyOnes", "Head;;;;unused;; ;;", false, "", "", "" },
    { "FourPiecesDoubleSemicolons", "Head;;unused;;Foot;;http://example.org/", true, "Head", "Foot",
        "http://example.org/" },
    { "FourPiecesSingleSemicolons", "Head;unused;Foot;http://example.org/", true, "Head", "Foot",
        "http://example.org/" },
    { "RunsOfSemicolons", ";;;Head;;;;;unused;Foot;;;;http://example.org/;;", true, "Head", "Foot",
        "http://example.org/" },
    { "LineBreaksIgnored", "He\r\nad;;un\nused;;Fo\rot;;http://exa\r\nmple.org/", true, "Head",
        "Foot", "http://example.org/" },
    { "MoreThanFour", "<b>Head</b>;;unused;;Foot &copy;;;x;;fifth", true, "<b>Head</b>",
        "Foot &copy", "x" },
};

class CustomData : public ::testing::TestWithParam<CustomDataCase>
{
};

TEST_P(CustomData, SplitsAtRunsOfSemicolonsAndNeedsFourPieces)
{
    const CustomDataCase &c = GetParam();
    const CReportCustomData parsed = CReportCustomData::Parse(QString::fromUtf8(c.data));
    if (!c.usable) {
        EXPECT_EQ(parsed.heading, CReportCustomData::DefaultHeading());
        EXPECT_EQ(parsed.footerText, CReportCustomData::DefaultFooterText());
        EXPECT_EQ(parsed.footerLink, CReportCustomData::DefaultFooterLink());
        return;
    }
    EXPECT_EQ(parsed.heading, QString::fromUtf8(c.heading));
    EXPECT_EQ(parsed.footerText, QString::fromUtf8(c.footerText));
    EXPECT_EQ(parsed.footerLink, QString::fromUtf8(c.footerLink));
}

// The lambda names each instantiated test after its case, so a failure reads as, for example,
// Reports/CustomData.SplitsAtRunsOfSemicolonsAndNeedsFourPieces/MoreThanFour.
INSTANTIATE_TEST_SUITE_P(Reports, CustomData, ::testing::ValuesIn(kCustomDataCases),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CustomDataRules, FooterLineIsDroppedOnlyForX)
{
    // Only a link of exactly one x, in either case, drops the footer line; longer texts, links
    // that contain an x and a single space all keep it.
    for (const char *link : { "x", "X" }) {
        CReportCustomData data = CReportCustomData::Defaults();
        data.footerLink = QString::fromLatin1(link);
        EXPECT_FALSE(data.HasFooterLine()) << link;
    }
    for (const char *link : { "xx", "http://x", " " }) {
        CReportCustomData data = CReportCustomData::Defaults();
        data.footerLink = QString::fromLatin1(link);
        EXPECT_TRUE(data.HasFooterLine()) << link;
    }
    EXPECT_TRUE(CReportCustomData::Defaults().HasFooterLine());
}

// What the form writes is read back as it was typed, also with the characters the setting's text
// cannot hold as they are.
TEST(CustomDataRules, FormattedFieldsAreReadBack)
{
    const struct
    {
        const char *heading;
        const char *footer;
        const char *link;
        const char *readHeading;
        const char *readFooter;
    } cases[] = {
        { "Shoe Report", "By us", "https://ex.example/", "Shoe Report", "By us" },
        { "A;B", "two\nlines", "x", "A,B", "two lines" },
        { "", "footer", "x", " ", "footer" },
    };
    for (const auto &c : cases) {
        // Brace initialisation fills the heading, footer text and footer link in that order.
        const CReportCustomData typed { QString::fromUtf8(c.heading), QString::fromUtf8(c.footer),
            QString::fromUtf8(c.link) };
        const CReportCustomData read = CReportCustomData::Parse(typed.Format());
        EXPECT_EQ(read.heading, QString::fromUtf8(c.readHeading)) << c.heading;
        EXPECT_EQ(read.footerText, QString::fromUtf8(c.readFooter)) << c.footer;
        EXPECT_EQ(read.footerLink, QString::fromUtf8(c.link)) << c.link;
    }
}

TEST(CustomDataRules, DefaultsAreTheProgramsOwnTexts)
{
    const CReportCustomData data = CReportCustomData::Defaults();
    EXPECT_FALSE(data.heading.isEmpty());
    EXPECT_FALSE(data.footerText.isEmpty());
    // The default link is a local file URL to an installed documentation page.
    EXPECT_TRUE(data.footerLink.startsWith(QStringLiteral("file:///")));
    EXPECT_TRUE(data.footerLink.endsWith(QStringLiteral("/share/doc/zentravox/index.html")));
}

TEST(PdfTexts, ComeFromTheSettingsWithDefaultsForEmptyValues)
{
    QTemporaryDir dir;
    // A settings file that does not exist yet gives the built-in texts.
    CSettingsStore settings(dir.filePath(QStringLiteral("settings.ini")));
    const CPdfReportTexts defaults = CPdfReportTexts::FromSettings(settings);
    EXPECT_EQ(defaults.summaryTitle, QStringLiteral("Competition & Keyword Summary Report"));
    EXPECT_EQ(defaults.suggestionsCaption, QStringLiteral("Keyword Suggestions"));
    EXPECT_EQ(defaults.competitorsCaption, QStringLiteral("Top Competitors"));
    EXPECT_EQ(defaults.titlesCaption, QStringLiteral("Top Ranked Web Page Titles"));
    EXPECT_EQ(defaults.sitesTitle, QStringLiteral("Top Competition (Main Sites)"));
    EXPECT_EQ(defaults.urlsTitle, QStringLiteral("Top Competition (Actual URLs)"));
    EXPECT_EQ(defaults.strengthCaption, QStringLiteral("Strength"));
    EXPECT_EQ(defaults.watermark, QStringLiteral("SEO Report."));
    EXPECT_EQ(defaults.custom.heading, CReportCustomData::DefaultHeading());

    // Translations are looked up by key in their own section. An empty value, as set here for "Top
    // Competitors" and the watermark, counts as unset, so the default comes back.
    settings.SetText(
        section::PdfReportTranslations, QStringLiteral("strength"), QStringLiteral("Stärke"));
    settings.SetText(section::PdfReportTranslations, QStringLiteral("Top Competitors"), QString());
    settings.SetText(section::PdfCustomText, key::Watermark, QString());
    // The custom data is one formatted string under the main settings section, parsed with the
    // same four-piece rule as the table above.
    settings.SetText(
        section::Settings, key::CustomPdfData, QStringLiteral("Kopf;;-;;Fuß;;http://example.org"));
    const CPdfReportTexts texts = CPdfReportTexts::FromSettings(settings);
    EXPECT_EQ(texts.strengthCaption, QStringLiteral("Stärke"));
    EXPECT_EQ(texts.competitorsCaption, QStringLiteral("Top Competitors"));
    EXPECT_EQ(texts.watermark, QStringLiteral("SEO Report."));
    EXPECT_EQ(texts.custom.heading, QStringLiteral("Kopf"));
    EXPECT_EQ(texts.custom.footerText, QStringLiteral("Fuß"));
    EXPECT_EQ(texts.custom.footerLink, QStringLiteral("http://example.org"));
}

} // namespace
