#pragma once

#include <QString>

namespace zv {

// The program's help text is made of topics: a marker such as "[[Competition Research]]", the
// topic's HTML, and "[[end]]".
namespace helptopic {
inline const QString CompetitionResearch = QStringLiteral("[[Competition Research]]");
inline const QString SiteAnalyzer = QStringLiteral("[[Zede Rav]]");
inline const QString NotAvailable = QStringLiteral("[[na]]");
} // namespace helptopic

// What the help pane shows when a topic is missing.
QString HelpNotAvailableHtml();

// The HTML of the topic `marker` (an empty marker means "[[na]]"): the text after the first
// occurrence of the marker (case-sensitive) up to the next "[[end]]" (or the end), with the
// characters "<", ">", "-" and "!" removed at both ends. False, with HelpNotAvailableHtml(),
// when the marker does not occur.
bool ExtractHelpTopic(const QString &helpText, const QString &marker, QString &html);

} // namespace zv
