/*
 * Finds a row's web address by trying a fixed list of address-like columns in order, then makes
 * sure the first non-empty text carries a scheme.
 */
#include "data/RowUrl.h"

#include "data/ColumnNames.h"
#include "data/GenericTableData.h"

namespace zv {

bool GetRowUrl(const CGenericTableData &table, int row, QString *url)
{
    static const QStringList columns { column::FullUrl, column::Url, column::DisplayUrl,
        column::HostName, column::DomainName, column::Domain, column::Site, column::Host,
        column::Ip, column::IpAddress };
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
