#include "page/TextUtils.h"

namespace zv {

QStringList SplitText(const QString &, const QString &) { return {}; }
QStringList SplitWords(const QString &) { return {}; }
QString JoinLines(const QStringList &, const QString &) { return {}; }
QString ReplaceAll(const QString &text, const QString &, const QString &) { return text; }
QString DecodeEntities(const QString &text, bool) { return text; }
void DecodeEntitiesInPlace(QString &, bool) {}
void StripTagsInPlace(QString &) {}
QString RemoveRegions(const QString &text, const QString &, const QString &) { return text; }
bool TextBetween(const QString &, const QString &, const QString &, QString *) { return false; }
int AllTextsBetween(const QString &, const QString &, const QString &, QStringList &list)
{
    return int(list.size());
}
QString HtmlToText(const QString &html) { return html; }
QString SeparatorsToSpaces(const QString &text) { return text; }
QString CollapseRepeats(const QString &text, QChar) { return text; }
QString KeepNumberCharacters(const QString &text) { return text; }

}  // namespace zv
