#include "data/RowUrl.h"

#include "data/GenericTableData.h"

namespace zv {

bool GetRowUrl(const CGenericTableData &table, int row, QString *url)
{
    static const QStringList columns { QStringLiteral("Full URL"), QStringLiteral("URL"),
        QStringLiteral("Display URL"), QStringLiteral("Host Name"), QStringLiteral("Domain Name"),
        QStringLiteral("Domain"), QStringLiteral("Site"), QStringLiteral("Host"),
        QStringLiteral("IP"), QStringLiteral("IP Address") };
    QString text;
    for (const QString &column : columns) {
        text = table.GetText(row, column);
        if (!text.isEmpty())
            break;
    }
    if (text.size() < 4)
        return false;
    if (!text.contains(u"http://", Qt::CaseInsensitive)
        && !text.contains(u"https://", Qt::CaseInsensitive))
        text.prepend(QStringLiteral("http://"));
    if (url)
        *url = text;
    return true;
}

} // namespace zv
