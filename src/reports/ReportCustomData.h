// CReportCustomData: the heading and footer of the reports, from the settings.

#pragma once

#include <QString>
#include <QStringList>

namespace zv {

class CSettingsStore;

// The heading and footer of the reports, from the custom report data ("Settings",
// "Custom PDF Data"): one text of fields separated by ";;". Reading it drops every CR and LF
// and splits at each run of semicolons (empty pieces dropped); the data counts only when it
// gives at least four pieces. Field 1 is the heading, field 2 is unused, field 3 the footer
// text and field 4 the footer link ("x" in any case: no footer line). Without usable data the
// built-in defaults below stand in for all three.
struct CReportCustomData
{
    QString heading;
    QString footerText;
    QString footerLink;

    // The built-in defaults.
    static CReportCustomData Defaults();
    // The fields of `data`, or the defaults when it gives fewer than four pieces.
    static CReportCustomData Parse(const QString &data);
    // Parse() of the stored setting.
    static CReportCustomData FromSettings(const CSettingsStore &settings);

    // The setting's text of these fields, which Parse() reads back as they are: ';' in a field
    // becomes ',', line breaks go, an empty field is written as one blank.
    QString Format() const;

    // The pieces `data` splits into (CR and LF removed, split at runs of ';', no empty pieces).
    static QStringList SplitFields(const QString &data);

    // False when the footer link is "x" (any case): the PDF reports then draw no footer line.
    bool HasFooterLine() const;

    static QString DefaultHeading();
    static QString DefaultFooterText();
    // The program's documentation page as shipped beside it: a file URL of
    // <prefix>/share/doc/zentravox/index.html, where <prefix> is the parent of the program's
    // folder.
    static QString DefaultFooterLink();
};

} // namespace zv
