/*
 * Cuts one topic's HTML out of the program's help text, falling back to a fixed not-available
 * paragraph.
 */
#include "app/HelpText.h"

namespace zv {

QString HelpNotAvailableHtml()
{
    return QStringLiteral("<p>Help Not Available for this Topic</p>");
}

bool ExtractHelpTopic(const QString &helpText, const QString &marker, QString &html)
{
    const QString key = marker.isEmpty() ? helptopic::NotAvailable : marker;
    const qsizetype at = helpText.indexOf(key, 0, Qt::CaseSensitive);
    if (at < 0) {
        html = HelpNotAvailableHtml();
        return false;
    }
    // The topic starts right after the marker; a missing "[[end]]" makes it run to the end of the
    // text.
    const qsizetype start = at + key.size();
    qsizetype end = helpText.indexOf(QStringLiteral("[[end]]"), start, Qt::CaseSensitive);
    if (end < 0)
        end = helpText.size();
    QString topic = helpText.mid(start, end - start);
    auto strip = [](QChar c) {
        return c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('-')
            || c == QLatin1Char('!');
    };
    qsizetype first = 0;
    qsizetype last = topic.size();
    // Only the ends are trimmed; these characters inside the topic stay.
    while (first < last && strip(topic.at(first)))
        ++first;
    while (last > first && strip(topic.at(last - 1)))
        --last;
    html = topic.mid(first, last - first);
    return true;
}

} // namespace zv
