/*
 * Holds the reports' heading, footer text and footer link, with built-in defaults, and converts
 * them to and from one settings text. Parse and Format are a pair: Format removes or replaces
 * whatever SplitFields would drop or split at, so Parse reads the formatted fields back in their
 * places.
 */
#include "reports/ReportCustomData.h"

#include "settings/SettingsStore.h"
#include "settings/SettingsTable.h"

#include <QDir>
#include <QRegularExpression>
#include <QUrl>

namespace zv {

namespace {

// The four pieces are the heading, an unused second field, the footer text and the footer link.
// Any pieces after these are ignored.
constexpr int kUsableFieldCount = 4;

} // namespace

QString CReportCustomData::DefaultHeading()
{
    return QStringLiteral("ZENTRAVOX Keyword Competition Report");
}

QString CReportCustomData::DefaultFooterText()
{
    return QStringLiteral("Researched with ZENTRAVOX");
}

QString CReportCustomData::DefaultFooterLink()
{
    const QDir programFolder(ProgramFolder());
    const QString page = QDir::cleanPath(
        programFolder.absoluteFilePath(QStringLiteral("../share/doc/zentravox/index.html")));
    return QUrl::fromLocalFile(page).toString();
}

CReportCustomData CReportCustomData::Defaults()
{
    return { DefaultHeading(), DefaultFooterText(), DefaultFooterLink() };
}

QStringList CReportCustomData::SplitFields(const QString &data)
{
    QString text = data;
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    static const QRegularExpression semicolons(QStringLiteral(";+"));
    // Example: "Head;;-;;Foot;;x" gives Head, -, Foot and x. A run such as ";;;" counts as one
    // separator.
    return text.split(semicolons, Qt::SkipEmptyParts);
}

CReportCustomData CReportCustomData::Parse(const QString &data)
{
    const QStringList fields = SplitFields(data);
    if (fields.size() < kUsableFieldCount)
        return Defaults();
    // Index 1 is skipped.
    return { fields.at(0), fields.at(2), fields.at(3) };
}

CReportCustomData CReportCustomData::FromSettings(const CSettingsStore &settings)
{
    return Parse(settings.GetText(section::Settings, key::CustomPdfData, QString()));
}

QString CReportCustomData::Format() const
{
    const auto field = [](QString text) {
        text.remove(QLatin1Char('\r'));
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        text.replace(QLatin1Char(';'), QLatin1Char(','));
        // A blank stands in for an empty field, because SplitFields drops empty pieces and the
        // later fields would move up.
        return text.isEmpty() ? QStringLiteral(" ") : text;
    };
    const QString separator = QStringLiteral(";;");
    // The "-" fills the unused second field, so the footer text and link stay at positions 3 and
    // 4.
    return field(heading) + separator + QStringLiteral("-") + separator + field(footerText)
        + separator + field(footerLink);
}

bool CReportCustomData::HasFooterLine() const
{
    // The comparison ignores case, so "X" also turns the footer line off.
    return footerLink.compare(QLatin1String("x"), Qt::CaseInsensitive) != 0;
}

} // namespace zv
