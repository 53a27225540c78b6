#include "page/UrlUtils.h"

namespace zv {

QString UrlDecode(const QString &url) { return url; }
QString UrlEncode(const QString &text) { return text; }
QString GetUrlHost(const QString &url) { return url; }
bool GetSiteRoot(const QString &, QString *) { return false; }
bool CutAtLastSlash(QString &) { return false; }
QString NormalizeSiteUrl(const QString &url) { return url; }
bool ResolveLink(QString, bool, bool, QString &) { return false; }
QList<AdvertisementRule> ParseAdvertisementRules(const QString &) { return {}; }
bool IsAdvertisementUrl(const QString &, const QList<AdvertisementRule> &) { return false; }
bool IsAdvertisementUrl(const QString &) { return false; }

}  // namespace zv
